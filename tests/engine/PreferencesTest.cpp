/*
 * Exercises the preferences store against a file in a temporary folder. Values reach the file
 * through Save() or when the store is destroyed, and a new store on the same path reads them back,
 * so most tests set, restart and compare. The log is captured throughout, because rejected content
 * shows up as warnings and a failed save as an error. A test that writes the file by hand must
 * destroy the store first, or the store's own save could replace what was written.
 */
#include "engine/Preferences.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"

using engine::Files;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Injected failures are kept by Files, not by the fixture, so one left over would hit the next
    // test.
    void TearDown() override { Files::ClearInjectedFailures(); }
    // A simulated restart: the store goes away (saving) and is read back.
    void Restart() {
        // The old store has to go first. Assigning the new one directly would construct it, and
        // read the file, before the old one had saved.
        prefs_.reset();
        prefs_ = std::make_unique<Preferences>(file_);
    }

    // The order of these members matters. The path needs the folder, the capture must be listening
    // before the store loads, and destruction in reverse lets the store save while folder and
    // capture still exist.
    enginetest::TempFolder folder_;
    std::string file_ = folder_.File("preferences.json");
    LogCapture log_;
    std::unique_ptr<Preferences> prefs_ = std::make_unique<Preferences>(file_);
};

TEST_F(PreferencesTest, FreshStoreIsEmptyWithoutWarning) {
    EXPECT_FALSE(prefs_->HasKey("RateUs"));
    EXPECT_EQ(prefs_->GetInt("RateUs", 4), 4);
    // A missing file is the normal first start, so it must not be logged as damage.
    EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(PreferencesTest, ValuesAndTheirKindsSurviveARestart) {
    prefs_->SetInt("RateUs", 1);
    prefs_->SetInt("min", INT_MIN);
    prefs_->SetInt("max", INT_MAX);
    prefs_->SetFloat("volume", 0.1f);
    // The file has to keep the kind as well as the number: if this came back as an int,
    // GetInt("whole", -1) would give 5 instead of -1.
    prefs_->SetFloat("whole", 5.0f);  // integral, still a float
    prefs_->SetFloat("tiny", -1.5e-30f);
    prefs_->SetString("SceneBeforeOpen", "Home");
    // An empty string is a stored value, so HasKey() is true and the default is not used.
    prefs_->SetString("empty", "");
    prefs_->SetString("odd", "quote \" slash \\ newline \n tab \t ünï");
    Restart();

    EXPECT_EQ(prefs_->GetInt("RateUs"), 1);
    EXPECT_EQ(prefs_->GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs_->GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs_->GetFloat("volume"), 0.1f);  // bit-exact
    EXPECT_EQ(prefs_->GetFloat("whole"), 5.0f);
    EXPECT_EQ(prefs_->GetInt("whole", -1), -1);
    EXPECT_EQ(prefs_->GetFloat("tiny"), -1.5e-30f);
    EXPECT_EQ(prefs_->GetString("SceneBeforeOpen"), "Home");
    EXPECT_TRUE(prefs_->HasKey("empty"));
    EXPECT_EQ(prefs_->GetString("empty", "default"), "");
    EXPECT_EQ(prefs_->GetString("odd"), "quote \" slash \\ newline \n tab \t ünï");
    EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(PreferencesTest, ReadingAnotherKindGivesTheDefault) {
    prefs_->SetInt("i", 3);
    prefs_->SetFloat("f", 2.5f);
    // Looks like a number but stays a string: GetInt gives the default, not 7.
    prefs_->SetString("s", "7");
    // Each row has the stored value in the column of its own kind and the defaults elsewhere. Even
    // the int 3 is not converted when read as a float.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults: -1, -1.5, "none".
    const std::vector<Case> cases = {
        {"i", 3, -1.5f, "none"},
        {"f", -1, 2.5f, "none"},
        {"s", -1, -1.5f, "7"},
        {"missing", -1, -1.5f, "none"},
    };
    // The first pass reads values as set in memory, the second reads them back from the file; both
    // must keep the kinds apart.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after restart" : ""));
            EXPECT_EQ(prefs_->GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(prefs_->GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(prefs_->GetString(c.key, "none"), c.asString);
        }
        Restart();
    }
}

TEST_F(PreferencesTest, SettingAnotherKindReplacesTheValue) {
    prefs_->SetInt("k", 3);
    // A key holds one value of one kind, so the string removes the int instead of standing beside
    // it.
    prefs_->SetString("k", "text");
    Restart();
    EXPECT_EQ(prefs_->GetInt("k", -1), -1);
    EXPECT_EQ(prefs_->GetString("k"), "text");
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
    prefs_->SetInt("a", 1);
    prefs_->SetInt("b", 2);
    prefs_->SetInt("c", 3);
    // Writes all three keys out first, so the deletion has to take "b" out of a file that already
    // holds it.
    Restart();
    prefs_->DeleteKey("b");
    // Deleting an absent key leaves the others alone.
    prefs_->DeleteKey("never there");
    Restart();
    EXPECT_TRUE(prefs_->HasKey("a"));
    EXPECT_FALSE(prefs_->HasKey("b"));
    EXPECT_TRUE(prefs_->HasKey("c"));
    prefs_->DeleteAll();
    Restart();
    EXPECT_FALSE(prefs_->HasKey("a"));
    EXPECT_FALSE(prefs_->HasKey("c"));
}

TEST_F(PreferencesTest, SaveWritesAtOnce) {
    prefs_->SetInt("ShowedATT", 1);
    ASSERT_TRUE(prefs_->Save());
    // Read by a second store while the first one still lives.
    Preferences other(file_);
    EXPECT_EQ(other.GetInt("ShowedATT"), 1);
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndRetried) {
    prefs_->SetInt("a", 1);
    ASSERT_TRUE(prefs_->Save());
    prefs_->SetInt("a", 2);
    // Fails one write to this path. It is used up by the Save() below, which is why the save
    // during Restart() gets through.
    Files::InjectFailure(engine::FileOp::Write, file_);
    EXPECT_FALSE(prefs_->Save());
    // The failed save returns false and also leaves one error in the log.
    EXPECT_EQ(log_.CountContaining(LogLevel::Error, "Preferences: could not save"), 1);
    EXPECT_EQ(Preferences(file_).GetInt("a"), 1);  // the old file is intact
    Restart();                                     // the destructor tries again
    EXPECT_EQ(prefs_->GetInt("a"), 2);
}

TEST_F(PreferencesTest, DamagedFileGivesAnEmptyStoreWithAWarning) {
    // Valid JSON counts as damaged too when its top level is not an object, as with the array, the
    // string and 42. The binary entry is given its length of 3 because it starts with a zero byte,
    // which would otherwise end the string at once.
    const std::vector<std::string> contents = {
        "", "{", "not json", "[1, 2]", "\"text\"", "42", std::string("\0\xff\xfe", 3), "{\"a\": 1,}",
    };
    for (const auto& content : contents) {
        SCOPED_TRACE("\"" + content + "\"");
        prefs_.reset();
        ASSERT_TRUE(Files::WriteAll(file_, content));
        // Drops the lines of earlier rounds, so the count of 1 belongs to this load alone.
        log_.Clear();
        prefs_ = std::make_unique<Preferences>(file_);
        EXPECT_FALSE(prefs_->HasKey("a"));
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "is damaged"), 1);

        // The store works on: the next save replaces the damaged file.
        prefs_->SetInt("a", 5);
        Restart();
        EXPECT_EQ(prefs_->GetInt("a"), 5);
        prefs_->DeleteAll();
    }
}

