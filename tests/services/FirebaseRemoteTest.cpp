// The remote configuration: the fetch completes on a worker thread and only
// sets a flag that the main thread polls the next frame; a remote text that
// is missing, unparsable or invalid keeps the record in force; the facade's
// ads settings and the log switch follow the records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/GameTool/FirebaseServices/FirebaseInstance.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;
using engine::services::FetchFailureReason;
using engine::services::FetchScript;
using engine::services::FetchTaskState;
using engine::services::LastFetchStatus;

// Fixture for the fetch and what follows it. Server values, fetch scripts and reachability are put
// in place before StartRemote, and then frames are run until the records have been read.
class FirebaseRemoteTest : public ServicesTest {
protected:
    FirebaseRemote& StartRemote() {
        remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        return *remote;
    }
    // Waits for IsFirebaseGetDataCompleted, which is set after the records have been read.
    // IsFirebaseFetchCompleted comes earlier, while the defaults are still in force.
    void UntilRead() {
        ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
    }
};

TEST_F(FirebaseRemoteTest, TheFetchCompletesOnAWorkerThreadAndTheRecordsAreReadOnTheNextFrame) {
    Remote().SetServerValue("ShopItemIngame",
                            R"({"HealthPackDiamond":11,"RocketDiamond":12,"ShieldDiamond":13,"ShockwareDiamond":14})");
    FetchScript script;
    script.latencyFrames = 3;
    Remote().ScriptFetch(script);
    FirebaseRemote& r = StartRemote();
    const int defaultHeal = r.shopItemIngameDF.HealthPackDiamond;
    EXPECT_EQ(r.shopItemIngame.HealthPackDiamond, defaultHeal);  // defaults in force at once

    int frames = 0;
    // Stops in the very frame in which the fetch ends, before the main thread reads the records.
    // The limit of 20 frames keeps a fetch that does not end from hanging the test.
    while (!r.IsFirebaseFetchCompleted() && frames < 20) {
        eng().step(kDt);
        ++frames;
        // Until the main thread has read them, the defaults stay in force.
        EXPECT_EQ(r.shopItemIngame.HealthPackDiamond, defaultHeal);
    }
    ASSERT_TRUE(r.IsFirebaseFetchCompleted());
    EXPECT_FALSE(FirebaseRemote::IsFirebaseGetDataCompleted);  // the flag only; nothing read yet
    ASSERT_TRUE(Remote().completionThread().has_value());
    // The fetch ends off the main thread, so writing the records there would race with game code
    // reading them. That is why ending the fetch and reading the records are separate steps.
    EXPECT_NE(*Remote().completionThread(), std::this_thread::get_id());
    EXPECT_EQ(Remote().lastCacheExpiration(), 0.0);  // always from the server

    // One more frame is enough, because the flag is polled in each frame until the records are
    // read.
    eng().step(kDt);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    EXPECT_EQ(r.shopItemIngame.HealthPackDiamond, 11);
    EXPECT_EQ(r.shopItemIngame.ShockwareDiamond, 14);
    EXPECT_EQ(r.shopItemIngameDF.HealthPackDiamond, defaultHeal);  // the default stays untouched
    EXPECT_EQ(Remote().fetchesRequested(), 1);
}

// The start-up check and the fetch are separate steps: the first completes here while the second
// stays open. The records remain at their defaults for as long as the fetch is pending.
TEST_F(FirebaseRemoteTest, AFetchThatNeverCompletesBlocksNothing) {
    FetchScript script;
    script.neverCompletes = true;
    Remote().ScriptFetch(script);
    FirebaseRemote& r = StartRemote();
    Frames(200, kDt);
    EXPECT_EQ(eng().clock().frameCount(), 200u);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
    EXPECT_FALSE(r.IsFirebaseFetchCompleted());
    EXPECT_FALSE(FirebaseRemote::IsFirebaseGetDataCompleted);
    EXPECT_EQ(r.powerIngame.powerValue, r.powerIngameDF.powerValue);
}

