/*
 * Makes the end of the countdown callable by name through a static initializer, and sets the time
 * scale and hides the panel before posting ContinueGame, so the event finds both done.
 */
#include "battle_ui/CountdownContinue.h"

#include "engine/Engine.h"
#include "engine/Operations.h"
#include "framework/core/EventDispatcher.h"

namespace {

// The panel's animation reaches the component only through the registry.
const bool kRegistered = [] {
    engine::Operations::Register<CountdownContinue>("Continue", &CountdownContinue::Continue);
    return true;
}();

}  // namespace

void CountdownContinue::OnCreate() { (void)kRegistered; }

void CountdownContinue::Continue() {
    engine::Engine::Current().clock().SetTimeScale(1);
    gameObject().SetActive(false);
    EventDispatcher::PostEvent(EventID::ContinueGame, this);
}
