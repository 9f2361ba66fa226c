// The player's roster: availability before ownership, the roster-order
// queries, skins, the cycling new-skin offers, the trial offer with its
// unsaved reset, the grant checks asked before a charge, and the debug
// actions that give everything at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "battle/HomeBattlefieldTemplates.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "data/GameConfiguration.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/pool/PoolingManager.h"
#include "tests/data/RosterFixture.h"
#include "support/SquadArena.h"

namespace {

using rosterfixture::Character;
using rosterfixture::Roster;

using GameDataRosterTest = rosterfixture::RosterTest;

TEST_F(GameDataRosterTest, ANewRecordOwnsTheFirstCharacterOnly) {
    GameData& data = Start();
    EXPECT_TRUE(data.IsCharacterUnlocked(0));
    EXPECT_FALSE(data.IsCharacterUnlocked(7));
    EXPECT_TRUE(data.IsCharacterAvailable(0));
    EXPECT_EQ(data.NextIdCharacterCanUnlock(), -1);  // only id 0 is available
    EXPECT_EQ(data.IdCharacterUnlockLess(), 7);
    EXPECT_EQ(data.ListIDCharacterNotUnlock(), (std::vector<int>{7, 3, 1, 8, 2, 6, 5, 4, 9}));
    EXPECT_FALSE(data.AllCharacterUnlocked());
    EXPECT_EQ(data.NumberCharater(), 10);
}

TEST_F(GameDataRosterTest, OwnershipNeedsAvailabilityFirst) {
    GameData& data = Start();
    data.UnlockCharacter(7);
    EXPECT_FALSE(data.IsCharacterUnlocked(7));
    EXPECT_EQ(data.GetCharacterData(7), nullptr);

    data.SetCharacterAvailable(7);
    EXPECT_EQ(data.NextIdCharacterCanUnlock(), 7);
    data.UnlockCharacter(7);
    const CharacterData* owned = data.GetCharacterData(7);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->level, 1);
    EXPECT_EQ(owned->selectedSkin, 0);
    EXPECT_EQ(owned->UnlockedSkin, std::vector<int>{0});
    data.UnlockCharacter(7);  // already owned: no second record
    EXPECT_EQ(data.NumberCharaterUnlock(), 2);

    GameData& again = Restart();
    EXPECT_TRUE(again.IsCharacterUnlocked(7));
    EXPECT_EQ(again.ListCharacterAvailableID(), (std::vector<int>{0, 7}));
}

TEST_F(GameDataRosterTest, RecordLookUpsAndLevelCopy) {
    GameData& data = Start();
    data.SetCharacterAvailable(3);
    data.UnlockCharacter(3);
    // GetCharacterData hands out the live record.
    CharacterData* live = data.GetCharacterData(3);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live, &data.ListCharacterData()[1]);

    CharacterData change;
    change.id = 3;
    change.level = 6;
    change.selectedSkin = 4;
    change.UnlockedSkin = {0, 1, 2, 3, 4};
    data.SetCharacterData(change);
    EXPECT_EQ(live->level, 6);
    EXPECT_EQ(live->selectedSkin, 0);  // only the level is copied
    EXPECT_EQ(live->UnlockedSkin, std::vector<int>{0});
    EXPECT_EQ(Stored().listCharacterData[1].level, 6);

    change.id = 9;  // not owned: nothing
    data.SetCharacterData(change);
    EXPECT_FALSE(data.IsCharacterUnlocked(9));

    // An owned record whose id is not listed as available is not handed out.
    data.Data.ListCharacterAvailableID = {0};
    EXPECT_TRUE(data.IsCharacterUnlocked(3));
    EXPECT_EQ(data.GetCharacterData(3), nullptr);

    data.LockCharacter(3);
    EXPECT_FALSE(data.IsCharacterUnlocked(3));
    EXPECT_EQ(Stored().listCharacterData.size(), 1u);
}

TEST_F(GameDataRosterTest, PreviousCharacterInRosterOrder) {
    GameData& data = Start();
    EXPECT_TRUE(data.PreviousCharacterUnlocked(0));   // first in the order
    EXPECT_TRUE(data.PreviousCharacterUnlocked(42));  // not in it
    EXPECT_TRUE(data.PreviousCharacterUnlocked(7));   // 0 comes before 7
    EXPECT_FALSE(data.PreviousCharacterUnlocked(3));  // 7 comes before 3
    data.SetCharacterAvailable(7);
    data.UnlockCharacter(7);
    EXPECT_TRUE(data.PreviousCharacterUnlocked(3));
    EXPECT_EQ(data.IdCharacterUnlockLess(), 3);
}

