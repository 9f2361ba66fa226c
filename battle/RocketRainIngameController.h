#pragma once
// The rocket-rain pickup (pool key RocketRainIngame): one more rocket rain in
// the saved stock; the item buttons are told.
// Its hop keeps it out of reach until it lands.
#include "battle/SpritePickup.h"

class RocketRainIngameController : public SpritePickup {
public:
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
