// The game's side of the achievements: the controller's key rules, the
// trigger table shared by the squad, zombies, bosses and screens, and the
// shipped achievement list behind those keys.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/AchievementTriggers.h"
#include "data/AchivementController.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "tests/data/AchievementFixture.h"

namespace {

using achievementfixture::Counter;
using achievementfixture::Single;
using AchivementControllerTest = achievementfixture::AchievementTest;

// Every key the triggers address, each a counter far from its goal unless given.
std::vector<AchievementInfromation> TriggerKeys(float goal = 1000) {
    // Keys run from "01" to "33", padded to two digits, so entry k - 1 holds key k. The final
    // achievement's "34" is left out, which keeps the achieved counts in these tests down to what
    // the triggers themselves earn.
    std::vector<AchievementInfromation> list;
    for (int k = 1; k <= 33; ++k) {
        char key[12];
        std::snprintf(key, sizeof key, "%02d", k);
        list.push_back(Counter(key, goal, 0));
    }
    return list;
}

// States and AchievementList are read by the same index, so this depends on the two vectors
// staying parallel. Entries at zero are dropped: comparing the whole map then proves that the
// expected keys moved and that no other key did.
std::map<std::string, float> Progressed(const AchievementManager& store) {
    std::map<std::string, float> out;
    for (size_t i = 0; i < store.States.size(); ++i)
        if (store.States[i].Progress != 0) out[store.AchievementList[i].Key] = store.States[i].Progress;
    return out;
}

AchivementController& ControllerOf(AchievementManager& store) {
    auto* c = store.GetComponent<AchivementController>();
    EXPECT_NE(c, nullptr);
    return *c;
}

// Goal 1 lets one purchase both progress and complete an achievement, so a single call is checked
// through the progress map and through the achieved count.
TEST_F(AchivementControllerTest, ABoughtCharacterAdvancesItsOwnAchievement) {
    struct Case {
        CharacterNameType type;
        const char* key;  // "" for none
    };
    const std::vector<Case> cases = {
        {CharacterNameType::Shotgun, "07"},      {CharacterNameType::Archer, "08"},
        {CharacterNameType::Ak47, "09"},         {CharacterNameType::Shuriken, "10"},
        {CharacterNameType::Flamethrower, "11"}, {CharacterNameType::Gatling, "12"},
        {CharacterNameType::Witch, "13"},        {CharacterNameType::Pistol, ""},
        {CharacterNameType::TwoPistol, ""},      {CharacterNameType::Bazoka, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        // Progress from the previous character would show up in this case's map, so the store is
        // rebuilt after a fresh start.
        FreshStart();
        AchievementManager& store = Store(TriggerKeys(/*goal=*/1));
        ControllerOf(store).CheckBuyCharacterAchievement(c.type);
        // A character without a key expects an empty map, which also catches a purchase credited
        // to some other character's key.
        const std::map<std::string, float> expected =
            *c.key ? std::map<std::string, float>{{c.key, 1}} : std::map<std::string, float>{};
        EXPECT_EQ(Progressed(store), expected);
        EXPECT_EQ(store.GetAchievedCount(), *c.key ? 1 : 0);
    }
}

// The roster rule sets progress to the owned count minus one instead of adding to it. With three
// owned, "05" reads 2 of 4 and "06" reads 2 of 9, so both stay locked.
TEST_F(AchivementControllerTest, OwnedCharactersCountTowardTheRosterAchievements) {
    GameData& data = Start();
    for (int id : {3, 7}) {
        data.SetCharacterAvailable(id);
        data.UnlockCharacter(id);
    }
    // One character is owned from the start, so unlocking ids 3 and 7 makes three. The expected
    // progress values below rest on this count, hence the ASSERT.
    ASSERT_EQ(data.ListCharacterData().size(), 3u);
    AchievementManager& store = Store({Counter("04", 1, 1), Counter("05", 4, 1), Counter("06", 9, 3)});
    store.Unlock("04");  // already unlocked: left alone
    AchivementController& controller = ControllerOf(store);
    controller.CheckAchievementCharacterUnlock();
    // Stays at 1 although owned - 1 is 2 by now: the rule skips what is already unlocked.
    EXPECT_FLOAT_EQ(store.States[0].Progress, 1);
    EXPECT_FLOAT_EQ(store.States[1].Progress, 2);
    EXPECT_FLOAT_EQ(store.States[2].Progress, 2);
    EXPECT_TRUE(controller.IsAchievementUnlocked("04"));
    EXPECT_FALSE(controller.IsAchievementUnlocked("05"));
    // A key that is not in the list reads as locked.
    EXPECT_FALSE(controller.IsAchievementUnlocked("zz"));
}

TEST_F(AchivementControllerTest, TheDefaultMarkIsSetOnlyWhenItReadsZero) {
    struct Case {
        const char* name;
        // nullopt leaves the preference unwritten, which is a different starting point from a
        // stored 0 even though both end at 1.
        std::optional<int> before;
        int after;
    };
    const std::vector<Case> cases = {{"missing", std::nullopt, 1}, {"zero", 0, 1}, {"already set", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        if (c.before) eng().preferences().SetInt("SettedDefaultAchievement", *c.before);
        Store({});
        // The fallback of -1 tells a missing mark from a stored 0. Creating the store must leave
        // the preference as it was, since the mark is written in the controller's first frame.
        EXPECT_EQ(eng().preferences().GetInt("SettedDefaultAchievement", -1), c.before.value_or(-1));
        Frames(1);  // the controller's first frame
        EXPECT_EQ(eng().preferences().GetInt("SettedDefaultAchievement"), c.after);
    }
}

TEST_F(AchivementControllerTest, TheControllerReachesTheLivingStoreWhenItsOwnIsGone) {
    AchievementManager& store = Store(TriggerKeys());
    auto* stray = eng().world().CreateObject("Stray")->AddComponent<AchivementController>();
    EXPECT_FALSE(stray->IsAlive());  // a second controller removes itself
    AchivementController* controller = AchivementController::Instance();
    // The stray must not have taken over the instance when it was added; the first controller, on
    // the store's own object, is still the one returned.
    ASSERT_EQ(controller, &ControllerOf(store));
    // With its own reference cleared, the controller has to find the living store some other way.
    // The add, set and reset calls below are each checked through that path.
    controller->_achievementManager = nullptr;
    controller->AddAchievementProgress("14", 2);
    controller->SetAchievementProgress("18", 5);
    EXPECT_EQ(Progressed(store), (std::map<std::string, float>{{"14", 2}, {"18", 5}}));
    controller->ResetAllAchievementState();
    EXPECT_TRUE(Progressed(store).empty());
}

// The default goal of 1000 keeps progress far from completion, so repeated events show their true
// sum: two level wins give "14" a progress of 2.
TEST_F(AchivementControllerTest, GameEventsAdvanceTheirKeys) {
    struct Case {
        const char* name;
        std::function<void()> event;
        std::map<std::string, float> progress;
    };
    // Two rows guard against loose matching: "14" is a valid key in the store but no mission, so
    // closing a popup with it moves nothing. Boss 3 killed twice still reads 1 although the goal
    // is 1000, so a boss defeat sets its progress and does not add to it.
    const std::vector<Case> cases = {
        {"a squad member dies", [] { AchievementTriggers::SquadMemberDied(); }, {{"01", 1}, {"02", 1}, {"03", 1}}},
        {"a level is won twice", [] { AchievementTriggers::LevelWon(); AchievementTriggers::LevelWon(); }, {{"14", 2}}},
        {"a rescue mission", [] { AchievementTriggers::MissionPopupClosed(AchievementTriggers::kRescueMissionKey); }, {{"15", 1}}},
        {"an electronic mission", [] { AchievementTriggers::MissionPopupClosed(AchievementTriggers::kElectronicMissionKey); }, {{"16", 1}}},
        {"a repair mission", [] { AchievementTriggers::MissionPopupClosed(AchievementTriggers::kNormalFixerMissionKey); }, {{"17", 1}}},
        {"a key that is no mission", [] { AchievementTriggers::MissionPopupClosed("14"); }, {}},
        {"a normal zombie", [] { AchievementTriggers::ZombieKilled(ZombieType::Normal); }, {{"18", 1}, {"21", 1}}},
        {"a tank zombie", [] { AchievementTriggers::ZombieKilled(ZombieType::TankZombie); }, {{"18", 1}, {"19", 1}, {"21", 1}}},
        {"a jump zombie", [] { AchievementTriggers::ZombieKilled(ZombieType::JumpZombie); }, {{"18", 1}, {"20", 1}, {"21", 1}}},
        {"a boss's stats kind is no zombie kill", [] { AchievementTriggers::ZombieKilled(ZombieType::Boss); }, {}},
        {"boss 1", [] { AchievementTriggers::BossKilled(BossType::Boss_1); }, {{"24", 1}}},
        {"boss 4", [] { AchievementTriggers::BossKilled(BossType::Boss_4); }, {{"22", 1}}},
        {"boss 3 twice", [] { AchievementTriggers::BossKilled(BossType::Boss_3); AchievementTriggers::BossKilled(BossType::Boss_3); }, {{"23", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        // The store has to exist before the event fires, which is why the table holds callables
        // and not results.
        AchievementManager& store = Store(TriggerKeys());
        c.event();
        EXPECT_EQ(Progressed(store), c.progress);
    }
}

// No single formula covers the mapping: Boss_4 and Boss_3 come first with "22" and "23", then
// Boss_1 and Boss_2 with "24" and "25". From Boss_5 on the key is the boss number plus 21, so
// Boss_12 has "33".
TEST_F(AchivementControllerTest, EveryBossHasItsOwnKey) {
    const std::vector<std::pair<BossType, const char*>> keys = {
        {BossType::Boss_4, "22"}, {BossType::Boss_3, "23"},  {BossType::Boss_1, "24"},  {BossType::Boss_2, "25"},
        {BossType::Boss_5, "26"}, {BossType::Boss_6, "27"},  {BossType::Boss_7, "28"},  {BossType::Boss_8, "29"},
        {BossType::Boss_9, "30"}, {BossType::Boss_10, "31"}, {BossType::Boss_11, "32"}, {BossType::Boss_12, "33"},
    };
    for (const auto& [boss, key] : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(AchievementTriggers::BossKey(boss), key);
    }
    // The value 12 matches none of the bosses above, and a boss without a key yields an empty
    // string.
    EXPECT_EQ(AchievementTriggers::BossKey(static_cast<BossType>(12)), "");
}

TEST_F(AchivementControllerTest, GettingACharacterRunsBothRosterRules) {
    GameData& data = Start();
    data.SetCharacterAvailable(9);
    // The roster has to be filled before the event, because the rule counts what is owned at that
    // moment: the starting character plus id 9 give 2 - 1 = 1, just enough for goal 1.
    data.UnlockCharacter(9);
    AchievementManager& store = Store(TriggerKeys(/*goal=*/1));
    AchievementTriggers::CharacterAcquired(CharacterNameType::Witch);
    for (const char* key : {"04", "13"}) EXPECT_TRUE(store.AchievementUnlocked(key)) << key;
    EXPECT_EQ(store.GetAchievedCount(), 4);  // "04", "05", "06" at goal 1 with two owned, and "13"
}

// ---- the shipped list ----------------------------------------------------------

TEST_F(AchivementControllerTest, TheShippedListHoldsTheTriggerKeysAndAFinalAchievement) {
    auto asset = eng().assets().Load<AchievementListAsset>("AchievementList");
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->AchievementList.size(), 34u);
    for (int k = 1; k <= 34; ++k) {
        char key[12];
        std::snprintf(key, sizeof key, "%02d", k);
        // The list is ordered by key, so entry k - 1 must carry key k; an inserted or moved entry
        // fails here under the key named by the trace.
        const AchievementInfromation& a = asset->AchievementList[k - 1];
        SCOPED_TRACE(key);
        EXPECT_EQ(a.Key, key);
        EXPECT_EQ(a.Progression, k != 34);  // the final one is earned by the others alone
        // One-off acquisitions and boss defeats are reached by a progress of 1.
        if ((k >= 7 && k <= 13) || (k >= 22 && k <= 33)) {
            // A boss defeat sets progress to 1 however often it happens, so a higher goal here
            // could not be reached.
            EXPECT_EQ(a.ProgressGoal, 1);
        }
        // The roster rules set owned - 1: at most 9 with ten characters.
        if (k >= 4 && k <= 6) {
            EXPECT_LE(a.ProgressGoal, 9);
        }
        EXPECT_GT(a.rewardValue, 0);
    }
    EXPECT_TRUE(asset->UseFinalAchievement);
    EXPECT_EQ(asset->FinalAchievementKey, "34");
    EXPECT_TRUE(asset->DisplayAchievements);

    // Earning the 33 others with the shipped list earns the final one too.
    AchievementManager* store = AchievementManager::instance.get();
    // No store may exist yet, so that the one found below is the one the template creates with the
    // shipped list.
    ASSERT_EQ(store, nullptr);
    eng().templates().Instantiate(AchievementTemplates::kStore);
    store = AchievementManager::instance.get();
    ASSERT_NE(store, nullptr);
    for (int k = 1; k <= 33; ++k) {
        char key[12];
        std::snprintf(key, sizeof key, "%02d", k);
        // Checked before each unlock, the last time with 32 earned, so the final achievement
        // cannot come early: the 33rd unlock is what completes it.
        EXPECT_FALSE(store->AchievementUnlocked("34"));
        store->Unlock(key);
    }
    EXPECT_TRUE(store->AchievementUnlocked("34"));
}

TEST_F(AchivementControllerTest, ABrokenListIsRefusedWithTheFieldNamed) {
    auto good = *eng().assets().LoadJson("AchievementList");
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;
    };
    // Indexes in the messages count from 0. Entry 1 normally holds "02", so renaming it to "01"
    // clashes with entry 0 and the error is reported at the later of the two.
    const std::vector<Case> cases = {
        {"duplicate key", [](nlohmann::json& j) { j["AchievementList"][1]["Key"] = "01"; },
         "AchievementList[1].Key: duplicate key \"01\""},
        {"missing field", [](nlohmann::json& j) { j["AchievementList"][2].erase("ProgressGoal"); },
         "AchievementList[2].ProgressGoal: missing"},
        {"goal 0", [](nlohmann::json& j) { j["AchievementList"][0]["ProgressGoal"] = 0; },
         "AchievementList[0].ProgressGoal: must be above 0 for a progression achievement"},
        {"reward type 2", [](nlohmann::json& j) { j["AchievementList"][0]["achievementRewardType"] = 2; },
         "AchievementList[0].achievementRewardType: 2 is not a valid value (0 to 1)"},
        {"negative reward", [](nlohmann::json& j) { j["AchievementList"][3]["rewardValue"] = -5; },
         "AchievementList[3].rewardValue: must not be negative"},
        {"final key absent", [](nlohmann::json& j) { j["FinalAchievementKey"] = "99"; },
         "FinalAchievementKey: \"99\" is not in the list"},
        {"corner 4", [](nlohmann::json& j) { j["StackLocation"] = 4; },
         "StackLocation: 4 is not a valid value (0 to 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils its own copy of the good list, so one fault is present at a time and
        // the message can be tied to it.
        nlohmann::json spoiled = good;
        c.spoil(spoiled);
        eng().assets().Put("Broken", spoiled);
        engine::LogCapture log;
        EXPECT_FALSE(eng().assets().Load<AchievementListAsset>("Broken"));
        // One error naming the asset, the field and the reason is expected per load. The capture
        // lives for one case, so earlier cases do not add to the count.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("Asset 'Broken': ") + c.message), 1);
    }
}

}  // namespace
