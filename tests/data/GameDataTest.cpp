// The progress owner: first-start defaults, every write saved at once and
// read back after a restart, the currency and level writes with their own
// rules, the checks on loaded values, and the record's JSON form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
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
#include "support/RecordingAnalytics.h"

namespace gamedatatest {

using engine::LogLevel;
using OJson = nlohmann::ordered_json;
namespace fs = std::filesystem;
using RecordingBackend = testsupport::RecordingAnalytics;

// The local clock of every start: 2024-03-05 10:20:30 local, zone +02:00.
const engine::DateTime kStartUtc = engine::DateTime::FromParts(2024, 3, 5, 8, 20, 30);
// The text a first start stores for kStartUtc: 08:20:30 UTC plus the 120 minutes of zone offset
// that PrepareEngine sets. Dates are kept in the save as local time in this form.
constexpr const char* kStartLocalText = "2024-03-05 10:20:30";

// Gives each test an engine with a fixed clock and an analytics recorder, but no GameData. A test
// calls Start to load or create the progress, changes it through the setters, and compares memory
// with what Stored decodes from the file. After any MakeEngine, PrepareEngine has to run before
// Start, because the clock and the tracking object belong to the engine that was replaced.
class GameDataTest : public testsupport::EngineTest {
protected:
    // The base comes first because PrepareEngine needs its engine. The injected failures and the
    // store's map of registered records are shared between tests, so they are emptied here. An
    // entry left by an earlier test would be a raw pointer to a record that no longer exists.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::ClearInjectedFailures();
        SaveGameManager::I().mMandatory.clear();
        PrepareEngine();
    }
    // Failures are cleared before the engine goes down, so that a write on the way out is not made
    // to fail. The map is emptied last, after any use the closing engine makes of it.
    void TearDown() override {
        engine::Files::ClearInjectedFailures();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // Clock and analytics of a (new) engine; no GameData yet.
    void PrepareEngine() {
        // Zone and time are set before a GameData exists, since a first start stamps its dates
        // from this clock as it loads.
        eng().device().clock().SetZoneOffsetMinutes(120);
        eng().device().clock().SetNow(kStartUtc);
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        auto* tracking = eng().world().CreateObject("Tracking")->AddComponent<Brelvo::Analytics::TrackingManager>();
        // Each engine gets a recorder of its own and backend_ is pointed at the new one. Events
        // recorded before a restart are gone from backend_ afterwards, so a test has to check them
        // before it restarts.
        backend_ = std::make_shared<RecordingBackend>();
        tracking->Analytics = {backend_};
    }
    // Adding the component loads the progress, or creates and saves it on a first start, before
    // this returns. The reference is good only until the object is destroyed or the engine is
    // replaced.
    GameData& Start() {
        GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
        EXPECT_EQ(GameData::I(), data);
        return *data;
    }
    // The process ends and starts again on the same data folder.
    GameData& Restart() {
        // Replacing the engine ends every GameData of the old one, so references from before must
        // not be used again. The save files stay, which means a table test that restarts for each
        // case carries the values of earlier cases along.
        MakeEngine();
        PrepareEngine();
        return Start();
    }

    static std::string MainPath() { return SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME); }
    // Binary mode keeps the scrambled bytes unchanged on every platform. A file that can't be
    // opened gives an empty string, which then shows up as a failed comparison or decode.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The "GameDataSave" record text as it stands in the save file.
    std::string StoredText() {
        // The file is scrambled with the device's id, so decoding needs the id of the engine now
        // running. If the record is missing, the failure is noted and an empty text returned, on
        // which the parse in Stored throws and ends the test.
        const auto container = SaveFileFormat::DecodeFile(ReadBytes(MainPath()), eng().device().UniqueId());
        EXPECT_EQ(container.state, SaveFileFormat::ContainerState::Ok);
        for (const auto& [name, text] : container.records)
            if (name == "GameDataSave") return text;
        ADD_FAILURE() << "no GameDataSave record in the file";
        return {};
    }
    // Reads and decodes the file afresh on each call, so two calls around a write show what that
    // write changed on disk, whatever the object in memory holds.
    OJson Stored() { return OJson::parse(StoredText()); }
    // Writes a save file holding `recordText` as "GameDataSave", under `id`
    // (this device's by default).
    void WriteSave(const std::string& recordText, std::string id = {}) {
        // Takes the opposite path to StoredText: encode the container, scramble it with the id,
        // write the bytes. With another device's id the result is a file that this device can't
        // decode. The folder may not exist before the first save, so it is created here, and the
        // temporary stream closes at the end of its statement, so the file is complete on return.
        if (id.empty()) id = eng().device().UniqueId();
        std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", recordText}});
        SaveFileFormat::Scramble(bytes, id);
        fs::create_directories(fs::path(MainPath()).parent_path());
        std::ofstream(MainPath(), std::ios::binary) << bytes;
    }
    // A record text: the new record's JSON with some members replaced.
    static std::string RecordWith(const OJson& changes) {
        // Starts from a newly constructed record, so members not named in the changes keep their
        // defaults. A list given here replaces the whole list and is not merged into it. The
        // ordered JSON type keeps replaced members at their place and appends unknown ones at the
        // end.
        OJson record = GameDataSave().ToJson();
        for (const auto& [key, value] : changes.items()) record[key] = value;
        return record.dump();
    }

    std::shared_ptr<RecordingBackend> backend_;
};

// ---- The record's form ------------------------------------------------------------

