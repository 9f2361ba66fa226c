/*
 * Turns squad strength into item damage and applies it by the target's tag. SquadDamage works out
 * the amount; HitTarget delivers it and reports whether anything took it.
 */
#include "battle/ItemEffectHit.h"

#include <cmath>
#include <limits>

#include "combat/DecorHitTarget.h"
#include "combat/ZombieBase.h"
#include "data/GameData.h"
#include "engine/GameObject.h"

namespace ItemEffectHit {

int64_t SquadDamage(float factor) {
    const GameData* data = GameData::I();
    if (!data) return 0;
    // Single precision keeps about seven digits, so large totals are rounded: 16777217 becomes
    // 16777216.
    const float product = factor * static_cast<float>(data->TotalDameOfAllCharacter());
    if (!(product > 0)) return 0;  // negative and NaN count as no damage
    // 2^63 is exact in a float; anything at or above it saturates.
    if (product >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::trunc(product));
}

bool HitTarget(engine::GameObject& target, int64_t dame, bool isCritical) {
    if (target.CompareTag("Enemy")) {
        auto* zombie = target.GetComponent<ZombieBase>();
        // A boss carries the zombie tag too, so it is refused here, and the caller gets false as
        // for a miss.
        if (!zombie || zombie->type == ZombieType::Boss) return false;
        zombie->Hit(dame, isCritical);
        return true;
    }
    if (target.CompareTag("WoodBoxBuff") || target.CompareTag("DynamiteBox")) {
        auto* box = target.GetComponent<DecorHitTarget>();
        if (!box) return false;
        box->Hit(dame);
        return true;
    }
    return false;
}

}  // namespace ItemEffectHit
