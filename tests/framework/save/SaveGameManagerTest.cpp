// The save store as a hostile user meets it: damaged, truncated, foreign and
// missing files, writes that fail or are cut off between their steps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "framework/util/Utility.h"
#include "support/EngineFixture.h"

namespace savetest {

using engine::FileOp;
using engine::Files;
using engine::LogLevel;
namespace fs = std::filesystem;

// A record owner whose record is one JSON object {"v": <text>}.
class FakeRecord : public ISaveData {
public:
    explicit FakeRecord(std::string name, std::string value = "start") : name_(std::move(name)), value_(std::move(value)) {}

    void Change(std::string value) {
        value_ = std::move(value);
        changed_ = true;
    }
    nlohmann::ordered_json GetData() override { return {{"v", value_}}; }
    // Notes the text before judging it, so a call with empty text is counted too. Empty text
    // leaves the value as it was; other text must be JSON with a string "v", or nlohmann throws
    // out of this call.
    void SetData(const std::string& data) override {
        received.push_back(data);
        if (data.empty()) return;
        value_ = nlohmann::json::parse(data).at("v").get<std::string>();
    }
    void OnAllDataLoaded() override { ++loadedCalls; }
    // The store gets a raw pointer to this object, so the entry has to be removed or replaced
    // before the owner goes out of scope. That is why tests clear mMandatory when they are done
    // with an owner.
    void RegisterSaveData() override { SaveGameManager::I().RegisterMandatoryData(name_, this); }
    bool DataChanged() const override { return changed_; }
    void SetDataChanged(bool changed) override { changed_ = changed; }

    const std::string& value() const { return value_; }
    std::vector<std::string> received;
    int loadedCalls = 0;

private:
    std::string name_;
    std::string value_;
    bool changed_ = false;
};

std::string RecordText(const std::string& value) { return nlohmann::ordered_json{{"v", value}}.dump(); }

// An owner that judges its record as a real one does: it must be there and
// be JSON with a text "v"; a "v" of another type reads only partly.
class StrictRecord : public FakeRecord {
public:
    using FakeRecord::FakeRecord;
    // Parsing with exceptions off yields a discarded value for broken text, a number such as 1e400
    // included. That, empty text and a non-object such as ["main"] are Unreadable, and find may
    // run only after they are ruled out. {"v":5} is Partly, while an object with no "v" passes as
    // Readable.
    RecordCheck CheckData(const std::string& data, std::string* problem) const override {
        const auto json = nlohmann::json::parse(data, nullptr, false);
        if (data.empty() || json.is_discarded() || !json.is_object()) {
            *problem = "cannot be read";
            return RecordCheck::Unreadable;
        }
        if (auto it = json.find("v"); it != json.end() && !it->is_string()) {
            *problem = "v dropped";
            return RecordCheck::Partly;
        }
        return RecordCheck::Readable;
    }
    // Passes empty text on unless "v" is a string, so for {"v":5} the base class neither throws
    // nor changes its value. The is_object test has to come first because value() throws on
    // anything but an object.
    void SetData(const std::string& data) override {
        const auto json = nlohmann::json::parse(data, nullptr, false);
        FakeRecord::SetData(json.is_object() && json.value("v", nlohmann::json()).is_string() ? data : std::string());
    }
};

// The store is one shared object while owners live on the stack of a test. Each test therefore
// begins and ends with no owner registered, which would be a dangling pointer later, and no
// injected failure waiting to strike.
class SaveGameManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Store().mMandatory.clear();
        Store().mOptional.clear();
        Files::ClearInjectedFailures();
    }
    void TearDown() override {
        Files::ClearInjectedFailures();
        Store().mMandatory.clear();
        Store().mOptional.clear();
        EngineTest::TearDown();
    }

    static SaveGameManager& Store() { return SaveGameManager::I(); }
    std::string Id() { return eng().device().UniqueId(); }
    static std::string Main() { return SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME); }
    static std::string Backup() { return SaveGameManager::PathOf(std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME); }

    // Opens in binary because scrambled bytes can take any value. A missing file reads as an empty
    // string, so a check for absence has to use Files::Exists.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Goes round the store to lay down a state of the disk. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before the next step.
    static void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A save file of one record "GameDataSave" with value `value`, scrambled with `key`.
    static std::string FileBytes(const std::string& value, const std::string& key) {
        std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", RecordText(value)}});
        SaveFileFormat::Scramble(bytes, key);
        return bytes;
    }
    // Saves `value` through the store as the record "GameDataSave".
    void SaveValue(FakeRecord& record, const std::string& value) {
        // The change comes first because a save without a raised flag writes nothing. With
        // background writes on, the flag drops when the bytes are handed over, so the file is
        // certain to be there only after Flush. ASSERT_FALSE ends this helper, not the test that
        // called it.
        record.Change(value);
        Store().Save(true, false, true);
        ASSERT_FALSE(record.DataChanged()) << "save of " << value << " failed";
    }
    // Loads into a fresh owner and returns the text it was given.
    std::string LoadedText() {
        // Loading changes the disk, since unreadable files are moved aside, and some tests call
        // this for that effect alone. The map is cleared before the reader dies, so a caller that
        // wants to save again must register its owner anew. "<not called>" tells a missing SetData
        // call from one with empty text.
        FakeRecord reader("GameDataSave");
        reader.RegisterSaveData();
        Store().Load(true, false, true);
        Store().mMandatory.clear();
        return reader.received.empty() ? "<not called>" : reader.received.back();
    }
    // Removes every save file, backup and kept copy (the device id stays).
    static void ClearSaves() {
        // Matching on part of the name catches what is derived from it: the leading underscore and
        // endings such as .new, .new.tmp and .unreadable. remove_all is needed because one test
        // puts a folder where the temporary file belongs.
        for (const auto& entry : fs::directory_iterator(AFramework::Utility::GetSavePath())) {
            const std::string name = entry.path().filename().string();
            if (name.find(SaveGameManager::MANDATORY_SAVE_NAME) != std::string::npos ||
                name.find(SaveGameManager::OPTIONAL_SAVE_NAME) != std::string::npos)
                fs::remove_all(entry.path());
        }
    }
    // Another device's id: every hex digit moved on by one, so it differs
    // from this device's at every position.
    std::string ForeignId() {
        // For instance 3 becomes 4, 9 becomes a, and f wraps round to 0 through the modulo. A
        // digit shared by both ids would leave the bytes at its positions readable with the wrong
        // id.
        std::string id = Id();
        const std::string digits = "0123456789abcdef";
        for (char& c : id) c = digits[(digits.find(c) + 1) % digits.size()];
        return id;
    }
};