TEST_F(GameDataTest, RecordKeysAreTheFieldNamesInDeclaredOrder) {
    // Loading finds each value by its key, ignores keys it does not know and falls back to the
    // default for those it misses. Renaming a field would therefore silently reset it in existing
    // saves. The order is checked as well, because the text is written in declared order.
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
        "timeResetPersonal", "FixedJoystickChosen"};
    // Guards the list above: a key added to or dropped from it by mistake is reported here and not
    // as a long difference between two lists.
    ASSERT_EQ(expected.size(), 60u);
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
    // The amount is 2^53 + 1, the first whole number a double can't hold. Had it passed through a
    // double anywhere, it would come back as 9007199254740992.
    record.ListPersonalItemData = {{1, PersonalRewardType::ITEM, 9, 9007199254740993, 2, true, false}};
    const std::string text = record.ToText();
    const OJson j = OJson::parse(text);
    // Enums are stored as their numbers: the starting stock of Shield, RocketRain and Shockware
    // reads 9, 3 and 2, and BlackHole reads 7. Renumbering an enum would change what existing
    // saves mean, even though the code still compiled.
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
    // The shortest form is the shortest text that gives the same float again. Printed as a double,
    // 0.3f would read 0.30000001192092896. The last value, 2^24 + 1, has no float of its own, so
    // the literal is already 16777216 before it is written.
    const std::vector<Case> cases = {
        {0.3f, "0.3"}, {1.0f, "1.0"}, {0.0f, "0.0"}, {-67.5f, "-67.5"}, {1e-7f, "1e-07"}, {0.1f + 0.2f, "0.3"},
        {16777217.0f, "16777216.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameDataSave record;
        record.MasterVolume = c.value;
        const std::string text = record.ToText();
        // The comma is part of the search, so that 0.3 does not also match the start of
        // 0.30000001. This relies on MasterVolume not being the last member of the record.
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
        {"a save from before the joystick choice was kept: not chosen, the fixed flag kept",
         {{"FixedJoystick", true}}, [](const GameDataSave& d) {
             EXPECT_FALSE(d.FixedJoystickChosen);
             EXPECT_TRUE(d.FixedJoystick);
         }},
        {"unknown members are ignored", {{"NotAField", 1}, {"Coin", 7}}, [](const GameDataSave& d) {
             EXPECT_EQ(d.Coin, 7);
         }},
        {"a member of the wrong type keeps its default", {{"Coin", "lots"}, {"Music", 0}, {"BestScore", 1.5}},
         [](const GameDataSave& d) {
             // No member is converted from another type: the text is not read as a number, 0 is
             // not taken for false, so Music stays true, and 1.5 is not cut to 1.
             EXPECT_EQ(d.Coin, 150);
             EXPECT_TRUE(d.Music);
             EXPECT_EQ(d.BestScore, 0);
         }},
        {"an int out of 32-bit range keeps its default", {{"BestScore", 4294967296LL}},
         [](const GameDataSave& d) { EXPECT_EQ(d.BestScore, 0); }},
        {"a number past a float's range keeps its default",
         {{"MasterVolume", 1e39}, {"MusicVolume", -1e300}, {"SoundFXVolume", 0.25}}, [](const GameDataSave& d) {
             // Both numbers are finite as doubles but past a float's largest value, about 3.4e38,
             // so a plain conversion would give an infinity. JSON has no number for that, and the
             // volume could not be written and read again. The default 1.0 stands in, while 0.25
             // beside them is still taken.
             EXPECT_EQ(d.MasterVolume, 1.0f);
             EXPECT_EQ(d.MusicVolume, 1.0f);
             EXPECT_EQ(d.SoundFXVolume, 0.25f);
             // Written and read again, the record stays the same.
             EXPECT_EQ(GameDataSave::FromText(d.ToText())->ToText(), d.ToText());
         }},
        {"64-bit amounts beyond a double's precision are exact", {{"Coin", 9007199254740993LL}},
         [](const GameDataSave& d) { EXPECT_EQ(d.Coin, 9007199254740993LL); }},
        {"a list element of the wrong shape is skipped",
         {{"listCharacterData", OJson::array({{{"id", 3}, {"level", 4}}, 5, {{"id", 2}}})}},
         [](const GameDataSave& d) {
             // The bare 5 is dropped and the two objects around it are kept in their order. What
             // they leave out comes from the constructor of the nested record, so the second hero
             // gets level 1.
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
    // None of these texts holds a complete JSON object, and FromText then gives no record at all.
    // A caller can so tell an unreadable text from an object that merely lacks members, which
    // reads as defaults.
    for (const char* text : {"", "not json", "[1,2]", "42", "{\"Coin\": 5", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GameDataSave::FromText(text));
    }
}

TEST_F(GameDataTest, ListElementsWithoutAReadableIdentityAreSkippedWithALine) {
    struct Case {
        const char* name;
        OJson members;
        // Counts lines and not elements: a list with two skipped elements still logs one line, and
        // four lists with one skipped element each log four.
        int skipped;  // warning lines, one per list with skipped elements
        std::function<void(const GameDataSave&)> check;
    };
    const std::vector<Case> cases = {
        {"a hero whose id is a text is not a second Pistol",
         {{"listCharacterData", OJson::array({{{"id", 0}}, {{"id", "7"}, {"level", 3}}})}}, 1,
         [](const GameDataSave& d) {
             // The id decides which hero a record stands for, so it gets no default the way a
             // level does. A default id would turn the broken element into the record of some
             // other hero, while dropping it leaves the remaining records unambiguous.
             ASSERT_EQ(d.listCharacterData.size(), 1u);
             EXPECT_EQ(d.listCharacterData[0].id, 0);
         }},
        {"a hero without an id",
         {{"listCharacterData", OJson::array({{{"level", 3}}, {{"id", 7}, {"level", 2}}})}}, 1,
         [](const GameDataSave& d) {
             ASSERT_EQ(d.listCharacterData.size(), 1u);
             EXPECT_EQ(d.listCharacterData[0].id, 7);
             EXPECT_EQ(d.listCharacterData[0].level, 2);
         }},
        {"another field of the wrong type keeps its default and the hero",
         {{"listCharacterData", OJson::array({{{"id", 3}, {"level", "4"}, {"UnlockedSkin", {0, "1", 2}}}})}}, 1,
         [](const GameDataSave& d) {
             // The hero stays, because only the identity decides whether an element is kept. The
             // text given as level falls back to 1. The one warning expected here comes from the
             // inner list, UnlockedSkin, whose text element is skipped.
             ASSERT_EQ(d.listCharacterData.size(), 1u);
             EXPECT_EQ(d.listCharacterData[0].level, 1);
             EXPECT_EQ(d.listCharacterData[0].UnlockedSkin, (std::vector<int>{0, 2}));  // the text "1" skipped
         }},
        {"stock whose kind is a text",
         {{"ListItemIngameData", OJson::array({{{"type", "2"}, {"amount", 3}}, {{"type", 2}, {"amount", 3}}})}}, 1,
         [](const GameDataSave& d) {
             ASSERT_EQ(d.ListItemIngameData.size(), 1u);
             EXPECT_EQ(d.ListItemIngameData[0].type, ItemIngameType(2));
         }},
        {"the other lists' identities",
         {{"ListGetNewSkinCharacterData", OJson::array({{{"characterID", true}}})},
          {"ListItemIngameSlotEquiped", OJson::array({{{"type", 1}}, {{"slotID", 0}, {"type", 1}}})},
          {"ListBossDefeatInLevel", OJson::array({{{"bossID", 1.5}, {"defeatTimes", 2}}})},
          {"ListPersonalItemData", OJson::array({{{"rewardID", 4}}})}},
         4,
         [](const GameDataSave& d) {
             // Neither true nor 1.5 passes as a whole number. The slot without a slotID is dropped
             // although its type is readable, and the complete one next to it is kept.
             EXPECT_TRUE(d.ListGetNewSkinCharacterData.empty());
             ASSERT_EQ(d.ListItemIngameSlotEquiped.size(), 1u);
             EXPECT_EQ(d.ListItemIngameSlotEquiped[0].slotID, 0);
             EXPECT_TRUE(d.ListBossDefeatInLevel.empty());
             EXPECT_TRUE(d.ListPersonalItemData.empty());
         }},
        {"a record as the game writes it logs nothing", GameDataSave{}.ToJson(), 0,
         [](const GameDataSave& d) { EXPECT_EQ(d.ToText(), GameDataSave{}.ToText()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so that each case counts only the lines of its own read.
        engine::LogCapture log;
        const std::optional<GameDataSave> read = GameDataSave::FromText(c.members.dump());
        ASSERT_TRUE(read);
        c.check(*read);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "GameDataSave: skipped "), c.skipped);
    }
    // One line per list, naming it and the first element skipped.
    engine::LogCapture log;
    // Elements are counted from 0. Element 1 has a text for an id and element 2 has none, which
    // makes 2 of 4 skipped with element 1 named as the first.
    GameDataSave::FromText(R"({"listCharacterData": [{"id": 0}, {"id": "7"}, {"level": 2}, {"id": 1}]})");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning,
                                  "GameDataSave: skipped 2 of 4 elements of \"listCharacterData\" (first: element 1)"),
              1);
}

// ---- First start and restarts -------------------------------------------------------

TEST_F(GameDataTest, FirstStartGivesTheDefaultProgressAndWritesIt) {
    // The capture starts before Start, because loading happens while the component is being added
    // and its lines would otherwise be missed.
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
    // The flag turns true once a start has stamped the dates. A later start that finds it true
    // leaves both dates alone, and one that finds it false stamps them again.
    EXPECT_TRUE(data.FirstOpen());
    EXPECT_EQ(data.FirstDate(), kStartLocalText);
    EXPECT_EQ(data.SubDate(), kStartLocalText);
    // The stamped record was already written during the start, so nothing is waiting to be saved.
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
    // An empty search text matches every line, so these two count all errors and all warnings of
    // the start.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 0);
}

TEST_F(GameDataTest, SecondStartKeepsTheDatesAndEverySavedField) {
    GameData& first = Start();
    first.SetCoin(999);
    first.SetBestScore(77);
    // Changing Data directly goes past the setters and their saving, so this record reaches the
    // file only through the explicit Save below.
    first.Data.listCharacterData.push_back(CharacterData{7, 3, 1, {0, 1}});
    first.Save();

    // The steps of Restart are spelled out, because the clock has to move after PrepareEngine has
    // set it and before Start reads it. Three days later, a repeated stamp would show as
    // 2024-03-08.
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
    // The values are chosen to show if the record were read after all: Coin would be 5000, and
    // with FirstOpen already true the dates would not be stamped.
    WriteSave(RecordWith({{"Coin", 5000}, {"FirstOpen", true}}), "00000000000000000000000000000001");
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);
    EXPECT_EQ(data.FirstDate(), kStartLocalText);  // a first start
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
    // Progress of the other device is kept aside, not overwritten.
    EXPECT_TRUE(engine::Files::Exists(MainPath() + ".unreadable"));
}

TEST_F(GameDataTest, RecordTextThatIsNotJsonIsKeptAsideWithAWarning) {
    // The container itself is well formed and decodes under this device's id. Only the record text
    // inside it is broken, so the failure appears when the progress is read and not when the file
    // is decoded. The whole file must still be kept aside, byte for byte.
    std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", "{not json"}});
    SaveFileFormat::Scramble(bytes, eng().device().UniqueId());
    std::ofstream(MainPath(), std::ios::binary) << bytes;
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);
    EXPECT_TRUE(data.FirstOpen());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "GameDataSave"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
    EXPECT_EQ(ReadBytes(MainPath() + ".unreadable"), bytes);
}

TEST_F(GameDataTest, AmountsBeyondADoublesPrecisionSurviveARestart) {
    GameData& data = Start();
    data.SetCoin(9007199254740993LL);
    data.SetDiamond(-9007199254740993LL);
    // Searches the raw text, so that an amount written as a rounded number or in exponent form
    // fails here even if a parser would accept it.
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
    // Most rows write a value unlike the default. Coin and Diamond go up on purpose: a decrease
    // would also write the total used, and the check that no other field moved would fail. Both
    // amounts are above 32 bits. The fractions 0.25, 0.5, 0.75 and -67.5 are exact in binary, so
    // float and double compare equal. FirstOpen comes last, since storing false makes the next
    // start stamp the dates.
    const std::vector<Case> cases = {
        {"MuteAll", [](G& g) { g.SetMuteAll(true); }, [](const G& g) { return OJson(g.MuteAll()); }, true},
        {"Music", [](G& g) { g.SetMusic(false); }, [](const G& g) { return OJson(g.Music()); }, false},
        {"SoundFX", [](G& g) { g.SetSoundFX(false); }, [](const G& g) { return OJson(g.SoundFX()); }, false},
        {"Vibrate", [](G& g) { g.SetVibrate(false); }, [](const G& g) { return OJson(g.Vibrate()); }, false},
        {"MasterVolume", [](G& g) { g.SetMasterVolume(0.25f); }, [](const G& g) { return OJson(g.MasterVolume()); }, 0.25},
        {"MusicVolume", [](G& g) { g.SetMusicVolume(0.5f); }, [](const G& g) { return OJson(g.MusicVolume()); }, 0.5},
        {"SoundFXVolume", [](G& g) { g.SetSoundFXVolume(0.75f); }, [](const G& g) { return OJson(g.SoundFXVolume()); }, 0.75},
        {"FixedJoystick", [](G& g) { g.SetFixedJoystick(true); }, [](const G& g) { return OJson(g.FixedJoystick()); }, true},
        {"FixedJoystickChosen", [](G& g) { g.ChooseFixedJoystick(true); }, [](const G& g) { return OJson(g.FixedJoystickChosen()); }, true},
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
    ASSERT_EQ(cases.size(), 51u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The save is not cleared between cases, so values from earlier rows are still in it. That
        // is why each case compares with the file as it stood just after its own restart and not
        // with the defaults.
        GameData& data = Restart();
        const OJson before = Stored();
        // A write of the value already stored saves nothing, so a row with such a value would pass
        // without testing its setter.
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
        // -1 marks a step that must send no event. It can't be mistaken for a real amount, as a
        // spend is a decrease and so its amount is positive.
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
    // Each step starts from the balance the one before left. From 300, writing 270 records 30, and
    // 260 then records 10 in its place. The raise to 400 leaves that 10 alone, and going from 400
    // to -5 records 405.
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
        // Coins start at 150 and diamonds at 5, so the first step, 300, is a raise for both. The
        // restart also replaces backend_, which is why the events are read through the member and
        // not through a pointer taken earlier.
        GameData& data = Restart();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.write);
            // Cleared for each step, so that an event left over from the step before can't stand
            // in for a missing one.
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
        // The negative balance survives the load as well: amounts are not brought back into a
        // range the way levels are.
        GameData& again = Restart();
        EXPECT_EQ(c.value(again), -5);
        EXPECT_EQ(c.used(again), 405);
    }
}

TEST_F(GameDataTest, SpendIsSavedBeforeItsEventIsSent) {
    // An analytics backend that looks at the file when the event arrives.
    struct Peek : RecordingBackend {
        // Runs inside the setter, while the currency write is still under way. This lets the test
        // see the order of steps, which the final state of the file no longer shows.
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
    // Replaces the recorder set up by PrepareEngine, so from here on backend_ no longer receives
    // events.
    Brelvo::Analytics::TrackingManager::Instance()->Analytics = {peek};
    data.SetCoin(100);
    // Going from 150 to 100 first saves the spend of 50, then sends the event, then saves the new
    // balance. While the event is being sent, the file already holds the spend next to the old
    // balance. A spend therefore writes the file twice.
    EXPECT_EQ(seen["TotalUsedCoin"], 50);
    EXPECT_EQ(seen["Coin"], 150);  // the new balance is written after the event
    EXPECT_EQ(Stored()["Coin"], 100);
}

TEST_F(GameDataTest, LevelWritesAreCappedAtTheLevelCountAndSaveWhatChanged) {
    struct Case {
        const char* name;
        bool current;  // CurrentLevel, else LevelUnlocked
        int before;
        int write;
        int expected;
    };
    // The two setters treat a level above 100 differently: CurrentLevel refuses it and keeps the
    // old value, so 101 leaves 5, while LevelUnlocked cuts it down, so 150 gives 100. Neither has
    // a lower bound.
    const std::vector<Case> cases = {
        {"current 100 is taken", true, 5, 100, 100},
        {"current 101 leaves the old value", true, 5, 101, 5},
        {"current negative is taken", true, 5, -3, -3},
        {"current 0", true, 5, 0, 0},
        {"current unchanged", true, 5, 5, 5},
        {"unlocked 100 again", false, 100, 150, 100},
        {"unlocked 150 becomes 100", false, 5, 150, 100},
        {"unlocked 100", false, 5, 100, 100},
        {"unlocked 50", false, 5, 50, 50},
        {"unlocked negative is taken", false, 5, -7, -7},
    };
    GameData& data = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.current ? data.SetCurrentLevel(c.before) : data.SetLevelUnlocked(c.before);
        // A write that stores nothing new writes no file.
        std::filesystem::remove(MainPath());
        c.current ? data.SetCurrentLevel(c.write) : data.SetLevelUnlocked(c.write);
        EXPECT_EQ(c.current ? data.CurrentLevel() : data.LevelUnlocked(), c.expected);
        // The file was removed just before the write, so its presence tells whether the setter
        // saved. Nothing is written when the outcome equals the old value, be it refused, cut down
        // to it or simply the same. Being an ASSERT, it also stops the test before Stored would
        // read a missing file.
        ASSERT_EQ(engine::Files::Exists(MainPath()), c.expected != c.before);
        if (c.expected != c.before) {
            EXPECT_EQ(Stored()[c.current ? "CurrentLevel" : "LevelUnlocked"], c.expected);
        }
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
             // The two levels have different upper limits on load: CurrentLevel is an index into
             // 100 levels and ends at 99, while LevelUnlocked may reach 100.
             EXPECT_EQ(g.CurrentLevel(), 99);
             EXPECT_EQ(g.LevelUnlocked(), 100);
         }},
        {"level 100 is not a loadable index", {{"CurrentLevel", 100}}, [](const GameData& g) {
             // The setter does take 100, so a value stored during play comes back as 99 after a
             // restart. The load is stricter than the write.
             EXPECT_EQ(g.CurrentLevel(), 99);
         }},
        {"negative levels", {{"CurrentLevel", -4}, {"LevelUnlocked", -9}}, [](const GameData& g) {
             // The lower limits differ too. LevelUnlocked may be -1, its value in a new record,
             // while CurrentLevel has to be a usable index and becomes 0.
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
             // The four lists that name characters go through the same check. Ids such as 10, 42,
             // -1 and 77 are removed and not replaced, and the entries that remain keep their
             // order.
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
        {"owned skins past the character's skins become skin 0, owned once",
         {{"listCharacterData", OJson::array({{{"id", 0}, {"selectedSkin", 2}, {"UnlockedSkin", {2, 57, 1, -3}}},
                                              {{"id", 9}, {"UnlockedSkin", {99}}}})}},
         [](const GameData& g) {
             ASSERT_EQ(g.Data.listCharacterData.size(), 2u);
             EXPECT_EQ(g.Data.listCharacterData[0].selectedSkin, 2);
             // An owned skin outside the character's range is turned into skin 0 and not removed,
             // and a repeat is dropped. From 2, 57, 1, -3 the 57 becomes 0 in its place and the -3
             // becomes a second 0 that goes. A hero whose only skin was 99 still owns skin 0 this
             // way.
             EXPECT_EQ(g.Data.listCharacterData[0].UnlockedSkin, (std::vector<int>{2, 0, 1}));
             EXPECT_EQ(g.Data.listCharacterData[1].UnlockedSkin, std::vector<int>{0});
         }},
        {"negative stock reads as 0",
         {{"ListItemIngameData", OJson::array({{{"type", 9}, {"amount", -5}}, {{"type", 1}, {"amount", 4}}})}},
         [](const GameData& g) {
             ASSERT_EQ(g.Data.ListItemIngameData.size(), 2u);
             // A stock can fall below 0 in memory, since SetAmountItemIngame has no lower bound
             // for an existing kind. Such a debt ends with the next load.
             EXPECT_EQ(g.Data.ListItemIngameData[0].amount, 0);
             EXPECT_EQ(g.Data.ListItemIngameData[1].amount, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OJson changes = c.changes;
        // Marks the record as already started, so that loading it does not count as a first start.
        changes["FirstOpen"] = true;
        // The file is scrambled with the id of the engine still running. The next engine uses the
        // same data folder and so the same id, which lets it decode the file. Each case overwrites
        // the save the previous one left.
        WriteSave(RecordWith(changes));
        MakeEngine();
        PrepareEngine();
        c.check(Start());
    }
}

// ---- Hand-over to the audio manager ------------------------------------------------

TEST_F(GameDataTest, FirstFrameHandsTheStoredVolumesToAnExistingAudioManager) {
    // Three different volumes, so that a value handed to the wrong mixer channel is noticed.
    WriteSave(RecordWith({{"FirstOpen", true}, {"MasterVolume", 0.5}, {"MusicVolume", 0.25}, {"SoundFXVolume", 0.75}}));
    MakeEngine();
    PrepareEngine();
    eng().world().CreateObject("Audio")->AddComponent<AudioManager>();
    GameData& data = Start();
    // The hand-over belongs to the first frame and not to loading, so the mixer is checked only
    // after one frame has run.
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
    // Exists only asks and creates nothing. An audio manager found here would have been made by
    // the progress owner during its first frame.
    EXPECT_FALSE(AudioManager::Exists());
}

// ---- Registration -------------------------------------------------------------------

TEST_F(GameDataTest, RemovedComponentLeavesTheSaveStoreAndTheNextOneTakesOver) {
    GameData& first = Start();
    first.SetCoin(321);
    // The removal takes effect with the next frame, hence the frame before the checks. The store
    // holds plain pointers to its records, so an entry left behind would make the next save ask a
    // destroyed object for its text.
    eng().world().Destroy(&first.gameObject());
    Frames(1);
    EXPECT_EQ(SaveGameManager::I().mMandatory.count("GameDataSave"), 0u);
    EXPECT_EQ(GameData::I(), nullptr);

    GameData& second = Start();  // the next scene's
    EXPECT_EQ(second.Coin(), 321);
    ASSERT_EQ(SaveGameManager::I().mMandatory.count("GameDataSave"), 1u);
    // The key is the same for both components, so the check on the pointer is what tells that the
    // new one is registered. The write that follows then has to save the new object's values.
    EXPECT_EQ(SaveGameManager::I().mMandatory.at("GameDataSave"), &second);
    second.SetCoin(322);
    EXPECT_EQ(Stored()["Coin"], 322);
}

TEST_F(GameDataTest, FailedWriteKeepsTheChangeAndTheNextWriteSavesIt) {
    GameData& data = Start();
    // A save goes to a file with the suffix .new first, so a failure there leaves the previous
    // save whole and readable. The injected failure is used up by one write, and the next one goes
    // through.
    engine::Files::InjectFailure(engine::FileOp::Write, MainPath() + ".new");
    engine::LogCapture log;
    data.SetBestScore(500);
    // The setter reports no failure to its caller. The new value stays in memory and the flag
    // stays set, while the file still holds the old score of 0.
    EXPECT_TRUE(data.DataChanged());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 1);
    EXPECT_EQ(Stored()["BestScore"], 0);
    // Each save writes the whole record, so storing MaxWave also carries the score of 500 that
    // failed before and clears the flag.
    data.SetMaxWave(3);
    EXPECT_FALSE(data.DataChanged());
    EXPECT_EQ(Stored()["BestScore"], 500);
    EXPECT_EQ(Stored()["MaxWave"], 3);
}

// ---- Writes that change nothing ----------------------------------------------------

// Counts the writes of the mandatory file: the store asks every registered
// record for its text on each write.
class WriteCounter : public ISaveData {
public:
    int writes = 0;
    // Called by the store while it collects the records for a write, so each call stands for one
    // write of the file. The empty object is enough, since this record has nothing to keep.
    nlohmann::ordered_json GetData() override {
        ++writes;
        return nlohmann::ordered_json::object();
    }
    void SetData(const std::string&) override {}
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override {}
    // Never reports a change, so the counter gives no reason of its own for a save and the writes
    // it counts come from GameData.
    bool DataChanged() const override { return false; }
    void SetDataChanged(bool) override {}
};

TEST_F(GameDataTest, AWriteOfTheValueAlreadyThereSavesNothing) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> write;
        int saves;
    };
    // The number is how often the file may be written. A raise writes once and a spend twice, for
    // the total used and then the balance. Level 500 is refused and writes nothing. In the last
    // case 100 replaces -1 and is saved, while 150 is cut to the 100 already there, so the two
    // calls write once.
    const std::vector<Case> cases = {
        {"flag unchanged", [](GameData& g) { g.SetSoundFX(g.SoundFX()); }, 0},
        {"flag changed", [](GameData& g) { g.SetSoundFX(!g.SoundFX()); }, 1},
        {"volume unchanged", [](GameData& g) { g.SetMusicVolume(g.MusicVolume()); }, 0},
        {"text unchanged", [](GameData& g) { g.SetTimeSpin(g.TimeSpin()); }, 0},
        {"text changed", [](GameData& g) { g.SetTimeSpin(g.TimeSpin() + "x"); }, 1},
        {"coin unchanged", [](GameData& g) { g.SetCoin(g.Coin()); }, 0},
        {"coin raised", [](GameData& g) { g.SetCoin(g.Coin() + 1); }, 1},
        {"coin spent: the spend, then the balance", [](GameData& g) { g.SetCoin(g.Coin() - 7); }, 2},
        {"level unchanged", [](GameData& g) { g.SetCurrentLevel(g.CurrentLevel()); }, 0},
        {"level past the last", [](GameData& g) { g.SetCurrentLevel(500); }, 0},
        {"unlocked capped to the value there", [](GameData& g) {
             g.SetLevelUnlocked(100);
             g.SetLevelUnlocked(150);
         }, 1},
    };
    GameData& data = Start();
    WriteCounter counter;
    // The store keeps a plain pointer to this local object, so the entry has to be erased before
    // the test returns.
    SaveGameManager::I().mMandatory["ZzWriteCounter"] = &counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter.writes = 0;
        c.write(data);
        EXPECT_EQ(counter.writes, c.saves);
    }
    SaveGameManager::I().mMandatory.erase("ZzWriteCounter");
}

