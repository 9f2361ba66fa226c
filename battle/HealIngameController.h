#pragma once
// The heal pickup (pool key HealIngame). It adds nothing to the stock; the item
// buttons are told to refresh all the same.
// Its hop keeps it out of reach until it lands.
#include "battle/SpritePickup.h"

class HealIngameController : public SpritePickup {
public:
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
