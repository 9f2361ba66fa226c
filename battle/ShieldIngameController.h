#pragma once
// The shield pickup (pool key ShieldIngame): one more shield in the saved
// stock (the item buttons are told), and its value, one coin, paid into the
// battle's coins.
// Its hop keeps it out of reach until it lands.
#include "battle/SpritePickup.h"

class ShieldIngameController : public SpritePickup {
public:
    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;
    void CollectPrivate() override;

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
