// A boss fight in the shared arena: squad members aim at the boss and every
// shot they fire hits it, until it dies; its death reaches the bookkeeping
// of a defeat (progress, room, notice, achievement, analytics) and the boss
// goes back to its pool.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/combat/BossFixture.h"

namespace {

using bossfixture::BossTest;

TEST_F(BossTest, TheSquadShootsTheBossDownAndItsDefeatIsBookedEverywhere) {
    GameData& data = StartProgress();
    data.SetFirstPlay(true);
    AchievementManager& store = StartAchievements();
    arena().battle->shoot = true;
    std::vector<squadarena::StandInWeapon*> squad;
    for (engine::Vec2 at : {engine::Vec2{-4, -1}, engine::Vec2{-4, 1}, engine::Vec2{-5, 0}}) {
        auto* m = arena().SpawnMember(CharacterNameType::Ak47, at);
        ASSERT_NE(m, nullptr);
        m->ActiveStatus();
        m->onBecamVisible = true;
        squad.push_back(m);
    }
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_1, 1, &room, {3, 0});
    ASSERT_NE(boss, nullptr);
    boss->SetVisibleOnScreen(true);
    const int id = boss->bossInfoConfig->id;

    // Each shot a member fires at the boss lands on it.
    std::vector<size_t> seen(squad.size(), 0);
    int hits = 0;
    const bool died = arena().RunUntil(
        [&] {
            for (size_t i = 0; i < squad.size(); ++i) {
                auto& shots = squad[i]->shots;
                for (; seen[i] < shots.size(); ++seen[i]) {
                    if (squad[i]->GetEnemyTransformTarget() != &boss->gameObject()) continue;
                    boss->Hit(shots[seen[i]].dame, shots[seen[i]].critical);
                    ++hits;
                }
            }
            return boss->isDead;
        },
        120);
    ASSERT_TRUE(died) << hits << " hits, health left " << boss->currentHealth;
    EXPECT_GT(hits, 1);
    EXPECT_EQ(boss->currentHealth, 0);
    // The boss's bar passed every step down to the battle display's gauge.
    ASSERT_FALSE(gauge->values.empty());
    EXPECT_EQ(gauge->values.back(), (std::pair<float, float>{0.0f, static_cast<float>(boss->health)}));
    EXPECT_GE(static_cast<int>(gauge->values.size()), hits);

    EXPECT_TRUE(data.IsBossInLevelDefeated(id));
    EXPECT_EQ(room.bossesRemoved, std::vector<ZombieBase*>{boss});
    EXPECT_EQ(display->noticesHidden, 1);
    EXPECT_EQ(display->missionsCompleted, 1);
    EXPECT_TRUE(store.AchievementUnlocked("24"));
    EXPECT_EQ(backend->events, std::vector<std::string>{"Boss_1_Defeat"});
    // The boss counts for none of the kill achievements.
    EXPECT_EQ(store.GetAchievedCount(), 1);

    EXPECT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 4));
}

TEST_F(BossTest, TheBossesMeleeHitboxHurtsTheMemberItStrikes) {
    StartProgress();
    auto* member = arena().SpawnMember(CharacterNameType::Pistol, {-2, 0});
    ASSERT_NE(member, nullptr);
    member->ActiveStatus();
    const int64_t full = member->CurrentHealth();
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_1, 1, &room, {2, 0});
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(arena().RunUntil([&] { return member->CurrentHealth() < full; }, 8))
        << "attacking: " << boss->IsAttacking();
    EXPECT_EQ(full - member->CurrentHealth(), boss->dame);
}

}  // namespace