// The settings toggle stores the flag, then hands it to the sound manager,
// which stores it again with its volume: the flag and the volume are written
// once each.
TEST_F(GameDataTest, ASoundToggleWritesTheSaveOnce) {
    eng().world().CreateObject("Audio")->AddComponent<AudioManager>();
    GameData& data = Start();
    // Lets the first frame hand the stored volumes to the audio manager before counting starts, so
    // that this work is not mistaken for a write of the toggle.
    Frames(1);
    WriteCounter counter;
    SaveGameManager::I().mMandatory["ZzWriteCounter"] = &counter;
    // Off comes first because a new record has the sound on. Switching on at once would change
    // nothing and write nothing.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        counter.writes = 0;
        data.SetSoundFX(on);
        AudioManager::Instance()->SetSoundFX(data.SoundFX());
        // The first write is the flag stored by the setter. The audio manager then stores the same
        // flag, which costs nothing, and its volume, which moves between 1 and 0 and makes the
        // second write.
        EXPECT_EQ(counter.writes, 2);
        EXPECT_EQ(Stored()["SoundFX"], on);
        EXPECT_EQ(Stored()["SoundFXVolume"], on ? 1.0 : 0.0);
    }
    SaveGameManager::I().mMandatory.erase("ZzWriteCounter");
}

