// The twelve bosses come out of their pools from their code recipes, each
// with its class, its skeleton and the stats row of the level being played;
// a boss without stats or template builds nothing and says which.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "combat/BossHitGreenEffect.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/ZombieAttackCollider.h"
#include "data/ConfigAssets.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/combat/BossFixture.h"

namespace {

using bossfixture::BossTest;

// The controller class a boss is expected to carry: one shared by ten bosses, and one each for
// Boss_10 and Boss_12.
enum class Cls { Generic, Charging, Winged };

// Looks for the expected controller on the object; it does not check that no other controller is
// there.
bool HasClass(engine::GameObject& go, Cls cls) {
    switch (cls) {
        case Cls::Generic:
            return go.GetComponent<BossZombieController>() != nullptr;
        case Cls::Charging:
            return go.GetComponent<Boss10ZombieController>() != nullptr;
        case Cls::Winged:
            return go.GetComponent<Boss12ZombieController>() != nullptr;
    }
    // Reached only by a value outside the enum, since each enumerator returns from the switch.
    return false;
}

TEST_F(BossTest, EveryBossSpawnsFromItsPoolWithItsClassSkeletonAndTheLevelsStats) {
    GameData& data = StartProgress();
    struct Case {
        BossType type;
        NamePrefabPool key;
        Cls cls;
        int level;  // 1-based; past the table takes the last row
    };
    // The levels are spread from the first row to far up the table, so a boss that took a fixed
    // row would be caught.
    const Case cases[] = {
        {BossType::Boss_1, NamePrefabPool::Boss1, Cls::Generic, 1},
        {BossType::Boss_2, NamePrefabPool::Boss2, Cls::Generic, 2},
        {BossType::Boss_3, NamePrefabPool::Boss3, Cls::Generic, 10},
        {BossType::Boss_4, NamePrefabPool::Boss4, Cls::Generic, 25},
        {BossType::Boss_5, NamePrefabPool::Boss5, Cls::Generic, 40},
        {BossType::Boss_6, NamePrefabPool::Boss6, Cls::Generic, 55},
        {BossType::Boss_7, NamePrefabPool::Boss7, Cls::Generic, 70},
        {BossType::Boss_8, NamePrefabPool::Boss8, Cls::Generic, 99},
        {BossType::Boss_9, NamePrefabPool::Boss9, Cls::Generic, 100},
        {BossType::Boss_10, NamePrefabPool::Boss10, Cls::Charging, 7},
        {BossType::Boss_11, NamePrefabPool::Boss11, Cls::Generic, 150},
        {BossType::Boss_12, NamePrefabPool::Boss12, Cls::Winged, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        // Fatal, because SpawnBoss goes through the same key: a wrong one would bring out another
        // boss and make the checks below misleading.
        ASSERT_EQ(BossTemplates::PoolKey(c.type), c.key);
        const BossInfoConfig* entry = data.GetConfigBossByType(c.type);
        ASSERT_NE(entry, nullptr);
        const auto& rows = entry->zombieStatsBaseData->characterStatsInfos;
        // The 1-based level becomes a 0-based row, held at the last one: level 1 reads row 0, and
        // in a table of 100 rows level 150 would read row 99. Levels must be at least 1, as 0
        // would turn into a huge unsigned index and also give the last row.
        const ZombieStatsInfo& row = rows[std::min<size_t>(c.level - 1, rows.size() - 1)];

        // Asked for as ZombieBase, the type the different controllers share; the exact class is
        // checked separately.
        ZombieBase* boss = SpawnBoss(c.type, c.level, &room);
        ASSERT_NE(boss, nullptr);
        engine::GameObject& go = boss->gameObject();
        EXPECT_TRUE(HasClass(go, c.cls));
        EXPECT_EQ(go.tag(), "Enemy");
        EXPECT_EQ(boss->type, ZombieType::Boss);
        EXPECT_TRUE(boss->HasBossTable());
        ASSERT_TRUE(boss->mainSkeleton);
        // The skeleton's name is built from the type's own name, so Boss_4 must use
        // "Bosses/Boss_4".
        EXPECT_EQ(boss->mainSkeleton->skeletonDataName, "Bosses/" + std::string(ToString(c.type)));
        EXPECT_TRUE(boss->mainSkeleton->valid());
        ASSERT_TRUE(boss->canvasCharacterController);
        EXPECT_TRUE(boss->canvasCharacterController->isBoss);

        EXPECT_EQ(boss->health, row.maxHealth);
        // A boss leaves the pool with full health, so current and maximum health both equal the
        // row's value.
        EXPECT_EQ(boss->currentHealth, row.maxHealth);
        EXPECT_EQ(boss->dame, row.damage);
        EXPECT_FLOAT_EQ(boss->rangeCanAttackPlayer, row.attackRange);
        EXPECT_FLOAT_EQ(boss->speedMove, row.moveSpeed);
        EXPECT_EQ(boss->GetZombieScore(), row.score);
    }
}

TEST_F(BossTest, TheRosterEntryIsTheBossesOwnAndItsHitboxesDealItsDamage) {
    GameData& data = StartProgress();
    auto* generic = SpawnBoss<BossZombieController>(BossType::Boss_4, 5, &room);
    ASSERT_NE(generic, nullptr);
    ASSERT_TRUE(generic->bossInfoConfig);
    EXPECT_EQ(generic->bossInfoConfig->id, data.GetConfigBossByType(BossType::Boss_4)->id);
    ASSERT_TRUE(generic->attackCollider);
    // This boss has two hitboxes, each with a damage value of its own that must match the boss's.
    ASSERT_TRUE(generic->bossCollider2);
    EXPECT_EQ(generic->attackCollider->dame, generic->dame);
    EXPECT_EQ(generic->bossCollider2->dame, generic->dame);
    // A later change of damage must reach both hitboxes as well, not just the value they were
    // given at the spawn.
    generic->SetDame(777);
    EXPECT_EQ(generic->attackCollider->dame, 777);
    EXPECT_EQ(generic->bossCollider2->dame, 777);

    // The charging and the winged boss are fetched by their own classes, because each must have
    // found its own roster entry too.
    auto* charging = SpawnBoss<Boss10ZombieController>(BossType::Boss_10, 1, &room);
    ASSERT_NE(charging, nullptr);
    ASSERT_TRUE(charging->bossInfoConfig);
    EXPECT_EQ(charging->bossInfoConfig->type, BossType::Boss_10);
    auto* winged = SpawnBoss<Boss12ZombieController>(BossType::Boss_12, 1, &room);
    ASSERT_NE(winged, nullptr);
    ASSERT_TRUE(winged->bossInfoConfig);
    EXPECT_EQ(winged->bossInfoConfig->type, BossType::Boss_12);
}

TEST_F(BossTest, ABossTypeOutsideTheTwelveHasNoTemplateAndBuildsNothing) {
    StartProgress();
    // The cast makes a BossType that is none of the twelve; its number comes back in the error
    // line expected below.
    const auto unknown = static_cast<BossType>(12);
    EXPECT_EQ(BossTemplates::TemplatePath(unknown), "");
    EXPECT_EQ(BossTemplates::PoolKey(unknown), NamePrefabPool::None);
    // Opened after the two lookups, so the single error counted is the one logged by Build.
    engine::LogCapture log;
    eng().world().BeginStaging();
    EXPECT_EQ(BossTemplates::Build(eng().world(), unknown), nullptr);
    eng().world().EndStaging();
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "boss type 12"), 1);
    // Searched after staging has ended, so a half-built boss left behind by Build would be found.
    EXPECT_TRUE(eng().world().FindObjectsOfType<ZombieBase>().empty());
}

