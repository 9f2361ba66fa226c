// A squad member's damage roll and critical roll, its stats at the saved
// level, the stat changes that convert floats, and its skins.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data/GameConfiguration.h"
#include "engine/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/EventDispatcher.h"
#include "support/SquadArena.h"

namespace {

using squadarena::SquadArenaTest;
using squadarena::StandInWeapon;

// Checks the numbers and skin names a squad member ends up with, from spawning through later
// changes. A member takes its stats and skin when it is spawned: constructor values if
// StartProgress was not called, otherwise the saved character and its config row. Saved data and
// battle fields are therefore set before SpawnMember, and a later change reaches a living member
// only once the matching event is posted. Chance is pinned with Random::Script, whose values are
// handed out in order, one for each draw, so a test must use up what it scripts.
struct DameCase {
    int64_t dame;
    int64_t lowest;
    int64_t highest;  // the top of the usual range (the draw's exact upper end gives one more)
};

TEST_F(SquadArenaTest, RandomDameRanges) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    // The lowest result is three below the damage but not under 1: 10 gives 7 to 10, while 3 gives
    // 1 to 3. Damage of 0 or less still deals 1.
    const std::vector<DameCase> cases = {
        {-5, 1, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {10, 7, 10}, {250, 247, 250},
    };
    for (const DameCase& c : cases) {
        SCOPED_TRACE("dame " + std::to_string(c.dame));
        m->dameShoot = c.dame;
        std::set<int64_t> seen;
        // There are at most four possible results, so 400 rolls leave practically no chance of
        // missing one.
        for (int i = 0; i < 400; ++i) {
            const int64_t d = m->RandomDame();
            EXPECT_GE(d, c.lowest);
            EXPECT_LE(d, c.highest);
            seen.insert(d);
        }
        // Together with the two bounds above, the count proves that each value in the range turns
        // up: for 250 it is 250 - 247 + 1 = 4.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1));
        if (c.dame > 0) {
            engine::Random::Script({0.0, 1.0});
            EXPECT_EQ(m->RandomDame(), c.lowest);
            EXPECT_EQ(m->RandomDame(), c.dame + 1);  // the draw landed on its upper end
        } else {
            // No draw is made for a damage of 0 or below.
            engine::Random::Script({0.5});
            EXPECT_EQ(m->RandomDame(), 1);
            // Getting 0.5 back shows that RandomDame left the scripted value alone. Reading it
            // also empties the script, so it cannot leak into the rolls of the next case.
            EXPECT_FLOAT_EQ(engine::Random::Value(), 0.5f);
        }
    }
}

TEST_F(SquadArenaTest, CriticalAtZeroAndAHundredPercent) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->percentCriticalDamage = 0;
    // One value for each of the four calls below. A draw is made even at 0 percent, and the
    // comparison includes equality, so 0.0 is critical while 0.000001 is not.
    engine::Random::Script({0.0, 1e-6, 0.5, 1.0});
    EXPECT_TRUE(m->IsBulletCritical());  // only an exact 0 draw
    EXPECT_FALSE(m->IsBulletCritical());
    EXPECT_FALSE(m->IsBulletCritical());
    EXPECT_FALSE(m->IsBulletCritical());
    int criticals = 0;
    for (int i = 0; i < 300; ++i) criticals += m->IsBulletCritical() ? 1 : 0;
    EXPECT_EQ(criticals, 0);

    for (float percent : {100.0f, 250.0f}) {
        m->percentCriticalDamage = percent;
        // A draw of 1.0 is the hardest one to pass, and at 100 percent it must still be critical.
        // The 250 row shows that a higher percentage behaves the same.
        engine::Random::Script({1.0, 0.0});
        EXPECT_TRUE(m->IsBulletCritical());
        EXPECT_TRUE(m->IsBulletCritical());
        for (int i = 0; i < 300; ++i) EXPECT_TRUE(m->IsBulletCritical());
    }
}

