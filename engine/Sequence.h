#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Blink(Foo* self) {
//       co_await engine::Wait::Seconds(0.5f);      // scaled time
//       co_await engine::Wait::RealSeconds(1.0f);   // real time, runs at scale 0
//       co_await engine::Wait::Frames(2);
//       co_await engine::Wait::Until([self] { return self->ready; });
//       co_await Other();                           // a nested sequence
//   }
//   handle = component->StartSequence("Blink", Blink(this));
//
// Rules of the waits:
// - A wait of 0 seconds (scaled or real) resumes in the next frame; every time
//   wait resumes in the first frame whose clock reached its end.
// - Scaled waits stand still at time scale 0; real waits do not.
// - `Until` tests its condition at once: already true, the sequence goes on
//   without yielding; otherwise it is tested once per frame.
// - `NextFixedStep` resumes after the next physics step; `EndOfFrame` after
//   LateTick, before end-of-frame destruction.
// Time and frame waits resume in the sequence phase, right after every Tick.
// GCC 12 destroys a lambda temporary written inside a co_await expression
// twice. A condition lambda that captures anything with a destructor (a
// shared_ptr, a string) must therefore be made into a named Wait first:
//   engine::Wait done = engine::Wait::Until([flag] { return *flag; });
//   co_await done;
// Captures of pointers, references and plain numbers are unaffected.
// A sequence that throws is logged as an error and ends. Sequences end when
// their owner's object is deactivated or destroyed; disabling only the
// component leaves them running, as game engines do.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Clock;

struct Wait {
    enum class Kind { None, Scaled, Real, Frames, Until, FixedStep, EndOfFrame };
    Kind kind = Kind::None;
    double amount = 0;
    std::function<bool()> condition;

    static Wait Seconds(double s) { return {Kind::Scaled, s, {}}; }
    static Wait RealSeconds(double s) { return {Kind::Real, s, {}}; }
    static Wait Frames(int n) { return {Kind::Frames, static_cast<double>(n < 1 ? 1 : n), {}}; }
    static Wait NextFrame() { return Frames(1); }
    static Wait Until(std::function<bool()> c) { return {Kind::Until, 0, std::move(c)}; }
    static Wait While(std::function<bool()> c) {
        return {Kind::Until, 0, [c = std::move(c)] { return !c(); }};
    }
    static Wait NextFixedStep() { return {Kind::FixedStep, 1, {}}; }
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0, {}}; }

    bool await_ready() const { return kind == Kind::Until && condition && condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> h) { h.promise().Suspend(*this); }
    void await_resume() const noexcept {}
};

// Where in the frame the scheduler is resuming.
enum class SequencePhase { Update, FixedStep, EndOfFrame };

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // When a suspended sequence may go on: filled in from the clock at suspension.
    struct Armed {
        Wait::Kind kind = Wait::Kind::None;
        double target = 0;       // time, real time, frame or fixed-step count
        uint64_t sinceFrame = 0; // never resumes in the frame it suspended in
        std::function<bool()> condition;
        bool Ready(SequencePhase phase, const Clock& clock) const;
    };

    struct promise_type {
        Armed armed;
        Handle child;  // the nested sequence being awaited (owned by its awaiter)
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        void Suspend(const Wait& w);
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }

    // Awaiting a nested sequence runs it at once to its first wait; the outer
    // one goes on when it ends (its error, if any, is rethrown there).
    struct Awaiter {
        Handle child;
        Handle parent;
        explicit Awaiter(Handle c) : child(c) {}
        Awaiter(Awaiter&& o) noexcept : child(std::exchange(o.child, {})), parent(o.parent) {}
        Awaiter(const Awaiter&) = delete;
        ~Awaiter() {
            if (parent) parent.promise().child = {};
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parentHandle);
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{std::exchange(h_, {})}; }

    // Scheduler use: resume once if the innermost wait is over; true when finished.
    bool Step(SequencePhase phase, const Clock& clock);
    // The innermost wait it stands at, or nullptr when it is done or has not begun.
    const Armed* Waiting() const;
    // Runs the body up to its first wait (used when a sequence is started).
    void Begin();
    std::exception_ptr Error() const { return h_ ? h_.promise().error : nullptr; }

private:
    static bool StepHandle(Handle h, SequencePhase phase, const Clock& clock);
    Handle h_;
};

// Identifies one started sequence for StopSequence; 0 means none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
