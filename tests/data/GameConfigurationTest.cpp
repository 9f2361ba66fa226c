// The fixed constants and the price rules: the growth and diamond rules in
// 32-bit floats with their truncation and ties-to-even rounding, the
// fallbacks of the upgrade, skin and character prices, the in-level item
// prices and the stats of a character at a level.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/GameConfiguration.h"
#include "engine/Assets.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "tests/data/RosterFixture.h"

namespace {

using Brelvo::FirebaseService::FirebaseRemote;
using rosterfixture::Character;
using rosterfixture::Roster;
using rosterfixture::StatsRow;

// Shared by both growth rules. The coefficient is a float, not a double, because the expected
// values depend on 32-bit precision.
struct FormulaCase {
    int64_t base;
    float coefficient;
    int level;
    int64_t expected;
};

// The expected values follow base x coefficient^(level - 1) with the fraction cut off. Level 5
// gives 100 x 1.5^4 = 506.25, so 506, and level 10 gives 3844.3, so 3844. Levels below 1 count as
// level 1, which is why -4 returns the base.
TEST(GameConfigurationFormulas, GrowthRuleTruncatesAFloatProduct) {
    const std::vector<FormulaCase> cases = {
        // The rule's own examples: levels 0 and 1 take the base.
        {100, 1.5f, 0, 100}, {100, 1.5f, 1, 100}, {100, 1.5f, 2, 150},
        {100, 1.5f, 3, 225}, {100, 1.5f, 5, 506},  {100, 1.5f, 10, 3844},
        {100, 1.5f, -4, 100},
        // The base goes through a float: 123456789 is not one, 123456792 is.
        {123456789, 1.0f, 1, 123456792},
        // Too large for 64 bits: saturates instead of wrapping.
        {std::numeric_limits<int64_t>::max() / 2, 10.0f, 5, std::numeric_limits<int64_t>::max()},
    };
    for (const FormulaCase& c : cases) {
        // The cases have no names, so the trace prints the three inputs to tell which one failed.
        SCOPED_TRACE("base " + std::to_string(c.base) + " c " + std::to_string(c.coefficient) + " level " +
                     std::to_string(c.level));
        EXPECT_EQ(GameConfiguration::CharacterStatsUpgradeFormula(c.base, c.coefficient, c.level), c.expected);
    }
}

// The expected values fit two steps: base x c^((level - 1) / 10) is rounded, then multiplied by
// c^(level / 10) and rounded again. For base 10, c 1.5 and level 10, 14.40 becomes 14, and 14 x
// 1.5 = 21.
TEST(GameConfigurationFormulas, DiamondRuleRoundsTwiceToEven) {
    // 57.6650390625 is 1.5^10, so its tenth root is exactly 1.5 and the
    // products land on halves: ties must go to the even neighbour.
    const float tenthRootOneAndAHalf = 57.6650390625f;
    // The intermediate rounding can be seen in the results. Base 3 at level 2 gives 9 with it,
    // while 3 x 1.5 x 2.25 = 10.125 would give 10 if rounded once. Merging the two steps into one
    // power would therefore change prices.
    const std::vector<FormulaCase> cases = {
        {10, 1.5f, 1, 10}, {10, 1.5f, 2, 11}, {10, 1.5f, 5, 15}, {10, 1.5f, 10, 21},
        {5, 2.0f, 1, 5},   {5, 2.0f, 3, 7},   {5, 2.0f, 10, 18},
        {10, 1.5f, 0, 10},                          // levels below 2 count as 1
        {3, tenthRootOneAndAHalf, 1, 4},            // 4.5 -> 4
        {5, tenthRootOneAndAHalf, 1, 8},            // 7.5 -> 8
        {3, tenthRootOneAndAHalf, 2, 9},            // first rounding 4.5 -> 4, then 4 x 2.25
        {10, -2.0f, 2, 0},                          // a power without a value counts as 0
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + " c " + std::to_string(c.coefficient) + " level " +
                     std::to_string(c.level));
        EXPECT_EQ(GameConfiguration::CharacterStatsUpgradeDiamondFormula(c.base, c.coefficient, c.level), c.expected);
    }
}

