// The analytics events the game sends today, produced by the game's own
// callers: a fresh install plays its first level through the whole game
// headless (won, then lost), leaves the app and comes back, and changes a
// setting. Each event is checked against the recording analytics service
// with its parameters and their kinds, as the dashboards read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AutoplayDriver.h"
#include "data/GameData.h"
#include "GameScenes.h"
#include "OpenRoomLevel.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "engine/ui/Toggle.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/framework/SettingPopup.h"
#include "services/API.h"
#include "support/EngineFixture.h"

namespace {

using engine::services::AnalyticsParam;
using engine::services::AnalyticsParamValue;
using engine::services::Platform;

using testsupport::OpenRoomLevel;

// One event as the catalogue gives it: its name and its parameters in
// order. A parameter marked `anyInt` must be an integer whose value is the
// play's own (how many items the autoplay used, for example).
struct Param {
    std::string name;
    AnalyticsParamValue value;
    bool anyInt = false;
};
struct Event {
    std::string name;
    std::vector<Param> params;
};

Param Int(std::string name, int64_t v) { return {std::move(name), v}; }
Param Str(std::string name, std::string v) { return {std::move(name), std::move(v)}; }
Param AnyInt(std::string name) { return {std::move(name), int64_t(0), true}; }

std::string Describe(const std::string& name, const std::vector<AnalyticsParam>& params) {
    std::string out = name;
    for (const auto& p : params) {
        out += " " + p.name + "=";
        if (auto* s = std::get_if<std::string>(&p.value)) out += "\"" + *s + "\"";
        else if (auto* i = std::get_if<int64_t>(&p.value)) out += std::to_string(*i);
        else out += std::to_string(std::get<double>(p.value));
    }
    return out;
}

class EventCatalogueTest : public testsupport::EngineTest {
protected:
    // A fresh install plays the fixture as its first level until the
    // milestone `until` was seen `times` times.
    void Play(const nlohmann::json& level, const char* until, int times = 1) {
        RegisterGameScenes(eng());
        eng().assets().Put("Levels/Level_1", level);
        driver = std::make_unique<AutoplayDriver>(eng());
        eng().scenes().LoadScene("Spl");
        auto done = [&] {
            int seen = 0;
            for (const auto& l : driver->milestones()) seen += l.find(until) != std::string::npos;
            return seen >= times;
        };
        for (long i = 0; i < 240 * 60 && !done(); ++i) Step();
        ASSERT_TRUE(done()) << until;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng().step(1.0f / 60);
    }
    SettingPopup* OpenSettings(bool inBattle) {
        auto* popup = dynamic_cast<SettingPopup*>(CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(inBattle)}));
        Step(40);  // its opening animation
        return popup;
    }
    // The analytics events recorded, against the catalogue's, one by one.
    void ExpectSent(const std::vector<Event>& expected) {
        const auto sent = Platform::AnalyticsSim().Events("analytics");
        std::string all;
        for (const auto& r : sent) all += Describe(r.name, r.params) + "\n";
        ASSERT_EQ(sent.size(), expected.size()) << all;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Event& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(sent[i].name, e.name);
            ASSERT_EQ(sent[i].params.size(), e.params.size()) << all;
            for (size_t k = 0; k < e.params.size(); ++k) {
                EXPECT_EQ(sent[i].params[k].name, e.params[k].name);
                if (e.params[k].anyInt) {
                    EXPECT_TRUE(std::holds_alternative<int64_t>(sent[i].params[k].value)) << e.params[k].name;
                } else {
                    EXPECT_EQ(sent[i].params[k].value, e.params[k].value) << e.params[k].name;
                }
            }
        }
    }
    // The driver holds a hook of the engine: it goes first.
    void TearDown() override {
        driver.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<AutoplayDriver> driver;
};

// The first start's cohort day, then every level load's starts.
std::vector<Event> FirstLevelLoad(int64_t version) {
    return {{"cohort_day", {Int("d0", version)}},
            {"world_start", {Int("start_world_id_retry", 1)}},
            {"world_retry_1", {}},
            {"world_start_1", {}},
            {"world_start", {Int("start_world_id", 1)}}};
}

TEST_F(EventCatalogueTest, AWonFirstLevelThenLeavingTheAppAndChangingASetting) {
    Play(OpenRoomLevel("Normal", 1, 3, 14), "level 2 loaded");
    // The player leaves the app and comes back.
    eng().SetFocus(false);
    Step();
    eng().SetFocus(true);
    Step();
    // The sound switched off in the settings at home.
    SettingPopup* settings = OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->soundToggle->isOn());
    settings->soundToggle->SetIsOn(false);
    Step();
    // Coins spent (the progress owner reports every payment).
    ASSERT_NE(GameData::I(), nullptr);
    GameData::I()->SetCoin(GameData::I()->Coin() - 10);
    Step();

    std::vector<Event> expected = FirstLevelLoad(API::GetVersionNumber());
    const std::vector<Event> rest = {
        {"world_end", {Int("end_world_id", 1), Int("end_world_result_win", 1)}},
        {"ingame_user_item_use", {AnyInt("value")}},
        {"ingame_user_mission", {AnyInt("value")}},
        {"world_win_1", {}},
        // The win popup's continue goes through an interstitial.
        {"ads", {Str("type", "interstitial"), Str("state", "show_request"), Str("location", "Win")}},
        // The next level loads: played for the first time.
        {"world_start", {Int("start_world_id_retry", 2)}},
        {"world_retry_2", {}},
        {"world_start_2", {}},
        {"world_start", {Int("start_world_id", 2)}},
        {"app_ignore", {Str("screen", "spl")}},
        {"app_back", {Str("screen", "spl")}},
        {"screen_follow", {Str("Popup_settings", "sfx_off")}},
        {"coin_tracking", {Int("used_coin", 10)}},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ExpectSent(expected);
}

TEST_F(EventCatalogueTest, ALostFirstLevelIsReplayedFromTheLosePopup) {
    Play(OpenRoomLevel("SpeedZombie", 20, 20, 6), "level 1 loaded", 2);
    std::vector<Event> expected = FirstLevelLoad(API::GetVersionNumber());
    const std::vector<Event> rest = {
        {"world_lose_1", {}},
        {"world_end", {Int("end_world_id", 1), Int("end_world_result_lose", 1)}},
        {"ads", {Str("type", "interstitial"), Str("state", "show_request"), Str("location", "Lose")}},
        // Loaded again: a retry, no longer a first play.
        {"world_start", {Int("start_world_id_retry", 1)}},
        {"world_retry_1", {}},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ExpectSent(expected);
}

TEST_F(EventCatalogueTest, LeavingABattleForHomeFromTheSettingsEndsTheWorldAsQuit) {
    Play(OpenRoomLevel("Normal", 1, 3, 14), "play started");
    SettingPopup* settings = OpenSettings(true);
    ASSERT_NE(settings, nullptr);
    settings->OnHomeClick();
    Step(120);
    std::vector<Event> expected = FirstLevelLoad(API::GetVersionNumber());
    const std::vector<Event> rest = {
        {"ads", {Str("type", "interstitial"), Str("state", "show_request"), Str("location", "BackHome")}},
        {"world_end", {Int("end_world_id", 1), Int("end_world_result_quit", 1)}},
        // The home view loads the level behind it again: a level load.
        {"world_start", {Int("start_world_id_retry", 1)}},
        {"world_retry_1", {}},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ExpectSent(expected);
}

}  // namespace
