#pragma once
// The freeze-area pickup (pool key FreezeAreaIngame): taken and gone; it
// gives nothing.
// Its hop keeps it out of reach until it lands.
#include "battle/SpritePickup.h"

class FreezeAreaIngameController : public SpritePickup {
public:
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
