#pragma once
// The one big coin of a level (pool key BigCoin), placed by the level
// director out of view: worth five times the level's coin value, ringed,
// out of reach during its hop (PlacedCoinIngameController).
#include "battle/PlacedCoinIngameController.h"

class BigCoinIngameController : public PlacedCoinIngameController {
public:
    static constexpr int64_t kValueFactor = 5;

    BigCoinIngameController() : PlacedCoinIngameController(kValueFactor) {}
};