// Each outcome gives two log lines, the first from the state of the task and the second from the
// status of the last fetch. They can disagree: a throttled fetch is a task that completed with a
// failed status.
TEST_F(FirebaseRemoteTest, OutcomesOfTheFetchAreLoggedAndTheDefaultsAreReadBack) {
    struct Case {
        const char* name;
        bool offline;
        FetchScript script;
        std::vector<std::string> lines;
        bool serverValueUsed;
    };
    FetchScript ok;
    FetchScript throttled;
    throttled.status = LastFetchStatus::Failure;
    throttled.reason = FetchFailureReason::Throttled;
    throttled.throttledUntil = engine::DateTime::FromParts(2030, 1, 2, 3, 4, 5);
    FetchScript canceled;
    canceled.task = FetchTaskState::Canceled;
    canceled.status = LastFetchStatus::Pending;
    // The offline row uses the same script as the success row; the missing network alone makes it
    // fail. The expected success line stops before the fetch time, which the test does not fix.
    const std::vector<Case> cases = {
        {"success", false, ok, {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time "}, true},
        {"offline", true, ok, {"Fetch encountered an error.", "Fetch failed for unknown reason"}, false},
        {"throttled", false, throttled, {"Fetch completed successfully!", "Fetch throttled until 2030-01-02 03:04:05"},
         false},
        {"canceled", false, canceled, {"Fetch canceled.", "Latest Fetch call still pending."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.offline) eng().device().SetReachability(engine::Reachability::NotReachable);
        // Set in all four rows, so the row's outcome decides whether 9.5 is used. 9.5 is exact as
        // a float, so the plain comparison below needs no tolerance.
        Remote().SetServerValue("PowerIngame", R"({"canPower":true,"powerValue":9.5})");
        Remote().ScriptFetch(c.script);
        engine::LogCapture log;
        FirebaseRemote& r = StartRemote();
        UntilRead();
        for (const std::string& line : c.lines)
            EXPECT_EQ(log.CountContaining(LogLevel::Info, "Tag Brelvo log " + line), 1) << line;
        // The defaults were registered and, without fetched values, read back.
        const auto defaults = Remote().defaults();
        ASSERT_EQ(defaults.count("PowerIngame"), 1u);
        EXPECT_EQ(defaults.at("PowerIngame"), Brelvo::FirebaseService::RecordToText(r.powerIngameDF));
        EXPECT_EQ(r.powerIngame.powerValue, c.serverValueUsed ? 9.5f : r.powerIngameDF.powerValue);
    }
}

// Two kinds of failure are kept apart. Text that cannot be read, parsed or converted to the
// field's type is passed over silently; text that converts but holds a value out of bounds is
// refused with a warning. Neither logs an error, and neither changes the record.
TEST_F(FirebaseRemoteTest, ARemoteTextThatIsMissingUnparsableOrInvalidKeepsTheRecordInForce) {
    // The defaults' skin prices with one made negative: long enough, but invalid.
    nlohmann::json negativeInList = (*eng().assets().LoadJson("RemoteDefaults"))["BuyCharacterConfig"];
    negativeInList["ListPriceCoinSkinChar3"][1] = -500;
    struct Case {
        const char* name;
        std::string key;
        std::optional<std::string> text;  // nullopt: the key cannot be read
        bool replaced;
        bool warning;
    };
    // Conversions are strict: "5" is not turned into 5, 5.5 is not rounded, and 3000000000 is
    // above the 32-bit limit of 2147483647. A price left out becomes 0 and is then refused like a
    // price of 0.
    const std::vector<Case> cases = {
        {"valid", "ShopItemIngame", R"({"HealthPackDiamond":1,"RocketDiamond":2,"ShieldDiamond":3,"ShockwareDiamond":4})",
         true, false},
        {"not JSON", "ShopItemIngame", "{HealthPackDiamond: 1", false, false},
        {"not an object", "ShopItemIngame", "[1,2,3]", false, false},
        {"empty", "ShopItemIngame", "", false, false},
        {"unreadable", "ShopItemIngame", std::nullopt, false, false},
        {"a text for an integer", "ShopItemIngame", R"({"HealthPackDiamond":"5"})", false, false},
        {"a fraction for an integer", "ShopItemIngame", R"({"HealthPackDiamond":5.5})", false, false},
        {"an integer past the range", "ShopItemIngame", R"({"HealthPackDiamond":3000000000})", false, false},
        {"a negative price", "ShopItemIngame", R"({"HealthPackDiamond":-1,"RocketDiamond":2})", false, true},
        // A free item would be handed out for nothing.
        {"a price of 0", "ShopItemIngame", R"({"HealthPackDiamond":0,"RocketDiamond":2,"ShieldDiamond":3,"ShockwareDiamond":4})",
         false, true},
        {"a price left out (0)", "ShopItemIngame", R"({"RocketDiamond":2,"ShieldDiamond":3,"ShockwareDiamond":4})",
         false, true},
        {"a negative multiplier", "PowerIngame", R"({"canPower":true,"powerValue":-2})", false, true},
        {"a list shorter than its readers need", "BuyCharacterConfig", R"({"ListPriceDiamondCharacter":[1,2,3]})",
         false, true},
        {"a negative price in a list", "BuyCharacterConfig", negativeInList.dump(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.text) Remote().SetServerValue(c.key, *c.text);
        else Remote().SetUnreadable(c.key);
        // A later key is read whatever happened to this one.
        if (c.key != "ShopItemIngame") Remote().SetServerValue("ShopItemIngame",
                                    R"({"HealthPackDiamond":9,"RocketDiamond":77,"ShieldDiamond":9,"ShockwareDiamond":9})");

        engine::LogCapture log;
        FirebaseRemote& r = StartRemote();
        // Copies taken before the read. The component has its defaults by now, and comparing with
        // these copies shows that a refused text changed nothing.
        const auto buyBefore = r.buyCharacterConfig.ListPriceCoinSkinChar3;
        const float powerBefore = r.powerIngame.powerValue;
        const int healBefore = r.shopItemIngame.HealthPackDiamond;
        UntilRead();
        int errors = 0;
        for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "FirebaseRemote - key " + c.key), c.warning ? 1 : 0);
        // Logged whatever happens to the text afterwards. A key that cannot be read is logged with
        // an empty text, hence value_or.
        EXPECT_EQ(log.Count(LogLevel::Info, "Tag Brelvo log  FirebaseRemote - key " + c.key + ":" + c.text.value_or("")),
                  1);
        if (c.key == "ShopItemIngame") {
            EXPECT_EQ(r.shopItemIngame.HealthPackDiamond, c.replaced ? 1 : healBefore);
        } else {
            // The later key took its values, so the refusal did not end the reading.
            EXPECT_EQ(r.shopItemIngame.RocketDiamond, 77);
            EXPECT_EQ(r.shopItemIngame.HealthPackDiamond, 9);
            if (c.key == "PowerIngame") {
                EXPECT_EQ(r.powerIngame.powerValue, powerBefore);
            } else {
                EXPECT_EQ(r.buyCharacterConfig.ListPriceCoinSkinChar3, buyBefore);
            }
        }
    }
}

TEST_F(FirebaseRemoteTest, TheJoystickSettingStartsFromItsDefaultAndTakesAUsableRemoteValue) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool expected;
    };
    // Three rows expect false, which is also the default, so they show that nothing was changed;
    // the second row is the one that shows a value being taken over.
    const std::vector<Case> cases = {
        {"no remote value: the asset's default", std::nullopt, false},
        {"the fixed joystick", R"({"FixedJoystick":true})", true},
        {"a text for the flag keeps the default", R"({"FixedJoystick":"yes"})", false},
        {"not JSON keeps the default", "{FixedJoystick", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.text) Remote().SetServerValue("SettingConfig", *c.text);
        FirebaseRemote& r = StartRemote();
        EXPECT_FALSE(r.settingConfigDF.FixedJoystick);
        UntilRead();
        const auto defaults = Remote().defaults();
        ASSERT_EQ(defaults.count("SettingConfig"), 1u);
        EXPECT_EQ(defaults.at("SettingConfig"), Brelvo::FirebaseService::RecordToText(r.settingConfigDF));
        EXPECT_EQ(r.settingConfig.FixedJoystick, c.expected);
    }
}