// ---- The file's form -----------------------------------------------------------

TEST_F(SaveGameManagerTest, FileIsTheKeysValuesObjectXoredWithTheDeviceId) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    // The quote shows both layers of escaping: a"b becomes a\"b inside the record, and a\\\"b once
    // the record's text is itself a JSON string in _values.
    record.Change("a\"b");
    Store().Save(true, false, true);

    std::string bytes = Read(Main());
    const std::string id = Id();
    ASSERT_FALSE(id.empty());
    // Unscrambled by hand and not with Scramble, so that an error in Scramble's own key handling
    // cannot cancel itself out.
    std::string plain = bytes;
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(plain[i] ^ id[i % id.size()]);
    EXPECT_EQ(plain, R"({"_keys":["GameDataSave"],"_values":["{\"v\":\"a\\\"b\"}"]})");
    // The id never reaches the file in clear.
    EXPECT_EQ(bytes.find(id), std::string::npos);
}

TEST_F(SaveGameManagerTest, ScrambleIsItsOwnInverseAndRepeatsTheKey) {
    struct Case {
        std::string bytes;
        std::string key;
    };
    // The explicit length 6 keeps the third string from ending at its leading NUL. In the long run
    // byte 5 meets key byte 5 % 4 = 1, the 'f' of "1f3a". The last key is one letter but two bytes
    // in UTF-8, so the key must advance by bytes.
    const std::vector<Case> cases = {
        {"", "0123456789abcdef0123456789abcdef"},
        {"x", "k"},
        {std::string("\0\xff\x80 {}", 6), "ab"},
        {std::string(1000, 'q'), "1f3a"},
        {"héllo wörld", "é"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string bytes = c.bytes;
        SaveFileFormat::Scramble(bytes, c.key);
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(static_cast<unsigned char>(bytes[i]),
                      static_cast<unsigned char>(c.bytes[i] ^ c.key[i % c.key.size()]));
        SaveFileFormat::Scramble(bytes, c.key);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST_F(SaveGameManagerTest, ContainerPairsNamesAndValuesUpToTheShorterArray) {
    struct Case {
        std::string text;
        SaveFileFormat::Records expected;
    };
    // Three names with one value give a single pair, and so do one name and two values; the rest
    // is dropped without an error. A missing array counts as empty, so {} is a valid container
    // with no records.
    const std::vector<Case> cases = {
        {R"({"_keys":[],"_values":[]})", {}},
        {R"({})", {}},
        {R"({"_keys":["a","b","c"],"_values":["1"]})", {{"a", "1"}}},
        {R"({"_keys":["a"],"_values":["1","2"]})", {{"a", "1"}}},
        {R"( { "_values" : ["x"], "_keys" : ["n"] } )", {{"n", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = SaveFileFormat::DecodeContainer(c.text);
        EXPECT_EQ(decoded.state, SaveFileFormat::ContainerState::Ok);
        EXPECT_EQ(decoded.records, c.expected);
    }
}

TEST_F(SaveGameManagerTest, NamesWithoutValueGetEmptyTextAndARepeatedNameKeepsItsLast) {
    // Pairing gives A=1, B=2, A=3, and the fourth name C finds no value. A ends as 3 because the
    // later pair wins, and its owner is still called just once.
    std::string bytes = R"({"_keys":["A","B","A","C"],"_values":["{\"v\":\"1\"}","{\"v\":\"2\"}","{\"v\":\"3\"}"]})";
    SaveFileFormat::Scramble(bytes, Id());
    Write(Main(), bytes);
    FakeRecord a("A"), b("B"), c("C");
    a.RegisterSaveData();
    b.RegisterSaveData();
    c.RegisterSaveData();
    Store().Load(true, false, true);
    EXPECT_EQ(a.received, std::vector<std::string>{RecordText("3")});
    EXPECT_EQ(b.received, std::vector<std::string>{RecordText("2")});
    EXPECT_EQ(c.received, std::vector<std::string>{""});
}

TEST_F(SaveGameManagerTest, EveryRecordIsWrittenInNameOrderWhenAnyChanged) {
    // Registered in reverse, so the order Alpha, Zed in the file comes from the names. Both
    // records share one file, hence a change in one makes the store write both.
    FakeRecord zed("Zed", "z"), alpha("Alpha", "a");
    zed.RegisterSaveData();
    alpha.RegisterSaveData();
    zed.Change("z2");  // alpha reports no change but is written too
    Store().Save(true, false, true);
    EXPECT_FALSE(zed.DataChanged());
    std::string plain = Read(Main());
    SaveFileFormat::Scramble(plain, Id());
    const auto decoded = SaveFileFormat::DecodeContainer(plain);
    const SaveFileFormat::Records expected = {{"Alpha", RecordText("a")}, {"Zed", RecordText("z2")}};
    EXPECT_EQ(decoded.records, expected);
}

TEST_F(SaveGameManagerTest, EmptyStoreWritesBothArraysEmpty) {
    EXPECT_TRUE(Store().SaveToFile(SaveGameManager::MANDATORY_SAVE_NAME, SaveFileFormat::EncodeContainer({}), true));
    std::string plain = Read(Main());
    SaveFileFormat::Scramble(plain, Id());
    EXPECT_EQ(plain, R"({"_keys":[],"_values":[]})");
}

// ---- Loading ------------------------------------------------------------------

TEST_F(SaveGameManagerTest, FirstStartGivesEmptyTextOnceAndWritesNothing) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    engine::LogCapture log;
    Store().Load(true, true, true);
    EXPECT_EQ(record.received, std::vector<std::string>{""});
    EXPECT_EQ(record.loadedCalls, 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Files::Exists(Main()));
    EXPECT_FALSE(Files::Exists(Backup()));
}

TEST_F(SaveGameManagerTest, NotificationComesAfterEverySetAndOnlyWhenAsked) {
    std::vector<std::string> order;
    struct Recorder : FakeRecord {
        // The base class is built first and takes a copy of n, so n can still be moved into name
        // afterwards.
        Recorder(std::string n, std::vector<std::string>& o) : FakeRecord(n), name(std::move(n)), order(o) {}
        void SetData(const std::string& d) override {
            FakeRecord::SetData(d);
            order.push_back("set " + name);
        }
        void OnAllDataLoaded() override { order.push_back("loaded " + name); }
        std::string name;
        std::vector<std::string>& order;
    };
    Recorder m1("M1", order), m2("M2", order), o1("O1", order);
    Store().RegisterMandatoryData("M1", &m1);
    Store().RegisterMandatoryData("M2", &m2);
    Store().RegisterOptionalData("O1", &o1);
    Store().Load(true, true, true);
    // Owners of both groups get their data before the first notification, so OnAllDataLoaded can
    // rely on the data of other owners being in place.
    EXPECT_EQ(order, (std::vector<std::string>{"set M1", "set M2", "set O1", "loaded M1", "loaded M2", "loaded O1"}));
    order.clear();
    Store().Load(true, false, false);
    EXPECT_EQ(order, (std::vector<std::string>{"set M1", "set M2"}));
}

// Each case lays out the main file and its backup, loads, and checks what the
// owner got, which lines were written and what was kept aside.
TEST_F(SaveGameManagerTest, LoadFallsBackToTheBackupAndKeepsUnreadableFilesAside) {
    const std::string foreignId = ForeignId();
    enum class Kind { Missing, Good, Truncated, ZeroLength, ZeroFilled, RandomBytes, Foreign };
    // std::nullopt means that no file is written, unlike ZeroLength, where the file exists with
    // nothing in it. Truncated, ZeroFilled and RandomBytes derive their length from the good file.
    auto make = [&](Kind kind, const std::string& value) -> std::optional<std::string> {
        const std::string good = FileBytes(value, Id());
        switch (kind) {
            case Kind::Missing: return std::nullopt;
            case Kind::Good: return good;
            // Seven bytes are the closing \"}"]} and the last letter of the value. The rest still
            // unscrambles properly, since the key counts from the start, but for "main" the JSON
            // breaks off after mai.
            case Kind::Truncated: return good.substr(0, good.size() - 7);
            case Kind::ZeroLength: return std::string();
            case Kind::ZeroFilled: return std::string(good.size(), '\0');
            case Kind::RandomBytes: {
                std::string noise(good.size(), '\0');
                for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
                return noise;
            }
            case Kind::Foreign: return FileBytes(value, foreignId);
        }
        return std::nullopt;
    };
    struct Case {
        const char* name;
        Kind main;
        Kind backup;
        std::string expected;  // text given to the owner
        int warnings;
    };
    const std::string A = RecordText("main"), B = RecordText("backup");
    // Missing files alone bring no warning, and two damaged files still bring one, not two. In the
    // last case the main file is read, yet the foreign backup is reported all the same.
    const std::vector<Case> cases = {
        {"both good: the main file", Kind::Good, Kind::Good, A, 0},
        {"main missing", Kind::Missing, Kind::Good, B, 0},
        {"main truncated", Kind::Truncated, Kind::Good, B, 1},
        {"main of zero length", Kind::ZeroLength, Kind::Good, B, 1},
        {"main zero-filled", Kind::ZeroFilled, Kind::Good, B, 1},
        {"main random bytes", Kind::RandomBytes, Kind::Good, B, 1},
        {"main from another device", Kind::Foreign, Kind::Good, B, 1},
        {"nothing at all", Kind::Missing, Kind::Missing, "", 0},
        {"main truncated, no backup", Kind::Truncated, Kind::Missing, "", 1},
        {"both truncated", Kind::Truncated, Kind::Truncated, "", 1},
        {"main from another device, no backup", Kind::Foreign, Kind::Missing, "", 1},
        {"both from another device", Kind::Foreign, Kind::Foreign, "", 1},
        {"both random bytes", Kind::RandomBytes, Kind::RandomBytes, "", 1},
        {"backup only, damaged", Kind::Missing, Kind::ZeroLength, "", 1},
        {"backup from another device, main good", Kind::Good, Kind::Foreign, A, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSaves();
        const std::optional<std::string> mainBytes = make(c.main, "main");
        const std::optional<std::string> backupBytes = make(c.backup, "backup");
        if (mainBytes) Write(Main(), *mainBytes);
        if (backupBytes) Write(Backup(), *backupBytes);

        engine::LogCapture log;
        EXPECT_EQ(LoadedText(), c.expected);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), c.warnings);
        // Zero bytes XORed with the id yield the id itself, so for a zero-filled file a message
        // that quoted the decoded text would put the id in the log.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(Id()), std::string::npos);
        // The line says where the unreadable file went.
        if (c.warnings > 0) {
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, ".unreadable"), c.warnings);
        }

        // Whatever could not be read is kept, byte for byte, out of the way
        // of the next save.
        const bool mainUsable = c.main == Kind::Good;
        const bool backupUsed = !mainUsable && c.backup == Kind::Good;
        if (mainBytes && !mainUsable) {
            // The damaged file must give up its name, or the next save would rotate it over the
            // backup.
            EXPECT_FALSE(Files::Exists(Main()));
            EXPECT_EQ(Read(Main() + ".unreadable"), *mainBytes);
        }
        if (backupBytes && !mainUsable && !backupUsed) {
            EXPECT_EQ(Read(Backup() + ".unreadable"), *backupBytes);
        }

        // The next save writes fresh progress without touching what was kept.
        FakeRecord record("GameDataSave");
        record.RegisterSaveData();
        SaveValue(record, "next");
        Store().mMandatory.clear();
        if (mainBytes && !mainUsable) {
            EXPECT_EQ(Read(Main() + ".unreadable"), *mainBytes);
        }
        if (backupUsed) {
            // The fallback left no main file to rotate, so the first save after it must leave the
            // backup alone: "backup" stays there while the main file becomes "next".
            EXPECT_EQ(Read(Backup()), *backupBytes) << "the good backup was overwritten";
        }
        EXPECT_EQ(LoadedText(), RecordText("next"));
    }
}

