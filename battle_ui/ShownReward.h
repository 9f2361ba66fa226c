#pragma once
// The coins and diamonds an end-of-battle screen (the win and lose popups)
// shows and therefore owes. A reward that is shown is credited exactly once:
// the screen marks it owed when it shows it, hands it to the reward fly-in
// (AddItemEffectManager) when the icons start, and settles it when the
// screen goes away:
// - still owed (the icons never started): credited at once, in full;
// - handed to the fly-in: the fly-ins still running are cut short, which
//   credits their unpaid shares at once (the fly-in manager pays each share
//   exactly once, whatever happens to its icon);
// - settled already: nothing.
// Cutting short settles every running fly-in, not only this screen's; those
// are paid all the same, only their end callbacks do not run.
//
// Main thread only. One offer at a time: `Owe` starts a new one.
#include <cstdint>
#include <functional>

namespace engine {
class Engine;
class Transform;
}  // namespace engine

class ShownReward {
public:
    enum class State { None, Owed, Flying, Settled };

    // A new offer: `coin` coins and `diamond` diamonds are owed from now on.
    void Owe(int64_t coin, int64_t diamond);
    // The icons of the owed reward start: the fly-in from `startPos` at
    // `startScale`, 10 icons per kind (none for an amount of 0); `onCoinsEnd`
    // runs at the end of the coin fly-in. Without a fly-in manager the reward
    // is credited at once (with a warning) and `onCoinsEnd` runs at once.
    // Does nothing unless the reward is owed.
    void FlyFrom(engine::Engine& engine, engine::Transform* coinStart, engine::Transform* diamondStart,
                 float startScale, std::function<void()> onCoinsEnd);
    // An extra fly-in of this offer (a doubled reward) has been started.
    void NoteExtraFlyIn() { extraFlyIns_ = true; }
    // The screen goes away (see the header comment). Idempotent.
    void Settle(engine::Engine& engine);

    State state() const { return state_; }
    int64_t coin() const { return coin_; }
    int64_t diamond() const { return diamond_; }

private:
    State state_ = State::None;
    int64_t coin_ = 0;
    int64_t diamond_ = 0;
    bool extraFlyIns_ = false;
};
