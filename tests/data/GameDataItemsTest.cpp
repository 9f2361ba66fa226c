// Item stock and equip slots, the personal offer, boss defeats, the economy
// figures over the owned characters and the look-ups into the assets.
#include <gtest/gtest.h>

#include <vector>

#include "tests/data/RosterFixture.h"

namespace {

using rosterfixture::Character;
using rosterfixture::Roster;
using rosterfixture::StatsRow;

using GameDataItemsTest = rosterfixture::RosterTest;

TEST_F(GameDataItemsTest, StockStartsWithOneOfThreeItems) {
    GameData& data = Start();
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Shield), 1);
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::RocketRain), 1);
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Shockware), 1);
    // A kind without a record reads as 0. A new save holds records for three kinds and Heal is not
    // among them.
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Heal), 0);
}

// The amount passed is added to the stock and does not replace it: Heal goes from 0 to 5 with +5,
// and Shield from 1 to -3 with -4. The floor of 0 applies only while a record is being created.
// None never gets a record, so the list stays at four.
TEST_F(GameDataItemsTest, StockChangesBySignedAmounts) {
    GameData& data = Start();
    data.SetAmountItemIngame(ItemIngameType::Heal, -3);  // a new kind starts at no less than 0
    ASSERT_EQ(data.Data.ListItemIngameData.size(), 4u);
    EXPECT_EQ(data.Data.ListItemIngameData[3].type, ItemIngameType::Heal);
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Heal), 0);
    data.SetAmountItemIngame(ItemIngameType::Heal, 5);
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Heal), 5);
    data.SetAmountItemIngame(ItemIngameType::Shield, -4);  // no lower bound on an existing kind
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::Shield), -3);
    data.SetAmountItemIngame(ItemIngameType::None, 5);
    EXPECT_EQ(data.Data.ListItemIngameData.size(), 4u);
    EXPECT_EQ(data.AmountItemIngame(ItemIngameType::None), 0);

    GameData& again = Restart();
    EXPECT_EQ(again.AmountItemIngame(ItemIngameType::Heal), 5);
}

TEST_F(GameDataItemsTest, AKindOccupiesOneSlotAtMost) {
    GameData& data = Start();
    data.SetItemIngameEquip(ItemIngameType::Shield, 0);
    ASSERT_EQ(data.ListItemIngameSlotEquiped().size(), 1u);
    EXPECT_EQ(data.ListItemIngameSlotEquiped()[0].slotID, 0);
    EXPECT_EQ(data.GetTypeItemInSlot(0), ItemIngameType::Shield);
    EXPECT_TRUE(data.IsItemIngameEquiped(ItemIngameType::Shield));

    data.SetItemIngameEquip(ItemIngameType::Shield, 1);  // already in a slot
    EXPECT_EQ(data.ListItemIngameSlotEquiped().size(), 1u);

    // Removing a kind empties its slot record but keeps it in the list. That is why the next
    // equip, into slot 1, brings the list to two records, and why a later equip into slot 0 finds
    // one to reuse.
    data.RemoveItemIngameEquiped(ItemIngameType::Shield);
    EXPECT_EQ(data.GetTypeItemInSlot(0), ItemIngameType::None);
    EXPECT_FALSE(data.IsItemIngameEquiped(ItemIngameType::Shield));
    data.SetItemIngameEquip(ItemIngameType::Shield, 1);
    ASSERT_EQ(data.ListItemIngameSlotEquiped().size(), 2u);
    EXPECT_EQ(data.ListItemIngameSlotEquiped()[1].slotID, 1);
    EXPECT_EQ(data.ListItemIngameSlotEquiped()[1].type, ItemIngameType::Shield);

    data.SetItemIngameEquip(ItemIngameType::Heal, 0);  // the emptied slot record is reused
    EXPECT_EQ(data.ListItemIngameSlotEquiped().size(), 2u);
    EXPECT_EQ(data.GetTypeItemInSlot(0), ItemIngameType::Heal);
    EXPECT_FALSE(data.IsItemIngameEquiped(ItemIngameType::None));
    EXPECT_EQ(Stored().ListItemIngameSlotEquiped.size(), 2u);
}

TEST_F(GameDataItemsTest, SlotLookUpComparesTheIdWithTheRecordCount) {
    GameData& data = Start();
    // The list is set directly to get layouts with chosen ids. An id is searched for only while it
    // is below the number of records: 2 fails against one record although a record carries that
    // id, and succeeds against three.
    data.Data.ListItemIngameSlotEquiped = {{2, ItemIngameType::Shield}};
    EXPECT_EQ(data.GetTypeItemInSlot(2), ItemIngameType::None);  // 2 is not below 1 record
    data.Data.ListItemIngameSlotEquiped = {
        {0, ItemIngameType::Heal}, {1, ItemIngameType::None}, {2, ItemIngameType::Shield}};
    EXPECT_EQ(data.GetTypeItemInSlot(2), ItemIngameType::Shield);
    EXPECT_EQ(data.GetTypeItemInSlot(1), ItemIngameType::None);
    EXPECT_EQ(data.GetTypeItemInSlot(3), ItemIngameType::None);
}