// A file whose container is whole but whose record cannot be read is as
// damaged as a torn one: the backup is read, the file kept aside, and the
// start-up saves that follow never rotate the good backup away.
TEST_F(SaveGameManagerTest, DamagedRecordInsideAWholeContainerReadsTheBackup) {
    struct Case {
        const char* name;
        std::string container;  // plain text of the main file
        std::string expected;   // the value loaded
        int warnings;
    };
    // The record parses, but its "v" is a number. A backup that reads whole must win over such a
    // copy.
    const std::string partly = SaveFileFormat::EncodeContainer({{"GameDataSave", R"({"v":5})"}});
    // In each case the container itself decodes, so the damage shows only when the owner judges
    // its record. A missing or renamed record and a missing _values array leave no text under the
    // owner's name, which counts as unreadable.
    const std::vector<Case> cases = {
        {"record cut short", SaveFileFormat::EncodeContainer({{"GameDataSave", R"({"v":"ma)"}}), "backup", 1},
        {"record broken", SaveFileFormat::EncodeContainer({{"GameDataSave", R"({"v" "main"})"}}), "backup", 1},
        {"a number beyond a double", SaveFileFormat::EncodeContainer({{"GameDataSave", R"({"v":"m","n":1e400})"}}),
         "backup", 1},
        {"record of the wrong kind", SaveFileFormat::EncodeContainer({{"GameDataSave", R"(["main"])"}}), "backup", 1},
        {"record missing", SaveFileFormat::EncodeContainer({}), "backup", 1},
        {"record renamed", SaveFileFormat::EncodeContainer({{"GameDataSaveX", RecordText("main")}}), "backup", 1},
        {"values missing", R"({"_keys":["GameDataSave"]})", "backup", 1},
        {"read only partly", partly, "backup", 1},
        {"whole", SaveFileFormat::EncodeContainer({{"GameDataSave", RecordText("main")}}), "main", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSaves();
        std::string bytes = c.container;
        SaveFileFormat::Scramble(bytes, Id());
        Write(Main(), bytes);
        Write(Backup(), FileBytes("backup", Id()));

        engine::LogCapture log;
        StrictRecord record("GameDataSave");
        record.RegisterSaveData();
        Store().Load(true, false, true);
        EXPECT_EQ(record.value(), c.expected);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, ".unreadable"), 1);
            EXPECT_EQ(Read(Main() + ".unreadable"), bytes);
        }
        // Two start-up saves of what was read, then the next start.
        SaveValue(record, record.value());
        // After a fallback the first save finds no main file to rotate, and this second one moves
        // the first save to the backup's name. Two are needed to show that the damaged bytes do
        // not come back through either step.
        SaveValue(record, record.value());
        Store().mMandatory.clear();
        StrictRecord again("GameDataSave");
        again.RegisterSaveData();
        Store().Load(true, false, true);
        Store().mMandatory.clear();
        EXPECT_EQ(again.value(), c.expected);
        if (c.warnings > 0) {
            EXPECT_EQ(Read(Main() + ".unreadable"), bytes);
        }
    }
}

// With nothing better, a copy read partly is loaded, and its bytes are kept
// first, since the saves that follow rotate it away.
TEST_F(SaveGameManagerTest, CopyReadOnlyPartlyIsLoadedWhenNoneReadsWholeAndKept) {
    std::string bytes = SaveFileFormat::EncodeContainer({{"GameDataSave", R"({"v":5})"}});
    SaveFileFormat::Scramble(bytes, Id());
    Write(Main(), bytes);
    engine::LogCapture log;
    StrictRecord record("GameDataSave");
    record.RegisterSaveData();
    Store().Load(true, false, true);
    EXPECT_EQ(record.received, std::vector<std::string>{""});  // its reader drops the value
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "v dropped"), 1);
    SaveValue(record, "a");
    // The first save moves the partly read file to the backup's name, and this one replaces that
    // backup with "a". After that the .unreadable copy is what still holds the old bytes.
    SaveValue(record, "b");
    EXPECT_EQ(Read(Main() + ".unreadable"), bytes);
}

