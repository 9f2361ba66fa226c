#pragma once
// The small coin the level director places at the level's coin spots (pool
// key SmallCoin): worth twice the level's coin value, with a ring shown
// around it while it lies in the level. Its hop, when dropped, keeps it out
// of reach until it lands. The collider is off after set-up; the director
// switches it on when it places the coin.
#include "battle/SpritePickup.h"

class SmallCoinIngameController : public SpritePickup {
public:
    static constexpr int64_t kValueFactor = 2;

    engine::Ref<engine::GameObject> displayRangeObj;
    // The spot the coin was placed at.
    engine::Ref<engine::GameObject> transSpawn;

    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;
    void CollectPrivate() override;

    void SetTranSpawn(engine::GameObject* spot) { transSpawn = spot; }
    engine::GameObject* GetTransSpawn() const { return transSpawn.get(); }

protected:
    void CollectBy(CharacterZombieBase& member) override;
};
