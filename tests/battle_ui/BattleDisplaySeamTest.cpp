// What the framework and the squad and enemies rely on of the battle
// display and the battle-scene menu: the resume countdown and its end, the
// shoot control's tutorial, the boss gauge and notice, the completed-mission
// flourish, the menu's content and its settings button.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_ui/CountdownContinue.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/core/TimeManager.h"
#include "support/EngineFixture.h"

namespace battledisplaytest {

using engine::GameObject;

// Builds a GamePlayUI or a GameplayMenu in a bare engine world, calls the methods that the rest of
// the game calls, and checks public fields and the clock afterwards. BattleDisplayTest wires the
// display by hand in SetUp, so its tests start with the countdown panel and the boss banner
// hidden. Time passes through RunFor or a direct step, in frames of fixed length. The event
// listeners and the menu's flags are static, so the fixture clears the listeners around each test,
// and one test checks that a new engine clears the flags.
constexpr float kDt = 0.0625f;
constexpr float kCountdown = 1.0f;  // the test panel's animation

class BattleDisplayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        engine::World& w = eng().world();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        ui = w.CreateObject("Canvas")->AddComponent<GamePlayUI>();
        ui->countdownPanel = MakeCountdownPanel();
        ui->zombieProgressObject = w.CreateObject("ZombieProgress");
        GameObject* banner = w.CreateObject("BossNotification");
        ui->bossNotification = banner;
        ui->bossImage = w.CreateObject("BossImage", &banner->transform())->AddComponent<engine::Image>();
        ui->bossFillImage = w.CreateObject("BossFill", &banner->transform())->AddComponent<engine::Image>();
        banner->SetActive(false);
        auto roster = std::make_shared<BossConfig>();
        // Icons are numbered by position while the types run backwards, so entry 0 has the highest
        // type and icon0. Boss_3 is expected to show icon2, the entry at index 2.
        for (int i = 0; i < kBossTypeCount; ++i) {
            BossInfoConfig entry;
            entry.bossIcon = "icon" + std::to_string(i);
            // The entries' own type is not what the icon is looked up by.
            entry.type = static_cast<BossType>(kBossTypeCount - 1 - i);
            roster->listBossInfo.push_back(entry);
        }
        ui->bossConfig = roster;
    }
    void TearDown() override {
        // ContinueCounter registers a callback holding its own pointer and does not remove it, so
        // the listeners go before the base fixture tears down.
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }

    GameObject* MakeCountdownPanel() {
        GameObject* panel = eng().world().CreateObject("CountdownPanel");
        panel->SetActive(false);
        auto* animator = panel->AddComponent<engine::Animator>();
        // StartCountdown sets the time scale to 0. On scaled time this clip would then stand
        // still, its closing event would never fire and the battle would stay paused.
        animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        engine::AnimationClip clip;
        clip.duration = kCountdown;
        clip.events.push_back({kCountdown, "Continue", {}});
        animator->AddState("Countdown", std::move(clip));
        animator->SetDefaultState("Countdown");
        panel->AddComponent<CountdownContinue>();
        return panel;
    }
    void RunFor(double seconds) {
        // The 1e-9 keeps rounding in the summed clock from costing an extra step. A length between
        // two steps is rounded up: 3.2 - 2 * kDt is 3.075 s, which takes 50 steps, or 3.125 s.
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(kDt);
    }
    // Counts ContinueGame posts.
    struct ContinueCounter : engine::Component {
        int posts = 0;
        void OnCreate() override {
            EventDispatcher::RegisterListener(EventID::ContinueGame, EventCallback(this, &ContinueCounter::Heard));
        }
        void Heard(engine::Component*, const std::any&) { ++posts; }
    };

    GamePlayUI* ui = nullptr;
};

TEST_F(BattleDisplayTest, TheResumeCountdownRunsOnRealTimeThenResumes) {
    auto* counter = eng().world().CreateObject("Counter")->AddComponent<ContinueCounter>();
    ui->StartCountdown();
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0);
    EXPECT_TRUE(ui->countdownPanel->activeSelf());

    RunFor(kCountdown - 2 * kDt);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0) << "the game stays still while the panel counts";
    EXPECT_EQ(counter->posts, 0);
    // The 14 steps so far stopped at 0.875 s. Three more reach 1.0625 s, just past the event at 1
    // s, which restores the scale, hides the panel and posts ContinueGame once.
    RunFor(3 * kDt);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
    EXPECT_FALSE(ui->countdownPanel->activeSelf());
    EXPECT_EQ(counter->posts, 1);

    // A second pause counts down again from the start.
    ui->StartCountdown();
    RunFor(kCountdown + 2 * kDt);
    EXPECT_EQ(counter->posts, 2);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
}

