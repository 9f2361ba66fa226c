// The second utility library: AddRange's add rules and argument checks,
// CorrectString, the always-moving shuffle, the package lookup with its log
// lines and id check, and kept values that stay apart from the first
// library's.
#include "framework/util/BrelvoUtility.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/core/AndroidBridge.h"
#include "support/EngineFixture.h"

using Brelvo::ArgumentNullException;
using Brelvo::DuplicateKeyException;
using engine::LogLevel;
using BUtility = Brelvo::Utility;

namespace {

// A collection with an add operation of its own, which AddRange must use.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back("added " + s); }
};

// AddRange is called here with pointers and with plain references, and both forms must append in
// source order. The Journal case shows which operation is used: the "added " prefix appears only
// if each word went through Add and not straight into lines.
TEST(BrelvoAddRange, AddsInSourceOrderThroughTheTargetsOwnAdd) {
    std::vector<int> list = {1};
    const std::vector<int> more = {4, 2, 3};
    BUtility::AddRange(&list, &more);
    EXPECT_EQ(list, (std::vector<int>{1, 4, 2, 3}));

    Journal journal;
    const std::vector<std::string> words = {"a", "b"};
    BUtility::AddRange(journal, words);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"added a", "added b"}));

    // The set already holds 2 and the source brings 2 again. A set absorbs the repeat without an
    // error, unlike the map in the next test, so the result is 2, 3, 4.
    std::set<int> set = {2};
    BUtility::AddRange(set, more);
    EXPECT_EQ(set, (std::set<int>{2, 3, 4}));

    // The analytics merge: extra parameters into an event's parameters.
    std::map<std::string, std::any> parameters = {{"level", std::any(3)}};
    const std::vector<std::pair<std::string, std::any>> extra = {{"mode", std::any(std::string("boss"))},
                                                                 {"wave", std::any(2)}};
    BUtility::AddRange(parameters, extra);
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(parameters.at("mode")), "boss");
    EXPECT_EQ(std::any_cast<int>(parameters.at("wave")), 2);
}

// The source is added pair by pair with no rollback. "a" goes in, "b" collides and throws, and "c"
// is not reached.
TEST(BrelvoAddRange, AKeyAlreadyInTheMapIsAnErrorAfterTheKeysBeforeIt) {
    std::map<std::string, int> target = {{"b", 1}};
    const std::vector<std::pair<std::string, int>> source = {{"a", 2}, {"b", 3}, {"c", 4}};
    try {
        BUtility::AddRange(target, source);
        FAIL() << "no error";
    } catch (const DuplicateKeyException& e) {
        EXPECT_NE(std::string(e.what()).find("Key: b"), std::string::npos) << e.what();
    }
    // The colliding key keeps its old value 1, not the source's 3, and "a" stays although the call
    // failed. A caller that catches the error is left with a partly filled map.
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 2}, {"b", 1}}));
}

TEST(BrelvoAddRange, MissingArgumentsAreNamedTargetFirst) {
    std::vector<int> list = {1};
    const std::vector<int> source = {2};
    struct Case {
        const char* what;
        std::vector<int>* target;
        const std::vector<int>* source;
        const char* named;
    };
    // The first case is what fixes the order of the checks: with both pointers null, the error has
    // to name the target.
    const std::vector<Case> cases = {
        {"both missing", nullptr, nullptr, "target"},
        {"target missing", nullptr, &source, "target"},
        {"source missing", &list, nullptr, "source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            BUtility::AddRange(c.target, c.source);
            // ADD_FAILURE records the miss and lets the loop go on to the remaining cases, where
            // FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.named);
            EXPECT_EQ(std::string(e.what()), "Value cannot be null. (Parameter '" + std::string(c.named) + "')");
        }
    }
    // The case with a missing source was given this list as its target, so the check for null has
    // to come before anything is written.
    EXPECT_EQ(list, std::vector<int>{1});
}

