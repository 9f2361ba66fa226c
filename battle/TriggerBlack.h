#pragma once
// A cover over an area of the level that lifts while the squad is inside:
// a squad member walking in fades the cover out quickly, one walking out
// fades it back slowly. Only colliders tagged "Player" count.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"

class TriggerBlack : public engine::Component {
public:
    // Alpha units a second of the two fades.
    static constexpr float kFadeOutSpeed = 10;
    static constexpr float kFadeInSpeed = 0.5f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the cover
    engine::EventList<> eventTriggerEnter;
    engine::EventList<> eventTriggerExit;

    // Linear fades of the cover's alpha to `alpha`, at the speed of their
    // direction (out: away, in: back). A fade still running is stopped
    // where it is, so the new one starts from the current alpha.
    void TransitonSpriteIn(float alpha);
    void TransitonSpriteOut(float alpha);

    void OnContactBegin(engine::Collider& other) override;
    void OnContactEnd(engine::Collider& other) override;
    void OnRemove() override { StopFade(); }

private:
    void Fade(float alpha, float speed);
    void StopFade();

    engine::TweenRef fade_;
};
