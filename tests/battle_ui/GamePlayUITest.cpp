// The battle display built by its template: what each operation shows, the
// first frame's tutorial rule, the bomb counter's event, the item buttons'
// records, the goal captions, the mission button, the kill-streak texts and
// the menu buttons' dots on a settable clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleDisplay.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GamePlayUITemplate.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "data/AchievementManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace {

using engine::DateTime;

// Runs the display in the form its template gives it, next to real game data and a real battle
// state. Each test calls Build first, which pins the clock, wires the objects while staged and
// runs one frame; before that the three pointers are null. The tests then call the display's
// operations, post events or advance frames, and read the widgets back. The dispatcher's listeners
// and GameplayMenu::isGamePlay are static, so they outlive a test's world and TearDown resets
// them.
class GamePlayUITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        GameplayMenu::isGamePlay = false;
        EngineTest::TearDown();
    }
    // The display on a canvas, as the play scene builds it; `tutorialDone`
    // is the saved control tutorial at its first frame.
    void Build(bool tutorialDone = true) {
        // A zero zone offset and a fixed time make saved time texts compare the same way on any
        // machine.
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(kNow);
        engine::World& w = eng().world();
        // As a scene build: every part is wired before the first callbacks.
        w.BeginStaging();
        data = w.CreateObject("GameData")->AddComponent<GameData>();
        battle = w.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        ui = GamePlayUITemplate::Build(w, canvas->gameObject());
        w.EndStaging();
        data->SetControlTutorial(tutorialDone);  // read at the first frame
        Frames(1);
    }
    // Converts seconds to frames at 60 a second; adding 0.5 before the cast rounds to the nearest
    // frame, so 4.5 s gives 270.
    void RunRealSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // An unset reference counts as hidden. activeSelf is the object's own flag, so a part under an
    // inactive parent can still read as shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // The tick is taken to be the caption's first child; a caption without children has no tick
    // showing.
    static bool TickShown(const engine::Text& caption) {
        const auto& children = caption.transform().children();
        return !children.empty() && children.front()->gameObject().activeSelf();
    }

    // Half an hour before the year ends, so a period of one hour or more that starts now finishes
    // in the next year.
    static inline const DateTime kNow = DateTime::FromParts(2026, 12, 31, 23, 30, 0);
    GameData* data = nullptr;
    ZombieModeManager* battle = nullptr;
    GamePlayUI* ui = nullptr;
};

TEST_F(GamePlayUITest, TheTemplateWiresEveryPartTheOperationsReach) {
    Build();
    EXPECT_EQ(ui->listUseItemIngameSlot.size(), 3u);
    for (const auto& slot : ui->listUseItemIngameSlot) EXPECT_TRUE(slot);
    // The dot tests below use positions 0 to 3, so fewer than four entries would make them index
    // past the end.
    EXPECT_GE(ui->buttonNotifications.size(), 4u);
    EXPECT_EQ(ui->bossProgressImages.size(), static_cast<size_t>(GamePlayUITemplate::kBossIcons));
    for (bool wired : {bool(ui->iconBoom), bool(ui->txt_ValueBoom), bool(ui->zombieProgressObject),
                       bool(ui->zombieProgressValue), bool(ui->KillAllZombieText), bool(ui->MissionText),
                       bool(ui->missionIngameButton), bool(ui->missionIngameCanvasGroup),
                       bool(ui->handMissionTutorial), bool(ui->killTextEffect), bool(ui->timeText),
                       bool(ui->countdownPanel), bool(ui->bossNotification), bool(ui->bossImage),
                       bool(ui->bossFillImage), bool(ui->shootTutorial), bool(ui->giftNotification),
                       bool(ui->useItemButton), bool(ui->floatingJoystick_), bool(ui->fixedJoystick_)})
        EXPECT_TRUE(wired);
    EXPECT_EQ(IBattleDisplay::Current(), ui);
}

TEST_F(GamePlayUITest, UntilTheControlTutorialIsDoneTheShootHintShowsAndTheItemButtonsStayHidden) {
    struct Case {
        bool tutorialDone;
        bool hint;
        bool buttons;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.tutorialDone);
        Build(c.tutorialDone);
        EXPECT_EQ(Shown(ui->shootTutorial), c.hint);
        // With the tutorial unfinished the press hides the hint, yet the buttons stay hidden:
        // their state was settled on the first frame and is not worked out again here.
        EXPECT_EQ(Shown(ui->useItemButton), c.buttons);
        // The first press hides the hint but leaves the buttons as they are.
        ui->ShootButton(true);
        EXPECT_FALSE(Shown(ui->shootTutorial));
        EXPECT_EQ(Shown(ui->useItemButton), c.buttons);
        // The next round needs a new world. Listeners of the old display go first, so that none is
        // left pointing at an object the old engine owned; ui is stale until Build sets it again.
        EventDispatcher::ClearAllListener();
        MakeEngine();
    }
}

