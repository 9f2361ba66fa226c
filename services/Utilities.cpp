/*
 * Asks the current engine's device for its reachability on every call and keeps no result, so two
 * calls can answer differently.
 */
#include "services/Utilities.h"

#include "engine/Device.h"
#include "engine/Engine.h"

bool Utilities::IsInternetAvailable() {
    const engine::Reachability r = engine::Engine::Current().device().reachability();
    return r == engine::Reachability::ViaLocalAreaNetwork || r == engine::Reachability::ViaCarrierDataNetwork;
}
