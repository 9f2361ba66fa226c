#pragma once
// What the damaging items (the shockwave and the rockets of a rocket rain)
// share: their damage, a multiple of the squad's total damage, and what one
// hit does to a collider they reach. Bosses take nothing from them.
#include <cstdint>

namespace engine {
class GameObject;
}

namespace ItemEffectHit {

// `factor` times GameData::TotalDameOfAllCharacter, multiplied in single
// precision and truncated toward zero; saturated to the 64-bit range and
// never below 0. 0 without progress.
int64_t SquadDamage(float factor);
// A zombie ("Enemy") that is no boss takes Hit(dame, isCritical); a wood box
// ("WoodBoxBuff") or dynamite box ("DynamiteBox") takes Hit(dame); anything
// else nothing. True when something was hit.
bool HitTarget(engine::GameObject& target, int64_t dame, bool isCritical);

}  // namespace ItemEffectHit