// ---- Damaged files -------------------------------------------------------------------

class DamagedSaveTest : public GameDataTest {
protected:
    // The backup lies beside the main file under the same name with a leading underscore.
    static std::string BackupPath() {
        return SaveGameManager::PathOf(std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME);
    }
    std::string Id() { return eng().device().UniqueId(); }
    // A container holding `recordText` as "GameDataSave", scrambled.
    std::string Bytes(const std::string& recordText, std::string id = {}) {
        return Scrambled(SaveFileFormat::EncodeContainer({{"GameDataSave", recordText}}), id);
    }
    std::string Scrambled(std::string plain, std::string id = {}) {
        // Scrambles the copy it was given, in place. An empty id means this device, and any other
        // id gives a file that this device can't read.
        SaveFileFormat::Scramble(plain, id.empty() ? Id() : id);
        return plain;
    }
    static void Put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A progress record as a text, `member` given as raw JSON text.
    static std::string RecordWithRaw(const std::string& member, const std::string& rawValue) {
        // The member first gets a marker text, because the JSON type can't hold values such as
        // 1e400 or a run of unclosed brackets. In the finished text the marker and its quotes are
        // then replaced by the raw value, so that Diamond reads 1e400 without quotes. When the
        // member is Coin, the marker takes the place of the 888.
        OJson changes = {{"FirstOpen", true}, {"Coin", 888}};
        changes[member] = "@raw@";
        std::string text = RecordWith(changes);
        const std::string placeholder = "\"@raw@\"";
        text.replace(text.find(placeholder), placeholder.size(), rawValue);
        return text;
    }
    // Every file of the data folder holding exactly these bytes.
    static bool KeptSomewhere(const std::string& bytes) {
        // Searches by content and not by name, so a damaged file counts as kept wherever it ended
        // up, even at its old place. Comparing sizes first avoids reading files that can't match.
        for (const auto& entry : fs::directory_iterator(fs::path(MainPath()).parent_path())) {
            if (!entry.is_regular_file() || entry.file_size() != bytes.size()) continue;
            if (ReadBytes(entry.path().string()) == bytes) return true;
        }
        return false;
    }
    static void ClearSaves() {
        // The name is matched anywhere in the file name, which covers the main file, the backup
        // and copies with a suffix. The device id file is left alone, so bytes scrambled with the
        // current id still decode after the next start.
        for (const auto& entry : fs::directory_iterator(fs::path(MainPath()).parent_path()))
            if (entry.path().filename().string().find(SaveGameManager::MANDATORY_SAVE_NAME) != std::string::npos)
                fs::remove(entry.path());
    }
    // The balance tells where the progress came from: 888 is the main file, 777 the backup and 150
    // a new record.
    std::string GoodMain() { return Bytes(RecordWith({{"FirstOpen", true}, {"Coin", 888}, {"Diamond", 999}})); }
    std::string GoodBackup() { return Bytes(RecordWith({{"FirstOpen", true}, {"Coin", 777}})); }
};

