// A screen or button that reports itself, and the fan-out's reports that
// the game does not send today: each report's event, parameters and route
// over the recording service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "services/ScreenAnalytics.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using Brelvo::Analytics::AnalyticsParameters;
using engine::services::AnalyticsParam;
using engine::LogLevel;

// Checks what the tracker and the self-reporting component send, by reading back the recording
// service. StartTracking() creates the remote and the tracker and waits until both are up, because
// reports made earlier are dropped. Tests about that early phase create the two by hand with a
// start latency instead. Analytics() turns the recorded events into plain name and parameter
// pairs, so whole lists can be compared at once, including their order and number.
class FanOutReportsTest : public ServicesTest {
protected:
    void StartTracking() {
        remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        tracking = eng().world().CreateObject("TrackingManager")->AddComponent<TrackingManager>();
        // ASSERT_TRUE needs a function that returns void and on failure leaves only this helper,
        // not the calling test.
        ASSERT_TRUE(RunUntil([this] { return FirebaseRemote::IsFirebaseInitCompleted && tracking->IsInited; }));
    }
    struct Event {
        // Names are compared exactly, and so are the parameters below: a missing, extra or
        // reordered parameter makes two events differ.
        std::string name;
        std::vector<AnalyticsParam> params;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> Analytics() {
        std::vector<Event> out;
        for (const auto& r : Recorder().Events("analytics")) out.push_back({r.name, r.params});
        return out;
    }
    ScreenAnalytics* Reporter(ScreenAnalytics::TrackingType type, bool withButton) {
        engine::GameObject* go = eng().world().CreateObject("Reporter");
        // The button is added before the reporter and remembered for the test. Without withButton
        // the member keeps its former value.
        if (withButton) button = go->AddComponent<engine::Button>();
        auto* reporter = go->AddComponent<ScreenAnalytics>();
        // Set after AddComponent(), which works because the reporter acts at its first frame and
        // not on creation. No frame may run before these fields are filled.
        reporter->trackingType = type;
        reporter->screenID = AnalyticID::ScreenID::Popup_win;
        reporter->buttonID = AnalyticID::ButtonID::Button_continue;
        return reporter;
    }
    engine::Ref<engine::Button> button;
};

// Makes an expected value explicitly text, as opposed to the int64_t values, since the recorded
// parameters keep the two apart.
std::string S(const char* s) { return s; }

TEST_F(FanOutReportsTest, AScreenReportsItsAppearanceAtItsFirstFrame) {
    StartTracking();
    Reporter(ScreenAnalytics::TrackingType::Screen, false);
    EXPECT_TRUE(Analytics().empty());  // not inside the creation
    Frames(1, kDt);
    EXPECT_EQ(Analytics(), (std::vector<Event>{{"screen_appear", {{"screenID", S("Popup_win")}}}}));
    // Five more frames show that the report is sent once and not on every frame.
    Frames(5, kDt);
    EXPECT_EQ(Analytics().size(), 1u);
}

TEST_F(FanOutReportsTest, AButtonReportsEachTapWithItsScreenUntilTheReporterGoes) {
    StartTracking();
    ScreenAnalytics* reporter = Reporter(ScreenAnalytics::TrackingType::Button, true);
    Frames(1, kDt);
    // In button mode the first frame only hooks up the tap; the screen itself is not reported.
    EXPECT_TRUE(Analytics().empty());
    button->onClick.Invoke();
    button->onClick.Invoke();
    // The parameter's key is the screen's id and its value the button's id, so the key changes
    // from screen to screen.
    const Event follow{"screen_follow", {{"Popup_win", S("Button_continue")}}};
    EXPECT_EQ(Analytics(), (std::vector<Event>{follow, follow}));
    eng().world().Destroy(reporter);
    // One frame lets the destruction take effect before the next tap.
    Frames(1, kDt);
    button->onClick.Invoke();
    EXPECT_EQ(Analytics().size(), 2u);
    // The reporter has to take its listener off the button when it goes, because the button lives
    // on and a later tap would call into a destroyed component.
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(FanOutReportsTest, ButtonModeWithoutAButtonSaysSo) {
    StartTracking();
    engine::LogCapture log;
    Reporter(ScreenAnalytics::TrackingType::Button, false);
    Frames(1, kDt);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "without a Button"), 1);
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(FanOutReportsTest, EachReportSendsItsEventWithItsParameters) {
    using A = AnalyticID;
    struct Case {
        const char* name;
        std::function<void(TrackingManager&)> send;
        std::vector<Event> analytics;
        // Names expected on the attribution route. It is checked in every row, so an empty list
        // states that nothing went there.
        std::vector<std::string> attribution;
    };
    // A level report sends two analytics events, a general one with the level as text and one with
    // the level in its name, plus one attribution event. Level 7 won gives level_end with success
    // 1, Lv_Com_7, and lv_com. A skip counts as success 1 like a victory, while a replay counts as
    // 0 like a loss. The remaining reports leave the attribution list empty, and the last row
    // records nothing on either route.
    const std::vector<Case> cases = {
        {"first play", [](TrackingManager& t) { t.TrackLevelFirstPlay(7); },
         {{"level_start", {{"level_name", S("7")}}}, {"Lv_Start_7", {}}}, {"lv_start"}},
        {"first victory", [](TrackingManager& t) { t.TrackLevelFirstVictory(7); },
         {{"level_end", {{"level_name", S("7")}, {"success", int64_t(1)}}}, {"Lv_Com_7", {}}}, {"lv_com"}},
        {"first lose", [](TrackingManager& t) { t.TrackLevelFirstLose(8); },
         {{"level_end", {{"level_name", S("8")}, {"success", int64_t(0)}}}, {"Lv_Lose_8", {}}}, {"lv_lose"}},
        {"first skip", [](TrackingManager& t) { t.TrackLevelFirstSkip(9); },
         {{"level_end", {{"level_name", S("9")}, {"success", int64_t(1)}}}, {"Lv_Skip_9", {}}}, {"lv_skip"}},
        {"first replay", [](TrackingManager& t) { t.TrackLevelFirstReplay(10); },
         {{"level_end", {{"level_name", S("10")}, {"success", int64_t(0)}}}, {"Lv_Replay_10", {}}}, {"lv_replay"}},
        {"game play",
         [](TrackingManager& t) {
             // The mode none adds no parameter: only the level and then the caller's own entries
             // are sent.
             t.TrackGamePlay(A::GamePlayEvent::game_start, 3, A::GameModeName::none, AnalyticsParameters{{"map", "m1"}});
         },
         {{"game_start", {{"level", S("3")}, {"map", S("m1")}}}}, {}},
        {"button on a screen",
         [](TrackingManager& t) { t.TrackButtonGameScreen(A::ScreenID::Popup_win, A::ButtonID::Button_continue); },
         {{"game_screen", {{"screen", S("Popup_win")}, {"button", S("Button_continue")}}}}, {}},
        {"economy", [](TrackingManager& t) { t.TrackGameEconomy("coin", 50, A::GameEconomyState::spend, "shop"); },
         {{"game_economy", {{"currency", S("coin")}, {"value", S("50")}, {"state", S("spend")}, {"location", S("shop")}}}},
         {}},
        {"skin", [](TrackingManager& t) { t.TrackGameSkin("Ak47", 2, A::GameItemState::unlock, "roster"); },
         {{"game_skin", {{"type", S("Ak47")}, {"id", S("2")}, {"state", S("unlock")}, {"location", S("roster")}}}}, {}},
        {"skill", [](TrackingManager& t) { t.TrackGameSkill("Shield", A::GameItemState::use, "battle"); },
         {{"game_skill", {{"type", S("Shield")}, {"state", S("use")}, {"location", S("battle")}}}}, {}},
        {"behaviour", [](TrackingManager& t) { t.TrackUserBehavior(A::UseBehaviourState::app_quit, "home"); },
         {{"user_behaviour", {{"state", S("app_quit")}, {"location", S("home")}}}}, {}},
        {"item",
         [](TrackingManager& t) {
             // The caller's entries follow the fixed ones and keep their type: x arrives as the
             // number 1, while the amount 3 is sent as the text "3".
             t.TrackGameItem("Heal", 3, A::GameItemState::earn, "spin", AnalyticsParameters{{"x", 1}});
         },
         {{"game_item",
           {{"item", S("Heal")}, {"value", S("3")}, {"state", S("earn")}, {"location", S("spin")}, {"x", int64_t(1)}}}},
         {}},
        {"the other attribution service", [](TrackingManager& t) { t.TrackSingularEvent("x"); t.ADDTracking(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the recorder, so that each row is compared with its own events alone.
        Restart();
        StartTracking();
        c.send(*tracking);
        EXPECT_EQ(Analytics(), c.analytics);
        EXPECT_EQ(Recorder().EventNames("attribution"), c.attribution);
    }
}

TEST_F(FanOutReportsTest, ReportsBeforeTheServiceStartedAreDropped) {
    // Holds the service's start back for five frames, which leaves time to report after two of
    // them.
    Platform::AppSim().SetLatencyFrames(5);
    remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
    tracking = eng().world().CreateObject("TrackingManager")->AddComponent<TrackingManager>();
    Frames(2, kDt);
    // Guards the test itself: had the service started already, the reports below would not be
    // early ones.
    ASSERT_FALSE(FirebaseRemote::IsFirebaseInitCompleted);
    tracking->TrackLevelFirstVictory(4);
    tracking->TrackGameItem("Heal", 1, AnalyticID::GameItemState::use, "battle");
    ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseInitCompleted); }));
    // Looked at only after the service is up, so reports that had been queued and sent late would
    // be found here.
    EXPECT_TRUE(Recorder().Events("analytics").empty());
    EXPECT_TRUE(Recorder().Events("attribution").empty());
}