TEST_F(SaveGameManagerTest, FarTooLargeFileIsNotReadAndIsKept) {
    const std::string huge(SaveGameManager::kMaxFileBytes + 1, 'x');
    Write(Main(), huge);
    Write(Backup(), FileBytes("backup", Id()));
    engine::LogCapture log;
    EXPECT_EQ(LoadedText(), RecordText("backup"));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "too large"), 1);
    EXPECT_EQ(fs::file_size(Main() + ".unreadable"), huge.size());
}

TEST_F(SaveGameManagerTest, RepeatedDamageKeepsEveryUnreadableCopy) {
    Write(Main(), "first damage");
    // Called for its effect: the load moves the file aside and frees the name. The second copy
    // gets the ending .1 because .unreadable is taken by then, so the older copy is not
    // overwritten.
    LoadedText();
    Write(Main(), "second damage");
    LoadedText();
    EXPECT_EQ(Read(Main() + ".unreadable"), "first damage");
    EXPECT_EQ(Read(Main() + ".unreadable.1"), "second damage");
}

TEST_F(SaveGameManagerTest, UnreadableOptionalFileLogsItsParseError) {
    // The text breaks off inside the second key. For the optional file this is logged as an error
    // that names the file, unlike the warnings for the mandatory one, and the owner still gets
    // empty text.
    std::string bytes = "{\"_keys\":[\"O\"],\"_va";
    SaveFileFormat::Scramble(bytes, Id());
    Write(SaveGameManager::PathOf(SaveGameManager::OPTIONAL_SAVE_NAME), bytes);
    FakeRecord optional("O");
    Store().RegisterOptionalData("O", &optional);
    engine::LogCapture log;
    Store().Load(false, true, true);
    EXPECT_EQ(optional.received, std::vector<std::string>{""});
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "parse"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, SaveGameManager::OPTIONAL_SAVE_NAME), 1);
}

