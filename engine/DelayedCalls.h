#pragma once
// Delayed calls by name: "call ClearAllDebuff in 0.5 s", "call Spawn every
// 2 s", "cancel DelayHide". Each call belongs to a component (its owner) and
// is known by a name on that owner, so it can be cancelled by name or all
// together, apart from the owner's timed sequences (stopping sequences
// leaves delayed calls pending, and cancelling calls leaves sequences
// running; code that wants both does both).
//
//   engine::Invoke(*this, "ClearAllDebuff", 0.5f);          // a registered operation
//   engine::Invoke(*this, "DelayHide", 4.0f, [this] { DelayHide(); });
//   engine::InvokeRepeating(*this, "Tick", 1.0f, 1.0f, [this] { ++ticks; });
//   engine::CancelInvoke(*this, "DelayHide");
//
// The name form without a function calls the operation of that name on the
// owner through the closed registry of Operations.h; a name the owner's type
// did not register is refused when scheduled (warning, nothing pending).
// With a function, the name is only the call's key; several pending calls
// may share a name and cancelling the name cancels them all.
//
// Timing:
// - Delays run on scaled time unless `DelayClock::Real` is asked; scaled
//   calls stand still at time scale 0. A delay of 0 (or less) runs in the
//   next frame, never inside the scheduling call; every call runs in the
//   first frame whose clock reached its time.
// - Due calls run once per frame in the engine's delayed-call phase, right
//   after the timed sequences resume (before tweens), in order of their due
//   time and then of scheduling. A call scheduled while they run waits for
//   the next frame.
// - A repeating call runs first after `delay`, then every `period` after the
//   time it was due (no drift). It runs at most once a frame: a frame longer
//   than the period runs it once and the missed runs follow one a frame. A
//   period of 0 or less is refused with a warning.
//
// Owner rules: a call belongs to its owner until it has run or is
// cancelled; destroying the owner (or its object) cancels it. Deactivating
// the object or disabling the component does not: the call still runs when
// due, on the inactive owner, as the battle needs (a zombie handed back to
// its pool at once still clears its debuffs 0.5 s later). Code that must
// not hear a call after a deactivation cancels it, as the battle's deaths
// do ("cancel delayed calls and stop all timed sequences"). Scheduling needs
// an owner that is not destroyed (else a warning, nothing pending). A call
// may cancel or schedule calls, disable, deactivate or destroy anything, its
// own owner included; a call cancelled by an earlier call of the same frame
// does not run. A call that throws is logged as an error and ends (a
// repeating one stops repeating).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;
struct LifeToken;

enum class DelayClock { Scaled, Real };

class DelayedCalls {
public:
    // Made on first use through Engine::Extension; `Of` is the usual way in.
    explicit DelayedCalls(Engine& engine);
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;
    static DelayedCalls& Of(Engine& engine);

    // Each gives false (and schedules nothing) when refused; see the header.
    bool Invoke(Component& owner, std::string name, double delay, DelayClock clock = DelayClock::Scaled);
    bool Invoke(Component& owner, std::string name, double delay, std::function<void()> call,
                DelayClock clock = DelayClock::Scaled);
    bool InvokeRepeating(Component& owner, std::string name, double delay, double period,
                         DelayClock clock = DelayClock::Scaled);
    bool InvokeRepeating(Component& owner, std::string name, double delay, double period,
                         std::function<void()> call, DelayClock clock = DelayClock::Scaled);

    // Every pending call of that name on `owner`.
    void Cancel(const Component& owner, std::string_view name);
    // Every pending call of `owner`.
    void CancelAll(const Component& owner);
    // Pending calls of `owner` ("" = of any name).
    int Count(const Component& owner, std::string_view name = {}) const;
    bool IsInvoking(const Component& owner, std::string_view name = {}) const { return Count(owner, name) > 0; }
    // Pending calls of every owner.
    size_t size() const;

    // Runs the calls that are due (the engine's frame hook does it).
    void Run();

private:
    struct Entry;
    bool Schedule(Component& owner, std::string name, double delay, double period, std::function<void()> call,
                  DelayClock clock);
    double Now(DelayClock clock) const;
    void Drop(Entry& e);
    void Compact();

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Pending calls per owner, so cancelling for an owner with none costs nothing.
    std::unordered_map<const LifeToken*, int> perOwner_;
    uint64_t nextSeq_ = 1;
    int running_ = 0;
    int hook_ = 0;
};

// Shorthands for the owner's engine's DelayedCalls.
bool Invoke(Component& owner, std::string name, double delay);
bool Invoke(Component& owner, std::string name, double delay, std::function<void()> call);
bool InvokeRepeating(Component& owner, std::string name, double delay, double period);
bool InvokeRepeating(Component& owner, std::string name, double delay, double period, std::function<void()> call);
void CancelInvoke(const Component& owner, std::string_view name);
void CancelInvoke(const Component& owner);
bool IsInvoking(const Component& owner, std::string_view name = {});

}  // namespace engine