TEST_F(GamePlayUITest, TheBombCounterFollowsTheBattlesCountOnEveryUpdateBoom) {
    Build();
    EXPECT_FALSE(Shown(ui->iconBoom));
    // The order matters: 3 shows the icon, 0 hides it, and 12 shows it again with two digits.
    // Ending on a shown icon is what gives the last check its meaning.
    for (int64_t bombs : {3, 0, 12}) {
        SCOPED_TRACE(bombs);
        battle->boomCollect = bombs;
        EventDispatcher::PostEvent(EventID::UpdateBoom, nullptr);
        EXPECT_EQ(Shown(ui->iconBoom), bombs >= 1);
        if (bombs >= 1) {
            EXPECT_EQ(ui->txt_ValueBoom->text(), "x" + std::to_string(bombs));
        }
    }
    // Hidden, the display no longer listens.
    ui->gameObject().SetActive(false);
    // A display that still listened would hide the icon at zero bombs. The icon's own flag does
    // not change when its parent is switched off, so true here means the event was not handled.
    battle->boomCollect = 0;
    EventDispatcher::PostEvent(EventID::UpdateBoom, nullptr);
    EXPECT_TRUE(Shown(ui->iconBoom));
}

TEST_F(GamePlayUITest, TheButtonsServeShieldRocketRainAndShockwareUntilABoosterTakesTheThird) {
    Build();
    // Reads a button's kind through its record; a button without a record gives None, so the check
    // fails cleanly instead of following a null.
    auto kind = [&](size_t i) {
        const auto& info = ui->listUseItemIngameSlot[i]->info;
        return info ? info->type : ItemIngameType::None;
    };
    EXPECT_EQ(kind(0), ItemIngameType::Shield);
    EXPECT_EQ(kind(1), ItemIngameType::RocketRain);
    EXPECT_EQ(kind(2), ItemIngameType::Shockware);
    ui->SetItemUseSlot3(ItemIngameType::BlackHole);
    EXPECT_EQ(kind(2), ItemIngameType::BlackHole);
    // Only the third button changes hands; the second is checked to show that its neighbour keeps
    // its item.
    EXPECT_EQ(kind(1), ItemIngameType::RocketRain);
    // The record is the item data's own: its icon and countdown.
    const auto record = ui->GetItemIngameInfo(ItemIngameType::BlackHole);
    ASSERT_TRUE(record);
    EXPECT_EQ(ui->listUseItemIngameSlot[2]->info->icon, record->icon);
    // Setting the buttons up again gives the Shockware its button back.
    ui->SetItemUseIngame();
    EXPECT_EQ(kind(2), ItemIngameType::Shockware);
    EXPECT_EQ(ui->itemTypeSlot3, ItemIngameType::None);
    // A kind without a record: an empty button.
    EXPECT_FALSE(ui->GetItemIngameInfo(ItemIngameType::None));
}