TEST_F(FirebaseRemoteTest, HooksAddTheirDefaultsAndRunBeforeTheCompletionFlag) {
    // Hooks added after the component but before the first frame are still in time for the
    // defaults, which are collected later than the component's creation.
    StartRemote();
    auto* owner = eng().world().CreateObject("Owner")->AddComponent<engine::Component>();
    std::vector<std::string> order;
    FirebaseRemote::AddOnSetDefault(owner, [&](FirebaseRemote::DefaultsMap& d) {
        d["moregameInfor"] = R"({"Moregames":[]})";
        order.push_back("defaults");
    });
    FirebaseRemote::AddOnSetDataCompleted(owner, [&] {
        // Notes the flag as it stands while the hook runs. Since the flag is set afterwards, code
        // that sees it set can rely on this hook's work being done.
        order.push_back(FirebaseRemote::IsFirebaseGetDataCompleted ? "completed after the flag" : "completed");
    });
    auto* gone = eng().world().CreateObject("Gone")->AddComponent<engine::Component>();
    FirebaseRemote::AddOnSetDataCompleted(gone, [&] { order.push_back("gone"); });
    // Destroying the owner before the read takes its hook out, so "gone" must be missing from the
    // order.
    eng().world().Destroy(&gone->gameObject());
    UntilRead();
    EXPECT_EQ(order, (std::vector<std::string>{"defaults", "completed"}));
    EXPECT_EQ(Remote().defaults().at("moregameInfor"), R"({"Moregames":[]})");
}

