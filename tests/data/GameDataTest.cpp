// The progress owner: first-start defaults, every write saved at once and
// read back after a restart, the currency and level writes with their own
// rules, the checks on loaded values, and the record's JSON form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "framework/audio/AudioManager.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/IAnalytic.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"

namespace gamedatatest {

using engine::LogLevel;
using OJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

// An analytics backend that keeps what it was sent.
class RecordingBackend : public IAnalytic {
public:
    struct Event {
        std::string name;
        Brelvo::Analytics::AnalyticsParameters parameters;
    };
    std::vector<Event> events;

    bool InitSuccess() const override { return true; }
    void SetInitSuccess(bool) override {}
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void TrackEvent(std::string_view name, const Brelvo::Analytics::AnalyticsParameters& p) override {
        events.push_back({std::string(name), p});
    }
    void ApplicationOnPause(bool) override {}
};

// The local clock of every start: 2024-03-05 10:20:30 local, zone +02:00.
const engine::DateTime kStartUtc = engine::DateTime::FromParts(2024, 3, 5, 8, 20, 30);
constexpr const char* kStartLocalText = "2024-03-05 10:20:30";

class GameDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::ClearInjectedFailures();
        SaveGameManager::I().mMandatory.clear();
        PrepareEngine();
    }
    void TearDown() override {
        engine::Files::ClearInjectedFailures();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // Clock and analytics of a (new) engine; no GameData yet.
    void PrepareEngine() {
        eng().device().clock().SetZoneOffsetMinutes(120);
        eng().device().clock().SetNow(kStartUtc);
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        auto* tracking = eng().world().CreateObject("Tracking")->AddComponent<Brelvo::Analytics::TrackingManager>();
        backend_ = std::make_shared<RecordingBackend>();
        tracking->Analytics = {backend_};
    }
    GameData& Start() {
        GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
        EXPECT_EQ(GameData::I(), data);
        return *data;
    }
    // The process ends and starts again on the same data folder.
    GameData& Restart() {
        MakeEngine();
        PrepareEngine();
        return Start();
    }

    static std::string MainPath() { return SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME); }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The "GameDataSave" record text as it stands in the save file.
    std::string StoredText() {
        const auto container = SaveFileFormat::DecodeFile(ReadBytes(MainPath()), eng().device().UniqueId());
        EXPECT_EQ(container.state, SaveFileFormat::ContainerState::Ok);
        for (const auto& [name, text] : container.records)
            if (name == "GameDataSave") return text;
        ADD_FAILURE() << "no GameDataSave record in the file";
        return {};
    }
    OJson Stored() { return OJson::parse(StoredText()); }
    // Writes a save file holding `recordText` as "GameDataSave", under `id`
    // (this device's by default).
    void WriteSave(const std::string& recordText, std::string id = {}) {
        if (id.empty()) id = eng().device().UniqueId();
        std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", recordText}});
        SaveFileFormat::Scramble(bytes, id);
        fs::create_directories(fs::path(MainPath()).parent_path());
        std::ofstream(MainPath(), std::ios::binary) << bytes;
    }
    // A record text: the new record's JSON with some members replaced.
    static std::string RecordWith(const OJson& changes) {
        OJson record = GameDataSave().ToJson();
        for (const auto& [key, value] : changes.items()) record[key] = value;
        return record.dump();
    }

    std::shared_ptr<RecordingBackend> backend_;
};

// ---- The record's form ------------------------------------------------------------