// Source and target are the same vector, so each append may move the storage being read and
// lengthens the range being walked. The elements to add must be settled before the first append:
// 1, 2 becomes 1, 2, 1, 2 and stops there.
TEST(BrelvoAddRange, AListAddedToItselfDoublesOnce) {
    std::vector<int> list = {1, 2};
    BUtility::AddRange(&list, &list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 1, 2}));
}

TEST(BrelvoCorrectString, DropsCarriageReturnsAndEmptyInputs) {
    struct Case {
        std::optional<std::string_view> input;
        std::optional<std::string> output;
    };
    // Emptiness is judged on the input, before anything is removed: "" gives no value, while "\r"
    // gives a present but empty string. A carriage return is dropped, not turned into a line feed,
    // so "old\rmac" closes up to "oldmac".
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {std::string_view(""), std::nullopt},
        {std::string_view("a\r\nb\r\n"), std::string("a\nb\n")},
        {std::string_view("plain\nline"), std::string("plain\nline")},
        {std::string_view("\r"), std::string("")},
        {std::string_view("old\rmac"), std::string("oldmac")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.value_or("(none)"));
        EXPECT_EQ(BUtility::CorrectString(c.input), c.output);
    }
}

// Fixture for the tests that need a running engine. The device, the frames and a fresh engine run
// come from EngineTest through eng(), Frames() and MakeEngine().
class BrelvoUtilityTest : public testsupport::EngineTest {};

