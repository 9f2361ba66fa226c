#pragma once
// A full-screen image that fades the screen in from black when its object
// shows, and out to black before an immediate scene load. Nothing in the
// game calls it; a scene may carry it.
//
// Fade(direction), a timed sequence on scaled time (a time scale of 0 holds
// it): `In` goes from alpha 0 to 1 with the image enabled, `Out` from 1 to
// 0. Each frame while alpha has not passed the target the image takes its
// own colour with that alpha and alpha moves by the frame's scaled time over
// `fadeSpeed`; at the end of `Out` the image is disabled, at the end of `In`
// it stays enabled and opaque. A full fade takes about `fadeSpeed` seconds.
//
// Main thread only.
#include <string>

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Image.h"
#include "framework/core/SingletonBehaviour.h"

class SceneFader : public SingletonBehaviour<SceneFader> {
public:
    enum class FadeDirection { In = 0, Out = 1 };

    // The full-screen image (set by the scene).
    engine::Ref<engine::Image> fadeOutUIImage;
    // Seconds of scaled time for a full fade.
    float fadeSpeed = 0.8f;

    // Starts Fade(Out).
    void OnShow() override;

    engine::Sequence Fade(FadeDirection direction);
    // Starts FadeAndLoadScene(In, sceneName): Fade(In) to its end, then every
    // listener of the event bus is cleared, then `sceneName` loads at once
    // (not asynchronously; it replaces the loaded scenes at the next frame's
    // start).
    void LoadScene(const std::string& sceneName);
    // One fade step: the image's colour gets `alpha`, then alpha moves by the
    // frame's scaled time over fadeSpeed (up for In, down for Out).
    void SetColorImage(float& alpha, FadeDirection direction);

private:
    engine::Sequence FadeAndLoadScene(FadeDirection direction, std::string sceneName);
};