// ---- Saving -------------------------------------------------------------------

TEST_F(SaveGameManagerTest, TwoSavesLeaveTheFirstAsBackupAndLosingTheMainUsesIt) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    SaveValue(record, "first");
    SaveValue(record, "second");
    EXPECT_EQ(Read(Main()), FileBytes("second", Id()));
    EXPECT_EQ(Read(Backup()), FileBytes("first", Id()));
    Store().mMandatory.clear();
    fs::remove(Main());
    EXPECT_EQ(LoadedText(), RecordText("first"));
}

TEST_F(SaveGameManagerTest, SaveWithoutAChangeTouchesNoFile) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    Store().Save(true, true, true);
    EXPECT_FALSE(Files::Exists(Main()));
    SaveValue(record, "first");
    SaveValue(record, "second");
    const auto mainBefore = Read(Main()), backupBefore = Read(Backup());
    const auto timeBefore = fs::last_write_time(Main());
    record.Change("unsaved");
    // The value now differs from the file but the flag is down, which shows that the store goes by
    // the flag and does not compare data.
    record.SetDataChanged(false);
    Store().Save(true, true, true);
    EXPECT_EQ(Read(Main()), mainBefore);
    EXPECT_EQ(Read(Backup()), backupBefore);
    EXPECT_EQ(fs::last_write_time(Main()), timeBefore);
    EXPECT_FALSE(Files::Exists(SaveGameManager::PathOf(SaveGameManager::OPTIONAL_SAVE_NAME)));
}

