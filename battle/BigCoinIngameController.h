#pragma once
// The one big coin of a level (pool key BigCoin), placed by the level
// director out of view: worth five times the level's coin value, with a
// ring shown around it while it lies in the level. Its hop, when dropped,
// keeps it out of reach until it lands. The collider is off after set-up;
// the director switches it on when it places the coin.
#include "battle/SpritePickup.h"

class BigCoinIngameController : public SpritePickup {
public:
    static constexpr int64_t kValueFactor = 5;

    engine::Ref<engine::GameObject> displayRangeObj;

    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;
    void CollectPrivate() override;

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