TEST_F(SquadArenaTest, WithoutProgressTheConstructorStatsHold) {
    // StartProgress is not called, so there is no saved character to read at spawn and the values
    // below are the defaults.
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Bazoka, {0, 0});
    EXPECT_EQ(m->dameShoot, 10);
    EXPECT_EQ(m->maxHealth, 100);
    EXPECT_EQ(m->currentHealth, 100);
    EXPECT_FLOAT_EQ(m->moveSpeed, 5);
    EXPECT_FLOAT_EQ(m->shootSpeed, 1);
    EXPECT_FLOAT_EQ(m->rangeFindEnemy, 20);
    EXPECT_FLOAT_EQ(m->percentCriticalDamage, 0);
    EXPECT_FLOAT_EQ(m->powValue, 2);
    EXPECT_EQ(m->characterID, static_cast<int>(CharacterNameType::Bazoka));
}

TEST_F(SquadArenaTest, StatsAreThoseOfTheSavedLevel) {
    GameData& progress = StartProgress();
    const CharConfig* pistol = progress.GetConfigCharacterByType(CharacterNameType::Pistol);
    ASSERT_NE(pistol, nullptr);
    const CharacterStatsInfo& first = *pistol->FirstStatsRow();
    CharacterData* saved = progress.GetCharacterData(pistol->id);
    ASSERT_NE(saved, nullptr) << "the free character is owned from the start";
    // Must be set before the spawn below, because the member reads its level then.
    saved->level = 5;

    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    const CharacterStatsInfo atFive = GameConfiguration::CharacterStatsAtLevel(first, 5);
    // Guards the test itself: if level 5 had the same stats as level 1, the comparisons below
    // would pass even for a member that ignored its level.
    ASSERT_GT(atFive.damage, first.damage);
    ASSERT_GT(atFive.maxHealth, first.maxHealth);
    EXPECT_EQ(m->dameShoot, atFive.damage);
    EXPECT_EQ(m->originalDameShoot, atFive.damage);
    EXPECT_EQ(m->maxHealth, atFive.maxHealth);
    EXPECT_EQ(m->currentHealth, atFive.maxHealth);
    // The other fields come from the first row.
    EXPECT_FLOAT_EQ(m->percentCriticalDamage, first.percentCriticalDamage);
    EXPECT_FLOAT_EQ(m->moveSpeed, first.moveSpeed);
    EXPECT_FLOAT_EQ(m->originalSpeed, first.moveSpeed);
    EXPECT_FLOAT_EQ(m->shootSpeed, first.shootSpeed);
    EXPECT_FLOAT_EQ(m->rangeFindEnemy, first.attackRange);
    EXPECT_EQ(m->characterID, pistol->id);

    // A character not owned fights at level 1: the first row as it is.
    const CharConfig* witch = progress.GetConfigCharacterByType(CharacterNameType::Witch);
    ASSERT_EQ(progress.GetCharacterData(witch->id), nullptr);
    StandInWeapon* w = arena().SpawnMember(CharacterNameType::Witch, {2, 0});
    EXPECT_EQ(w->dameShoot, witch->FirstStatsRow()->damage);
    EXPECT_EQ(w->maxHealth, witch->FirstStatsRow()->maxHealth);
    EXPECT_FALSE(w->canChangeShootSpeedAnim);
    EXPECT_TRUE(m->canChangeShootSpeedAnim);

    // An upgrade announced for the kind refills health at the new level;
    // one for another kind is ignored.
    saved->level = 8;
    // Both members drop to 1 health so that a refill is visible: the pistol must jump to its new
    // maximum while the witch stays at 1.
    m->currentHealth = 1;
    w->currentHealth = 1;
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, CharacterNameType::Pistol);
    const CharacterStatsInfo atEight = GameConfiguration::CharacterStatsAtLevel(first, 8);
    EXPECT_EQ(m->dameShoot, atEight.damage);
    EXPECT_EQ(m->maxHealth, atEight.maxHealth);
    EXPECT_EQ(m->currentHealth, atEight.maxHealth);
    EXPECT_EQ(w->currentHealth, 1);
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr);  // no parameter: ignored
    EXPECT_EQ(w->currentHealth, 1);
}

struct DamageChangeCase {
    const char* name;
    // Given to SetDameShoot before the change is applied. Pow takes no argument, so value is left
    // at 0 in its rows.
    int64_t original;
    float value;
    int which;  // 0 ChangeDameShoot(value), 1 InscreaseCurrentDameShootWithPercent, 2 InscreaseDameShootWithPercent, 3 Pow
    int64_t expected;
};