TEST_F(SaveGameManagerTest, SaveWithoutBackupReplacesTheFileOnly) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    record.Change("one");
    Store().Save(true, false, false);
    record.Change("two");
    Store().Save(true, false, false);
    EXPECT_EQ(Read(Main()), FileBytes("two", Id()));
    EXPECT_FALSE(Files::Exists(Backup()));
}

// A write that fails at any of its steps, or is cut off there, keeps the
// latest complete save readable, keeps the owner's changed flag, logs an
// error and succeeds at the next save.
TEST_F(SaveGameManagerTest, FailedOrTornWriteKeepsTheLastSaveAndRetries) {
    struct Case {
        const char* name;
        bool mainExists;  // a main file before the failing save
        std::function<void(const std::string& main)> inject;
        std::string loadedAfterFailure;  // the newest complete write
        std::string backupAfterRetry;
    };
    // A save writes .new.tmp, renames it to .new, moves the main file to the backup's name and
    // renames .new to the main name. Until .new exists the newest complete save is the main file,
    // "second"; from then on it is .new, "third", even though the save failed. The path given for
    // a move is its source for .new.tmp and its target for the backup and main names.
    const std::vector<Case> cases = {
        {"the new file cannot be written", true,
         [](const std::string& m) { Files::InjectFailure(FileOp::Write, m + ".new"); }, "second", "second"},
        {"the new file is cut off before it is complete", true,
         [](const std::string& m) { Files::InjectFailure(FileOp::Move, m + ".new.tmp"); }, "second", "second"},
        // The new file was complete: it is what the next start reads.
        {"the current file cannot become the backup", true,
         [](const std::string&) { Files::InjectFailure(FileOp::Move, Backup()); }, "third", "second"},
        {"the new file cannot take the name", false,
         [](const std::string& m) { Files::InjectFailure(FileOp::Move, m); }, "third", "first"},
        {"the folder refuses the new file", true,
         [](const std::string& m) { fs::create_directories(m + ".new.tmp"); }, "second", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSaves();
        Files::ClearInjectedFailures();
        FakeRecord record("GameDataSave");
        record.RegisterSaveData();
        SaveValue(record, "first");
        // This leaves "second" as the main file and "first" as its backup. One case then removes
        // the main file, so there is nothing to rotate and the failure set on the main name
        // strikes the last rename.
        SaveValue(record, "second");
        // The state a crash between the rotation and the final rename leaves.
        if (!c.mainExists) fs::remove(Main()), Write(Backup(), FileBytes("first", Id()));

        c.inject(Main());
        engine::LogCapture log;
        record.Change("third");
        Store().Save(true, false, true);
        // A failed write must leave the flag up, or the store would take "third" for saved and not
        // try again.
        EXPECT_TRUE(record.DataChanged());
        EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, Id()), 0);

        Store().mMandatory.clear();
        EXPECT_EQ(LoadedText(), RecordText(c.loadedAfterFailure));

        Files::ClearInjectedFailures();
        fs::remove_all(Main() + ".new.tmp");
        // LoadedText cleared the map, so the owner has to register again before the retry.
        record.RegisterSaveData();
        Store().Save(true, false, true);  // the flag is still set: tried again
        EXPECT_FALSE(record.DataChanged());
        Store().mMandatory.clear();
        EXPECT_EQ(LoadedText(), RecordText("third"));
        EXPECT_EQ(Read(Backup()), FileBytes(c.backupAfterRetry, Id()));
        Store().mMandatory.clear();
    }
}

// The disk as a crash leaves it at each point of the third save.
TEST_F(SaveGameManagerTest, ACrashAtAnyPointOfASaveLoadsTheNewestCompleteRecord) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::string expected;
    };
    // Each function starts from "second" as main file and "first" as backup. A .new file counts
    // when it is complete and either newer than the main file or without one beside it; a .new.tmp
    // file does not count.
    const std::vector<Case> cases = {
        {"while the new file is written", [] { Write(Main() + ".new.tmp", "{\"_ke"); }, "second"},
        {"after the new file is complete", [this] { Write(Main() + ".new", FileBytes("third", Id())); }, "third"},
        {"after the rotation",
         [this] {
             fs::rename(Main(), Backup());
             Write(Main() + ".new", FileBytes("third", Id()));
         },
         "third"},
        {"after the last rename",
         [this] {
             fs::rename(Main(), Backup());
             Write(Main(), FileBytes("third", Id()));
         },
         "third"},
        // A new file older than the save beside it is a leftover, not newer progress.
        {"a leftover new file older than the file",
         [this] {
             Write(Main() + ".new", FileBytes("stale", Id()));
             // Written last, the file would otherwise be the newer one, and "stale" would be
             // loaded in place of "second".
             fs::last_write_time(Main() + ".new", fs::last_write_time(Main()) - std::chrono::hours(1));
         },
         "second"},
        {"a damaged new file", [] { Write(Main() + ".new", "torn"); }, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSaves();
        FakeRecord record("GameDataSave");
        record.RegisterSaveData();
        SaveValue(record, "first");
        SaveValue(record, "second");
        Store().mMandatory.clear();
        c.leave();
        engine::LogCapture log;
        EXPECT_EQ(LoadedText(), RecordText(c.expected));
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 0);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);

        // The start-up saves build on what was read and lose nothing.
        FakeRecord next("GameDataSave");
        next.RegisterSaveData();
        SaveValue(next, c.expected + "+1");
        // After this save the backup must hold the value ending in +1 and the main file the one
        // ending in +2. A leftover .new file that still took part, or a wrong rotation, would show
        // up here.
        SaveValue(next, c.expected + "+2");
        Store().mMandatory.clear();
        EXPECT_EQ(LoadedText(), RecordText(c.expected + "+2"));
        EXPECT_EQ(Read(Backup()), FileBytes(c.expected + "+1", Id()));
    }
}

