#pragma once
// The press effect of a button: it shrinks while pressed and plays the
// click sound. On its own or beside a Button; a press on a label or icon
// inside it reaches it too.
//
// Pointer down: with `useScaleEffect`, the scale tweens to (endScale, 0) in
// 0.1 s, linear, on real time (it works in a paused battle); with `useAudio`
// and a sound manager in the scene, the sound "ButtonClick" plays. Pointer
// up: with `useScaleEffect`, the scale tweens back to (startScale, 0) the
// same way. A new press or release replaces the tween still running.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/PointerEvent.h"

class ButtonScaler : public engine::Component,
                     public engine::ReceivesPointer<engine::Pointer::Press | engine::Pointer::Release> {
public:
    static constexpr float kDuration = 0.1f;  // real seconds

    engine::Vec2 startScale{1, 1};
    engine::Vec2 endScale{0.9f, 0.9f};
    bool useAudio = true;
    bool useScaleEffect = true;

    void OnPointerPress(const engine::PointerEvent& e) override;
    void OnPointerRelease(const engine::PointerEvent& e) override;

private:
    void ScaleTo(engine::Vec2 scale);

    engine::TweenRef tween_;
};