// Two elements have one order in which both move. Three have six orders, and only bca and cab
// leave no element in its place. The draws are random, so 50 rounds are run to give a wrong order
// a chance to show.
TEST_F(BrelvoUtilityTest, ShuffleMovesEveryElement) {
    for (int round = 0; round < 50; ++round) {
        std::vector<int> two = {1, 2};
        BUtility::Shuffle(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
        std::vector<char> three = {'a', 'b', 'c'};
        BUtility::Shuffle(three);
        const std::string s(three.begin(), three.end());
        EXPECT_TRUE(s == "bca" || s == "cab") << s;
    }
}

TEST_F(BrelvoUtilityTest, PlatformIsAndroid) {
    EXPECT_TRUE(BUtility::IsAndroid());
    EXPECT_FALSE(BUtility::IsIOS());
}

// A normal lookup logs two lines, the announcement and the result. A lookup that fails adds
// "exception" plus its text between them and still counts as not installed, even for a package
// that is there.
TEST_F(BrelvoUtilityTest, IsAppInstalledAsksTheBridgeAndLogs) {
    auto& sim = Brelvo::AndroidBridge::Current().Sim();
    sim.Install("com.brelvo.zombie");
    struct Case {
        const char* id;
        bool failLookup;
        bool installed;
        const char* lastLine;
    };
    const std::vector<Case> cases = {
        {"com.brelvo.zombie", false, true, "**** exist com.brelvo.zombie"},
        {"com.other.game", false, false, "********* null com.other.game"},
        {"com.brelvo.zombie", true, false, "********* null com.brelvo.zombie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Set on every pass, with nullopt for no failure, so one case's setting does not carry
        // over into the next.
        sim.FailLookups(c.failLookup ? std::optional<std::string>("boom") : std::nullopt);
        engine::LogCapture log;
        EXPECT_EQ(BUtility::IsAppInstalled(c.id), c.installed);
        // An ASSERT, because the lines below read the first, second and last entries and need them
        // to exist.
        ASSERT_EQ(log.Lines().size(), c.failLookup ? 3u : 2u);
        EXPECT_EQ(log.Lines().front().text, std::string(" ********LaunchOtherApp ") + c.id);
        if (c.failLookup) {
            EXPECT_EQ(log.Lines()[1].text, "exceptionboom");
        }
        EXPECT_EQ(log.Lines().back().text, c.lastLine);
    }
}

TEST_F(BrelvoUtilityTest, TextsThatAreNotPackageIdsNeverReachThePlatform) {
    auto& sim = Brelvo::AndroidBridge::Current().Sim();
    // Each text breaks the id form in its own way: no dot, an empty part at the end, start or
    // middle, or a character outside letters, digits and underscore, including a line break and a
    // non-ASCII letter.
    for (const char* bad : {"", "com", "com.", ".com.x", "com..x", "com.x y", "com.x;reboot", "com.x\nfake", "cöm.x",
                            "com.x/y", "com.x-y"}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_FALSE(BUtility::IsAppInstalled(bad));
        EXPECT_EQ(log.Count(LogLevel::Warning, "IsAppInstalled: not a package id, not looked up"), 1);
    }
    // Counted once after the whole loop: zero means each text was turned away before the bridge
    // was asked.
    EXPECT_EQ(sim.lookups(), 0);
    for (const char* good : {"a.b", "com.brelvo.zombie_2", "A1.B_2.c3"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(Brelvo::AndroidBridge::IsValidPackageId(good));
    }
}

// A missing activity is not treated like a failed lookup. The failed lookup is logged and answered
// with false, while this error passes through IsAppInstalled to the caller.
TEST_F(BrelvoUtilityTest, WithoutACurrentActivityTheErrorReachesTheCaller) {
    Brelvo::AndroidBridge::Current().SetNoActivity();
    EXPECT_THROW(BUtility::IsAppInstalled("com.brelvo.zombie"), std::runtime_error);
}

// Each library keeps its number from its own first call. The device version changes between the
// two first calls, so a shared value would show up as 123 in the second library.
TEST_F(BrelvoUtilityTest, KeepsItsOwnVersionNumberApartFromTheFirstLibrary) {
    eng().device().SetAppVersion("1.2.3");
    EXPECT_EQ(AFramework::Utility::GetVersionNumber(), 123);
    eng().device().SetAppVersion("2.0.1");
    EXPECT_EQ(BUtility::GetVersionNumber(), 201);  // computed here, not taken from the first library
    eng().device().SetAppVersion("9.9");
    EXPECT_EQ(BUtility::GetVersionNumber(), 201);  // and kept
    EXPECT_EQ(AFramework::Utility::GetVersionNumber(), 123);

    MakeEngine();  // a new run starts from "not computed"
    eng().device().SetAppVersion("1..2");
    // The empty part between the two dots cannot be read as a number. The failure must not be kept
    // as a result, since the next call has to compute afresh.
    EXPECT_THROW(BUtility::GetVersionNumber(), std::invalid_argument);
    // The last part has two digits on purpose: 1 * 100 + 0 * 10 + 15 = 115, whereas joining the
    // digits would give 1015.
    eng().device().SetAppVersion("1.0.15");
    EXPECT_EQ(BUtility::GetVersionNumber(), 115);
}

TEST_F(BrelvoUtilityTest, KeepsItsOwnReachabilityTest) {
    EXPECT_TRUE(AFramework::Utility::DelayHasInternet());
    eng().device().SetReachability(engine::Reachability::NotReachable);
    EXPECT_TRUE(AFramework::Utility::DelayHasInternet());  // the first library's test is not due yet
    EXPECT_FALSE(BUtility::DelayHasInternet());            // this one tests on its first call
    eng().device().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(BUtility::DelayHasInternet());  // and keeps its result for 3 s
    // 200 frames of 0.02 s make 4 s, which is past the 3 s hold, so the next call tests again.
    Frames(200, 0.02f);
    EXPECT_TRUE(BUtility::DelayHasInternet());
}

TEST_F(BrelvoUtilityTest, DeviceIdAndSaveFolderAreThoseOfTheRunningEngine) {
    EXPECT_EQ(BUtility::GetUDID(), eng().device().UniqueId());
    // The path ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(BUtility::GetSavePath(), eng().dataFolder().string() + "/");
    EXPECT_EQ(BUtility::GetSavePath(), AFramework::Utility::GetSavePath());
    EXPECT_EQ(BUtility::TimeFormat(59.2f), "00:01:00");  // the first library's operations, same rules
}

}  // namespace