TEST_F(SaveGameManagerTest, RecordThatCannotBeWrittenDropsTheWriteSilently) {
    struct Broken : FakeRecord {
        using FakeRecord::FakeRecord;
        // nlohmann's dump throws on text that is not valid UTF-8, so the record cannot be turned
        // into text. The store has to absorb this: no exception leaves Save, no file appears, and
        // the flag stays up.
        nlohmann::ordered_json GetData() override { return {{"v", std::string("\xff\xfe")}}; }  // not UTF-8
    };
    Broken record("GameDataSave");
    record.RegisterSaveData();
    record.Change("x");
    engine::LogCapture log;
    Store().Save(true, false, true);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(record.DataChanged());
    EXPECT_FALSE(Files::Exists(Main()));
}

// ---- Background writes --------------------------------------------------------

class BackgroundSaveTest : public SaveGameManagerTest {
protected:
    void SetUp() override {
        SaveGameManagerTest::SetUp();
        Store().SetBackgroundWrites(true);
    }
    void TearDown() override {
        // The setting belongs to the shared store and would otherwise carry over to later tests.
        Store().SetBackgroundWrites(false);
        SaveGameManagerTest::TearDown();
    }
};

TEST_F(BackgroundSaveTest, QueuedWritesLandInOrderAndTheLastOneWins) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    SaveValue(record, "0");
    Store().Flush();  // a file to rotate, however many writes merge
    for (int i = 1; i <= 200; ++i) {
        record.Change(std::to_string(i));
        Store().Save(true, false, true);
        EXPECT_FALSE(record.DataChanged());  // handed over
    }
    Store().Flush();
    EXPECT_EQ(Read(Main()), FileBytes("200", Id()));
    // The backup is an earlier save, never a later one.
    std::string backup = Read(Backup());
    SaveFileFormat::Scramble(backup, Id());
    const auto decoded = SaveFileFormat::DecodeContainer(backup);
    ASSERT_EQ(decoded.records.size(), 1u);
    // Waiting writes may be merged, so how many reach the disk is not fixed and the backup may be
    // any value from 0 to 199. It must exist, because "0" was on disk before the loop.
    const int backupValue = std::stoi(nlohmann::json::parse(decoded.records[0].second).at("v").get<std::string>());
    EXPECT_GE(backupValue, 0);
    EXPECT_LT(backupValue, 200);
    Store().mMandatory.clear();
    EXPECT_EQ(LoadedText(), RecordText("200"));
}

TEST_F(BackgroundSaveTest, FailedBackgroundWriteIsLoggedAtTheFlushAndTriedAgain) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    SaveValue(record, "first");
    Store().Flush();
    Files::InjectFailure(FileOp::Write, Main() + ".new");
    engine::LogCapture log;
    record.Change("second");
    // The flag drops at the hand-over, but by the time Flush returns the error is logged and the
    // flag is up again. The main file still holds "first", as the failure struck before any
    // rename.
    Store().Save(true, false, true);
    Store().Flush();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "injected failure"), 1);
    EXPECT_TRUE(record.DataChanged());
    EXPECT_EQ(Read(Main()), FileBytes("first", Id()));
    // The injected failure strikes once, so this save gets through without a call to
    // ClearInjectedFailures.
    Store().Save(true, false, true);  // no new change: the failed one is written
    Store().Flush();
    EXPECT_FALSE(record.DataChanged());
    EXPECT_EQ(Read(Main()), FileBytes("second", Id()));
}

TEST_F(BackgroundSaveTest, LoadAndDirectWritesWaitForTheQueue) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    record.Change("queued");
    Store().Save(true, false, true);
    // Dropping the owner does not hurt the queued write, which already has its bytes. Load must
    // wait for that write, or it would find no file.
    Store().mMandatory.clear();
    EXPECT_EQ(LoadedText(), RecordText("queued"));

    record.RegisterSaveData();
    record.Change("queued again");
    Store().Save(true, false, true);
    // The direct write has to wait for the queue: "queued again" lands first and is then rotated,
    // which is why it ends up as the backup. Without the wait both would work on the same files at
    // once.
    ASSERT_TRUE(Store().SaveToFile(SaveGameManager::MANDATORY_SAVE_NAME,
                                   SaveFileFormat::EncodeContainer({{"GameDataSave", RecordText("direct")}}), true));
    EXPECT_EQ(Read(Main()), FileBytes("direct", Id()));
    EXPECT_EQ(Read(Backup()), FileBytes("queued again", Id()));
}