TEST_F(GamePlayUITest, TheGoalCaptionNamesTheLevelsGoal) {
    Build();
    struct Case {
        LevelType type;
        const char* caption;  // nullptr: hidden
    };
    // Types with and without a caption are mixed, so the caption has to be hidden and then brought
    // back on the same display, as in Dark, Normal, Mission.
    const Case cases[] = {{LevelType::Dark, "Fix the light"},    {LevelType::Normal, nullptr},
                          {LevelType::Mission, "Complete mission"}, {LevelType::Rescue, "Save the teamate"},
                          {LevelType::Bonus, nullptr},             {LevelType::Boss, "Defeat the boss"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ui->SetLevelInfor(c.type);
        EXPECT_EQ(ui->MissionText->gameObject().activeSelf(), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(ui->MissionText->text(), c.caption);
        }
    }
    // Choosing a goal leaves it unticked; the tick appears only once the mission is reported
    // complete.
    EXPECT_FALSE(TickShown(*ui->MissionText));
    ui->CompletedMissionIngame();
    EXPECT_TRUE(TickShown(*ui->MissionText));
}

TEST_F(GamePlayUITest, TheMissionButtonRunsItsActionOnlyWhileActive) {
    Build();
    int runs = 0;
    // Disabled on the first frame.
    EXPECT_FALSE(ui->missionIngameButton->interactable());
    EXPECT_FLOAT_EQ(ui->missionIngameCanvasGroup->alpha(), 0.3f);
    // The action holds a reference to the local counter, so it must not be run after this test
    // returns. DisableMissionIngame below drops it.
    ui->ActiveMissionIngame([&] { ++runs; });
    EXPECT_TRUE(ui->missionIngameButton->interactable());
    EXPECT_FLOAT_EQ(ui->missionIngameCanvasGroup->alpha(), 1.0f);
    ui->missionIngameButton->onClick.Invoke();
    EXPECT_EQ(runs, 1);
    ui->ActiveHandTutorialMission(true);
    EXPECT_TRUE(Shown(ui->handMissionTutorial));
    ui->DisableMissionIngame();
    EXPECT_FALSE(Shown(ui->handMissionTutorial));
    EXPECT_FALSE(ui->missionAction);
    // The click event is raised directly, and the counter stays at 1 because the stored action is
    // gone, not merely because the button looks disabled.
    ui->missionIngameButton->onClick.Invoke();
    EXPECT_EQ(runs, 1);
    // Lifted above a tutorial shade on a canvas of its own, and back.
    ui->SetTutMissionButton(true);
    auto* own = ui->missionIngameButton->GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->sortingLayerName(), "UI");
    EXPECT_EQ(own->sortingOrder(), 70);
    ui->SetTutMissionButton(false);
    // The canvas is looked for after a frame, which leaves room for a component removal that is
    // completed at the frame's end.
    Frames(1);
    EXPECT_EQ(ui->missionIngameButton->GetComponent<engine::Canvas>(), nullptr);
}

TEST_F(GamePlayUITest, AKillStreakTextIsOneOfTheFiveAndASecondWithinFiveRealSecondsIsDropped) {
    Build();
    const std::set<std::string> five{"UNSTOPPABLE", "GODLIKE", "RAMPAGE", "KILLING SPREE", "MONSTER KILL"};
    // An empty text asks for a random pick from the five; a text that is not empty is shown as
    // given.
    ui->ActiveKillTextEffect("");
    EXPECT_TRUE(five.count(ui->killTextEffect->text()));
    const std::string first = ui->killTextEffect->text();
    // Paused or not, the text lasts 5 s of real time.
    eng().clock().SetTimeScale(0);
    // At 4.5 s the first text is still up, so the next request is dropped, not queued. One more
    // second makes 5.5 s, past the limit, and the text hides even with the time scale at 0.
    RunRealSeconds(4.5);
    ui->ActiveKillTextEffect("DOUBLE");
    EXPECT_EQ(ui->killTextEffect->text(), first);
    RunRealSeconds(1);
    EXPECT_FALSE(ui->killTextEffect->gameObject().activeSelf());
    ui->ActiveKillTextEffect("DOUBLE");
    EXPECT_EQ(ui->killTextEffect->text(), "DOUBLE");
    // Every one of the five comes up.
    std::set<std::string> seen;
    // Clearing the flag skips the wait, so each pass draws a new text. The loop ends once all five
    // have been seen; if the draws are even, the chance of missing one in 200 tries is about 5 x
    // 0.8^200, which is practically nil.
    for (int i = 0; i < 200 && seen.size() < five.size(); ++i) {
        ui->textKillShowing = false;
        ui->ActiveKillTextEffect("");
        seen.insert(ui->killTextEffect->text());
    }
    EXPECT_EQ(seen, five);
}