TEST_F(GameDataItemsTest, PersonalOfferKeepsItsRewards) {
    GameData& data = Start();
    PersonalItemData item;
    item.id = 4;
    item.rewardType = PersonalRewardType::ITEM;
    item.rewardID = 7;
    item.rewardValue = 300;
    data.SetPresonalItemData(item);

    // A second write with a known id updates that record only in part. Progress and the two flags
    // are taken over, while the reward stays as first stored: 300 and 7, not 999 and 1. An offer
    // therefore can't change its reward once it has been saved.
    PersonalItemData change = item;
    change.rewardValue = 999;
    change.rewardID = 1;
    change.progress = 2;
    change.isFlip = true;
    change.isCollected = true;
    data.SetPresonalItemData(change);
    ASSERT_EQ(data.ListPersonalItemData().size(), 1u);
    const PersonalItemData* saved = data.GetPersonalItemData(4);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->rewardValue, 300);
    EXPECT_EQ(saved->rewardID, 7);
    EXPECT_EQ(saved->progress, 2);
    EXPECT_TRUE(saved->isFlip);
    EXPECT_TRUE(saved->isCollected);
    EXPECT_EQ(Stored().ListPersonalItemData[0].progress, 2);
    EXPECT_EQ(data.GetPersonalItemData(5), nullptr);

    data.ResetListPersonalItemData();
    EXPECT_TRUE(data.ListPersonalItemData().empty());
    EXPECT_TRUE(Stored().ListPersonalItemData.empty());
}

TEST_F(GameDataItemsTest, BossDefeatsAreCountedAndSaved) {
    GameData& data = Start();
    EXPECT_FALSE(data.IsBossInLevelDefeated(3));
    // The first defeat adds a record with a count of 1, and a repeat raises the count of the same
    // record to 2. The list holds one entry per boss, not one per defeat.
    data.SetBossDefeatInLevel(3);
    ASSERT_EQ(Stored().ListBossDefeatInLevel.size(), 1u);
    EXPECT_EQ(Stored().ListBossDefeatInLevel[0].defeatTimes, 1);
    data.SetBossDefeatInLevel(3);
    ASSERT_EQ(data.Data.ListBossDefeatInLevel.size(), 1u);
    EXPECT_EQ(data.Data.ListBossDefeatInLevel[0].bossID, 3);
    EXPECT_EQ(data.Data.ListBossDefeatInLevel[0].defeatTimes, 2);
    EXPECT_TRUE(data.IsBossInLevelDefeated(3));
    EXPECT_FALSE(data.IsBossInLevelDefeated(4));
}

TEST_F(GameDataItemsTest, EconomyFiguresOverTheOwnedCharacters) {
    // Next-upgrade costs 100 (character 0) and 250 (character 1) at any level.
    GameData& data = Start(Roster({Character(0, 3, StatsRow(120, 10, 100, 1.0f)),
                                   Character(1, 3, StatsRow(120, 10, 250, 1.0f))}));
    // Availability has to come first, because UnlockCharacter does nothing for a character not
    // listed as available, and the figures would then cover character 0 alone.
    data.SetCharacterAvailable(1);
    data.UnlockCharacter(1);
    EXPECT_EQ(data.HighestCoinUpgradeCharacterCurrent(), 250);
    EXPECT_EQ(data.LowestCoinUpgradeCharacterCurrent(), 100);
    EXPECT_EQ(data.TotalCoinUpgradeCharacterCurrent(), 350);
    EXPECT_EQ(data.AverageCoinUpgradeCharacter(), 116);  // 350 / (2 + 1)

    // With no owned character the average still divides by 0 + 1, so it gives 0 and no division by
    // zero. Highest and lowest answer 0 as well, not a starting value of their search.
    data.Data.listCharacterData.clear();
    EXPECT_EQ(data.HighestCoinUpgradeCharacterCurrent(), 0);
    EXPECT_EQ(data.LowestCoinUpgradeCharacterCurrent(), 0);
    EXPECT_EQ(data.AverageCoinUpgradeCharacter(), 0);
}