TEST(GameConfigurationConstants, RosterOrderAndTrialLevels) {
    EXPECT_EQ(GameConfiguration::TotalLevel, 100);
    // The order is pinned in full because prices and unlock levels are tied to a position in this
    // list. Moving one id changes what other characters cost.
    EXPECT_EQ(GameConfiguration::listIDCharacter, (std::vector<int>{0, 7, 3, 1, 8, 2, 6, 5, 4, 9}));
    const auto& trial = GameConfiguration::ListLevelShowTryCharacter;
    ASSERT_EQ(trial.size(), 25u);
    EXPECT_EQ(trial.front(), 5);
    // After the first entry the levels are 4 apart: index 1 gives 11, index 2 gives 15, and index
    // 24 gives 11 + 4 x 23 = 103. The cast keeps the arithmetic in int, the type of the entries.
    for (size_t i = 1; i < trial.size(); ++i) EXPECT_EQ(trial[i], 11 + 4 * static_cast<int>(i - 1));
    EXPECT_EQ(trial.back(), 103);
    EXPECT_FLOAT_EQ(GameConfiguration::OriginalOrthorSizeCamera, 8.55f);

    // 10 is the first id past the roster and 9 the last one in it, so the two calls pin the
    // boundary from both sides.
    EXPECT_TRUE(GameConfiguration::IsCharacterCommingSoon(10));
    EXPECT_FALSE(GameConfiguration::IsCharacterCommingSoon(9));
    // Position 1 gives id 7, which shows that the list is read and the position is not simply
    // returned. Positions outside the list, on either side, fall back to id 0.
    const std::vector<std::pair<int, int>> byPosition = {{0, 0}, {1, 7}, {9, 9}, {10, 0}, {-1, 0}};
    for (auto [position, id] : byPosition) {
        SCOPED_TRACE(position);
        EXPECT_EQ(GameConfiguration::GetIdCharacterByIdInList(position), id);
    }
}

class GameConfigurationTest : public rosterfixture::RosterTest {
protected:
    // Adds the service to the running world, so a test calls Start first. Each call creates
    // another object, so the tests call it once and keep the reference. Its records can be changed
    // through that reference afterwards.
    FirebaseRemote& Remote() {
        auto* remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        return *remote;
    }
};

// The value is read back both under its preference key and through the getter. A setter that kept
// it only in memory would pass the last check but fail the one before it.
TEST_F(GameConfigurationTest, SceneBeforeOpenIsAPreference) {
    EXPECT_EQ(GameConfiguration::SceneBeforeOpen(), "");
    GameConfiguration::SetSceneBeforeOpen("GamePlay");
    EXPECT_EQ(eng().preferences().GetString("SceneBeforeOpen"), "GamePlay");
    EXPECT_EQ(GameConfiguration::SceneBeforeOpen(), "GamePlay");
}

// Covers the growth from a single row and three ways to have no row. The table of character 0
// holds no entry for levels 3 or 10, so their prices must be computed, not looked up.
TEST_F(GameConfigurationTest, UpgradeCostsGrowFromTheFirstRowOrFallBack) {
    CharConfig noRows = Character(3);
    // A table that exists but is empty passes a null check, so the price code also has to test for
    // rows before it takes the first one.
    auto emptyTable = std::make_shared<CharacterStatsBaseData>();
    noRows.characterStatsBaseData = {"CharacterStats/Empty", emptyTable};
    CharConfig noTable = Character(4);
    // The reference keeps a name while its table is null, which is a different case from a
    // character absent from the roster.
    noTable.characterStatsBaseData = {"CharacterStats/Missing", nullptr};
    // The base prices are 100 coins and 10 diamonds, and both grow with the factor 1.5. At level 3
    // the coins are 100 x 2.25 = 225. The diamonds go from 10.84 to 11, then 11 x 1.129 = 12.42,
    // so 12.
    Start(Roster({Character(0, 3, StatsRow(120, 10, 100, 1.5f, 1, 1, 10)), noRows, noTable}));

    struct Case {
        int id, level;
        int64_t coins, diamonds;
    };
    const std::vector<Case> cases = {
        {0, 1, 100, 10}, {0, 3, 225, 12}, {0, 10, 3844, 21},
        {3, 5, 1000, 3},  // a stats table without rows
        {4, 5, 1000, 3},  // no stats table
        {7, 5, 1000, 3},  // no roster entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " level " + std::to_string(c.level));
        EXPECT_EQ(GameConfiguration::GetCoinUpgradeChar(c.id, c.level), c.coins);
        EXPECT_EQ(GameConfiguration::GetDiamondUpgradeChar(c.id, c.level), c.diamonds);
    }
}

