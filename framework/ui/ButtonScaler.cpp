/*
 * Answers press and release by starting a scale tween, both through one shared tween reference.
 */
#include "framework/ui/ButtonScaler.h"

#include "engine/Easing.h"
#include "framework/audio/AudioManager.h"

void ButtonScaler::ScaleTo(engine::Vec2 scale) {
    // Two running tweens would both write the scale, so a quick release has to end the press tween
    // first.
    if (tween_) tween_->Kill();
    tween_ = engine::DoScale(transform(), engine::Vec3{scale.x, scale.y, 0}, kDuration)
                 ->SetEase(engine::Ease::Linear)
                 ->SetUpdate(true);
}

void ButtonScaler::OnPointerPress(const engine::PointerEvent&) {
    if (useScaleEffect) ScaleTo(endScale);
    if (useAudio && AudioManager::Exists()) AudioManager::Instance()->Shot("ButtonClick");
}

void ButtonScaler::OnPointerRelease(const engine::PointerEvent&) {
    if (useScaleEffect) ScaleTo(startScale);
}
