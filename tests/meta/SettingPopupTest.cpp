// The settings popup over a real play scene: opened at home and in battle,
// its toggles showing the saved settings without recording anything, each
// player change saved and reported, the resume at home and through the
// battle countdown, and the three ways out (home behind an interstitial,
// replay, skip for a rewarded ad). Then the two audio components.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ZombieModeManager.h"
#include "battle_ui/CountdownContinue.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/CanvasManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/save/ISaveData.h"
#include "framework/save/SaveGameManager.h"
#include "framework/flow/SceneLoadManager.h"
#include "meta/framework/SettingPopup.h"
#include "meta/framework/SettingPopupTemplate.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "framework/audio/SliderAudio.h"
#include "framework/core/TimeManager.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/IAnalytic.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/RecordingAnalytics.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"

namespace settingpopuptest {

using RecordingBackend = testsupport::RecordingAnalytics;

using Brelvo::Analytics::AnalyticsParameters;
using engine::Ref;
using engine::Vec2;

constexpr double kCountdownSeconds = 3;  // real seconds of the test's resume countdown

// One sound with one clip and no music tracks. The click test further down counts the starts of
// this very clip, so the two names must agree.
const char* kSoundList = R"({"sounds": [{"name": "button", "clips": ["click.wav"]}], "tracks": []})";

// Counts the writes of the mandatory save file: the store asks every
// registered record for its text on each write.
class SaveProbe : public ISaveData {
public:
    int writes = 0;
    // Hands back an empty object, so the probe counts the write without adding settings of its own
    // to the file.
    nlohmann::ordered_json GetData() override {
        ++writes;
        return nlohmann::ordered_json::object();
    }
    // The rest of the interface is left without effect: the probe has nothing to load and reports
    // no change of its own.
    void SetData(const std::string&) override {}
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override {}
    bool DataChanged() const override { return false; }
    void SetDataChanged(bool) override {}
};

using FakeAds = testsupport::HandAnsweredAds;

// Watches the popup from outside on four channels: bus counters for pause, continue and setting
// posts, the probe for save writes, the recording backend for analytics, and the hand-answered ads
// for banners and ad requests. Tests clear a channel right before the action they measure.
class SettingPopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Listeners, save records and mixer values are static and outlast a single test, so they
        // are emptied before anything below registers itself.
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        AudioManager::mixBuffer.clear();
        eng().device().SetScreenSize(1920, 1080);
        eng().device().SetAppVersion("1.4.2");
        // Both assets are put in place before the scene is loaded, because its AudioManager is
        // built during that load.
        eng().assets().Put("SoundList", nlohmann::json::parse(kSoundList));
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        RegisterSettingPopupTemplate(eng());
        CountBus(EventID::PauseGame, "pause", pauses);
        CountBus(EventID::ContinueGame, "continue", continues);
        CountBus(EventID::UpdateSetting, "setting", updateSettings);

