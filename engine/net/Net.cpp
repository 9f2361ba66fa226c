#include "engine/net/Net.h"

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/net/RealNetwork.h"
#include "engine/net/SimulatedNetwork.h"

namespace engine::net {

namespace {

// One per Engine. Destroyed with the engine's extensions, before its
// main-thread queue, so a real network's worker is joined while the queue
// it hands results to still exists.
struct EngineNetwork {
    explicit EngineNetwork(Engine& engine) {
        engine.AddHook(FrameHook::Input,
                       [this, &engine] { sim.BeginFrame(engine.clock().unscaledTime(), engine.mainThread()); });
    }
    SimulatedNetwork sim;
    std::shared_ptr<Network> chosen;
};

EngineNetwork& Mine() { return Engine::Current().Extension<EngineNetwork>(); }

}  // namespace

Network& Net::Current() {
    EngineNetwork& n = Mine();
    if (n.chosen) return *n.chosen;
    return n.sim;
}

SimulatedNetwork& Net::Sim() { return Mine().sim; }

void Net::Use(std::shared_ptr<Network> network) { Mine().chosen = std::move(network); }

void Net::UseReal() { Use(std::make_shared<RealNetwork>(Engine::Current().mainThread())); }

}  // namespace engine::net