TEST_F(GameDataTest, RecordKeysAreTheFieldNamesInDeclaredOrder) {
    const std::vector<std::string> expected = {
        "MuteAll", "Music", "SoundFX", "Vibrate", "MasterVolume", "MusicVolume", "SoundFXVolume", "FixedJoystick",
        "FirstOpen", "FirstPlay", "FirstDate", "SubDate", "Rated", "RemoveAds", "RemoveStarterPack",
        "RemoveRamboPack", "RemoveWeaponSupportPack", "RemoveBillionarePack", "ControlTutorial", "UpgradeTut",
        "BestScore", "SelectSkinTut", "IdSelectSkinTut", "GDPR", "GDPRShowed", "Coin", "Diamond", "TotalUsedCoin",
        "TotalUsedDiamond", "CurrentLevel", "LevelUnlocked", "CountPlayGame", "MaxWave", "LevelGetNewSkin",
        "ListGetNewSkinCharacterData", "CharacterType", "LastCharacterUpgrade", "listCharacterData",
        "ListCharacterAvailableID", "indexOfDayDaily", "dayClamReward", "Day", "FirstDay", "StartAngleSpin",
        "timeSpinFree", "TimeSpin", "numberSpin", "timeEventFree", "TimeEvent", "indexUpgradeMagnet",
        "ListItemIngameData", "ListItemIngameSlotEquiped", "ListBossDefeatInLevel", "CountRewardLottery",
        "LevelShowLottery", "LevelTryCharacter", "ListCharacterTryShowed", "ListPersonalItemData",
        "timeResetPersonal"};
    ASSERT_EQ(expected.size(), 59u);
    Start();
    std::vector<std::string> keys;
    const OJson stored = Stored();
    for (const auto& [key, value] : stored.items()) keys.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST_F(GameDataTest, NestedRecordsAndEnumsAreWrittenByFieldNameAsIntegers) {
    GameDataSave record;
    record.ListItemIngameSlotEquiped = {{2, ItemIngameType::BlackHole}};
    record.ListBossDefeatInLevel = {{7, 3}};
    record.ListGetNewSkinCharacterData = {{4, {1, 2}}};
    record.ListPersonalItemData = {{1, PersonalRewardType::ITEM, 9, 9007199254740993, 2, true, false}};
    const std::string text = record.ToText();
    const OJson j = OJson::parse(text);
    EXPECT_EQ(j["listCharacterData"].dump(), R"([{"id":0,"level":1,"selectedSkin":0,"UnlockedSkin":[0]}])");
    EXPECT_EQ(j["ListItemIngameData"].dump(),
              R"([{"type":9,"amount":1},{"type":3,"amount":1},{"type":2,"amount":1}])");
    EXPECT_EQ(j["ListItemIngameSlotEquiped"].dump(), R"([{"slotID":2,"type":7}])");
    EXPECT_EQ(j["ListBossDefeatInLevel"].dump(), R"([{"bossID":7,"defeatTimes":3}])");
    EXPECT_EQ(j["ListGetNewSkinCharacterData"].dump(), R"([{"characterID":4,"listIdSkinGetNew":[1,2]}])");
    EXPECT_EQ(j["ListPersonalItemData"].dump(),
              R"([{"id":1,"rewardType":2,"rewardID":9,"rewardValue":9007199254740993,"progress":2,"isFlip":true,"isCollected":false}])");
    // And back, field for field.
    const std::optional<GameDataSave> back = GameDataSave::FromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToText(), text);
}

TEST_F(GameDataTest, FloatsAreWrittenInTheirShortestFormAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.3f, "0.3"}, {1.0f, "1.0"}, {0.0f, "0.0"}, {-67.5f, "-67.5"}, {1e-7f, "1e-07"}, {0.1f + 0.2f, "0.3"},
        {16777217.0f, "16777216.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameDataSave record;
        record.MasterVolume = c.value;
        const std::string text = record.ToText();
        EXPECT_NE(text.find(std::string("\"MasterVolume\":") + c.text + ","), std::string::npos) << text;
        const std::optional<GameDataSave> back = GameDataSave::FromText(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->MasterVolume, c.value);
    }
}

