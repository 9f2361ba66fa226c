#pragma once
// The frame clock: time scale, scaled and real deltas and totals, the fixed
// step and the frame count. The Engine advances it once per frame; inside a
// fixed step `deltaTime()` reads the fixed step, as physics code expects.
#include <cstdint>

namespace engine {

class Clock {
public:
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }                       // scaled, since start
    double unscaledTime() const { return unscaledTime_; }       // real, since start
    double realtimeSinceStartup() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    // Real time at the start of the current (or last) physics step.
    double fixedUnscaledTime() const { return fixedUnscaledTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-4f ? s : 1e-4f; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class Engine;
    float timeScale_ = 1;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedUnscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = 60;
};

}  // namespace engine