// Each case lays out a damaged file (and mostly a good backup), starts,
// saves twice as a start-up does, and starts again: no crash, a clear line,
// the progress of the best copy kept, and every damaged file's bytes still
// on disk.
TEST_F(DamagedSaveTest, DamagedFilesLoseNothing) {
    const std::string foreignId = "00000000000000000000000000000001";
    // Brackets that open and never close. A reader that called itself once per bracket would go
    // 100000 calls deep on this text.
    const std::string deep(100000, '[');
    struct Case {
        const char* name;
        std::function<std::string()> main;  // the file's bytes
        bool withBackup;
        int64_t coin;  // loaded
        bool line;     // a warning expected
    };
    // A main file with any defect gives way to a good backup, even when most of it could be read.
    // Only without a backup is the readable part used: a text as hero id then still gives 888
    // coins, while an unreadable Coin falls back to 150. A file that can't be decoded at all
    // starts new progress.
    const std::vector<Case> cases = {
        {"container truncated", [&] { const std::string g = GoodMain(); return g.substr(0, g.size() - 9); }, true, 777, true},
        {"empty", [] { return std::string(); }, true, 777, true},
        {"far too large", [] { return std::string(SaveGameManager::kMaxFileBytes + 1, '{'); }, true, 777, true},
        {"another device's", [&] { return Bytes(RecordWith({{"FirstOpen", true}, {"Coin", 888}}), foreignId); }, true,
         777, true},
        {"record cut short", [&] { const std::string r = RecordWith({{"Coin", 888}}); return Bytes(r.substr(0, r.size() / 2)); },
         true, 777, true},
        {"record broken", [&] { return Bytes(R"({"FirstOpen":true "Coin":888})"); }, true, 777, true},
        {"record missing", [&] { return Scrambled(SaveFileFormat::EncodeContainer({})); }, true, 777, true},
        {"record renamed",
         [&] { return Scrambled(SaveFileFormat::EncodeContainer({{"GameDataSav", RecordWith({{"Coin", 888}})}})); }, true,
         777, true},
        {"values missing", [&] { return Scrambled(R"({"_keys":["GameDataSave"]})"); }, true, 777, true},
        {"values of the wrong type", [&] { return Scrambled(R"({"_keys":["GameDataSave"],"_values":[{"Coin":888}]})"); },
         true, 777, true},
        {"record of the wrong type", [&] { return Bytes("[888]"); }, true, 777, true},
        {"member of the wrong type", [&] { return Bytes(RecordWithRaw("Coin", "\"lots\"")); }, true, 777, true},
        {"1e400", [&] { return Bytes(RecordWithRaw("Diamond", "1e400")); }, true, 777, true},
        {"huge float for an amount", [&] { return Bytes(RecordWithRaw("Diamond", "1e30")); }, true, 777, true},
        {"beyond 64 bits", [&] { return Bytes(RecordWithRaw("Diamond", "99999999999999999999")); }, true, 777, true},
        {"beyond 32 bits", [&] { return Bytes(RecordWithRaw("BestScore", "3000000000")); }, true, 777, true},
        {"negative beyond 32 bits", [&] { return Bytes(RecordWithRaw("BestScore", "-3000000000")); }, true, 777, true},
        {"float beyond a float", [&] { return Bytes(RecordWithRaw("MasterVolume", "1e300")); }, true, 777, true},
        {"deep nesting in the record", [&] { return Bytes(RecordWithRaw("Diamond", deep)); }, true, 777, true},
        {"deep nesting in the container", [&] { return Scrambled("{\"_keys\":" + deep); }, true, 777, true},
        {"a hero whose id is a text",
         [&] { return Bytes(RecordWithRaw("listCharacterData", R"([{"id":0},{"id":"7","level":3}])")); }, true, 777,
         true},
        // Allowed values, read as they are: no line.
        {"negative amounts", [&] { return Bytes(RecordWithRaw("Diamond", "-5")); }, true, 888, false},
        // No good copy at all.
        {"member of the wrong type, no backup", [&] { return Bytes(RecordWithRaw("Coin", "[1]")); }, false, 150, true},
        // The rest of the record is still read: only the hero is skipped.
        {"a hero whose id is a text, no backup",
         [&] { return Bytes(RecordWithRaw("listCharacterData", R"([{"id":0},{"id":"7","level":3}])")); }, false, 888,
         true},
        {"truncated, no backup", [&] { const std::string g = GoodMain(); return g.substr(0, g.size() / 2); }, false, 150,
         true},
        {"another device's, no backup", [&] { return Bytes(RecordWith({{"Coin", 888}}), foreignId); }, false, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSaves();
        // Built before the engine is replaced, since the helpers scramble with the current id. The
        // bytes are kept here to be compared with the files on disk after the saves.
        const std::string mainBytes = c.main();
        const std::string backupBytes = GoodBackup();
        Put(MainPath(), mainBytes);
        if (c.withBackup) Put(BackupPath(), backupBytes);

        MakeEngine();
        PrepareEngine();
        engine::LogCapture log;
        GameData& data = Start();
        EXPECT_EQ(data.Coin(), c.coin);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "") > 0, c.line);
        // The id is what the save is scrambled with, so no log line may show it, whatever kind of
        // damage is being reported.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(Id()), std::string::npos);
        if (c.withBackup && c.coin == 777) {
            EXPECT_EQ(ReadBytes(BackupPath()), backupBytes) << "the good backup was touched";
        }

        // The start-up saves, then the next start.
        data.SetBestScore(1);
        // The two saves need different values, because a repeated value would not write at all.
        // After both, the damaged bytes must still be somewhere in the folder.
        data.SetBestScore(2);
        GameData& again = Restart();
        EXPECT_EQ(again.Coin(), c.coin);
        EXPECT_EQ(again.BestScore(), 2);
        // Applies only where a warning was expected. A main file that was read without one is good
        // and may be replaced by the saves.
        if (c.line) {
            EXPECT_TRUE(KeptSomewhere(mainBytes)) << "the damaged file was lost";
        }
        if (c.line && c.name == std::string("member of the wrong type, no backup")) {
            EXPECT_EQ(again.Diamond(), 5);  // the rest of the record read: nothing else was set
        }
    }
}

