#pragma once
// The ten weapon classes as the weapon classes of their kinds in the squad
// member's template recipe (SquadMemberTemplate::RegisterWeaponClass), each
// with the template extras its kind needs:
//   Ak47          "AKHead"            the extra head piece of skin 3 (hidden)
//   TwoPistol     "PosSpawnBullet2"   the second muzzle
//   Witch         "PosSpawnBullet2"   the second hand; "PosEndLaser1" and
//                 "PosEndLaser2"      the beams' end points; a hand effect
//                                     "LightningHand" under each hand; rays
//                                     stop at the "Character" and "Wall"
//                                     layers
// The flamethrower's emitter and the witch's beams come from their pools
// at the member's first frame, not from the template.
//
// Call once before members are built (the game at start-up, tests in their
// fixture); calling again replaces the same factories.
#include "combat/CharacterZombieBase.h"
#include "data/GameTypes.h"

namespace WeaponClasses {

void RegisterWeaponClasses();
// Removes the ten factories again.
void UnregisterWeaponClasses();

}  // namespace WeaponClasses