TEST_F(GameDataTest, ReadingKeepsTheConstructorsValueForWhatIsMissingOrMisshapen) {
    struct Case {
        const char* name;
        OJson members;  // the stored text's object
        std::function<void(const GameDataSave&)> check;
    };
    const std::vector<Case> cases = {
        {"no Coin: 150", {{"Diamond", 9}}, [](const GameDataSave& d) {
             EXPECT_EQ(d.Coin, 150);
             EXPECT_EQ(d.Diamond, 9);
         }},
        {"no ListPersonalItemData: empty", {{"Coin", 1}},
         [](const GameDataSave& d) { EXPECT_TRUE(d.ListPersonalItemData.empty()); }},
        {"unknown members are ignored", {{"NotAField", 1}, {"Coin", 7}}, [](const GameDataSave& d) {
             EXPECT_EQ(d.Coin, 7);
         }},
        {"a member of the wrong type keeps its default", {{"Coin", "lots"}, {"Music", 0}, {"BestScore", 1.5}},
         [](const GameDataSave& d) {
             EXPECT_EQ(d.Coin, 150);
             EXPECT_TRUE(d.Music);
             EXPECT_EQ(d.BestScore, 0);
         }},
        {"an int out of 32-bit range keeps its default", {{"BestScore", 4294967296LL}},
         [](const GameDataSave& d) { EXPECT_EQ(d.BestScore, 0); }},
        {"64-bit amounts beyond a double's precision are exact", {{"Coin", 9007199254740993LL}},
         [](const GameDataSave& d) { EXPECT_EQ(d.Coin, 9007199254740993LL); }},
        {"a list element of the wrong shape is skipped",
         {{"listCharacterData", OJson::array({{{"id", 3}, {"level", 4}}, 5, {{"id", 2}}})}},
         [](const GameDataSave& d) {
             ASSERT_EQ(d.listCharacterData.size(), 2u);
             EXPECT_EQ(d.listCharacterData[0].id, 3);
             EXPECT_EQ(d.listCharacterData[0].level, 4);
             EXPECT_EQ(d.listCharacterData[0].UnlockedSkin, std::vector<int>{0});  // nested default
             EXPECT_EQ(d.listCharacterData[1].level, 1);
         }},
        {"an empty list stays empty", {{"ListItemIngameData", OJson::array()}},
         [](const GameDataSave& d) { EXPECT_TRUE(d.ListItemIngameData.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GameDataSave> read = GameDataSave::FromText(c.members.dump());
        ASSERT_TRUE(read);
        c.check(*read);
    }
    for (const char* text : {"", "not json", "[1,2]", "42", "{\"Coin\": 5", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GameDataSave::FromText(text));
    }
}

// ---- First start and restarts -------------------------------------------------------

TEST_F(GameDataTest, FirstStartGivesTheDefaultProgressAndWritesIt) {
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);
    EXPECT_EQ(data.Diamond(), 5);
    ASSERT_EQ(data.Data.listCharacterData.size(), 1u);
    const CharacterData& hero = data.Data.listCharacterData[0];
    EXPECT_EQ(hero.id, 0);
    EXPECT_EQ(hero.level, 1);
    EXPECT_EQ(hero.selectedSkin, 0);
    EXPECT_EQ(hero.UnlockedSkin, std::vector<int>{0});
    EXPECT_EQ(data.NumberCharaterUnlock(), 1);
    EXPECT_EQ(data.Data.ListCharacterAvailableID, std::vector<int>{0});
    ASSERT_EQ(data.Data.ListItemIngameData.size(), 3u);
    const std::vector<ItemIngameType> stock = {ItemIngameType::Shield, ItemIngameType::RocketRain,
                                               ItemIngameType::Shockware};
    for (size_t i = 0; i < stock.size(); ++i) {
        EXPECT_EQ(data.Data.ListItemIngameData[i].type, stock[i]);
        EXPECT_EQ(data.Data.ListItemIngameData[i].amount, 1);
    }
    EXPECT_TRUE(data.FirstOpen());
    EXPECT_EQ(data.FirstDate(), kStartLocalText);
    EXPECT_EQ(data.SubDate(), kStartLocalText);
    EXPECT_FALSE(data.DataChanged());
    EXPECT_EQ(data.CurrentLevel(), 0);
    EXPECT_EQ(data.LevelUnlocked(), -1);

    // The file holds it.
    const OJson stored = Stored();
    EXPECT_EQ(stored["FirstOpen"], true);
    EXPECT_EQ(stored["FirstDate"], kStartLocalText);
    EXPECT_EQ(stored["SubDate"], kStartLocalText);
    EXPECT_EQ(stored["Coin"], 150);
    EXPECT_EQ(log.Count(LogLevel::Info, "All Data Loaded!!!"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 0);
}

TEST_F(GameDataTest, SecondStartKeepsTheDatesAndEverySavedField) {
    GameData& first = Start();
    first.SetCoin(999);
    first.SetBestScore(77);
    first.Data.listCharacterData.push_back(CharacterData{7, 3, 1, {0, 1}});
    first.Save();

    MakeEngine();
    PrepareEngine();
    eng().device().clock().SetNow(kStartUtc.AddDays(3));
    GameData& second = Start();
    EXPECT_EQ(second.FirstDate(), kStartLocalText);
    EXPECT_EQ(second.SubDate(), kStartLocalText);
    EXPECT_EQ(second.Coin(), 999);
    EXPECT_EQ(second.BestScore(), 77);
    ASSERT_EQ(second.Data.listCharacterData.size(), 2u);
    EXPECT_EQ(second.Data.listCharacterData[1].level, 3);
    EXPECT_EQ(second.Data.listCharacterData[1].UnlockedSkin, (std::vector<int>{0, 1}));
}

TEST_F(GameDataTest, FileFromAnotherDeviceGivesFreshProgressWithoutAnErrorLine) {
    WriteSave(RecordWith({{"Coin", 5000}, {"FirstOpen", true}}), "00000000000000000000000000000001");
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);
    EXPECT_EQ(data.FirstDate(), kStartLocalText);  // a first start
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
    // Progress of the other device is kept aside, not overwritten.
    EXPECT_TRUE(engine::Files::Exists(MainPath() + ".unreadable"));
}

TEST_F(GameDataTest, RecordTextThatIsNotJsonGivesANewRecordWithoutALine) {
    std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", "{not json"}});
    SaveFileFormat::Scramble(bytes, eng().device().UniqueId());
    std::ofstream(MainPath(), std::ios::binary) << bytes;
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);
    EXPECT_TRUE(data.FirstOpen());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(GameDataTest, AmountsBeyondADoublesPrecisionSurviveARestart) {
    GameData& data = Start();
    data.SetCoin(9007199254740993LL);
    data.SetDiamond(-9007199254740993LL);
    EXPECT_NE(StoredText().find("\"Coin\":9007199254740993,"), std::string::npos);
    GameData& again = Restart();
    EXPECT_EQ(again.Coin(), 9007199254740993LL);
    EXPECT_EQ(again.Diamond(), -9007199254740993LL);
}

// ---- Every write is saved at once ----------------------------------------------------

TEST_F(GameDataTest, EveryPropertyWriteIsSavedAtOnceAndReadBackAfterARestart) {
    struct Case {
        const char* key;
        std::function<void(GameData&)> set;
        std::function<OJson(const GameData&)> get;
        OJson expected;
    };
    using G = GameData;
    const std::vector<Case> cases = {
        {"MuteAll", [](G& g) { g.SetMuteAll(true); }, [](const G& g) { return OJson(g.MuteAll()); }, true},
        {"Music", [](G& g) { g.SetMusic(false); }, [](const G& g) { return OJson(g.Music()); }, false},
        {"SoundFX", [](G& g) { g.SetSoundFX(false); }, [](const G& g) { return OJson(g.SoundFX()); }, false},
        {"Vibrate", [](G& g) { g.SetVibrate(false); }, [](const G& g) { return OJson(g.Vibrate()); }, false},
        {"MasterVolume", [](G& g) { g.SetMasterVolume(0.25f); }, [](const G& g) { return OJson(g.MasterVolume()); }, 0.25},
        {"MusicVolume", [](G& g) { g.SetMusicVolume(0.5f); }, [](const G& g) { return OJson(g.MusicVolume()); }, 0.5},
        {"SoundFXVolume", [](G& g) { g.SetSoundFXVolume(0.75f); }, [](const G& g) { return OJson(g.SoundFXVolume()); }, 0.75},
        {"FixedJoystick", [](G& g) { g.SetFixedJoystick(true); }, [](const G& g) { return OJson(g.FixedJoystick()); }, true},
        {"FirstPlay", [](G& g) { g.SetFirstPlay(true); }, [](const G& g) { return OJson(g.FirstPlay()); }, true},
        {"FirstDate", [](G& g) { g.SetFirstDate("2020-01-02 03:04:05"); }, [](const G& g) { return OJson(g.FirstDate()); }, "2020-01-02 03:04:05"},
        {"SubDate", [](G& g) { g.SetSubDate("2021-01-02 03:04:05"); }, [](const G& g) { return OJson(g.SubDate()); }, "2021-01-02 03:04:05"},
        {"Rated", [](G& g) { g.SetRated(true); }, [](const G& g) { return OJson(g.Rated()); }, true},
        {"RemoveAds", [](G& g) { g.SetRemoveAds(true); }, [](const G& g) { return OJson(g.RemoveAds()); }, true},
        {"RemoveStarterPack", [](G& g) { g.SetRemoveStartPack(true); }, [](const G& g) { return OJson(g.RemoveStartPack()); }, true},
        {"RemoveRamboPack", [](G& g) { g.SetRemoveRamboPack(true); }, [](const G& g) { return OJson(g.RemoveRamboPack()); }, true},
        {"RemoveWeaponSupportPack", [](G& g) { g.SetRemoveWeaponSupportPack(true); }, [](const G& g) { return OJson(g.RemoveWeaponSupportPack()); }, true},
        {"RemoveBillionarePack", [](G& g) { g.SetRemoveBillionarePack(true); }, [](const G& g) { return OJson(g.RemoveBillionarePack()); }, true},
        {"ControlTutorial", [](G& g) { g.SetControlTutorial(true); }, [](const G& g) { return OJson(g.ControlTutorial()); }, true},
        {"UpgradeTut", [](G& g) { g.SetUpgradeTut(true); }, [](const G& g) { return OJson(g.UpgradeTut()); }, true},
        {"BestScore", [](G& g) { g.SetBestScore(1234); }, [](const G& g) { return OJson(g.BestScore()); }, 1234},
        {"SelectSkinTut", [](G& g) { g.SetSelectSkinTut(true); }, [](const G& g) { return OJson(g.SelectSkinTut()); }, true},
        {"IdSelectSkinTut", [](G& g) { g.SetIdSelectSkinTut(4); }, [](const G& g) { return OJson(g.IdSelectSkinTut()); }, 4},
        {"GDPR", [](G& g) { g.SetGDPR(false); }, [](const G& g) { return OJson(g.GDPR()); }, false},
        {"GDPRShowed", [](G& g) { g.SetGDPRShowed(true); }, [](const G& g) { return OJson(g.GDPRShowed()); }, true},
        {"Coin", [](G& g) { g.SetCoin(4000000000LL); }, [](const G& g) { return OJson(g.Coin()); }, 4000000000LL},
        {"Diamond", [](G& g) { g.SetDiamond(6000000000LL); }, [](const G& g) { return OJson(g.Diamond()); }, 6000000000LL},
        {"TotalUsedCoin", [](G& g) { g.SetTotalUsedCoin(12); }, [](const G& g) { return OJson(g.TotalUsedCoin()); }, 12},
        {"TotalUsedDiamond", [](G& g) { g.SetTotalUsedDiamond(13); }, [](const G& g) { return OJson(g.TotalUsedDiamond()); }, 13},
        {"CurrentLevel", [](G& g) { g.SetCurrentLevel(42); }, [](const G& g) { return OJson(g.CurrentLevel()); }, 42},
        {"LevelUnlocked", [](G& g) { g.SetLevelUnlocked(43); }, [](const G& g) { return OJson(g.LevelUnlocked()); }, 43},
        {"CountPlayGame", [](G& g) { g.SetCountPlayGame(5); }, [](const G& g) { return OJson(g.CountPlayGame()); }, 5},
        {"MaxWave", [](G& g) { g.SetMaxWave(6); }, [](const G& g) { return OJson(g.MaxWave()); }, 6},
        {"LevelGetNewSkin", [](G& g) { g.SetLevelGetNewSkin(7); }, [](const G& g) { return OJson(g.LevelGetNewSkin()); }, 7},
        {"CharacterType", [](G& g) { g.SetCharacterType(8); }, [](const G& g) { return OJson(g.CharacterType()); }, 8},
        {"LastCharacterUpgrade", [](G& g) { g.SetLastCharacterUpgrade(9); }, [](const G& g) { return OJson(g.LastCharacterUpgrade()); }, 9},
        {"indexOfDayDaily", [](G& g) { g.SetIndexOfDayDaily(3); }, [](const G& g) { return OJson(g.IndexOfDayDaily()); }, 3},
        {"dayClamReward", [](G& g) { g.SetDayClamReward(366); }, [](const G& g) { return OJson(g.DayClamReward()); }, 366},
        {"Day", [](G& g) { g.SetDay(11); }, [](const G& g) { return OJson(g.Day()); }, 11},
        {"FirstDay", [](G& g) { g.SetFirstDay(31); }, [](const G& g) { return OJson(g.FirstDay()); }, 31},
        {"StartAngleSpin", [](G& g) { g.SetStartAngleSpin(-67.5f); }, [](const G& g) { return OJson(g.StartAngleSpin()); }, -67.5},
        {"timeSpinFree", [](G& g) { g.SetTimeSpineFree("a"); }, [](const G& g) { return OJson(g.TimeSpineFree()); }, "a"},
        {"TimeSpin", [](G& g) { g.SetTimeSpin("2024-01-01 00:00:00"); }, [](const G& g) { return OJson(g.TimeSpin()); }, "2024-01-01 00:00:00"},
        {"numberSpin", [](G& g) { g.SetNumberSpin(14); }, [](const G& g) { return OJson(g.NumberSpin()); }, 14},
        {"TimeEvent", [](G& g) { g.SetTimeEvent("2024-01-01 12:00:00"); }, [](const G& g) { return OJson(g.TimeEvent()); }, "2024-01-01 12:00:00"},
        {"indexUpgradeMagnet", [](G& g) { g.SetIndexUpgradeMagnet(2); }, [](const G& g) { return OJson(g.IndexUpgradeMagnet()); }, 2},
        {"CountRewardLottery", [](G& g) { g.SetCountRewardLottery(15); }, [](const G& g) { return OJson(g.CountRewardLottery()); }, 15},
        {"LevelShowLottery", [](G& g) { g.SetLevelShowLottery(16); }, [](const G& g) { return OJson(g.LevelShowLottery()); }, 16},
        {"LevelTryCharacter", [](G& g) { g.SetLevelTryCharacter(17); }, [](const G& g) { return OJson(g.LevelTryCharacter()); }, 17},
        {"timeResetPersonal", [](G& g) { g.SetTimeResetPersonal("2024-02-29 23:59:59"); }, [](const G& g) { return OJson(g.TimeResetPersonal()); }, "2024-02-29 23:59:59"},
        {"FirstOpen", [](G& g) { g.SetFirstOpen(false); }, [](const G& g) { return OJson(g.FirstOpen()); }, false},
    };
    ASSERT_EQ(cases.size(), 50u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameData& data = Restart();
        const OJson before = Stored();
        ASSERT_NE(before[c.key], c.expected) << "pick a value that differs from the stored one";
        c.set(data);
        EXPECT_FALSE(data.DataChanged());
        OJson after = Stored();
        EXPECT_EQ(after[c.key], c.expected);
        // No other field moved.
        after[c.key] = before[c.key];
        EXPECT_EQ(after, before);
        if (std::string(c.key) == "FirstOpen") continue;  // the next start stamps it again
        EXPECT_EQ(c.get(Restart()), c.expected);
    }
}

// ---- Writes with their own rules --------------------------------------------------

TEST_F(GameDataTest, CurrencyDecreasesRecordTheLatestSpendAndSendTheirEvent) {
    struct Step {
        int64_t write;
        int64_t usedAfter;     // TotalUsed... after the write
        int64_t sentAmount;    // -1: no event
    };
    struct Case {
        const char* name;
        std::function<void(GameData&, int64_t)> set;
        std::function<int64_t(const GameData&)> value;
        std::function<int64_t(const GameData&)> used;
        const char* event;
        const char* parameter;
    };
    const std::vector<Step> steps = {
        {300, 0, -1},    // up from the start: nothing sent
        {270, 30, 30},
        {260, 10, 10},   // the latest spend, not a running total
        {400, 10, -1},   // up again: nothing sent, the last spend stays
        {400, 10, -1},   // equal: nothing
        {-5, 405, 405},  // neither clamped nor refused
    };
    const std::vector<Case> cases = {
        {"coins", [](GameData& g, int64_t v) { g.SetCoin(v); }, [](const GameData& g) { return g.Coin(); },
         [](const GameData& g) { return g.TotalUsedCoin(); }, "coin_tracking", "used_coin"},
        {"diamonds", [](GameData& g, int64_t v) { g.SetDiamond(v); }, [](const GameData& g) { return g.Diamond(); },
         [](const GameData& g) { return g.TotalUsedDiamond(); }, "diamond_tracking", "used_diamond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& data = Restart();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.write);
            backend_->events.clear();
            c.set(data, step.write);
            EXPECT_EQ(c.value(data), step.write);
            EXPECT_EQ(c.used(data), step.usedAfter);
            EXPECT_FALSE(data.DataChanged());
            if (step.sentAmount < 0) {
                EXPECT_TRUE(backend_->events.empty());
                continue;
            }
            ASSERT_EQ(backend_->events.size(), 1u);
            EXPECT_EQ(backend_->events[0].name, c.event);
            const Brelvo::Analytics::AnalyticsParameters expected = {{c.parameter, int64_t(step.sentAmount)}};
            EXPECT_EQ(backend_->events[0].parameters, expected);
        }
        GameData& again = Restart();
        EXPECT_EQ(c.value(again), -5);
        EXPECT_EQ(c.used(again), 405);
    }
}

TEST_F(GameDataTest, SpendIsSavedBeforeItsEventIsSent) {
    // An analytics backend that looks at the file when the event arrives.
    struct Peek : RecordingBackend {
        std::function<void()> onEvent;
        void TrackEvent(std::string_view n, const Brelvo::Analytics::AnalyticsParameters& p) override {
            RecordingBackend::TrackEvent(n, p);
            onEvent();
        }
    };
    GameData& data = Start();
    auto peek = std::make_shared<Peek>();
    OJson seen;
    peek->onEvent = [&] { seen = Stored(); };
    Brelvo::Analytics::TrackingManager::Instance()->Analytics = {peek};
    data.SetCoin(100);
    EXPECT_EQ(seen["TotalUsedCoin"], 50);
    EXPECT_EQ(seen["Coin"], 150);  // the new balance is written after the event
    EXPECT_EQ(Stored()["Coin"], 100);
}

TEST_F(GameDataTest, LevelWritesAreCappedAtTheLevelCountAndAlwaysSave) {
    struct Case {
        const char* name;
        bool current;  // CurrentLevel, else LevelUnlocked
        int before;
        int write;
        int expected;
    };
    const std::vector<Case> cases = {
        {"current 100 is taken", true, 5, 100, 100},
        {"current 101 leaves the old value", true, 5, 101, 5},
        {"current negative is taken", true, 5, -3, -3},
        {"current 0", true, 5, 0, 0},
        {"unlocked 150 becomes 100", false, 5, 150, 100},
        {"unlocked 100", false, 5, 100, 100},
        {"unlocked 50", false, 5, 50, 50},
        {"unlocked negative is taken", false, 5, -7, -7},
    };
    GameData& data = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.current ? data.SetCurrentLevel(c.before) : data.SetLevelUnlocked(c.before);
        // A write that stores nothing new still writes the file.
        std::filesystem::remove(MainPath());
        c.current ? data.SetCurrentLevel(c.write) : data.SetLevelUnlocked(c.write);
        EXPECT_EQ(c.current ? data.CurrentLevel() : data.LevelUnlocked(), c.expected);
        ASSERT_TRUE(engine::Files::Exists(MainPath()));
        EXPECT_EQ(Stored()[c.current ? "CurrentLevel" : "LevelUnlocked"], c.expected);
    }
}

// ---- Values checked on load -------------------------------------------------------

TEST_F(GameDataTest, LoadedValuesOutsideTheirRangeAreBroughtBack) {
    struct Case {
        const char* name;
        OJson changes;
        std::function<void(const GameData&)> check;
    };
    const std::vector<Case> cases = {
        {"level past the last", {{"CurrentLevel", 150}, {"LevelUnlocked", 500}}, [](const GameData& g) {
             EXPECT_EQ(g.CurrentLevel(), 99);
             EXPECT_EQ(g.LevelUnlocked(), 100);
         }},
        {"level 100 is not a loadable index", {{"CurrentLevel", 100}}, [](const GameData& g) {
             EXPECT_EQ(g.CurrentLevel(), 99);
         }},
        {"negative levels", {{"CurrentLevel", -4}, {"LevelUnlocked", -9}}, [](const GameData& g) {
             EXPECT_EQ(g.CurrentLevel(), 0);
             EXPECT_EQ(g.LevelUnlocked(), -1);
         }},
        {"levels in range stay", {{"CurrentLevel", 99}, {"LevelUnlocked", -1}}, [](const GameData& g) {
             EXPECT_EQ(g.CurrentLevel(), 99);
             EXPECT_EQ(g.LevelUnlocked(), -1);
         }},
        {"unknown characters are dropped",
         {{"listCharacterData", OJson::array({{{"id", 0}}, {{"id", 42}}, {{"id", -1}}, {{"id", 9}}})},
          {"ListCharacterAvailableID", {0, 10, 9, -2}},
          {"ListCharacterTryShowed", {3, 77}},
          {"ListGetNewSkinCharacterData", OJson::array({{{"characterID", 12}}, {{"characterID", 1}}})}},
         [](const GameData& g) {
             ASSERT_EQ(g.Data.listCharacterData.size(), 2u);
             EXPECT_EQ(g.Data.listCharacterData[0].id, 0);
             EXPECT_EQ(g.Data.listCharacterData[1].id, 9);
             EXPECT_EQ(g.Data.ListCharacterAvailableID, (std::vector<int>{0, 9}));
             EXPECT_EQ(g.Data.ListCharacterTryShowed, std::vector<int>{3});
             ASSERT_EQ(g.Data.ListGetNewSkinCharacterData.size(), 1u);
             EXPECT_EQ(g.Data.ListGetNewSkinCharacterData[0].characterID, 1);
         }},
        {"skin ids past the character's skins wear skin 0",
         {{"listCharacterData", OJson::array({{{"id", 0}, {"selectedSkin", 57}, {"UnlockedSkin", {0, 1, 57, -3}}}})}},
         [](const GameData& g) {
             ASSERT_EQ(g.Data.listCharacterData.size(), 1u);
             EXPECT_EQ(g.Data.listCharacterData[0].selectedSkin, 0);
             EXPECT_EQ(g.Data.listCharacterData[0].UnlockedSkin, (std::vector<int>{0, 1}));
         }},
        {"negative stock reads as 0",
         {{"ListItemIngameData", OJson::array({{{"type", 9}, {"amount", -5}}, {{"type", 1}, {"amount", 4}}})}},
         [](const GameData& g) {
             ASSERT_EQ(g.Data.ListItemIngameData.size(), 2u);
             EXPECT_EQ(g.Data.ListItemIngameData[0].amount, 0);
             EXPECT_EQ(g.Data.ListItemIngameData[1].amount, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OJson changes = c.changes;
        changes["FirstOpen"] = true;
        WriteSave(RecordWith(changes));
        MakeEngine();
        PrepareEngine();
        c.check(Start());
    }
}

// ---- Hand-over to the audio manager ------------------------------------------------

TEST_F(GameDataTest, FirstFrameHandsTheStoredVolumesToAnExistingAudioManager) {
    WriteSave(RecordWith({{"FirstOpen", true}, {"MasterVolume", 0.5}, {"MusicVolume", 0.25}, {"SoundFXVolume", 0.75}}));
    MakeEngine();
    PrepareEngine();
    eng().world().CreateObject("Audio")->AddComponent<AudioManager>();
    GameData& data = Start();
    Frames(1);
    const engine::AudioMixer& mixer = eng().audio().mixer();
    EXPECT_EQ(mixer.GetFloat("Master"), MixerAudioManager::ToDecibels(0.5f));
    EXPECT_EQ(mixer.GetFloat("Music"), MixerAudioManager::ToDecibels(0.25f));
    EXPECT_EQ(mixer.GetFloat("SoundFX"), MixerAudioManager::ToDecibels(0.75f));
    // Each hand-over stores the value back: nothing moved.
    EXPECT_EQ(data.MasterVolume(), 0.5f);
    EXPECT_EQ(data.MusicVolume(), 0.25f);
    EXPECT_EQ(data.SoundFXVolume(), 0.75f);
    EXPECT_EQ(Stored()["MusicVolume"], 0.25);
}

TEST_F(GameDataTest, FirstFrameWithoutAnAudioManagerMakesNone) {
    Start();
    Frames(1);
    EXPECT_FALSE(AudioManager::Exists());
}

// ---- Registration -------------------------------------------------------------------

TEST_F(GameDataTest, RemovedComponentLeavesTheSaveStoreAndTheNextOneTakesOver) {
    GameData& first = Start();
    first.SetCoin(321);
    eng().world().Destroy(&first.gameObject());
    Frames(1);
    EXPECT_EQ(SaveGameManager::I().mMandatory.count("GameDataSave"), 0u);
    EXPECT_EQ(GameData::I(), nullptr);

    GameData& second = Start();  // the next scene's
    EXPECT_EQ(second.Coin(), 321);
    ASSERT_EQ(SaveGameManager::I().mMandatory.count("GameDataSave"), 1u);
    EXPECT_EQ(SaveGameManager::I().mMandatory.at("GameDataSave"), &second);
    second.SetCoin(322);
    EXPECT_EQ(Stored()["Coin"], 322);
}

TEST_F(GameDataTest, FailedWriteKeepsTheChangeAndTheNextWriteSavesIt) {
    GameData& data = Start();
    engine::Files::InjectFailure(engine::FileOp::Write, MainPath() + ".new");
    engine::LogCapture log;
    data.SetBestScore(500);
    EXPECT_TRUE(data.DataChanged());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 1);
    EXPECT_EQ(Stored()["BestScore"], 0);
    data.SetMaxWave(3);
    EXPECT_FALSE(data.DataChanged());
    EXPECT_EQ(Stored()["BestScore"], 500);
    EXPECT_EQ(Stored()["MaxWave"], 3);
}

}  // namespace gamedatatest