// Single-bit flips anywhere in a good file beside a good backup: whatever
// reads whole is taken as it stands, anything else reads the backup with a
// line and is kept. The figures land in the test's properties.
TEST_F(DamagedSaveTest, RandomBitFlipsNeverCrashNorLoseAFile) {
    // The fixed seed gives the same flips on every run, so a failing round can be repeated from
    // its number.
    std::mt19937 random(20261227);
    int tried = 0, readFromBackup = 0, lost = 0;
    for (int round = 0; round < 100; ++round) {
        ClearSaves();
        std::string mainBytes = GoodMain();
        // One to three flips per file. Two of them can hit the same bit and cancel out, which
        // leaves a good file and is one way for a round to be read whole.
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < flips; ++i)
            mainBytes[random() % mainBytes.size()] ^= static_cast<char>(1u << (random() % 8));
        Put(MainPath(), mainBytes);
        Put(BackupPath(), GoodBackup());
        SCOPED_TRACE("round " + std::to_string(round));
        ++tried;

        MakeEngine();
        PrepareEngine();
        engine::LogCapture log;
        GameData& data = Start();
        // Only the backup has 777 coins. Any other balance means the main file was taken as it
        // stands, even if a flip changed one of its values, and then no warning may appear.
        const bool fromBackup = data.Coin() == 777;
        readFromBackup += fromBackup ? 1 : 0;
        if (fromBackup) {
            EXPECT_GE(log.CountContaining(LogLevel::Warning, ""), 1);
            data.SetBestScore(1);
            data.SetBestScore(2);
            // Counted and not asserted on the spot, so that all rounds run and the total can be
            // recorded with the other figures.
            if (!KeptSomewhere(mainBytes)) ++lost;
        } else {
            // Read whole: the flips fell where the record still reads.
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 0);
        }
    }
    EXPECT_EQ(lost, 0);
    // Makes sure the flips did cause damage. If every round read the main file, the checks on the
    // backup and on kept files would never have run.
    EXPECT_GT(readFromBackup, 0);
    RecordProperty("inputs", tried);
    RecordProperty("read_from_backup", readFromBackup);
    RecordProperty("lost", lost);
}