TEST_F(GameConfigurationTest, SkinPricesFallBackToTheFirstEntryOfTheFirstList) {
    Start(Roster({Character(0)}));
    FirebaseRemote& remote = Remote();
    // A reference, so the assignments below change the record the price functions read and not a
    // copy.
    auto& prices = remote.buyCharacterConfig;
    prices = {};  // only the lists below
    prices.ListPriceCoinSkinChar1 = {111, 112, 113};
    prices.ListPriceCoinSkinChar3 = {301, 302, 303, 304, 305};
    prices.ListPriceCoinSkinChar10 = {1001, 1002};
    prices.ListPriceDiamonSkinChar1 = {11, 12};
    prices.ListPriceDiamonSkinChar8 = {81, 82, 83};

    struct Case {
        int id, skin, coins, diamonds;
    };
    // The numbers tell where a price came from: 304 is the entry at index 3 of the third list.
    // Coins and diamonds fall back separately, so id 7 takes 111 from the first coin list and
    // still finds its own 83 in diamonds.
    const std::vector<Case> cases = {
        {2, 3, 304, 11},   // id 2 reads the third list
        {9, 1, 1002, 11},  // id 9 the tenth
        {7, 2, 111, 83},   // no coin list of id 7; its diamond list has the skin
        {12, 3, 111, 11},  // an id outside 0-9
        {2, 7, 111, 11},   // a skin past the list: the first list's entry 0, not the last entry
        {2, -1, 111, 11},
        {0, 1, 112, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " skin " + std::to_string(c.skin));
        EXPECT_EQ(GameConfiguration::GetCoinUnlockSkinChar(c.id, c.skin), c.coins);
        EXPECT_EQ(GameConfiguration::GetDiamondUnlockSkinChar(c.id, c.skin), c.diamonds);
    }
}

// The price list is indexed by the character's position in listIDCharacter, not by its id. Id 7 is
// at position 1 and costs 10, and id 3 is at position 2 and costs 20. Id 42 is not in the order
// and gets entry 0.
TEST_F(GameConfigurationTest, CharacterPriceFollowsTheRosterOrder) {
    Start(Roster({Character(0)}));
    FirebaseRemote& remote = Remote();
    remote.buyCharacterConfig.ListPriceDiamondCharacter = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const std::vector<std::pair<int, int>> cases = {{9, 90}, {7, 10}, {0, 0}, {3, 20}, {42, 0}};
    for (auto [id, price] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(id), price);
    }
    // A list too short for the position gives its entry 0.
    remote.buyCharacterConfig.ListPriceDiamondCharacter = {5, 6, 7};
    // Id 9 is at position 9, past the three entries.
    EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(9), 5);
    // Id 3 is at position 2, the last valid index of three, so it still gets its own price.
    EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(3), 7);
}

// Guards against caching: the same call has to give the new price once the record has changed. One
// entry is enough, because id 0 stands at position 0.
TEST_F(GameConfigurationTest, PricesAreReadWhenAsked) {
    Start(Roster({Character(0)}));
    FirebaseRemote& remote = Remote();
    remote.buyCharacterConfig.ListPriceDiamondCharacter = {100};
    EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(0), 100);
    // A fetch that lands later replaces the record in force.
    remote.buyCharacterConfig.ListPriceDiamondCharacter = {250};
    EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(0), 250);
}

