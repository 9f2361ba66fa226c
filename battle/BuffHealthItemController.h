#pragma once
// The health pickup (pool key BuffHealthItem), dropped by zombies and wood
// boxes: every squad member not at full health gets a health buff that
// heals `percentHealth` % of its maximum in `totalTurn` equal parts over
// `duration` seconds. Touched while everyone is at full health, it is used
// up all the same. Any collider tagged "Player" takes it; switching its
// collider off at collection ends further contacts.
#include <memory>

#include "battle/ItemIngameControllerBase.h"
#include "combat/Buff.h"

class BuffHealthItemController : public ItemIngameControllerBase {
public:
    static constexpr float kHopOffsetX = 1;
    static constexpr float kHopOffsetY = 0.5f;
    static constexpr float kHopHeight = 0.5f;

    std::shared_ptr<Buff> buff;
    // Construction values; the item config replaces them when the pickup is made.
    float duration = 2;
    int totalTurn = 4;
    float percentHealth = 10;
    float tickHealthPercent = 2.5f;

    void OnCreate() override;
    void OnContactBegin(engine::Collider& other) override;
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;

    // Builds one health buff from the numbers and applies a copy to `member`.
    void CollectWithCharacter(CharacterZombieBase* member, ZombieBase* zombie);
    void SetData(float newDuration, int newTotalTurn, float newPercentHealth);
};