TEST_F(GameDataRosterTest, SkinWrites) {
    GameData& data = Start();
    data.UnlockSkinByIdCharacter(0, 2);
    data.UnlockSkinByIdCharacter(0, 2);
    EXPECT_EQ(data.GetCharacterData(0)->UnlockedSkin, (std::vector<int>{0, 2}));
    EXPECT_EQ(data.GetSkinByIdCharacter(0), 2);

    data.UnlockSkinByIdCharacterNotSelected(0, 4);
    EXPECT_EQ(data.GetCharacterData(0)->UnlockedSkin, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(data.GetSkinByIdCharacter(0), 2);

    data.SetSkinByIdCharacter(0, 3);  // selected without the check
    EXPECT_EQ(data.GetSkinByIdCharacter(0), 3);
    EXPECT_TRUE(data.CheckSkinUnlockByCharId(0, 4));
    EXPECT_FALSE(data.CheckSkinUnlockByCharId(0, 3));
    EXPECT_EQ(Stored().listCharacterData[0].selectedSkin, 3);

    // A character not owned: the writes do nothing, the checks answer false,
    // and its skin is the one it wears when not owned.
    data.UnlockSkinByIdCharacter(7, 1);
    EXPECT_FALSE(data.IsCharacterUnlocked(7));
    EXPECT_FALSE(data.CheckSkinUnlockByCharId(7, 0));
    EXPECT_EQ(data.GetSkinByIdCharacter(7), data.GetConfigCharaterById(7)->selectedSkin);
}

TEST_F(GameDataRosterTest, SkinsNotOwnedPerOwnedCharacter) {
    GameData& data = Start(Roster({Character(0, 4), Character(1, 2), Character(2, 3)}));
    data.SetCharacterAvailable(2);
    data.UnlockCharacter(2);
    data.SetCharacterAvailable(1);
    data.UnlockCharacter(1);
    data.UnlockSkinByIdCharacter(0, 2);
    data.UnlockSkinByIdCharacter(1, 1);

    const auto missing = data.ListSkinCharacterNotUnlock();
    ASSERT_EQ(missing.size(), 2u);  // in owned order; character 1 owns all
    EXPECT_EQ(missing[0].characterID, 0);
    EXPECT_EQ(missing[0].listIDSkinNotUnlock, (std::vector<int>{1, 3}));
    EXPECT_EQ(missing[1].characterID, 2);
    EXPECT_EQ(missing[1].listIDSkinNotUnlock, (std::vector<int>{1, 2}));
    EXPECT_TRUE(data.IsCharacterFullSkinWithID(1));
    EXPECT_FALSE(data.IsCharacterFullSkinWithID(0));
    EXPECT_FALSE(data.IsCharacterFullSkinWithID(5));
    EXPECT_FALSE(data.IsAllSkinOfCharacterUnlocked());
}

TEST_F(GameDataRosterTest, NewSkinOffersCycleOnceEverySkinWasOffered) {
    GameData& data = Start(Roster({Character(0, 3)}));
    data.SetSkinCharacterGetNew(0, 1);
    data.SetSkinCharacterGetNew(0, 1);
    ASSERT_EQ(data.Data.ListGetNewSkinCharacterData.size(), 1u);
    EXPECT_EQ(data.GetNewSkinCharacterDataWithId(0)->listIdSkinGetNew, std::vector<int>{1});

    auto offer = data.ListSkinCharacterCanGetNew();
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].listIdSkinGetNew, std::vector<int>{2});
    EXPECT_EQ(data.Data.ListGetNewSkinCharacterData.size(), 1u);  // nothing reset

    data.SetSkinCharacterGetNew(0, 2);
    // Both skins not owned were offered: the offers start afresh, saved.
    offer = data.ListSkinCharacterCanGetNew();
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].characterID, 0);
    EXPECT_EQ(offer[0].listIdSkinGetNew, (std::vector<int>{1, 2}));
    EXPECT_TRUE(data.Data.ListGetNewSkinCharacterData.empty());
    EXPECT_TRUE(Stored().ListGetNewSkinCharacterData.empty());

    // Owning every skin: nothing to offer and the offered list stays empty.
    data.SetSkinCharacterGetNew(0, 1);
    data.UnlockSkinByIdCharacter(0, 1);
    data.UnlockSkinByIdCharacter(0, 2);
    EXPECT_TRUE(data.ListSkinCharacterCanGetNew().empty());
    EXPECT_TRUE(data.Data.ListGetNewSkinCharacterData.empty());
}