TEST_F(BattleDisplayTest, ThePausedBuyPopupRoadEndsRunning) {
    // The buy-item road: PauseGame through the time manager, ContinueGame on
    // close, then the countdown at the end of the closing animation.
    eng().world().CreateObject("TimeManager")->AddComponent<TimeManager>();
    eng().step(kDt);
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0);
    EventDispatcher::PostEvent(EventID::ContinueGame, nullptr);
    // Called straight after ContinueGame with no step between, so the countdown's stop has to win
    // over the resume that was just posted.
    ui->StartCountdown();
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0);
    RunFor(kCountdown + 2 * kDt);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
}

TEST_F(BattleDisplayTest, TheBossGaugeFollowsHealthUpToItsTotal) {
    struct Case {
        float current, total, fill;
    };
    // The rows share one gauge and their order matters. A health above the total is ignored and
    // leaves the fill of the row before: 120 of 100 keeps the 0.5 set by 50 of 100, and 81 of 80
    // keeps the 0 set by 0 of 80.
    const std::vector<Case> cases = {
        {50, 100, 0.5f}, {120, 100, 0.5f}, {100, 100, 1.0f}, {0, 80, 0.0f}, {81, 80, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
        ui->CheckBossProgress(c.current, c.total);
        EXPECT_FLOAT_EQ(ui->bossFillImage->fillAmount(), c.fill);
    }
}

TEST_F(BattleDisplayTest, TheBossesCloseTheNoticeOnlyWhenItShows) {
    ui->ActiveBossNotifi(false, nullptr, nullptr);
    EXPECT_TRUE(ui->zombieProgressObject->activeSelf()) << "banner hidden: nothing changes";

    BossInfor boss{BossType::Boss_3, 7};
    ui->ActiveBossNotifi(true, &boss, nullptr);
    EXPECT_TRUE(ui->bossNotification->activeSelf());
    EXPECT_FALSE(ui->zombieProgressObject->activeSelf());
    // Showing the banner already hid the progress object, so it is switched on by hand to prove
    // that closing the banner hides it too.
    ui->zombieProgressObject->SetActive(true);
    ui->ActiveBossNotifi(false, nullptr, nullptr);
    EXPECT_FALSE(ui->bossNotification->activeSelf());
    EXPECT_FALSE(ui->zombieProgressObject->activeSelf());
}

TEST_F(BattleDisplayTest, TheRoomsNoticeShowsTheBossAndCallsBackAfterTheWarning) {
    ui->bossFillImage->SetFillAmount(0.7f);
    int called = 0;
    BossInfor boss{BossType::Boss_3, 7};
    ui->ActiveBossNotifi(true, &boss, [&] { ++called; });
    EXPECT_FLOAT_EQ(ui->bossFillImage->fillAmount(), 0);
    EXPECT_EQ(ui->bossImage->sprite(), "icon2") << "the icon at the type's position";

    eng().clock().SetTimeScale(0);
    RunFor(5);
    EXPECT_EQ(called, 0) << "the warning counts scaled time";
    eng().clock().SetTimeScale(1);
    // These steps end 3.125 scaled seconds after the scale returned to 1, short of the 3.2 s
    // warning, and the next three reach 3.3125 s. The 5 real seconds before them count for
    // nothing.
    RunFor(3.2 - 2 * kDt);
    EXPECT_EQ(called, 0);
    RunFor(3 * kDt);
    EXPECT_EQ(called, 1);
    RunFor(5);
    EXPECT_EQ(called, 1);
}

TEST_F(BattleDisplayTest, ACompletedMissionShowsTheTickAndRestartsTheCaption) {
    auto* caption = eng().world().CreateObject("MissionText")->AddComponent<engine::Text>();
    // The tick is a child of the caption and the display is handed only the caption, so it has to
    // find the tick through it.
    GameObject* tick = eng().world().CreateObject("Tick", &caption->transform());
    tick->SetActive(false);
    ui->MissionText = caption;
    int starts = 0;
    // Auto-kill is off so the tween outlives its 0.2 s run and can be played again. OnStart then
    // counts the plays: one within the first 0.5 s, a second after the mission completes.
    ui->MissionTextDoAnim = engine::DoScale(caption->transform(), 1.2f, 0.2f)->SetAutoKill(false)->OnStart([&] {
        ++starts;
    });
    RunFor(0.5);
    ASSERT_EQ(starts, 1);
    ui->CompletedMissionIngame();
    EXPECT_TRUE(tick->activeSelf());
    RunFor(kDt);
    EXPECT_EQ(starts, 2);
}

TEST_F(BattleDisplayTest, PressingShootRecordsTheTutorialAndHidesTheHint) {
    eng().world().CreateObject("GameData")->AddComponent<GameData>();
    ui->shootTutorial = eng().world().CreateObject("ShootTutorial");
    ASSERT_FALSE(GameData::I()->ControlTutorial());
    ui->ShootButton(false);
    EXPECT_FALSE(GameData::I()->ControlTutorial());
    EXPECT_TRUE(ui->shootTutorial->activeSelf());
    ui->ShootButton(true);
    EXPECT_TRUE(GameData::I()->ControlTutorial());
    EXPECT_FALSE(ui->shootTutorial->activeSelf());
    // A new engine takes the place of the old one, so ui is not used from here on. The flag can
    // reach the new GameData only through the save.
    MakeEngine();
    EXPECT_TRUE(eng().world().CreateObject("GameData")->AddComponent<GameData>()->ControlTutorial()) << "saved";
}

// ---- the battle-scene menu ------------------------------------------------------

class SettingProbe : public BaseUIMenu {
public:
    // Static so the test can read it without a pointer to the popup, and optional so that opened
    // with false differs from not opened.
    static inline std::optional<bool> opened;
    void Init(const InitParams& params) override {
        BaseUIMenu::Init(params);
        // at throws on an empty array and any_cast on a value that is not a bool, so a wrong
        // parameter does not pass unnoticed.
        opened = std::any_cast<bool>(params.at(0));
    }
};

class GameplayMenuTest : public testsupport::EngineTest {
protected:
    GameplayMenu* MakeMenu() {
        engine::World& w = eng().world();
        auto* menu = w.CreateObject("GameplayMenu")->AddComponent<GameplayMenu>();
        menu->gamePlayContent = w.CreateObject("BattleBar");
        menu->menuContent = w.CreateObject("HomeContent");
        return menu;
    }
};

TEST_F(GameplayMenuTest, TheContentFollowsTheBattleFlag) {
    GameplayMenu* menu = MakeMenu();
    for (bool battle : {true, false}) {
        SCOPED_TRACE(battle ? "battle" : "home");
        GameplayMenu::isGamePlay = battle;
        menu->CheckContent();
        EXPECT_EQ(menu->gamePlayContent->activeSelf(), battle);
        EXPECT_EQ(menu->menuContent->activeSelf(), !battle);
    }
}

TEST_F(GameplayMenuTest, TheFlagsStartClearInEachRunAndInitMarksTheRun) {
    GameplayMenu::isGamePlay = true;
    GameplayMenu::isHome = true;
    GameplayMenu::isAppOpen = true;
    MakeEngine();
    EXPECT_FALSE(GameplayMenu::isGamePlay);
    EXPECT_FALSE(GameplayMenu::isHome);
    EXPECT_FALSE(GameplayMenu::isAppOpen);
    GameplayMenu* menu = MakeMenu();
    // Init takes an empty array here. It sets isAppOpen and applies the content for isGamePlay,
    // which the new engine has just cleared.
    menu->Init({});
    EXPECT_TRUE(GameplayMenu::isAppOpen);
    EXPECT_TRUE(menu->menuContent->activeSelf()) << "a fresh scene lands on the home content";
    EXPECT_FALSE(menu->gamePlayContent->activeSelf());
}

TEST_F(GameplayMenuTest, TheSettingsButtonsSayWhereTheyWerePressed) {
    eng().templates().Register(std::string(GlobalUIInfo::UIDefaultPath) + std::string(GlobalUIInfo::SettingPopup),
                               [](engine::World& w) {
                                   auto* rect = engine::RectTransform::Create(w, "SettingPopup");
                                   rect->gameObject().AddComponent<SettingProbe>()->_UILayer = eUILayer::Popup;
                                   return &rect->gameObject();
                               });
    GameplayMenu* menu = MakeMenu();
    for (bool inBattle : {true, false}) {
        SCOPED_TRACE(inBattle ? "battle bar" : "home content");
        // Without the reset the second pass could read the value of the first.
        SettingProbe::opened.reset();
        menu->OpenSettting(inBattle);
        ASSERT_TRUE(SettingProbe::opened.has_value());
        EXPECT_EQ(*SettingProbe::opened, inBattle);
        EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
}

}  // namespace battledisplaytest