TEST_F(SquadArenaTest, DamageConversionsTruncateAndSaturate) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    const int64_t int32Max = std::numeric_limits<int32_t>::max();
    // Shares are fractions, not percentages: 10 with 0.55 is 15.5, cut to 15, and 10 with 0.25
    // adds 2.5, cut to 2, which makes 12. A share of -3 would give -20 and is held at 0. Doubling
    // 2000000000 passes the 32-bit maximum of 2147483647 and stops there, although the field is 64
    // bits wide.
    const std::vector<DamageChangeCase> cases = {
        {"change truncates toward zero", 10, 12.9f, 0, 12},
        {"a change below zero counts as zero", 10, -7.5f, 0, 0},
        {"a huge change saturates", 10, 1e20f, 0, int32Max},
        {"current damage grows by a share", 10, 0.55f, 1, 15},
        {"current damage past 32 bits saturates", 2000000000, 1.0f, 1, int32Max},
        {"a negative share never gives negative damage", 10, -3.0f, 1, 0},
        {"base damage grows by a truncated share", 10, 0.25f, 2, 12},
        {"power-up doubles", 10, 0, 3, 20},
        {"power-up past 32 bits saturates", 2000000000, 0, 3, int32Max},
    };
    for (const DamageChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One member serves all rows, so its damage is set afresh here to keep one change from
        // building on the last.
        m->SetDameShoot(c.original);
        switch (c.which) {
            case 0: m->ChangeDameShoot(c.value); break;
            case 1: m->InscreaseCurrentDameShootWithPercent(c.value); break;
            case 2: m->InscreaseDameShootWithPercent(c.value); break;
            default: m->Pow(); break;
        }
        EXPECT_EQ(m->dameShoot, c.expected);
        if (c.which == 3) {
            m->DePow();
            // DePow has to bring back the damage from before the power-up rather than halve the
            // current one: half of the saturated 2147483647 would be 1073741823, not 2000000000.
            EXPECT_EQ(m->dameShoot, std::min(c.original, int32Max));
        }
    }
}

TEST_F(SquadArenaTest, SkinAboveThreeClampsForTheCorpse) {
    GameData& progress = StartProgress();
    CharacterData* saved = progress.GetCharacterData(0);
    ASSERT_NE(saved, nullptr);
    saved->UnlockedSkin.push_back(4);
    saved->selectedSkin = 4;
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    // The living skeleton wears skin 4 as saved, while the corpse stops at 3. The clamped number
    // is what remains in skinID, so that field does not tell which skin the living member wears.
    EXPECT_EQ(m->mainSkeleton->skeleton.skin().name, "B4");
    EXPECT_EQ(m->deadSkeleton->skeleton.skin().name, "skin/pistol_3");
    EXPECT_EQ(m->skinID, 3);

    // The clamp also shows in the name whatever the argument says.
    m->skinID = 9;
    // The argument 0 alone would name pistol_0, but a skinID of 9 is above the limit, so 3 wins
    // and is written back.
    EXPECT_EQ(m->NameSkinSkeletonDead(0), "skin/pistol_3");
    EXPECT_EQ(m->skinID, 3);
}

TEST_F(SquadArenaTest, CorpseSkinNamesByKind) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    // The kind is written straight into the member, so no respawn is needed. The last row, 42, is
    // no known kind and falls back to the pistol's prefix.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "pistol_"}, {1, "ak47_"},    {2, "2gun_"},    {3, "archer_"}, {4, "bazooka_"}, {5, "gatling_"},
        {6, "flame_"},  {7, "shotgun_"}, {8, "ninja_"},   {9, "witch_"},  {42, "pistol_"},
    };
    for (const auto& [kind, prefix] : cases) {
        m->type = static_cast<CharacterNameType>(kind);
        // Set again for each row because the call below can rewrite the field; 2 is under the
        // limit, so no clamp interferes.
        m->skinID = 2;
        EXPECT_EQ(m->NameSkinSkeletonDead(2), "skin/" + prefix + "2") << "kind " << kind;
    }
}