TEST_F(GameDataItemsTest, CostsFollowEachCharactersLevel) {
    GameData& data = Start(Roster({Character(0, 3, StatsRow(120, 10, 100, 1.5f)),
                                   Character(1, 3, StatsRow(120, 10, 250, 1.0f))}));
    data.SetCharacterAvailable(1);
    data.UnlockCharacter(1);
    // The cost is the base times the coefficient to the power of level - 1: 100 x 1.5^2 = 225 at
    // level 3, and 100 x 1.5^4 = 506.25, cut to 506, at level 5. Character 1 has coefficient 1.0
    // and stays at 250, so character 0 moves from lowest to highest and the total becomes 506 +
    // 250 = 756.
    data.GetCharacterData(0)->level = 3;  // 225 coins
    EXPECT_EQ(data.HighestCoinUpgradeCharacterCurrent(), 250);
    EXPECT_EQ(data.LowestCoinUpgradeCharacterCurrent(), 225);
    data.GetCharacterData(0)->level = 5;  // 506 coins
    EXPECT_EQ(data.HighestCoinUpgradeCharacterCurrent(), 506);
    EXPECT_EQ(data.TotalCoinUpgradeCharacterCurrent(), 756);
}

TEST_F(GameDataItemsTest, TotalDamageGrowsByTheHealthCoefficient) {
    // The three coefficients differ so that the result tells which one was used. At level 3 a base
    // of 10 gives 12 with 1.1, 22 with 1.5 and 90 with 3.0.
    GameData& data = Start(Roster({Character(0, 3, StatsRow(120, 10, 100, 1.1f, 1.5f, 3.0f))}));
    data.GetCharacterData(0)->level = 3;
    EXPECT_EQ(data.TotalDameOfAllCharacter(), 22);  // 10 x 1.5^2, truncated
    data.GetCharacterData(0)->level = 1;
    EXPECT_EQ(data.TotalDameOfAllCharacter(), 10);
}

TEST_F(GameDataItemsTest, LevelRowsClampToTheLastRow) {
    GameData& data = Start();
    ASSERT_TRUE(data.levelData);
    const auto& rows = data.levelData->levelDataInfo;
    ASSERT_EQ(rows.size(), 100u);
    // The expectations compare addresses, so the look-up must hand out the table's own row and not
    // a copy. The level is a zero-based index held within 0 to 99: -1 gives row 0 and 250 gives
    // row 99.
    EXPECT_EQ(data.GetLevelDataInfo(0), &rows[0]);
    EXPECT_EQ(data.GetLevelDataInfo(42), &rows[42]);
    EXPECT_EQ(data.GetLevelDataInfo(99), &rows[99]);
    EXPECT_EQ(data.GetLevelDataInfo(250), &rows[99]);
    EXPECT_EQ(data.GetLevelDataInfo(-1), &rows[0]);

    // A short table pays every later level with its last row.
    auto shortTable = std::make_shared<ZombieLevelData>();
    shortTable->levelDataInfo = {LevelDataInfo(1, 100, 10, 1), LevelDataInfo(2, 150, 12, 2)};
    data.levelData = shortTable;
    EXPECT_EQ(data.GetLevelDataInfo(7)->WinMoney, 150);
    // Without a table there is no row to clamp to, so even level 0 gives null and a caller has to
    // check for it.
    data.levelData = nullptr;
    EXPECT_EQ(data.GetLevelDataInfo(0), nullptr);
}

TEST_F(GameDataItemsTest, CatalogueAndBossLookUps) {
    GameData& data = Start();
    ASSERT_TRUE(data.itemResourceData);
    ASSERT_TRUE(data.bossConfig);
    // The catalogue lists the types in enum order without None, so type 1 has index 0 and type 14
    // has index 13. Inserting an entry in the middle would shift every later index.
    for (int t = 1; t <= 14; ++t) {
        const auto type = static_cast<ItemResourceType>(t);
        SCOPED_TRACE(std::string(ToString(type)));
        const ItemResourceInfo* info = data.GetItemResourceInfo(type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, type);
        EXPECT_EQ(data.itemResourceData->GetIndexItemByType(type), t - 1);
    }
    EXPECT_EQ(data.itemResourceData->GetIndexItemByType(ItemResourceType::None), -1);
    EXPECT_EQ(data.GetItemResourceInfo(ItemResourceType::None), nullptr);

    // Boss entries stand in enum order from 0. Looking each one up again by its own id must lead
    // back to the same entry, which fails as soon as two entries share an id.
    for (int b = 0; b < 12; ++b) {
        const auto type = static_cast<BossType>(b);
        const BossInfoConfig* boss = data.GetConfigBossByType(type);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss, &data.bossConfig->listBossInfo[static_cast<size_t>(b)]);
        EXPECT_EQ(data.GetConfigBossById(boss->id), boss);
    }
    EXPECT_EQ(data.GetConfigBossById(-7), nullptr);
}

}  // namespace