TEST_F(FanOutReportsTest, TheScreenOfAButtonReportIsTheOneFocusChangesCarry) {
    StartTracking();
    tracking->TrackButtonGameScreen(AnalyticID::ScreenID::UI_Shop, AnalyticID::ButtonID::Button_shop);
    // Losing the focus carries no screen of its own; the tracker fills in UI_Shop, remembered from
    // the button report before it.
    tracking->OnAppFocus(false);
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (Event{"app_ignore", {{"screen", S("UI_Shop")}}}));
}

TEST_F(FanOutReportsTest, TheAttributionIdBecomesAUserPropertyOnceTheServiceStarted) {
    Platform::AppSim().SetLatencyFrames(5);
    remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
    tracking = eng().world().CreateObject("TrackingManager")->AddComponent<TrackingManager>();
    Frames(1, kDt);
    engine::LogCapture log;
    tracking->SetUserProperty("");
    EXPECT_EQ(log.Count(LogLevel::Info, "FirebaseAnalytics Attribution Id is EMPTY"), 1);
    tracking->SetUserProperty("attr-id-4242");
    // The id is kept at once, although the service has not started and the property cannot be sent
    // yet.
    EXPECT_EQ(std::string(TrackingManager::attributionId), "attr-id-4242");
    auto properties = [this] {
        std::vector<std::pair<std::string, std::vector<AnalyticsParam>>> out;
        // User properties lie among all other records, so they are picked out by their kind.
        for (const auto& r : Recorder().records())
            if (r.kind == "user_property") out.push_back({r.name, r.params});
        return out;
    };
    EXPECT_TRUE(properties().empty());  // waits for the service
    ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseInitCompleted); }));
    // The waiting property goes out in a frame after the start, not in the moment the flag turns
    // true.
    Frames(1, kDt);
    using Property = std::pair<std::string, std::vector<AnalyticsParam>>;
    EXPECT_EQ(properties(), (std::vector<Property>{{"attribution_id", {{"value", S("attr-id-4242")}}}}));
    EXPECT_EQ(log.Count(LogLevel::Info, "FirebaseAnalytics SetUserProperty Attribution Id: " + MaskSecret("attr-id-4242")),
              1);
    // The full id must not appear in any Info line; only its masked form is logged.
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "attr-id-4242"), 0);
}