TEST_F(SquadArenaTest, SkinWonInTheLevelAndTheInLevelSkinEvent) {
    StartProgress();
    arena().battle->newSkinUnlock = true;
    // Kind 1 is the Ak47, so only that member gets the newly won skin 2 and the pistol keeps B0.
    // These fields must be in place before the two spawns.
    arena().battle->charForSkin = 1;
    arena().battle->newSkinId = 2;
    StandInWeapon* ak = arena().SpawnMember(CharacterNameType::Ak47, {0, 0});
    StandInWeapon* pistol = arena().SpawnMember(CharacterNameType::Pistol, {2, 0});
    EXPECT_EQ(ak->mainSkeleton->skeleton.skin().name, "B2");
    EXPECT_EQ(ak->deadSkeleton->skeleton.skin().name, "skin/ak47_2");
    EXPECT_EQ(pistol->mainSkeleton->skeleton.skin().name, "B0");

    // The list holds the kind first and then the skin: kind 0 changes to skin 3, and the Ak47 is
    // left at 2.
    EventDispatcher::PostEvent(EventID::ChangeSkinIngame, nullptr, std::vector<int>{0, 3});
    EXPECT_EQ(pistol->skinID, 3);
    EXPECT_EQ(pistol->mainSkeleton->skeleton.skin().name, "B3");
    EXPECT_EQ(pistol->deadSkeleton->skeleton.skin().name, "skin/pistol_3");
    EXPECT_EQ(ak->skinID, 2);

    // Ignored: no list, a short list, a dead member.
    EventDispatcher::PostEvent(EventID::ChangeSkinIngame, nullptr);
    EventDispatcher::PostEvent(EventID::ChangeSkinIngame, nullptr, std::vector<int>{0});
    // The list posted next is complete and names this member's kind, so being dead is the only
    // reason left to ignore it.
    pistol->isDead = true;
    EventDispatcher::PostEvent(EventID::ChangeSkinIngame, nullptr, std::vector<int>{0, 1});
    EXPECT_EQ(pistol->skinID, 3);
}

TEST_F(SquadArenaTest, ChangeSkinEventReadsTheSavedSkin) {
    GameData& progress = StartProgress();
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    ASSERT_EQ(m->mainSkeleton->skeleton.skin().name, "B0");
    CharacterData* saved = progress.GetCharacterData(0);
    saved->UnlockedSkin.push_back(1);
    saved->selectedSkin = 1;
    // The event carries only a kind; the skin number comes from the saved data. That already says
    // 1 here, yet the pistol stays at 0 because the event names another kind.
    EventDispatcher::PostEvent(EventID::ChangeSkin, nullptr, CharacterNameType::Ak47);
    EXPECT_EQ(m->skinID, 0);
    EventDispatcher::PostEvent(EventID::ChangeSkin, nullptr, CharacterNameType::Pistol);
    EXPECT_EQ(m->skinID, 1);
    EXPECT_EQ(m->mainSkeleton->skeleton.skin().name, "B1");
    EXPECT_EQ(m->deadSkeleton->skeleton.skin().name, "skin/pistol_1");

    // A member that is gone no longer hears the events.
    eng().world().Destroy(&m->gameObject());
    Frames(1);
    EventDispatcher::PostEvent(EventID::ChangeSkin, nullptr, CharacterNameType::Pistol);
    // A count of 0 means the member removed its own listener when it was destroyed; one left
    // behind would be called for an object that no longer exists.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::ChangeSkin), 0);
}

TEST_F(SquadArenaTest, MagnetGrowsWithItsUpgrade) {
    GameData& progress = StartProgress();
    // Set before the spawn, since the test expects the new radius with no event posted in between.
    progress.SetIndexUpgradeMagnet(3);
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Archer, {0, 0});
    EXPECT_FLOAT_EQ(m->coll_Magnet->radius(), 2.5f);
}

}  // namespace

namespace {

using squadarena::SquadArenaTest;

TEST_F(SquadArenaTest, StatsEventWithoutProgressKeepsTheStats) {
    squadarena::StandInWeapon* m = arena().SpawnMember(CharacterNameType::Shotgun, {0, 0});
    // 33 differs from the constructor's 10, so an event handler that fell back to the defaults
    // would be noticed. The event names the right kind, which leaves the missing progress as the
    // reason nothing changes.
    m->SetDameShoot(33);
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, CharacterNameType::Shotgun);
    EXPECT_EQ(m->dameShoot, 33);
    EXPECT_EQ(m->maxHealth, 100);
    EXPECT_FLOAT_EQ(m->moveSpeed, 5);
    EXPECT_FLOAT_EQ(m->rangeFindEnemy, 20);
}

}  // namespace