        // The services and the loader outlive the play scene, as at run time.
        engine::World& w = eng().world();
        engine::GameObject* apiObject = w.CreateObject("API");
        apiObject->KeepAlive();
        api = apiObject->AddComponent<API>();
        // A child of the API object, so it is kept alive along with its parent and needs no
        // KeepAlive of its own.
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<FakeAds>();
        api->adsManager = ads.get();
        engine::GameObject* tracking = w.CreateObject("TrackingManager");
        tracking->KeepAlive();
        trackingManager = tracking->AddComponent<Brelvo::Analytics::TrackingManager>();
        engine::GameObject* toast = w.CreateObject("Toast");
        toast->KeepAlive();
        toast->AddComponent<ToastMgr>();
        engine::GameObject* loader = w.CreateObject("Loader");
        loader->KeepAlive();
        loader->AddComponent<SceneLoadManager>();
        RegisterPlayScene();
        eng().scenes().LoadScene("GamePlay");
        Frames(2);
        // After the first frames, which set up the services' own defaults.
        api->ApiInfor.IsUseBanner = true;
        api->ApiInfor.IsUseInterstitial = true;
        backend = std::make_shared<RecordingBackend>();
        // Replaces the whole list of backends after the load, so the recording starts empty and
        // holds nothing from the start of the scene.
        trackingManager->Analytics = {backend};
        // Registered last, so writes made while the scene was built are not counted. The map holds
        // a pointer to a member of this fixture, which is why TearDown has to take it out again.
        SaveGameManager::I().mMandatory["ZzSaveProbe"] = &probe;
    }
    void TearDown() override {
        // Emptied here so that a save during the teardown no longer reaches the probe, and once
        // more at the end so that a record added meanwhile is not left to the next test.
        SaveGameManager::I().mMandatory.clear();
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // The callback holds a reference to the counter, so the counter must outlive the listener. It
    // does: the counters are fixture members, and TearDown drops the listeners while the fixture
    // still stands.
    void CountBus(EventID id, const char* key, int& counter) {
        EventDispatcher::RegisterListener(id, EventCallback(nullptr, key, [&counter](engine::Component*, const std::any&) {
                                              ++counter;
                                          }));
    }

    // The play scene: canvas with the menu stack, progress, time manager,
    // sound manager and the battle display with a resume countdown of 3 real
    // seconds ending in "Continue".
    void RegisterPlayScene() {
        eng().scenes().Register("GamePlay", [](engine::World& w) {
            auto* canvas = engine::RectTransform::Create(w, "Canvas");
            canvas->gameObject().AddComponent<engine::Canvas>();
            canvas->gameObject().AddComponent<CanvasManager>();
            w.CreateObject("GameData")->AddComponent<GameData>();
            w.CreateObject("TimeManager")->AddComponent<TimeManager>();
            w.CreateObject("AudioManager")->AddComponent<AudioManager>();
            auto* display = w.CreateObject("GamePlayUI")->AddComponent<GamePlayUI>();
            engine::GameObject* panel = w.CreateObject("Countdown", &display->transform());
            panel->AddComponent<CountdownContinue>();
            auto* animator = panel->AddComponent<engine::Animator>();
            // The popup holds the time scale at 0 while the countdown runs. On scaled time the
            // clip would stand still, its event would not come and the game would stay paused.
            animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
            engine::AnimationClip clip;
            clip.duration = static_cast<float>(kCountdownSeconds);
            // The event sits at the very end of the clip, so the game goes on after the full three
            // seconds.
            clip.events = {{static_cast<float>(kCountdownSeconds), "Continue", {}}};
            animator->AddState("Count", clip);
            animator->SetDefaultState("Count");
            // Starts switched off. The tests read this flag to tell whether a close went through
            // the countdown.
            panel->SetActive(false);
            display->countdownPanel = panel;
        });
    }

    // Fetched anew on each call: replay, home and skip reload the scene, and with it comes another
    // GameData.
    GameData& Data() { return *GameData::I(); }
    float TimeScale() { return eng().clock().timeScale(); }
    // Measures unscaled time, because the open popup freezes the scaled clock and a wait on that
    // one would not end.
    void Run(double seconds, float dt = 1.0f / 60) {
        // The tiny amount taken off the end keeps rounding in the summed steps from adding a
        // frame: half a second is meant to be 30 steps of 1/60.
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(dt);
    }
    // Pushes the popup as the home menu and the battle bar do, and lets its
    // opening animation end.
    SettingPopup* Open(bool inBattle) { return OpenWith({std::any(inBattle)}); }
    // Passes the parameters on as they are, also an empty list, which one row of the content test
    // needs. A push that fails is recorded and returned as null.
    SettingPopup* OpenWith(const InitParams& params) {
        auto* popup = dynamic_cast<SettingPopup*>(CanvasManager::Push(GlobalUIInfo::SettingPopup, params));
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return popup;
    }
    // A tap on the centre of a control, as a player would.
    template <class T>
    void Tap(const Ref<T>& control) {
        ASSERT_TRUE(control);
        // The word template is required because the type of control depends on T; without it the
        // compiler would read the < as less-than. A failed assertion above leaves this helper
        // alone, not the calling test.
        eng().input().InjectTap(control->gameObject().template GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(1);
    }
    // Searches inactive children too and returns the first button of that name, or null after
    // recording a failure.
    engine::Button* ChildButton(SettingPopup* popup, const std::string& name) {
        for (auto* b : popup->gameObject().GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject().name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    // Takes the first image found under the toggle as its off mark, so that order in the template
    // matters. A toggle without an image fails the test and counts as not shown, which keeps the
    // null from being read.
    static bool OffMarkShown(const Ref<engine::Toggle>& toggle) {
        const auto* mark = toggle->gameObject().GetComponentInChildren<engine::Image>(true);
        EXPECT_NE(mark, nullptr);
        return mark && mark->enabled();
    }
    static Vec2 Position(const Ref<engine::Button>& button) {
        return button->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    // Reads the object's own flag, not whether its parents are active as well.
    static bool Shown(const engine::GameObject* go) { return go->activeSelf(); }
    // Keeps the parameters of the screen_follow events and drops the others. Comparing the whole
    // list then checks both how many reports were sent and what they said.
    std::vector<AnalyticsParameters> SettingEvents() {
        std::vector<AnalyticsParameters> out;
        for (const auto& e : backend->Named("screen_follow")) out.push_back(e.parameters);
        return out;
    }

    int pauses = 0;
    int continues = 0;
    int updateSettings = 0;
    SaveProbe probe;
    std::shared_ptr<RecordingBackend> backend;
    Ref<API> api;
    Ref<FakeAds> ads;
    Ref<Brelvo::Analytics::TrackingManager> trackingManager;
};

// ---- Opening --------------------------------------------------------------------

TEST_F(SettingPopupTest, OpensAtHomeShowingTheSavedSettingsAndPausesTheGame) {
    // Off and on alternate in the order of the rows below, so a toggle that shows its neighbour's
    // setting is caught.
    Data().SetSoundFX(false);
    Data().SetMusic(true);
    Data().SetVibrate(false);
    Data().ChooseFixedJoystick(true);
    // The four setters above may have saved already; from here on, what is counted comes from the
    // opening.
    probe.writes = 0;

    SettingPopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    struct Row {
        const char* name;
        Ref<engine::Toggle> toggle;
        bool on;
    };
    const std::vector<Row> rows = {{"sound", popup->soundToggle, false},
                                   {"music", popup->musicToggle, true},
                                   {"vibrate", popup->vibrateToggle, false},
                                   {"joystick", popup->joystickToggle, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.toggle->isOn(), r.on);
        // Checked apart from isOn, because a toggle set without notification could change its
        // state and keep the old picture.
        EXPECT_EQ(OffMarkShown(r.toggle), !r.on);
    }
    EXPECT_EQ(popup->versionText->text(), "V 1.4.2");
    EXPECT_EQ(ads->bannerShows, 1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    // Showing what is saved is not a change: nothing saved, nothing reported.
    EXPECT_EQ(probe.writes, 0);
    EXPECT_TRUE(SettingEvents().empty());
    EXPECT_EQ(updateSettings, 0);
}

TEST_F(SettingPopupTest, ReopeningAfterTheSettingsChangedElsewhereRecordsNothing) {
    SettingPopup* popup = Open(false);
    popup->CloseClick();
    Run(0.5);
    ASSERT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
    // The handlers are attached now; the saved settings change behind the popup.
    Data().SetSoundFX(false);
    Data().SetVibrate(false);
    Data().ChooseFixedJoystick(true);
    // Drops the writes made by the setters above, so that a count after the second opening can
    // come from that opening alone.
    probe.writes = 0;
    backend->events.clear();

    ASSERT_EQ(Open(false), popup);  // the cached instance comes back
    EXPECT_FALSE(popup->soundToggle->isOn());
    EXPECT_TRUE(popup->musicToggle->isOn());
    EXPECT_FALSE(popup->vibrateToggle->isOn());
    EXPECT_TRUE(popup->joystickToggle->isOn());
    EXPECT_TRUE(OffMarkShown(popup->soundToggle));
    EXPECT_FALSE(OffMarkShown(popup->joystickToggle));
    // If the toggles were set with notification, the handlers from the first opening would run now
    // and leave a write, a report or a setting post behind.
    EXPECT_EQ(probe.writes, 0);
    EXPECT_TRUE(SettingEvents().empty());
    EXPECT_EQ(updateSettings, 0);
    EXPECT_FALSE(Data().SoundFX());  // nothing written back either
    EXPECT_TRUE(Data().FixedJoystick());
}

TEST_F(SettingPopupTest, ContentFollowsWhereItOpensAndTheLevel) {
    struct Case {
        const char* name;
        InitParams params;
        int level;
        bool homeContent, battleContent, homeButton, closeButton;
        Vec2 closeAt;
    };
    // Where the template puts the close button. The first battle level moves it to the centre, and
    // the rows after that one must find it back here.
    const Vec2 templateClose{170, 54};
    // One instance through all rows: each opening must undo what the last one set.
    const std::vector<Case> cases = {
        {"battle, first level", {std::any(true)}, 0, false, true, false, true, SettingPopup::kCenteredButtonPosition},
        {"battle, later level", {std::any(true)}, 3, false, true, true, true, templateClose},
        {"home", {std::any(false)}, 3, true, false, false, false, templateClose},
        {"home, first level", {std::any(false)}, 0, true, false, false, false, templateClose},
        {"no parameter: home", {}, 3, true, false, false, false, templateClose},
    };
    SettingPopup* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetCurrentLevel(c.level);
        // A new capture for each row, so a warning is counted against the opening that caused it.
        engine::LogCapture log;
        SettingPopup* popup = OpenWith(c.params);
        ASSERT_NE(popup, nullptr);
        if (!first) first = popup;
        EXPECT_EQ(popup, first);
        EXPECT_EQ(popup->isPlayingGame, c.battleContent);
        EXPECT_EQ(Shown(popup->homeContent.get()), c.homeContent);
        EXPECT_EQ(Shown(popup->battleContent.get()), c.battleContent);
        EXPECT_EQ(Shown(&popup->homeButton->gameObject()), c.homeButton);
        EXPECT_EQ(Shown(&popup->closeBtn->gameObject()), c.closeButton);
        if (c.closeButton) {
            EXPECT_EQ(Position(popup->closeBtn), c.closeAt);
        }
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "without its bool parameter"), c.params.empty() ? 1 : 0);
        popup->CloseClick();
        Run(0.5);
        // Closing in battle starts the resume countdown. It has to run out here, or the next row
        // would open the popup over a countdown still in progress.
        if (c.battleContent) Run(kCountdownSeconds + 0.2);
    }
}

// ---- Toggles ----------------------------------------------------------------------

TEST_F(SettingPopupTest, EachToggleChangeSavesItsSettingAndReportsIt) {
    struct Case {
        const char* name;
        // Pointers to members, applied to the popup and to GameData in the loop, so that one body
        // can drive the four rows.
        Ref<engine::Toggle> SettingPopup::*toggle;
        bool (GameData::*saved)() const;
        const char* reported;       // analytics value without "_on" / "_off"
        const char* mixerLevel;     // the mixer parameter it drives, if any
        int saves;                  // writes of the save file per change; -1: not pinned
        int settingPosts;           // UpdateSetting per change
    };
    const std::vector<Case> cases = {
        // The sound manager stores the flag and its volume again, so those two write more than once.
        {"sound", &SettingPopup::soundToggle, &GameData::SoundFX, "sfx", "SoundFX", -1, 0},
        {"music", &SettingPopup::musicToggle, &GameData::Music, "music", "Music", -1, 0},
        {"vibrate", &SettingPopup::vibrateToggle, &GameData::Vibrate, "vibrate", nullptr, 1, 0},
        {"joystick", &SettingPopup::joystickToggle, &GameData::FixedJoystick, "fixed", nullptr, 1, 1},
    };
    SettingPopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<engine::Toggle> toggle = popup->*c.toggle;
        const bool start = (Data().*c.saved)();
        // Goes there and back: the first tap leaves the starting value and the second restores it.
        // Both directions are checked wherever the setting began.
        for (bool expected : {!start, start}) {
            SCOPED_TRACE(expected ? "to on" : "to off");
            probe.writes = 0;
            backend->events.clear();
            updateSettings = 0;
            Tap(toggle);
            EXPECT_EQ(toggle->isOn(), expected);
            EXPECT_EQ((Data().*c.saved)(), expected);
            EXPECT_EQ(OffMarkShown(toggle), !expected);
            const std::string value = std::string(c.reported) + (expected ? "_on" : "_off");
            // Exactly one report per tap. Switching the effects off, for example, must give
            // sfx_off and nothing beside it.
            EXPECT_EQ(SettingEvents(), (std::vector<AnalyticsParameters>{{{"Popup_settings", value}}}));
            if (c.saves >= 0) {
                EXPECT_EQ(probe.writes, c.saves);
            } else {
                EXPECT_GE(probe.writes, 1);
            }
            EXPECT_EQ(updateSettings, c.settingPosts);
            if (c.mixerLevel) {
                // On puts the mixer parameter at 0 and off puts it at -80. Vibration and joystick
                // have no such parameter, and their null name skips this check.
                EXPECT_FLOAT_EQ(*eng().audio().mixer().GetFloat(c.mixerLevel), expected ? 0.0f : -80.0f);
            }
        }
    }
}

TEST_F(SettingPopupTest, AChangeIsKeptAcrossARestartOfTheScene) {
    SettingPopup* popup = Open(false);
    Tap(popup->vibrateToggle);
    Tap(popup->joystickToggle);
    // Read back after the taps instead of being assumed, so the test does not depend on the
    // defaults of a new save.
    const bool vibrate = popup->vibrateToggle->isOn();
    const bool fixed = popup->joystickToggle->isOn();
    popup->ReplayClick();
    Run(2);
    // One load from the setup and one from the replay. The second built a new GameData, so the
    // values compared below have come through the save.
    EXPECT_EQ(eng().scenes().loadCount(), 2);
    EXPECT_EQ(Data().Vibrate(), vibrate);
    EXPECT_EQ(Data().FixedJoystick(), fixed);
    SettingPopup* again = Open(false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->vibrateToggle->isOn(), vibrate);
    EXPECT_EQ(again->joystickToggle->isOn(), fixed);
}

TEST_F(SettingPopupTest, UntilThePlayerChoosesTheJoystickToggleShowsTheRemoteDefault) {
    auto* remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<Brelvo::FirebaseService::FirebaseRemote>();
    // The default in force now and after the fetch reads it back.
    remote->settingConfigDF.FixedJoystick = true;
    remote->settingConfig.FixedJoystick = true;
    SettingPopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    // Opening must not count as choosing. If the popup stored what it shows, the remote default
    // would lose its say as soon as the settings were looked at.
    EXPECT_FALSE(Data().FixedJoystickChosen());
    EXPECT_TRUE(popup->joystickToggle->isOn());  // the default the battle uses now
    EXPECT_TRUE(ZombieModeManager::IsFixedJoystickSetting());

    Tap(popup->joystickToggle);  // the player picks the floating one
    EXPECT_FALSE(popup->joystickToggle->isOn());
    // The flag tells a chosen off from a setting that was not touched yet. Without it the stored
    // false would look like no choice, and the remote default of true would win again.
    EXPECT_TRUE(Data().FixedJoystickChosen());
    EXPECT_FALSE(Data().FixedJoystick());
    EXPECT_FALSE(ZombieModeManager::IsFixedJoystickSetting());  // the remote no longer decides
    EXPECT_EQ(updateSettings, 1);
}

// ---- Closing ----------------------------------------------------------------------

TEST_F(SettingPopupTest, ClosedAtHomeTheGameGoesOnAtOnce) {
    SettingPopup* popup = Open(false);
    ASSERT_EQ(TimeScale(), 0.0f);
    eng().input().InjectTap({40, 40});  // beside the panel
    Frames(1);
    EXPECT_TRUE(popup->closing());
    EXPECT_EQ(continues, 0);  // not before the closing clip ends
    // Gives the closing clip time to end; the popup leaves the stack and the game goes on at that
    // point, not at the tap.
    Run(0.4);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(ads->bannerHides, 0);  // at home the banner stays
    // At home there is no fight to get ready for, so the countdown is passed over.
    EXPECT_FALSE(GamePlayUI::Instance()->countdownPanel->activeSelf());
}

TEST_F(SettingPopupTest, ClosedInBattleTheGameResumesThroughTheCountdown) {
    Data().SetCurrentLevel(2);
    SettingPopup* popup = Open(true);
    Tap(Ref<engine::Button>(popup->closeBtn));
    Run(0.4);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
    EXPECT_EQ(ads->bannerHides, 1);
    EXPECT_TRUE(GamePlayUI::Instance()->countdownPanel->activeSelf());
    // At most 3.1 seconds have passed since the tap, and a part of them went to the closing clip.
    // The countdown's event at 3 seconds is therefore still ahead, and the game must not have
    // moved yet.
    Run(kCountdownSeconds - 0.3);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(continues, 0);
    // Now 3.6 seconds after the tap, past the closing clip and the whole countdown.
    Run(0.5);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(GamePlayUI::Instance()->countdownPanel->activeSelf());
}

// ---- Leaving the level ------------------------------------------------------------

TEST_F(SettingPopupTest, HomeGoesHomeWhateverTheInterstitialAnswers) {
    struct Case {
        const char* name;
        bool interstitials;           // the remote settings allow them
        // Left empty when no ad is expected; the test then takes the branch that checks that none
        // was asked for.
        std::optional<bool> answer;   // what the ad answers, when one is asked
    };
    const std::vector<Case> cases = {
        {"ad shown", true, true},
        {"ad failed", true, false},
        {"no ad available", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A static flag that the row before has set to true. Without the reset, the check before
        // the ad's answer would fail in the second row.
        GameplayMenu::isHome = false;
        Data().SetCurrentLevel(6);
        api->ApiInfor.IsUseInterstitial = c.interstitials;
        ads->interstitials.clear();
        ads->interstitialPlaces.clear();
        backend->events.clear();
        // The count runs on across the rows, so each row compares with its own starting value.
        const int loads = eng().scenes().loadCount();
        SettingPopup* popup = Open(true);
        ASSERT_NE(popup, nullptr);

        Tap(Ref<engine::Button>(popup->homeButton));
        EXPECT_EQ(TimeScale(), 1.0f);
        if (c.answer) {
            // An assertion that stops the test, since the lines below read the first element of
            // the list.
            ASSERT_EQ(ads->interstitials.size(), 1u);
            EXPECT_EQ(ads->interstitialPlaces[0], AnalyticID::LocationTracking::BackHome);
            EXPECT_FALSE(GameplayMenu::isHome);  // nothing before the answer
            EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
            Tap(Ref<engine::Button>(popup->homeButton));  // a second tap asks nothing more
            EXPECT_EQ(ads->interstitials.size(), 1u);
            // The ad is answered by hand through the callback the popup passed. Shown or failed,
            // the answer leads home, so the checks after this block are the same for the three
            // rows.
            ads->interstitials[0](*c.answer);
        } else {
            EXPECT_TRUE(ads->interstitials.empty());
        }
        EXPECT_TRUE(GameplayMenu::isHome);
        EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
        Tap(Ref<engine::Button>(popup->homeButton));  // the load is under way
        // Two taps came before the load and one during it, or one and one without an ad; the end
        // of the level may still be reported just once.
        EXPECT_EQ(backend->Named("world_end").size(), 1u);
        // The check above lets the test continue after a failure, so the first element is read
        // only if there is one.
        if (!backend->Named("world_end").empty()) {
            // The level index 6 is reported as 7, counted from 1, in both parameters. They are
            // written as 64-bit integers because the comparison also takes in the stored type.
            const AnalyticsParameters expected = {{"end_world_id", int64_t(7)}, {"end_world_result_quit", int64_t(7)}};
            EXPECT_EQ(backend->Named("world_end")[0].parameters, expected);
        }
        Run(2);
        EXPECT_EQ(eng().scenes().loadCount(), loads + 1);
        EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
        EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
    }
}

TEST_F(SettingPopupTest, ReplayReloadsTheLevelWithoutAdOrReport) {
    Data().SetCurrentLevel(4);
    SettingPopup* popup = Open(true);
    // Opening the popup may have sent events. Once they are dropped, an empty list below speaks
    // for the replay alone.
    backend->events.clear();
    Tap(Ref<engine::Button>(ChildButton(popup, "ReplayButton")));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
    EXPECT_TRUE(ads->interstitials.empty());
    EXPECT_TRUE(ads->rewards.empty());
    EXPECT_TRUE(backend->events.empty());
    Run(2);
    EXPECT_EQ(eng().scenes().loadCount(), 2);
    // Replay keeps the level: the index is the same after the scene was built anew.
    EXPECT_EQ(Data().CurrentLevel(), 4);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
}

TEST_F(SettingPopupTest, SkipActsOnlyOnAWatchedRewardedAd) {
    struct Case {
        const char* name;
        bool rewarded;
        int levelAfter, unlockedAfter;
        bool reloads;
    };
    const std::vector<Case> cases = {
        {"rewarded", true, 5, 5, true},
        {"not rewarded", false, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each row, because the rewarded one has moved both values from 4 to 5.
        Data().SetCurrentLevel(4);
        Data().SetLevelUnlocked(4);
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        const int loads = eng().scenes().loadCount();
        SettingPopup* popup = Open(true);
        ASSERT_NE(popup, nullptr);
        // Looked up by its name in the template, so renaming the button there breaks this test.
        Ref<engine::Button> skip(ChildButton(popup, "SkipLevelButton"));

        Tap(skip);
        EXPECT_EQ(TimeScale(), 1.0f);
        ASSERT_EQ(ads->rewards.size(), 1u);
        EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::SkipLevel);
        // A second tap while the ad is pending asks for nothing and is not
        // taken as a refused ad.
        Tap(skip);
        EXPECT_EQ(ads->rewards.size(), 1u);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(Data().CurrentLevel(), 4);

        // Until this answer the level has to stay at 4. A true moves it on and reloads the scene,
        // a false leaves the popup where it was.
        ads->rewards[0](c.rewarded);
        Run(2);
        EXPECT_EQ(Data().CurrentLevel(), c.levelAfter);
        EXPECT_EQ(Data().LevelUnlocked(), c.unlockedAfter);
        EXPECT_EQ(eng().scenes().loadCount(), loads + (c.reloads ? 1 : 0));
        EXPECT_EQ(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup), !c.reloads);
        // After a reload the popup and its skip button belong to the scene that is gone, so the
        // rest is for the refused ad, where both still exist.
        if (c.reloads) continue;
        // Still open at time scale 1, and the player may try again.
        EXPECT_EQ(TimeScale(), 1.0f);
        Tap(skip);
        // A refusal ends the waiting: this tap asks for a second ad, unlike the one made while the
        // first was pending.
        EXPECT_EQ(ads->rewards.size(), 2u);
        ads->rewards[1](false);
        popup->CloseClick();
        Run(0.5 + kCountdownSeconds);
    }
}

TEST_F(SettingPopupTest, BoundButtonsOfTheFirstLevel) {
    Data().SetCurrentLevel(0);
    SettingPopup* popup = Open(true);
    ASSERT_FALSE(popup->homeButton->gameObject().activeSelf());
    // Called directly, as a button bound to it would do. It brings back the home button that the
    // first level had hidden and puts it in the centre, where the close button stands on that
    // level.
    popup->CheckSkipLevel();
    EXPECT_TRUE(popup->homeButton->gameObject().activeSelf());
    EXPECT_EQ(Position(popup->homeButton), SettingPopup::kCenteredButtonPosition);

    popup->SetHomeButton();
    // 100 of 255 in the three colour channels, about 0.39, with full opacity.
    const engine::Color grey{100.0f / 255, 100.0f / 255, 100.0f / 255, 1};
    EXPECT_FALSE(popup->homeButton->interactable());
    EXPECT_EQ(popup->homeButton->gameObject().GetComponent<engine::Image>()->color(), grey);
    // The icon is the button's first child and is tinted apart from the button's own image, so
    // both are checked.
    const auto* icon = popup->homeButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->color(), grey);
    // Not interactable: a tap does not leave.
    Tap(Ref<engine::Button>(popup->homeButton));
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
}

