#include "battle/SetOrderLayerSpriteWithPos.h"

#include <cmath>

#include "engine/Transform.h"

namespace {

// Halves go to the even neighbour (12.5 -> 12, 37.5 -> 38) whatever the
// current floating-point rounding mode is.
int RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double rest = value - down;
    const double r = rest < 0.5 ? down : rest > 0.5 ? down + 1 : (std::fmod(down, 2.0) == 0 ? down : down + 1);
    return static_cast<int>(r);
}

}  // namespace

void SetOrderLayerSpriteWithPos::SetOrderLayer() {
    const float ownHeight = transform().position().y;
    for (const auto& sprite : listSpriteRender) {
        if (!sprite) continue;
        const float y = SetOrderLayerWithPosThis ? ownHeight : sprite->transform().position().y;
        // The whole value is rounded, in double so that 0.125f * 100 stays exactly 12.5.
        sprite->SetSortingOrder(RoundHalfEven(valueInscrease - static_cast<double>(y) * 100.0));
    }
}
