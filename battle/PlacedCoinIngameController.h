#pragma once
// What the two coins the level director places at its spots share (the
// small and the big coin): worth a multiple of the level's coin value, with
// a ring shown around it while it lies in the level. Its hop, when
// dropped, keeps it out of reach until it lands. The collider is off after
// set-up; the director switches it on when it places the coin.
#include <cstdint>

#include "battle/SpritePickup.h"

class PlacedCoinIngameController : public SpritePickup {
public:
    engine::Ref<engine::GameObject> displayRangeObj;

    void SetupStart() override;
    void EffectMoveItem(engine::Vec2 charPos) override;
    void CollectPrivate() override;

protected:
    // `valueFactor`: the coin's worth in level coin values.
    explicit PlacedCoinIngameController(int64_t valueFactor) : valueFactor_(valueFactor) {}
    void CollectBy(CharacterZombieBase& member) override;

private:
    int64_t valueFactor_;
};