// A damaged id file gets a new id; the old file is kept beside the saves set
// aside, which it alone can read.
TEST_F(DamagedSaveTest, DamagedDeviceIdKeepsTheOldIdBesideTheSaves) {
    GameData& first = Start();
    first.SetCoin(888);
    // After this write the main file holds 889, the balance expected from the kept copy at the
    // end.
    first.SetCoin(889);
    const std::string oldId = Id();
    const std::string idFile = (eng().dataFolder() / "device_id").string();
    // Shorter than the old id and ending in a character foreign to it, so the next engine can't
    // accept it and makes a new id. The old id stays in a variable, as nothing on disk holds it
    // whole any more.
    const std::string damagedId = oldId.substr(0, 30) + "#";
    Put(idFile, damagedId);

    MakeEngine();
    PrepareEngine();
    engine::LogCapture log;
    GameData& data = Start();
    EXPECT_EQ(data.Coin(), 150);  // unreadable under the new id
    EXPECT_NE(Id(), oldId);
    EXPECT_EQ(ReadBytes(idFile + ".unreadable"), damagedId);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "device_id.unreadable"), 1);
    EXPECT_GE(log.CountContaining(LogLevel::Warning, SaveGameManager::MANDATORY_SAVE_NAME), 1);
    // Two more saves under the new id, which must leave the copy set aside earlier untouched.
    data.SetBestScore(1);
    data.SetBestScore(2);

    // The kept saves still read with the old id.
    const auto kept = SaveFileFormat::DecodeFile(ReadBytes(MainPath() + ".unreadable"), oldId);
    // Decoding under the old id proves that the copy is complete and was not scrambled again with
    // the new one.
    ASSERT_EQ(kept.state, SaveFileFormat::ContainerState::Ok);
    ASSERT_EQ(kept.records.size(), 1u);
    EXPECT_EQ(GameDataSave::FromText(kept.records[0].second)->Coin, 889);
}