// ---- Audio components ---------------------------------------------------------------

class AudioComponentsTest : public testsupport::EngineTest {
protected:
    // Sets up no scene and no AudioManager, just the progress and the sound list. A test can thus
    // decide for itself whether a sound manager exists.
    void SetUp() override {
        EngineTest::SetUp();
        SaveGameManager::I().mMandatory.clear();
        AudioManager::mixBuffer.clear();
        eng().assets().Put("SoundList", nlohmann::json::parse(kSoundList));
        data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    GameData* data = nullptr;
};

TEST_F(AudioComponentsTest, ButtonSoundShowsTheSavedSettingAndRunsTheChangeOnlyWhenItChanges) {
    struct Case {
        const char* name;
        bool isMusic, isAll, isVibrate;
        bool music, sfx;
        bool before;
        bool shown;
    };
    // In the rows up to the last, before is the opposite of shown, so a change is expected; the
    // vibration row starts with the value it keeps. With isAll the toggle is on if music and
    // effects both are, whether or not isMusic is set.
    const std::vector<Case> cases = {
        {"music on", true, false, false, true, false, false, true},
        {"music off", true, false, false, false, true, true, false},
        {"effects on", false, false, false, false, true, false, true},
        {"effects off", false, false, false, true, false, true, false},
        {"all, music only", true, true, false, true, false, true, false},
        {"all, effects only", true, true, false, false, true, true, false},
        {"all, both", true, true, false, true, true, false, true},
        {"all without music flag", false, true, false, false, true, true, false},
        {"vibration left alone", false, false, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetMusic(c.music);
        data->SetSoundFX(c.sfx);
        engine::GameObject* go = eng().world().CreateObject("Toggle");
        // Built while inactive, so that the flags below are set before the component starts and
        // reads them. Switched on too early, it would show the setting for its default flags.
        go->SetActive(false);
        auto* toggle = go->AddComponent<engine::Toggle>();
        // Set silently, so that the list of changes holds what ButtonSound does and not this
        // preparation.
        toggle->SetIsOnWithoutNotify(c.before);
        std::vector<bool> changes;
        toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
        auto* sound = go->AddComponent<ButtonSound>();
        sound->isMusic = c.isMusic;
        sound->isAll = c.isAll;
        sound->isVibrate = c.isVibrate;
        go->SetActive(true);
        // The toggle was not assigned here; the component has found it on its own object.
        EXPECT_EQ(sound->toggle.get(), toggle);
        EXPECT_EQ(toggle->isOn(), c.shown);
        // Once with the value shown when it changed; never for the same value.
        EXPECT_EQ(changes, c.before == c.shown ? std::vector<bool>{} : std::vector<bool>{c.shown});
        eng().world().Destroy(go);
        // Lets the destruction take effect before the next row builds its toggle.
        Frames(1);
    }
}

TEST_F(AudioComponentsTest, ButtonSoundClickPlaysTheButtonSoundWhenASoundManagerExists) {
    engine::GameObject* go = eng().world().CreateObject("Button");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<ButtonSound>();
    button->onClick.Invoke();  // no sound manager: nothing, and none is made
    EXPECT_FALSE(AudioManager::Exists());
    eng().world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    // The same listener now finds the manager that was made after it, so the lookup happens at the
    // click and not when the component starts.
    button->onClick.Invoke();
    // One start for two clicks: the first came before there was a manager and was not played
    // later.
    EXPECT_EQ(eng().audio().headless()->CountStarts("click.wav"), 1);
}

TEST_F(AudioComponentsTest, SliderAudioShowsTheSavedVolumeSilently) {
    // Two different volumes, so a slider that reads the wrong one shows it.
    data->SetMusicVolume(0.3f);
    data->SetSoundFXVolume(0.7f);
    struct Case {
        const char* name;
        bool isMusic;
        float shown;
    };
    const std::vector<Case> cases = {{"music", true, 0.3f}, {"effects", false, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = eng().world().CreateObject("Slider");
        go->SetActive(false);
        auto* slider = go->AddComponent<engine::Slider>();
        int changes = 0;
        // Attached before the slider is switched on, so a notification sent while the saved volume
        // is filled in would be counted.
        slider->onValueChanged.AddListener([&changes](float) { ++changes; });
        go->AddComponent<SliderAudio>()->isMusic = c.isMusic;
        go->SetActive(true);
        EXPECT_FLOAT_EQ(slider->value(), c.shown);
        EXPECT_EQ(changes, 0);
    }
}

}  // namespace settingpopuptest