TEST_F(FanOutReportsTest, EachAttributionTokenComesFromItsEntryInTheSettingsAsset) {
    using T = AnalyticID::AdjustEventToken;
    struct Case {
        const char* key;
        std::function<std::string()> get;
    };
    const std::vector<Case> cases = {
        {"first_open", T::first_open},         {"inter_click", T::inter_click},
        {"inter_impression", T::inter_impression}, {"reward_click", T::reward_click},
        {"reward_completed", T::reward_completed}, {"reward_impression", T::reward_impression},
    };
    nlohmann::json tokens = nlohmann::json::object();
    // Each key gets a value with its own position, from tok000 for first_open to tok005 for
    // reward_impression, so a getter that read another entry would be noticed.
    for (size_t i = 0; i < cases.size(); ++i) tokens[cases[i].key] = "tok00" + std::to_string(i);
    eng().assets().Put("BrelvoSettings", {{"adjustEventTokens", tokens}});
    StartServices(false);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].get(), "tok00" + std::to_string(i)) << cases[i].key;

    // An entry the asset lacks, or no asset at all: the empty text.
    Restart();
    // Replaces the whole asset, so none of the numbered tokens remain and only first_open has an
    // entry.
    eng().assets().Put("BrelvoSettings", {{"adjustEventTokens", {{"first_open", "abc123"}}}});
    StartServices(false);
    EXPECT_EQ(T::first_open(), "abc123");
    EXPECT_EQ(T::reward_completed(), "");
}

}  // namespace servicestest
