/*
 * Turns squad contacts into fades of the cover, each followed by its event. Both directions share
 * the single tween in fade_, so a new fade always replaces the running one.
 */
#include "battle/TriggerBlack.h"

#include "engine/physics/Collider.h"

namespace {
bool IsSquad(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }
}  // namespace

void TriggerBlack::OnContactBegin(engine::Collider& other) {
    if (!IsSquad(other)) return;
    TransitonSpriteOut(0);
    eventTriggerEnter.Invoke();
}

void TriggerBlack::OnContactEnd(engine::Collider& other) {
    if (!IsSquad(other)) return;
    TransitonSpriteIn(1);
    eventTriggerExit.Invoke();
}

void TriggerBlack::TransitonSpriteIn(float alpha) { Fade(alpha, kFadeInSpeed); }

void TriggerBlack::TransitonSpriteOut(float alpha) { Fade(alpha, kFadeOutSpeed); }

void TriggerBlack::StopFade() {
    if (fade_) fade_->Kill();
    fade_.reset();
}

// The speed is in alpha units a second, so the time depends on the distance: 1 to 0 at 10 takes
// 0.1 s, and 0 to 1 at 0.5 takes 2 s.
void TriggerBlack::Fade(float alpha, float speed) {
    StopFade();
    if (!spriteRenderer) return;
    // The tween's functions capture this Ref, not the component, and test it at each use in case
    // the sprite is gone.
    engine::Ref<engine::SpriteRenderer> cover = spriteRenderer;
    fade_ = engine::Tweens()
                .To([cover] { return cover ? cover->color().a : 0.0f; },
                    [cover](float a) {
                        if (cover) cover->SetAlpha(a);
                    },
                    alpha, speed)
                ->SetSpeedBased()
                ->SetEase(engine::Ease::Linear)
                ->SetTarget(spriteRenderer);
}