TEST_F(BossTest, ABossWithoutStatsInTheRosterLogsItAndNothingSpawns) {
    // The shipped roster without Boss_3's entry.
    auto roster = std::make_shared<BossConfig>(*ConfigAssets::LoadBossConfig(eng().assets()));
    // Removes the entry from the copy made above, which leaves the loaded roster as it is.
    std::erase_if(roster->listBossInfo, [](const BossInfoConfig& b) { return b.type == BossType::Boss_3; });
    // GameData is put together by hand in place of StartProgress, because the shortened roster has
    // to be set before LoadConfigAssets runs.
    GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
    data->bossConfig = roster;
    data->LoadConfigAssets();

    engine::LogCapture log;
    // Asks the pool directly, as the point is that the pool itself gives null when the template
    // cannot be built.
    EXPECT_EQ(pools->GetObject(NamePrefabPool::Boss3, engine::Vec3{0, 0, 0}), nullptr);
    // At least one line is asked for, so the test does not depend on how often the pool tries to
    // build the boss.
    EXPECT_GE(log.CountContaining(engine::LogLevel::Error, "Boss template 'Boss_3': no stats table"), 1);
    EXPECT_EQ(eng().world().FindObject("Boss_3"), nullptr);
    // Looks once more after a frame, so that an object turning up late would be noticed too.
    arena().Frames(1);
    EXPECT_TRUE(eng().world().FindObjectsOfType<BossZombieController>().empty());
    // The other bosses still come.
    EXPECT_NE(SpawnBoss(BossType::Boss_2, 1, &room), nullptr);
}

TEST_F(BossTest, TheGreenBurstPoolHoldsAnEffectThatPlaysOnlyWhenTaken) {
    engine::GameObject* burst = pools->GetObject(NamePrefabPool::BossHitGreen, engine::Vec3{1, 2, 0});
    ASSERT_NE(burst, nullptr);
    auto* effect = burst->GetComponent<BossHitGreenEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->particles);
    // The burst goes back to its pool once its particles have played out; a looping effect would
    // never come to that point.
    EXPECT_FALSE(effect->particles->looping);
    // Nothing here starts the effect by hand, so taking it from the pool must have done so.
    EXPECT_TRUE(effect->playing());
    EXPECT_EQ(effect->particles->sortingLayerName(), "AboveWall");
}

}  // namespace
