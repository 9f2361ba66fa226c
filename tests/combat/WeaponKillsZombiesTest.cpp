// Real weapons against real zombies: every weapon kind kills an ordinary
// zombie, and the AK kills every zombie kind, each death reported to its
// room once.
#include <string>

#include <gtest/gtest.h>

#include "combat/ZombieBase.h"
#include "support/SquadArena.h"
#include "support/WeaponPools.h"

namespace {

// Lets one weapon member shoot at one live zombie until it dies, then looks at what the zombie's
// room was told. A KillCase names the weapon, the zombie and the member's place, and the two lists
// at the end feed the same test. The zombies and the weapon pools are set up together before the
// member spawns, and the room is handed over with the zombie so that its death has somewhere to be
// reported.
struct KillCase {
    CharacterNameType weapon;
    NamePrefabPool zombie;
    float memberX = -4;  // the flame reaches 4 units
};

class WeaponKillsZombies : public squadarena::SquadArenaTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(WeaponKillsZombies, TheZombieDiesAndIsReportedOnce) {
    const KillCase c = GetParam();
    squadarena::RealZombies zombies(arena(), weapontest::WeaponPoolEntries(eng()));
    CharacterZombieBase* m = arena().SpawnWeaponMember(c.weapon, {c.memberX, 0});
    ASSERT_NE(m, nullptr);
    m->ActiveStatus();
    m->CharacterCanMove(false);
    m->SetMaxHealth(1000000);  // the member outlasts the zombie's blows
    m->currentHealth = 1000000;
    m->SetDameShoot(20);
    squadarena::FakeZombieRoom room;
    ZombieBase* z = zombies.SpawnLive(c.zombie, {2, 0}, 1, &room);
    ASSERT_NE(z, nullptr);
    z->SetVisibleOnScreen(true);
    arena().battle->shoot = true;
    // Twenty seconds is a limit, not a duration: the run ends as soon as the zombie is dead.
    ASSERT_TRUE(arena().RunUntil([z] { return z->isDead; }, 20)) << ToString(c.weapon) << " vs " << ToString(c.zombie);
    // Goes on after the death so that a second report would have time to arrive and make the count
    // 2.
    arena().Seconds(3);
    ASSERT_EQ(room.respawned.size(), 1u);
    EXPECT_EQ(room.respawned[0].zombie, z);
}

std::string Name(const ::testing::TestParamInfo<KillCase>& info) {
    return std::string(ToString(info.param.weapon)) + "_" + std::string(ToString(info.param.zombie));
}

using T = CharacterNameType;
using P = NamePrefabPool;
INSTANTIATE_TEST_SUITE_P(
    EveryWeapon, WeaponKillsZombies,
    ::testing::Values(KillCase{T::Pistol, P::ZombieNormal}, KillCase{T::Ak47, P::ZombieNormal},
                      KillCase{T::TwoPistol, P::ZombieNormal}, KillCase{T::Archer, P::ZombieNormal},
                      KillCase{T::Bazoka, P::ZombieNormal}, KillCase{T::Gatling, P::ZombieNormal},
                      KillCase{T::Flamethrower, P::ZombieNormal, 0}, KillCase{T::Shotgun, P::ZombieNormal},
                      KillCase{T::Shuriken, P::ZombieNormal}, KillCase{T::Witch, P::ZombieNormal}),
    Name);

// ZombieNormal is missing here because the list above already pairs it with the AK.
INSTANTIATE_TEST_SUITE_P(EveryZombieKind, WeaponKillsZombies,
                         ::testing::Values(KillCase{T::Ak47, P::ZombieSpeed}, KillCase{T::Ak47, P::ZombieBoom},
                                           KillCase{T::Ak47, P::ZombieTank}, KillCase{T::Ak47, P::ZombieJump},
                                           KillCase{T::Ak47, P::ZombieCoin}, KillCase{T::Ak47, P::ZombieItem},
                                           KillCase{T::Ak47, P::ZombiePosion}),
                         Name);

}  // namespace