TEST_F(GameConfigurationTest, InLevelItemPrices) {
    // One owned character whose next upgrade costs 1234 coins at any level.
    Start(Roster({Character(0, 3, StatsRow(120, 10, 1234, 1.0f))}));
    FirebaseRemote& remote = Remote();
    // Four different values, so a price taken from the wrong field shows up in the result.
    remote.shopItemIngame = {7, 8, 9, 10};  // heal, rocket, shield, shockwave
    // The coin prices below derive from this amount. If it were wrong they would all fail, so the
    // test stops here with the cause.
    ASSERT_EQ(GameData::I()->HighestCoinUpgradeCharacterCurrent(), 1234);

    struct Case {
        ItemIngameType type;
        bool diamond;
        int64_t price;
    };
    // The coin prices match fractions of 1234 with the rest cut off: 0.4 gives 493.6, so 493, and
    // 0.8 gives 987.2, so 987. Shield and BlackHole cost the full amount. In diamonds, types
    // without a field of their own take the heal price of 7.
    const std::vector<Case> cases = {
        {ItemIngameType::Heal, false, 493},        {ItemIngameType::RocketRain, false, 987},
        {ItemIngameType::Shield, false, 1234},     {ItemIngameType::BlackHole, false, 1234},
        {ItemIngameType::Heal, true, 7},           {ItemIngameType::RocketRain, true, 8},
        {ItemIngameType::Shield, true, 9},         {ItemIngameType::Shockware, true, 10},
        {ItemIngameType::BlackHole, true, 7},      {ItemIngameType::None, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + (c.diamond ? " in diamonds" : " in coins"));
        EXPECT_EQ(GameConfiguration::PriceShopItemIngame(c.type, c.diamond), c.price);
    }
}

// Walks through the sources of a price in turn: an asset put in by the test, a replacement of that
// asset, and then a live service that overrides it.
TEST_F(GameConfigurationTest, WithoutARemoteServiceThePricesAreTheShippedDefaults) {
    Start(Roster({Character(0, 3, StatsRow(120, 10, 1000, 1.0f))}));
    // The asset is consulted only while no service exists, so the test would prove nothing if the
    // fixture had created one.
    ASSERT_FALSE(FirebaseRemote::Exists());
    eng().assets().Put("RemoteDefaults", nlohmann::json::parse(R"({
        "BuyCharacterConfig": {"ListPriceCoinSkinChar1": [0, 500], "ListPriceCoinSkinChar3": [0, 900, 1900],
                               "ListPriceDiamonSkinChar1": [0, 5], "ListPriceDiamondCharacter": [0, 60, 80, 100]},
        "ShopItemIngame": {"HealthPackDiamond": 5, "RocketDiamond": 8, "ShieldDiamond": 6, "ShockwareDiamond": 7}
    })"));
    struct Case {
        const char* name;
        int64_t price, expected;
    };
    // The prices are computed while this list is built, so they come from the asset put in above
    // and not from the later ones. Character 3 is at position 2 and gets 80. Skin 9 is past its
    // list and gets entry 0 of the first list, which is 0.
    const std::vector<Case> cases = {
        {"coin skin of id 2", GameConfiguration::GetCoinUnlockSkinChar(2, 2), 1900},
        {"coin skin past the list", GameConfiguration::GetCoinUnlockSkinChar(2, 9), 0},
        {"diamond skin of id 0", GameConfiguration::GetDiamondUnlockSkinChar(0, 1), 5},
        {"character 3 (third in the order)", GameConfiguration::GetDiamondUnlockChar(3), 80},
        {"heal in diamonds", GameConfiguration::PriceShopItemIngame(ItemIngameType::Heal, true), 5},
        {"rocket rain in diamonds", GameConfiguration::PriceShopItemIngame(ItemIngameType::RocketRain, true), 8},
        {"shield in diamonds", GameConfiguration::PriceShopItemIngame(ItemIngameType::Shield, true), 6},
        {"shockwave in diamonds", GameConfiguration::PriceShopItemIngame(ItemIngameType::Shockware, true), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.price, c.expected);
    }
    // A changed asset is read again.
    eng().assets().Put("RemoteDefaults", nlohmann::json::parse(R"({"ShopItemIngame": {"HealthPackDiamond": 11}})"));
    // 11 and no longer 5, so the earlier asset was not kept.
    EXPECT_EQ(GameConfiguration::PriceShopItemIngame(ItemIngameType::Heal, true), 11);
    // The new asset has no BuyCharacterConfig, so the earlier 80 is gone too. A missing list has
    // to give 0 and not be indexed.
    EXPECT_EQ(GameConfiguration::GetDiamondUnlockChar(3), 0);
    // A remote service, once there, holds the records in force.
    FirebaseRemote& remote = Remote();
    // Differs from the 11 in the asset, so the result shows which of the two sources was read.
    remote.shopItemIngame.HealthPackDiamond = 3;
    EXPECT_EQ(GameConfiguration::PriceShopItemIngame(ItemIngameType::Heal, true), 3);
}