TEST_F(FirebaseRemoteTest, AServiceStartUpThatFailsStillFetchesAndASecondCallDuringTheCheckWaitsForIt) {
    Platform::AppSim().SetResult(engine::services::DependencyStatus::UnavailableOther);
    // The delay keeps the check open, so that the second call below arrives while it is still
    // running.
    Platform::AppSim().SetLatencyFrames(3);
    engine::LogCapture log;
    StartRemote();
    int extra = 0;
    // Joins the running check instead of starting another: one check is counted, and the callback
    // runs once when it ends, even though the check failed.
    Brelvo::FirebaseService::FirebaseInstance::CheckAndTryInit([&] { ++extra; });
    EXPECT_EQ(Platform::AppSim().checksStarted(), 1);
    UntilRead();
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableOther"), 1);
    EXPECT_FALSE(Brelvo::FirebaseService::FirebaseInstance::HasInstance());
    // Says that the check is over, not that it succeeded: there is no instance, yet the fetch was
    // requested.
    EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
    EXPECT_EQ(Remote().fetchesRequested(), 1);

    // After a failure a later call checks again.
    Platform::AppSim().SetResult(engine::services::DependencyStatus::Available);
    Brelvo::FirebaseService::FirebaseInstance::CheckAndTryInit([&] { ++extra; });
    RunFor(0.5);
    EXPECT_EQ(Platform::AppSim().checksStarted(), 2);
    EXPECT_EQ(extra, 2);
    EXPECT_TRUE(Brelvo::FirebaseService::FirebaseInstance::HasInstance());
    EXPECT_EQ(log.Count(LogLevel::Info, "Firebase Available!"), 1);
}

// ---- The facade's ads settings ------------------------------------------------------

TEST_F(FirebaseRemoteTest, TheAdsSettingsComeFromTheRecordsAndSwitchTheLog) {
    struct Case {
        const char* name;
        const char* text;
        bool logOn;
        int interval;
        float loading;
    };
    // A refused text is dropped whole: with the interval -5 the IsEnableDebug false beside it is
    // not applied either, so the log stays on and the interval stays 60. In the "debug on" row
    // TimeLoading is left out and comes to 1.5.
    const std::vector<Case> cases = {
        {"debug off", R"({"IsEnableDebug":false,"IsUseBanner":true,"InterstitialInterval":90,"TimeLoading":0.5})", false,
         90, 0.5f},
        {"debug on", R"({"IsEnableDebug":true,"InterstitialInterval":30})", true, 30, 1.5f},
        {"not JSON keeps the settings", "oops", true, 60, 1.5f},
        {"a negative interval keeps the settings", R"({"IsEnableDebug":false,"InterstitialInterval":-5})", true, 60,
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Remote().SetServerValue("api_infor", c.text);
        engine::LogCapture log;
        StartServices();
        EXPECT_TRUE(engine::Log::Enabled());  // on at start
        UntilRead();
        EXPECT_EQ(engine::Log::Enabled(), c.logOn);
        EXPECT_EQ(api->ApiInfor.InterstitialInterval, c.interval);
        EXPECT_FLOAT_EQ(api->ApiInfor.TimeLoading, c.loading);
        // The line is there even in the row that switches the log off, so it is written before the
        // setting takes effect.
        EXPECT_EQ(log.Count(LogLevel::Info, std::string("Tag Brelvo log  FirebaseRemote - key api_infor:") + c.text), 1);
        // The facade's defaults went to the service with the others.
        EXPECT_EQ(Remote().defaults().at("api_infor"), Brelvo::FirebaseService::RecordToText(api->ApiInforAndroid));
        // The switch is reached through the class and not through the run's objects, so a row that
        // turned it off undoes that here; the next round expects the log to be on before its read.
        engine::Log::SetEnabled(true);
    }
}

TEST_F(FirebaseRemoteTest, WithoutAnAdsManagerTheFacadeAddsNoRemoteHooks) {
    // This text asks for the log to be off, so a log that stays on shows that the facade did not
    // take it up.
    Remote().SetServerValue("api_infor", R"({"IsEnableDebug":false})");
    StartServices(/*withAds=*/false);
    UntilRead();
    EXPECT_TRUE(engine::Log::Enabled());
    EXPECT_EQ(Remote().defaults().count("api_infor"), 0u);
}

}  // namespace servicestest