// The first save would overwrite it: what could not be read is kept aside.
TEST_F(PreferencesTest, UnreadableFileIsKeptAsideWithAWarning) {
    struct Case {
        const char* name;
        std::string content;
        const char* line;
    };
    // The second content is one byte over 16 MiB and is reported for its size, not for its syntax.
    const std::vector<Case> cases = {
        {"damaged", "{\"a\": 1,", "is damaged"},
        {"far too large", std::string(16 * 1024 * 1024 + 1, ' '), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_.reset();
        // Frees the side names used by the previous case, so this copy lands under ".unreadable",
        // the name read back below.
        for (const std::string& side : {file_ + ".unreadable", file_ + ".unreadable.1"}) Files::Delete(side);
        ASSERT_TRUE(Files::WriteAll(file_, c.content));
        log_.Clear();
        prefs_ = std::make_unique<Preferences>(file_);
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, c.line), 1);
        // The warning names the side file, so the set-aside data can be found.
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "preferences.json.unreadable"), 1);
        prefs_->SetInt("a", 2);
        ASSERT_TRUE(prefs_->Save());
        // Checked after the save: the main file has been replaced, while the side file still has
        // the original content byte for byte.
        EXPECT_EQ(Files::ReadAll(file_ + ".unreadable").value_or(""), c.content);
    }
}

TEST_F(PreferencesTest, MembersOfNoKnownKindAreDropped) {
    prefs_.reset();
    // "huge" and "low" lie outside the int range of -2147483648 to 2147483647. They are dropped,
    // not clamped and not turned into floats, while 4.5 is read as a float.
    ASSERT_TRUE(Files::WriteAll(file_, R"({"int": 4, "float": 4.5, "text": "t", "bool": true, "null": null,
                                      "list": [1], "object": {"x": 1}, "huge": 3000000000, "low": -3000000000})"));
    prefs_ = std::make_unique<Preferences>(file_);
    EXPECT_EQ(prefs_->GetInt("int"), 4);
    EXPECT_EQ(prefs_->GetFloat("float"), 4.5f);
    EXPECT_EQ(prefs_->GetString("text"), "t");
    for (const char* key : {"bool", "null", "list", "object", "huge", "low"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs_->HasKey(key));
        // Each dropped member gets one warning with its name in quotes.
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, std::string("\"") + key + "\""), 1);
    }
}

}  // namespace