TEST_F(GameConfigurationTest, WithoutARemoteServiceTheShippedAssetGivesThePrices) {
    // The shipped asset itself: no price of a paid item is free.
    Start(Roster({Character(0)}));
    // With a service present the loop would check its records and not the shipped asset.
    ASSERT_FALSE(FirebaseRemote::Exists());
    // These four are the types with a diamond price of their own; others would only repeat the
    // heal price.
    for (ItemIngameType type : {ItemIngameType::Heal, ItemIngameType::RocketRain, ItemIngameType::Shield,
                                ItemIngameType::Shockware}) {
        SCOPED_TRACE(ToString(type));
        // Only the sign is checked, so the shipped prices can be rebalanced without touching this
        // test.
        EXPECT_GT(GameConfiguration::PriceShopItemIngame(type, true), 0);
    }
    // Id 7 is at position 1, so this reads past entry 0 of the list.
    EXPECT_GT(GameConfiguration::GetDiamondUnlockChar(7), 0);
    EXPECT_GT(GameConfiguration::GetCoinUnlockSkinChar(0, 1), 0);
}

TEST_F(GameConfigurationTest, SkinNamesWithTheirFallbacks) {
    CharConfig unnamed = Character(4, 2);
    // With no names left even the fallback to the first name has nothing to return, which leads to
    // the last resort, "No Name".
    unnamed.skinStatsBaseData.listSkinStatsInfoData.clear();
    Start(Roster({Character(0, 3), unnamed}));
    EXPECT_EQ(GameConfiguration::GetNameCharById(0, 2), "Skin 2");
    // A skin index past the end or below zero gives the first name, not the nearest one: 99 does
    // not become "Skin 2".
    EXPECT_EQ(GameConfiguration::GetNameCharById(0, 99), "Skin 0");
    EXPECT_EQ(GameConfiguration::GetNameCharById(0, -1), "Skin 0");
    EXPECT_EQ(GameConfiguration::GetNameCharById(4, 0), "No Name");
    // Character 8 is not in the roster, and gives the same text as a character without names.
    EXPECT_EQ(GameConfiguration::GetNameCharById(8, 0), "No Name");
}

// Health and damage each grow with their own factor: at level 3 health is 100 x 1.5^2 = 225 and
// damage is 10 x 2^2 = 40. The other stats have to come through as they stand in the first row.
TEST_F(GameConfigurationTest, StatsAtALevelGrowHealthAndDamageOnly) {
    CharacterStatsInfo first = StatsRow(100, 10, 500, 1.2f, 1.5f, 2.0f);
    first.moveSpeed = 4.5f;
    first.shootSpeed = 1.25f;
    first.percentCriticalDamage = 7;
    first.attackRange = 8;
    Start(Roster({Character(0, 3, first)}));

    struct Case {
        int level;
        int64_t health, damage;
    };
    // Level 0 gets the values of level 1.
    const std::vector<Case> cases = {{1, 100, 10}, {3, 225, 40}, {0, 100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto stats = GameConfiguration::GetCharacterStatsAtLevel(0, c.level);
        // ASSERT, because the checks below dereference the result.
        ASSERT_TRUE(stats);
        EXPECT_EQ(stats->maxHealth, c.health);
        EXPECT_EQ(stats->damage, c.damage);
        // The level asked for is reported back unchanged, so level 0 stays 0 although its stats
        // are those of level 1.
        EXPECT_EQ(stats->level, c.level);
        EXPECT_FLOAT_EQ(stats->moveSpeed, 4.5f);
        EXPECT_FLOAT_EQ(stats->shootSpeed, 1.25f);
        EXPECT_FLOAT_EQ(stats->percentCriticalDamage, 7);
        EXPECT_FLOAT_EQ(stats->attackRange, 8);
        // The upgrade cost stays at its base although it has a factor of 1.2. Grown to level 3 it
        // would be 720, and a later price calculation from it would apply the growth twice.
        EXPECT_EQ(stats->baseUpgradeCost, 500);
    }
    // A character without a roster entry gives an empty result and not default stats, so callers
    // have to test it before use.
    EXPECT_FALSE(GameConfiguration::GetCharacterStatsAtLevel(5, 3));
}

}  // namespace
