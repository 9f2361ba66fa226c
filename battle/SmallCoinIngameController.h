#pragma once
// The small coin the level director places at the level's coin spots (pool
// key SmallCoin): worth twice the level's coin value, ringed, out of reach
// during its hop (PlacedCoinIngameController). It remembers the spot it
// was placed at.
#include "battle/PlacedCoinIngameController.h"

class SmallCoinIngameController : public PlacedCoinIngameController {
public:
    static constexpr int64_t kValueFactor = 2;

    // The spot the coin was placed at.
    engine::Ref<engine::GameObject> transSpawn;

    SmallCoinIngameController() : PlacedCoinIngameController(kValueFactor) {}

    void SetTranSpawn(engine::GameObject* spot) { transSpawn = spot; }
    engine::GameObject* GetTransSpawn() const { return transSpawn.get(); }
};