TEST_F(GameDataRosterTest, ResetEmptiesTheOffersOnlyWhenNothingCanBeOffered) {
    GameData& data = Start(Roster({Character(0, 3)}));
    data.SetSkinCharacterGetNew(0, 1);
    data.ResetListSkinCharacterGetNew();  // skin 2 can still be offered
    EXPECT_EQ(data.Data.ListGetNewSkinCharacterData.size(), 1u);
    data.SetSkinCharacterGetNew(0, 2);
    data.ResetListSkinCharacterGetNew();
    EXPECT_TRUE(data.Data.ListGetNewSkinCharacterData.empty());
    EXPECT_TRUE(Stored().ListGetNewSkinCharacterData.empty());
}

TEST_F(GameDataRosterTest, TrialOfferPicksACharacterNotYetShown) {
    GameData& data = Start(Roster({Character(0), Character(4), Character(5), Character(6)}));
    data.SetCharacterTry(4);
    data.SetCharacterTry(6);
    data.SetCharacterTry(6);
    EXPECT_EQ(data.Data.ListCharacterTryShowed, (std::vector<int>{4, 6}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data.GetIDCharacterCanTry(), 5);

    data.SetCharacterTry(5);
    // Every locked character was shown: the list empties, but not in the file yet.
    std::set<int> picked;
    engine::Random::Script({0.0, 0.5, 0.99});
    for (int i = 0; i < 3; ++i) {
        picked.insert(data.GetIDCharacterCanTry());
        EXPECT_TRUE(data.Data.ListCharacterTryShowed.empty());
    }
    EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(Stored().ListCharacterTryShowed, (std::vector<int>{4, 6, 5}));
    data.SetCharacterTry(5);  // the next save carries the emptied list
    EXPECT_EQ(Stored().ListCharacterTryShowed, std::vector<int>{5});

    for (int id : {4, 5, 6}) {
        data.SetCharacterAvailable(id);
        data.UnlockCharacter(id);
    }
    EXPECT_EQ(data.GetIDCharacterCanTry(), -1);
}

TEST_F(GameDataRosterTest, GrantsAreCheckedBeforeACharge) {
    GameData& data = Start(Roster({Character(0, 3), Character(7, 2)}));
    EXPECT_FALSE(data.CanGrantCharacter(7));  // not available: UnlockCharacter would do nothing
    data.SetCharacterAvailable(7);
    EXPECT_TRUE(data.CanGrantCharacter(7));
    EXPECT_FALSE(data.CanGrantCharacter(0));  // owned already
    EXPECT_FALSE(data.CanGrantCharacter(9));  // no roster entry

    EXPECT_TRUE(data.CanGrantSkin(0, 2));
    EXPECT_FALSE(data.CanGrantSkin(0, 0));  // owned from the start
    EXPECT_FALSE(data.CanGrantSkin(0, 3));  // past the skin count
    EXPECT_FALSE(data.CanGrantSkin(7, 1));  // character not owned
    data.UnlockSkinByIdCharacter(0, 2);
    EXPECT_FALSE(data.CanGrantSkin(0, 2));
}

TEST_F(GameDataRosterTest, LookUpsTakeTheFirstEntry) {
    CharConfig second = Character(3, 5);
    second.listIdSkinAds = {4};
    CharConfig first = Character(3, 2);
    first.listIdSkinAds = {1};
    GameData& data = Start(Roster({Character(0), first, second}));
    EXPECT_EQ(data.GetConfigCharaterById(3)->skinCount, 2);
    EXPECT_EQ(data.GetConfigCharacterByType(CharacterNameType::Archer)->skinCount, 2);
    EXPECT_EQ(data.GetConfigCharaterById(8), nullptr);
    EXPECT_TRUE(data.CheckIdSkinBuyWithAds(CharacterNameType::Archer, 1));
    EXPECT_FALSE(data.CheckIdSkinBuyWithAds(CharacterNameType::Archer, 4));
    EXPECT_FALSE(data.CheckIdSkinBuyWithAds(CharacterNameType::Pistol, 0));  // empty ad list
    EXPECT_FALSE(data.CheckIdSkinBuyWithAds(CharacterNameType::Witch, 1));   // no entry

    // The random entry comes from the shared generator, by position.
    engine::Random::Script({0.0, 0.5, 0.99});
    EXPECT_EQ(data.GetConfigCharacterRandom(), &data.charaterConfig->charConfig[0]);
    EXPECT_EQ(data.GetConfigCharacterRandom(), &data.charaterConfig->charConfig[1]);
    EXPECT_EQ(data.GetConfigCharacterRandom(), &data.charaterConfig->charConfig[2]);
}

#if SQUADGAME_DEBUG_ACTIONS

TEST_F(GameDataRosterTest, UnlockFullSkinOwnsAndSelectsTheLast) {
    GameData& data = Start(Roster({Character(0, 4), Character(1, 2)}));
    data.UnlockFullSkin();
    EXPECT_EQ(data.GetCharacterData(0)->UnlockedSkin, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(data.GetSkinByIdCharacter(0), 3);
    EXPECT_FALSE(data.IsCharacterUnlocked(1));  // only owned characters
    EXPECT_EQ(Stored().listCharacterData[0].selectedSkin, 3);
}

TEST_F(GameDataRosterTest, UnlockAllCharacterBringsTheMissingOnesIntoTheBattle) {
    GameData& data = Start();
    squadarena::SquadArena arena(eng());  // the members' real templates, stand-in weapons
    auto* battle = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    auto* director = eng().world().CreateObject("Level")->AddComponent<PhaseManager>();
    // The level's real hero slots, laid out around a start point.
    HomeBattlefieldTemplates::Register(eng().templates());
    auto* pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    pools->gameObjectPoolingInfo = HomeBattlefieldTemplates::PoolEntries();
    engine::GameObject* start = eng().world().CreateObject("PosSpawPlayer");
    start->transform().SetPosition({6, 2, 0});
    director->listPosSpawPlayer.emplace_back(start);
    // The director's first frame lays the slots out and parks the one owned
    // character there.
    Frames(1);
    ASSERT_EQ(director->listSlotSpawnCharacter.size(), GameConfiguration::listIDCharacter.size());
    ASSERT_EQ(battle->listPlayerAlive.size(), 1u);
    CharacterZombieBase* first = battle->listPlayerAlive.front().get();
    ASSERT_NE(first, nullptr);

    data.UnlockAllCharacter();
    EXPECT_TRUE(data.AllCharacterUnlocked());
    EXPECT_EQ(data.ListCharacterAvailableID().size(), 10u);
    EXPECT_EQ(battle->listPlayerAlive.size(), 10u);
    std::set<CharacterNameType> kinds;
    for (const auto& member : battle->listPlayerAlive) kinds.insert(member->type);
    EXPECT_EQ(kinds.size(), 10u);  // nine newcomers, each once
    // Each newcomer stands 1.35 below its slot, under the level director.
    for (const auto& member : battle->listPlayerAlive) {
        if (member.get() == first) continue;
        const int id = static_cast<int>(member->type);
        const engine::Vec2 slot = director->GetPosSlotSpawnCharacter(id);
        EXPECT_NE(slot, engine::Vec2{}) << id;  // a real slot, not the fallback
        const engine::Vec3 at = member->transform().position();
        EXPECT_FLOAT_EQ(at.x, slot.x) << id;
        EXPECT_FLOAT_EQ(at.y, slot.y - 1.35f) << id;
        EXPECT_EQ(member->transform().parent(), &director->transform());
    }
    EXPECT_EQ(Stored().listCharacterData.size(), 10u);
}

TEST_F(GameDataRosterTest, UnlockAllCharacterOutsideABattleOnlyGrants) {
    GameData& data = Start();
    engine::LogCapture log;
    data.UnlockAllCharacter();
    EXPECT_TRUE(data.AllCharacterUnlocked());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Template"), 0);
}

#endif

}  // namespace