// With the store writing in the background, pausing and losing focus wait
// for the writes, and so does the progress owner going away.
TEST_F(GameDataTest, PauseFocusAndQuitWaitForBackgroundWrites) {
    struct Case {
        const char* name;
        std::function<void(testsupport::EngineTest&)> event;
    };
    const std::vector<Case> cases = {
        {"pause", [](testsupport::EngineTest&) { engine::Engine::Current().SetPaused(true); }},
        {"focus lost", [](testsupport::EngineTest&) { engine::Engine::Current().SetFocus(false); }},
    };
    // Keeps counting over all cases, so each one expects a balance that no earlier case wrote:
    // 1020 after the pause, 1040 after the lost focus and 1041 at the end. A file left by a
    // previous case can't pass for the new one.
    int64_t coin = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        PrepareEngine();
        GameData& data = Start();
        Frames(1);
        SaveGameManager::I().SetBackgroundWrites(true);
        // Twenty quick writes leave work for the background. The file is read as soon as the event
        // returns, with no waiting in the test, so the event itself has to wait until the last
        // balance is on disk.
        for (int i = 0; i < 20; ++i) data.SetCoin(++coin);
        c.event(*this);
        EXPECT_EQ(Stored()["Coin"], coin);
        // The setting belongs to the store, which outlives the engine. Left on, it would let the
        // next start and later tests read files that are not yet written.
        SaveGameManager::I().SetBackgroundWrites(false);
    }
    MakeEngine();
    PrepareEngine();
    GameData& data = Start();
    Frames(1);
    SaveGameManager::I().SetBackgroundWrites(true);
    data.SetCoin(++coin);
    // The object goes away during the next frame, and data must not be used after that. The check
    // therefore uses only the local balance and the file.
    eng().world().Destroy(&data.gameObject());
    Frames(1);
    EXPECT_EQ(Stored()["Coin"], coin);
    SaveGameManager::I().SetBackgroundWrites(false);
}

}  // namespace gamedatatest