TEST_F(BackgroundSaveTest, SameBytesAsAWriteOnTheMainThread) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    SaveValue(record, "same");
    Store().Flush();
    const std::string background = Read(Main());
    // SaveValue raises the flag even for an equal value, so the file is written a second time, now
    // on the calling thread.
    Store().SetBackgroundWrites(false);
    SaveValue(record, "same");
    EXPECT_EQ(Read(Main()), background);
    EXPECT_EQ(background, FileBytes("same", Id()));
}

// ---- The smaller operations ------------------------------------------------------

TEST_F(SaveGameManagerTest, LoadFromFileReadsTheFileElseItsBackup) {
    std::string data;
    EXPECT_FALSE(Store().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, data, true));
    Write(Backup(), FileBytes("b", Id()));
    ASSERT_TRUE(Store().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, data, true));
    EXPECT_EQ(data, SaveFileFormat::EncodeContainer({{"GameDataSave", RecordText("b")}}));
    Write(Main(), FileBytes("m", Id()));
    ASSERT_TRUE(Store().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, data, false));
    EXPECT_EQ(data, SaveFileFormat::EncodeContainer({{"GameDataSave", RecordText("m")}}));

    Files::InjectFailure(FileOp::Read, Main());
    engine::LogCapture log;
    // A read that fails is not treated like a missing file: a good backup is there, yet the call
    // returns false and does not turn to it.
    EXPECT_FALSE(Store().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, data, true));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "injected failure"), 1);
}

TEST_F(SaveGameManagerTest, Base64FormsRoundTripAndRefuseBadInput) {
    for (const std::string text : {"", "a", "ab", "abc", "abcd", "{\"_keys\":[]}", "ünïcödé"}) {
        SCOPED_TRACE(text);
        const std::string encoded = Store().StringToEncryptBase64(text);
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(Store().EncryptBase64ToString(encoded), text);
    }
    // Three bytes fill four characters, two bytes need one = and one byte needs two. "M" is
    // 01001101: its first six bits are 19, giving T, and the other two padded with zeros are 16,
    // giving Q.
    EXPECT_EQ(SaveFileFormat::ToBase64("Man"), "TWFu");
    EXPECT_EQ(SaveFileFormat::ToBase64("Ma"), "TWE=");
    EXPECT_EQ(SaveFileFormat::ToBase64("M"), "TQ==");
    // In turn: a length that is no multiple of four, padding in the second place, a letter after
    // padding, a character outside the alphabet, and padding before the last group. Empty text is
    // also a valid result, so the log line marks the refusal.
    for (const std::string bad : {"abc", "a=bc", "TQ=x", "T!==", "TQ==TQ=="}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_EQ(Store().EncryptBase64ToString(bad), "");
        EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 1);
    }
}

TEST_F(SaveGameManagerTest, DeleteSaveRemovesFileAndBackupAndReportsErrors) {
    FakeRecord record("GameDataSave");
    record.RegisterSaveData();
    SaveValue(record, "first");
    SaveValue(record, "second");
    EXPECT_TRUE(Store().DeleteSave(SaveGameManager::MANDATORY_SAVE_NAME));
    EXPECT_FALSE(Files::Exists(Main()));
    EXPECT_FALSE(Files::Exists(Backup()));
    EXPECT_TRUE(Store().DeleteSave(SaveGameManager::MANDATORY_SAVE_NAME));  // nothing there: fine

    SaveValue(record, "third");
    Files::InjectFailure(FileOp::Delete, Main());
    engine::LogCapture log;
    EXPECT_FALSE(Store().DeleteSave(SaveGameManager::MANDATORY_SAVE_NAME));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "injected failure"), 1);

    // The injected failure has been used up, so the file goes this time. The registered owners are
    // dropped as well, and record would have to register again to be saved.
    Store().DeleteAll();
    EXPECT_FALSE(Files::Exists(Main()));
    EXPECT_TRUE(Store().mMandatory.empty());
    EXPECT_TRUE(Store().mOptional.empty());
}

TEST_F(SaveGameManagerTest, UnregisterRemovesOnlyTheOwnerItNames) {
    FakeRecord first("GameDataSave"), second("GameDataSave");
    first.RegisterSaveData();
    second.RegisterSaveData();  // replaces the first
    // The name now belongs to second, so first asks to remove an entry that is not its own.
    // Matching the pointer as well as the name keeps an owner that leaves late from unregistering
    // its successor.
    Store().UnregisterMandatoryData("GameDataSave", &first);
    ASSERT_EQ(Store().mMandatory.count("GameDataSave"), 1u);
    EXPECT_EQ(Store().mMandatory.at("GameDataSave"), &second);
    Store().UnregisterMandatoryData("GameDataSave", &second);
    EXPECT_TRUE(Store().mMandatory.empty());
}

}  // namespace savetest
