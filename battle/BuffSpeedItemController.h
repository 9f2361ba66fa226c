#pragma once
// The speed pickup (pool key BuffSpeedItem), dropped by zombies and wood
// boxes: every squad member moves `tickSpeed` faster for `duration`
// seconds. Any collider tagged "Player" takes it; switching its collider off
// at collection ends further contacts.
#include <memory>

#include "battle/ItemIngameControllerBase.h"
#include "combat/Buff.h"

class BuffSpeedItemController : public ItemIngameControllerBase {
public:
    static constexpr float kHopOffsetX = 1;
    static constexpr float kHopOffsetY = 0.5f;
    static constexpr float kHopHeight = 0.5f;

    std::shared_ptr<Buff> buff;
    // Construction values; the item config replaces them when the pickup is made.
    float duration = 5;
    float tickSpeed = 0.2f;

    void OnCreate() override;
    void OnContactBegin(engine::Collider& other) override;
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;

    // Builds one speed buff from the numbers and applies a copy to `member`.
    void CollectCharacter(CharacterZombieBase* member);
    void SetData(float newDuration, float newTickSpeed);
};