TEST_F(GamePlayUITest, TheSpinAndGiftDotsShowWhenNoPeriodRunsOrAtMostASecondIsLeft) {
    Build();
    // The periods come from the configuration, so the cases below are built from them and hold for
    // other lengths too. Both must be positive, or no saved time could still have a period
    // running.
    const int spinHours = GameConfiguration::SpinRecord().TimeResetSpin;
    const int giftHours = GameConfiguration::PersonalRecord().TimeResetPersonal;
    ASSERT_GT(spinHours, 0);
    ASSERT_GT(giftHours, 0);
    // Gives the saved form of a moment the given number of seconds before the pinned time.
    auto ago = [](double seconds) { return kNow.AddSeconds(-seconds).ToText(); };
    struct Case {
        const char* name;
        std::string saved;
        int hours;
        bool shown;
    };
    // The limit lies between two and one seconds left. For a one-hour period, a time saved 3598 s
    // ago leaves 2 s and hides the dot, while 3599 s leaves 1 s and shows it. Empty and unreadable
    // texts count as no period running.
    const std::vector<Case> cases = {
        {"never", "", spinHours, true},
        {"10 minutes ago", ago(600), spinHours, false},
        {"2 s left", ago(spinHours * 3600.0 - 2), spinHours, false},
        {"1 s left", ago(spinHours * 3600.0 - 1), spinHours, true},
        {"long past", ago(spinHours * 3600.0 * 5), spinHours, true},
        // Across the year's end on the local clock.
        {"a minute before the new year", DateTime::FromParts(2026, 12, 31, 23, 29, 0).ToText(), spinHours, false},
        {"unreadable", "yesterday", spinHours, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetTimeSpin(c.saved);
        data->SetTimeResetPersonal(c.saved);
        ui->CheckSpinNotif();
        ui->CheckGiftNotif();
        EXPECT_EQ(Shown(ui->buttonNotifications[0]), c.shown);
        // The saved times are measured against the spin period, so they say what the gift dot
        // should do only when both periods are equal. The checks after the loop cover the gift dot
        // in either case.
        if (giftHours == spinHours) {
            EXPECT_EQ(Shown(ui->giftNotification), c.shown);
        }
    }
    // The gift dot reads its own period.
    data->SetTimeResetPersonal(ago(giftHours * 3600.0 - 0.5));
    ui->CheckGiftNotif();
    EXPECT_TRUE(Shown(ui->giftNotification));
    data->SetTimeResetPersonal(ago(60));
    ui->CheckGiftNotif();
    EXPECT_FALSE(Shown(ui->giftNotification));
}

TEST_F(GamePlayUITest, AnUnclaimedAchievementUpToPosition32LightsDotTwoAndFrom33DotThree) {
    Build();
    // The store is added after the display has had its first frame, so the dots must look it up
    // when they are refreshed.
    auto* store = eng().world().CreateObject("Achievements")->AddComponent<AchievementManager>();
    Frames(1);
    ASSERT_EQ(AchievementManager::instance.get(), store);
    struct Case {
        std::vector<int> unclaimed;  // positions achieved and not collected
        std::vector<int> claimed;    // positions achieved and collected
        bool dot2, dot3;
    };
    // 32 and 33 sit on either side of the split, and {0, 40} lights both dots at once. In {5, 35}
    // both ranges hold achieved entries, but they are collected, so neither dot shows.
    const Case cases[] = {{{32}, {}, true, false},     {{33}, {}, false, true},  {{0, 40}, {}, true, true},
                          {{}, {5, 35}, false, false}, {{}, {}, false, false}};
    for (const Case& c : cases) {
        // Refilling the list wipes the previous case. Its 45 entries cover positions 0 to 44,
        // enough for the highest one used, 40.
        store->States.assign(45, AchievementState{});
        for (int i : c.unclaimed) store->States[i].Achieved = true;
        for (int i : c.claimed) store->States[i].Achieved = store->States[i].Collected = true;
        // Every UpdateData refreshes them.
        EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
        EXPECT_EQ(Shown(ui->buttonNotifications[2]), c.dot2);
        EXPECT_EQ(Shown(ui->buttonNotifications[3]), c.dot3);
    }
}

TEST_F(GamePlayUITest, TheRandomDotShowsAboutHalfTheTime) {
    Build();
    int shown = 0;
    // For an even draw, 400 tries give about 200 shown with a standard deviation of 10. The limits
    // of 140 and 260 are six deviations away, so a chance failure is very unlikely.
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        ui->RandomNotification();
        shown += Shown(ui->buttonNotifications[1]) ? 1 : 0;
    }
    EXPECT_GT(shown, kDraws * 35 / 100);
    EXPECT_LT(shown, kDraws * 65 / 100);
}

TEST_F(GamePlayUITest, TheBattleCountersShowOnlyWhileALevelRuns) {
    Build();
    ASSERT_NE(ui->useItemButton->transform().parent(), nullptr);
    // The counters are switched through the parent they share with the item buttons. The buttons'
    // own flag stays on after the finished tutorial, so the parent is the object to look at.
    engine::GameObject* hud = &ui->useItemButton->transform().parent()->gameObject();
    EXPECT_FALSE(hud->activeSelf());
    GameplayMenu::isGamePlay = true;
    // The display picks the flag up while a frame runs, since setting the static alone notifies
    // nobody. That is why a frame follows each change.
    Frames(1);
    EXPECT_TRUE(hud->activeSelf());
    GameplayMenu::isGamePlay = false;
    Frames(1);
    EXPECT_FALSE(hud->activeSelf());
}

}  // namespace
