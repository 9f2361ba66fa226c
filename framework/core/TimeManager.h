#pragma once
// Turns the event bus's PauseGame and ContinueGame into the time scale (0
// and 1), and offers the time-scale settings a scene may bind.
//
// The two listeners live from the component's first frame until it is
// removed with its scene; a pause posted before that first frame is missed.
// Main thread only.
#include <any>

#include "engine/Component.h"
#include "framework/core/EventDispatcher.h"

class TimeManager : public engine::Component {
public:
    bool isPause = false;        // kept; nothing reads it
    float slowdownFactor = 0.5f;  // the time scale of Slomotion()
    float slowdownLength = 1;     // kept; nothing reads it

    // Registers PauseGame (time scale 0) and ContinueGame (time scale 1).
    void OnFirstFrame() override;
    // Removes those two listeners.
    void OnRemove() override;

    // Time scale 0 when `pause`, else 1.
    void SetPause(bool pause);
    void SetTimeScale(float value);
    // Time scale = slowdownFactor, then the fixed physics step = time scale
    // x 0.02 s (the engine keeps the step above a small minimum).
    void Slomotion();
    // The same with `slowdown` as the factor.
    void Slomotion(float slowdown);
    // Time scale 1; the physics step stays as it is.
    void DoNormal();

private:
    void OnPauseGame(engine::Component* sender, const std::any& param);
    void OnContinueGame(engine::Component* sender, const std::any& param);
    bool registered_ = false;
};
