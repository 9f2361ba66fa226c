#pragma once
// The running engine's network. Each engine has one (an engine extension
// made on first use): the simulation unless a real one is put in its place,
// so tests never reach a real server unless they ask for one. The game
// executable calls `UseReal()` at start.
//
// Main thread only; every call needs a current engine (`Engine::Current()`
// throws otherwise). The network in use lives as long as its engine (longer
// only when the caller keeps a share of it), and a real one is shut down
// with it: its worker is joined before the engine's main-thread queue goes.
//
// Frame point: at the start of each frame (the Input hook) the simulation
// hands the results that are due to the main-thread queue, so they reach the
// game at that frame's queue point.
#include <memory>

namespace engine::net {

class Network;
class SimulatedNetwork;

class Net {
public:
    Net() = delete;

    // The network in use.
    static Network& Current();
    // The engine's simulation, for scripting (it stays scriptable after a
    // replacement but is no longer called).
    static SimulatedNetwork& Sim();
    // Puts `network` in use for the rest of this engine's run; null goes
    // back to the simulation.
    static void Use(std::shared_ptr<Network> network);
    // Puts a real network in use, its results going to this engine's queue.
    static void UseReal();
};

}  // namespace engine::net
