/*
 * Suspends and resumes the coroutines behind timed sequences. A wait is turned into an absolute
 * target when the body suspends, and each Step compares that target with the clock for the current
 * phase. Nested sequences form a chain from parent to child; stepping walks to the innermost one
 * and resumes outwards as each level ends.
 */
#include "engine/Sequence.h"

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace engine {

void Sequence::promise_type::Suspend(const Wait& w) {
    const Clock& clock = Engine::Current().clock();
    armed.kind = w.kind;
    armed.sinceFrame = clock.frameCount();
    armed.condition = w.condition;
    switch (w.kind) {
        case Wait::Kind::Scaled: armed.target = clock.time() + w.amount; break;
        case Wait::Kind::Real: armed.target = clock.unscaledTime() + w.amount; break;
        // Frames(2) suspended in frame 10 stores 12 and is ready once the counter reaches it.
        case Wait::Kind::Frames: armed.target = static_cast<double>(clock.frameCount()) + w.amount; break;
        case Wait::Kind::FixedStep: armed.target = static_cast<double>(clock.fixedStepCount()) + 1; break;
        default: armed.target = 0; break;
    }
}

bool Sequence::Armed::Ready(SequencePhase phase, const Clock& clock) const {
    // Tolerance for rounding, so a clock a hair short of the target does not cost an extra frame.
    constexpr double kEps = 1e-6;
    switch (kind) {
        case Wait::Kind::None: return phase == SequencePhase::Update;
        case Wait::Kind::Scaled:
            // The frame test makes a wait of 0 seconds hold until a later frame, although its
            // target is already reached.
            return phase == SequencePhase::Update && clock.frameCount() > sinceFrame &&
                   clock.time() + kEps >= target;
        case Wait::Kind::Real:
            return phase == SequencePhase::Update && clock.frameCount() > sinceFrame &&
                   clock.unscaledTime() + kEps >= target;
        case Wait::Kind::Frames:
            return phase == SequencePhase::Update && static_cast<double>(clock.frameCount()) >= target;
        case Wait::Kind::Until:
            return phase == SequencePhase::Update && clock.frameCount() > sinceFrame && condition && condition();
        case Wait::Kind::FixedStep:
            return phase == SequencePhase::FixedStep && static_cast<double>(clock.fixedStepCount()) >= target;
        case Wait::Kind::EndOfFrame: return phase == SequencePhase::EndOfFrame;
    }
    return false;
}

// Links the child before running it, so stepping the parent later finds it. Returning false
// resumes the parent at once, which then goes through await_resume.
bool Sequence::Awaiter::await_suspend(Handle parentHandle) {
    parent = parentHandle;
    parent.promise().child = child;
    child.resume();
    if (child.done()) {  // finished without waiting: the outer one goes straight on
        parent.promise().child = {};
        parent = {};
        return false;
    }
    return true;
}

void Sequence::Awaiter::await_resume() {
    if (parent) {
        parent.promise().child = {};
        parent = {};
    }
    if (!child) return;
    // The error lives in the child's frame, so it is copied out before the frame is destroyed.
    // Rethrowing comes last, so a failure in the child still frees it.
    std::exception_ptr error = child.promise().error;
    child.destroy();
    child = {};
    if (error) std::rethrow_exception(error);
}

bool Sequence::StepHandle(Handle h, SequencePhase phase, const Clock& clock) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.child) {
        // While the child is unfinished, this level must not be resumed: its body stands at the
        // co_await that needs the child's end.
        if (!StepHandle(p.child, phase, clock)) return false;
        h.resume();  // the nested one ended: the awaiter collects it
        return h.done();
    }
    if (!p.armed.Ready(phase, clock)) return false;
    h.resume();
    return h.done();
}

bool Sequence::Step(SequencePhase phase, const Clock& clock) { return !h_ || StepHandle(h_, phase, clock); }

// The pointer leads into the coroutine's own frame, so it is good just until that frame is resumed
// or destroyed.
const Sequence::Armed* Sequence::Waiting() const {
    if (!h_ || h_.done()) return nullptr;
    Handle h = h_;
    while (h.promise().child) h = h.promise().child;
    return &h.promise().armed;
}

void Sequence::Begin() {
    if (h_ && !h_.done()) h_.resume();
}

}  // namespace engine
