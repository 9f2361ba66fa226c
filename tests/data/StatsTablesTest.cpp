// The table records themselves: the defaults a new row starts with, the
// spreadsheet order of the zombie row's constructor, and the look-ups by
// level that refuse a level outside the table instead of reading past it.
#include <gtest/gtest.h>

#include "data/CharacterStatsBaseData.h"
#include "data/ZombieLevelData.h"
#include "data/ZombieStatsBaseData.h"
#include "engine/Log.h"

namespace {

// Both records are built without arguments, so each value checked here comes from the type itself
// and not from a table. A row that sets only some of its fields keeps these for the rest.
TEST(StatsTables, NewRowsStartWithTheirDefaults) {
    const ZombieStatsInfo zombie;
    EXPECT_EQ(zombie.type, ZombieType::Normal);
    EXPECT_EQ(zombie.damage, 10);
    EXPECT_FLOAT_EQ(zombie.attackSpeed, 1);
    EXPECT_EQ(zombie.maxHealth, 20);
    EXPECT_FLOAT_EQ(zombie.moveSpeed, 4);
    EXPECT_FLOAT_EQ(zombie.attackRange, 1);
    EXPECT_FLOAT_EQ(zombie.jumpRange, 4);
    EXPECT_FLOAT_EQ(zombie.rangeTargetAxit, 9);
    EXPECT_EQ(zombie.score, 0);
    EXPECT_FLOAT_EQ(zombie.factorCoin, 1);

    const LevelDataInfo level;
    EXPECT_EQ(level.Level, 1);
    EXPECT_EQ(level.WinMoney, 100);
    EXPECT_EQ(level.CoinPerLevel, 10);
    EXPECT_EQ(level.DiamondInLevel, 1);
}

TEST(StatsTables, ZombieRowConstructorTakesHealthBeforeDamage) {
    // Nearly all the arguments are plain numbers that convert into one another, so two swapped
    // ones would still compile. Distinct values catch that: 500 must land in maxHealth and 40 in
    // damage, and the closing 2, 3, 4 in the three sprint fields.
    const ZombieStatsInfo row("LEVEL 3", 3, 500, 40, 0.8f, 2.5f, 1.5f, 4.5f, 9.5f, 25, 30, 1, 2, 3, 4);
    EXPECT_EQ(row.levelName, "LEVEL 3");
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.maxHealth, 500);
    EXPECT_EQ(row.damage, 40);
    EXPECT_FLOAT_EQ(row.attackSpeed, 0.8f);
    EXPECT_FLOAT_EQ(row.moveSpeed, 2.5f);
    EXPECT_FLOAT_EQ(row.attackRange, 1.5f);
    EXPECT_FLOAT_EQ(row.jumpRange, 4.5f);
    EXPECT_FLOAT_EQ(row.rangeTargetAxit, 9.5f);
    EXPECT_EQ(row.score, 25);
    EXPECT_FLOAT_EQ(row.coinPercentage, 30);
    EXPECT_FLOAT_EQ(row.timeBetweenSprintSpeed, 2);
    EXPECT_FLOAT_EQ(row.timeEffectiveSprintSpeed, 3);
    EXPECT_FLOAT_EQ(row.percentInscreaseSprintSpeed, 4);
}

TEST(StatsTables, LookUpsByLevelStayInsideTheTable) {
    CharacterStatsBaseData table;
    table.assetName = "CharacterStats/Test";
    // The highest level is the number of rows, so a table without rows answers 0.
    EXPECT_EQ(table.LevelMax(), 0);
    table.characterStatsInfos.resize(3);
    // Levels count from 1 and rows from 0: index 2 is the row that level 3 must return.
    table.characterStatsInfos[2].damage = 77;
    EXPECT_EQ(table.LevelMax(), 3);
    EXPECT_EQ(table.GetCharacterStatsInfoByLevel(3)->damage, 77);

    // Capturing starts after the good look-up. The count below matches the text for level 4 only;
    // level 0 is checked by its null result alone.
    engine::LogCapture log;
    EXPECT_EQ(table.GetCharacterStatsInfoByLevel(0), nullptr);
    EXPECT_EQ(table.GetCharacterStatsInfoByLevel(4), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error,
                                  "Asset 'CharacterStats/Test': characterStatsInfos: level 4 asked, the table has 3 rows"),
              1);
    table.ClearData();
    EXPECT_EQ(table.LevelMax(), 0);

    ZombieStatsBaseData zombies;
    zombies.assetName = "ZombieStats/Test";
    // A table without rows has a message of its own, which names no level.
    EXPECT_EQ(zombies.GetStatsInfoForPlayedLevel(1), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Asset 'ZombieStats/Test': characterStatsInfos: the table has no rows"), 1);
}

}  // namespace
