// The battle-scene menu: where a scene load lands (home content or straight
// into the level), the hero unlock on each wake, the first second of blocked
// touches and the settings buttons, the level start and its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/HomePopupNews.h"
#include "battle_ui/PlaySceneFixture.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"
#include "framework/ui/GlobalUIInfo.h"

namespace gameplaymenutest {

using engine::DateTime;

// ---- The menu on its own ------------------------------------------------------------

class SettingProbe : public BaseUIMenu {
public:
    // One entry for each Init call, so a test can tell how often the popup was opened as well as
    // with which argument. It is static because the buttons open the popup themselves and the test
    // never holds the instance.
    static inline std::vector<bool> opened;
    // The first parameter has to be exactly a bool: std::any_cast throws std::bad_any_cast for any
    // other type, so a button that passes an int fails the test instead of being converted.
    void Init(const InitParams& params) override {
        BaseUIMenu::Init(params);
        opened.push_back(std::any_cast<bool>(params.at(0)));
    }
};

// Sets up a GameData and a canvas but no play scene. The tests can then drive Init, Play and the
// title directly, and can prove that the menu does not bring a level director to life on its own.
class MenuTest : public testsupport::EngineTest {
protected:
    // Midday on day 100 of the year (31 + 28 + 31 + 10). Twelve hours on either side keep the date
    // away from midnight, so counting back whole days gives plain results: one day ago is day 99.
    static DateTime Noon() { return DateTime::FromParts(2026, 4, 10, 12); }

    void SetUp() override {
        EngineTest::SetUp();
        // The dispatcher is reached through static calls and outlives a single test. Listeners
        // left from an earlier fixture would still hold references to its counters.
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        SettingProbe::opened.clear();
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(Noon());
        // The lottery levels of the remote record (its shipped default here).
        nlohmann::json remote = *eng().assets().LoadJson("RemoteDefaults");
        // The braces make a JSON array with the single entry 9. Level 9 is therefore the one
        // lottery level in these tests, and level 8 serves as the counterexample.
        remote["LotteryConfig"]["LevelShowLottery"] = {9};
        eng().assets().Put("RemoteDefaults", remote);
        RegisterFrameworkTemplates(eng());
        GameplayMenuTemplate::Register(eng());
        eng().templates().Register(std::string(GlobalUIInfo::UIDefaultPath) + std::string(GlobalUIInfo::SettingPopup),
                                   [](engine::World& w) {
                                       auto* rect = engine::RectTransform::Create(w, "SettingPopup");
                                       rect->gameObject().AddComponent<SettingProbe>()->_UILayer = eUILayer::Popup;
                                       return &rect->gameObject();
                                   });
        // Both counters are registered before GameData and the menu exist, so events raised while
        // those wake are counted as well.
        Count(EventID::StartGame, "starts", starts);
        Count(EventID::UpdateData, "updates", updates);
        engine::World& w = eng().world();
        data = w.CreateObject("GameData")->AddComponent<GameData>();
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<CanvasManager>();
    }
    // The listeners go first because they refer to counters inside this fixture. The save entries
    // are cleared last, after the base teardown, so nothing that runs during it can leave an entry
    // for the next test.
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    // The callback keeps a reference to the counter, not a copy, so the counter has to live until
    // ClearAllListener runs in TearDown. The key tells this listener apart from others.
    void Count(EventID id, const char* key, int& counter) {
        EventDispatcher::RegisterListener(id, EventCallback(nullptr, key, [&counter](engine::Component*, const std::any&) {
                                              ++counter;
                                          }));
    }
    // Returns null, after recording a failure, when the pushed object is not a GameplayMenu.
    // Callers assert on the result before they use it.
    GameplayMenu* PushMenu() {
        auto* menu = dynamic_cast<GameplayMenu*>(CanvasManager::Push("MainUI/GameplayMenu"));
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Steps whole frames on unscaled time, so it moves on even when the game is paused, and it may
    // overshoot by less than one frame. The small 1e-9 margin stops a rounding error from adding a
    // frame: 0.2 s at 60 frames a second is 12 steps.
    void Run(double seconds, float dt = 1.0f / 60) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(dt);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Sorted by id, so the tests compare which heroes are owned and do not depend on the order in
    // which the save lists them.
    std::vector<int> Owned() const {
        std::vector<int> ids;
        for (const CharacterData& c : data->ListCharacterData()) ids.push_back(c.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> Available() const {
        std::vector<int> ids = data->ListCharacterAvailableID();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    GameData* data = nullptr;
    int starts = 0;
    int updates = 0;
};

// One menu instance goes through all the cases by repeated Init calls. Each case therefore writes
// every flag and saved value that the decision depends on, or the previous row would leak into it.
TEST_F(MenuTest, InitLandsOnTheHomeContentOrWaitsToStartTheLevel) {
    struct Case {
        const char* name;
        int level;
        bool appOpen;  // an earlier Init in this run
        bool newHero, newSkin;
        int lotteryShown;  // GameData::LevelShowLottery
        bool isHome;
        int giftsClaimed;   // GameData::Day
        int lastClaimAgo;   // days since the last claim, on the local calendar
        bool home;
    };
    // Most rows change one reason for going home against a plain level 7 load later in the run.
    // Level 0 outranks every reason, even isHome. With one gift claimed at level 6, a stored claim
    // day of 99 against today's 100 makes the next gift due and shows home; a stored 100 does not.
    const std::vector<Case> cases = {
        {"level 0 on the first launch", 0, false, false, false, 0, false, 0, 0, false},
        {"level 0 with everything pending", 0, false, true, true, 0, true, 0, 0, false},
        {"level 7, first load of the run", 7, false, false, false, 0, false, 1, 0, true},
        {"level 7, later in the run", 7, true, false, false, 0, false, 1, 0, false},
        {"level 10", 10, true, false, false, 0, false, 1, 0, true},
        {"level 15", 15, true, false, false, 0, false, 1, 0, true},
        {"a hero waits for the home view", 7, true, true, false, 0, false, 1, 0, true},
        {"a skin waits for the home view", 7, true, false, true, 0, false, 1, 0, true},
        {"lottery level not shown yet", 9, true, false, false, 8, false, 1, 0, true},
        {"lottery level already shown", 9, true, false, false, 9, false, 1, 0, false},
        {"a level the remote list does not name", 8, true, false, false, 0, false, 1, 0, false},
        {"the player asked for home", 7, true, false, false, 0, true, 1, 0, true},
        {"daily gift due at level 4", 4, true, false, false, 0, false, 0, 0, true},
        {"daily gift due below level 4", 2, true, false, false, 0, false, 0, 0, false},
        {"second gift, last claim yesterday", 6, true, false, false, 0, false, 1, 1, true},
        {"second gift, claimed today", 6, true, false, false, 0, false, 1, 0, false},
        {"seventh gift, last claim yesterday", 6, true, false, false, 0, false, 6, 1, true},
        {"all seven claimed", 6, true, false, false, 0, false, 7, 1, false},
    };
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetCurrentLevel(c.level);
        data->SetLevelShowLottery(c.lotteryShown);
        data->SetDay(c.giftsClaimed);
        // Only the day of the year is stored. Zero days ago gives 100, the same as today, and one
        // day ago gives 99.
        data->SetDayClamReward(Noon().AddDays(-c.lastClaimAgo).dayOfYear());
        // Init itself leaves isAppOpen true, so the flag has to be written again before each call
        // for a first-load row to mean anything.
        GameplayMenu::isAppOpen = c.appOpen;
        GameplayMenu::isHome = c.isHome;
        HomePopupNews::newCharacterAvailable = c.newHero;
        HomePopupNews::newSkin = c.newSkin;

        menu->Init({});
        EXPECT_EQ(Shown(menu->menuContent), c.home);
        EXPECT_FALSE(Shown(menu->gamePlayContent));
        // The count is exactly one even when two waiting cases follow each other, so a repeated
        // Init must not stack a second wait. A case that lands on home after a waiting one has to
        // end that wait, which gives 0.
        EXPECT_EQ(menu->RunningSequences(GameplayMenu::kWaitForFirstStart), c.home ? 0 : 1);
        EXPECT_TRUE(GameplayMenu::isAppOpen);
        EXPECT_EQ(starts, 0);  // no level until its slots are laid out
    }
    // No level director was made while waiting for one.
    Run(0.2);
    // The last case leaves the menu waiting, so these 0.2 s are spent inside that wait. Asking for
    // the director there must not create it.
    EXPECT_FALSE(PhaseManager::Exists());
    EXPECT_EQ(starts, 0);
}

// The claim counts by local date, not by elapsed hours or by the UTC date. Any difference in the
// stored day makes the gift due, even a smaller number, as happens at New Year.
TEST_F(MenuTest, TheDailyGiftFollowsTheLocalCalendarDay) {
    struct Case {
        const char* name;
        DateTime utcNow;
        int zoneMinutes;
        // Already in local time, so the row's zone offset is applied to utcNow alone.
        DateTime lastClaimLocal;
        bool home;
    };
    const DateTime april10 = DateTime::FromParts(2026, 4, 10, 9);
    // 23:30 UTC plus 60 minutes is 00:30 on the 11th, day 101 against 100, so the gift is due.
    // 05:00 UTC on the 11th minus 600 minutes is 19:00 on the 10th, still day 100. January 31 to
    // February 1 goes from 31 to 32, and New Year's Eve to January 1 from 365 to 1.
    const std::vector<Case> cases = {
        {"same local day", DateTime::FromParts(2026, 4, 10, 23, 30), 0, april10, false},
        {"past local midnight east of UTC", DateTime::FromParts(2026, 4, 10, 23, 30), 60, april10, true},
        {"still the 10th west of UTC", DateTime::FromParts(2026, 4, 11, 5), -600, april10, false},
        {"claimed on the 31st, now the 1st", DateTime::FromParts(2026, 2, 1, 12), 0,
         DateTime::FromParts(2026, 1, 31, 12), true},
        {"claimed on New Year's Eve", DateTime::FromParts(2026, 1, 1, 12), 0, DateTime::FromParts(2025, 12, 31, 12), true},
    };
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    // With a run already open, level 6 and two of the seven gifts claimed, the claim date is what
    // decides between home and level in these rows.
    GameplayMenu::isAppOpen = true;
    data->SetCurrentLevel(6);
    data->SetDay(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng().device().clock().SetZoneOffsetMinutes(c.zoneMinutes);
        eng().device().clock().SetNow(c.utcNow);
        // The same claim is stored in two forms, day of the month and day of the year. For New
        // Year's Eve they are 31 and 365.
        data->SetFirstDay(c.lastClaimLocal.day());
        data->SetDayClamReward(c.lastClaimLocal.dayOfYear());
        menu->Init({});
        EXPECT_EQ(Shown(menu->menuContent), c.home);
    }
}

TEST_F(MenuTest, EachWakeMakesTheNextHeroesAvailableAndAFreeOneOwned) {
    // Three roster entries: the first hero, a free one and a paid one; the
    // other ids of the roster order have no entry and are left alone.
    auto roster = std::make_shared<CharacterConfig>(*data->charaterConfig);
    // Ids 0, 3 and 7 stay, which keeps the expected lists short while the roster order still names
    // ids that now have no entry.
    std::erase_if(roster->charConfig, [](const CharConfig& c) { return c.id != 0 && c.id != 7 && c.id != 3; });
    for (CharConfig& c : roster->charConfig) c.isFreeChar = c.id != 3;
    // The edited copy replaces the pointer, so the configuration that was loaded is not changed.
    data->charaterConfig = roster;
    ASSERT_EQ(Owned(), (std::vector<int>{0}));

    struct Wake {
        std::vector<int> owned, available;
        int updates;
    };
    // The update count is a running total. Wake 1 makes 3 and 7 available and raises no event.
    // Wake 2 finds 7 available and free, makes it owned and raises one UpdateData. Wake 3 has
    // nothing left to give, so the total stays at 1, and the paid hero 3 is still only available.
    const std::vector<Wake> wakes = {
        {{0}, {0, 3, 7}, 0},  // available first ...
        {{0, 7}, {0, 3, 7}, 1},  // ... owned on the next wake when free
        {{0, 7}, {0, 3, 7}, 1},
    };
    for (size_t i = 0; i < wakes.size(); ++i) {
        SCOPED_TRACE("wake " + std::to_string(i + 1));
        // Built by hand instead of through the canvas, because the canvas would show its cached
        // instance again and the component would not wake a second time.
        engine::GameObject* go = eng().world().CreateObject("GameplayMenu");
        go->AddComponent<GameplayMenu>();
        EXPECT_EQ(Owned(), wakes[i].owned);
        EXPECT_EQ(Available(), wakes[i].available);
        EXPECT_EQ(updates, wakes[i].updates);
        // The extra frame lets the destroyed menu go before the next one wakes, so each row sees
        // the work of a single menu.
        eng().world().Destroy(go);
        Frames(1);
    }
    // Kept in the save.
    MakeEngine();
    // The engine was just replaced, so the fixture's data pointer belongs to the old world and
    // must not be used here. A new GameData shows what was really stored.
    auto* again = eng().world().CreateObject("GameData")->AddComponent<GameData>();
    EXPECT_TRUE(again->IsCharacterUnlocked(7));
    EXPECT_TRUE(again->IsCharacterAvailable(3));
    EXPECT_FALSE(again->IsCharacterUnlocked(3));
}

TEST_F(MenuTest, TouchesAreBlockedForTheFirstSecondOfEachShowing) {
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->blockClickObj);
    // The second pass checks the showing made by the push at the end of the first, so the block
    // must come back on a cached menu. Sampling at 0.9 s and 1.1 s puts the release close to one
    // second.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        EXPECT_TRUE(Shown(menu->blockClickObj));
        Run(0.9);
        EXPECT_TRUE(Shown(menu->blockClickObj));
        Run(0.2);
        EXPECT_FALSE(Shown(menu->blockClickObj));
        CanvasManager::PopSelf(menu);
        ASSERT_EQ(PushMenu(), menu);  // the cached instance shows again
    }
    // A showing half a second after the last one is blocked a full second.
    Run(0.5);
    // If the timer of the earlier showing survived the pop, it would lift the block about 0.5 s
    // into this one, and the check at 0.9 s would fail.
    CanvasManager::PopSelf(menu);
    PushMenu();
    Run(0.9);
    EXPECT_TRUE(Shown(menu->blockClickObj));
    Run(0.2);
    EXPECT_FALSE(Shown(menu->blockClickObj));
}

TEST_F(MenuTest, TheSettingsButtonsOpenThePopupOnceForWhereTheyArePressed) {
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    // Shown three times: each showing binds the buttons again.
    for (int i = 0; i < 2; ++i) {
        // A binding that was added on each showing without removing the old one would leave three
        // handlers on the button.
        CanvasManager::PopSelf(menu);
        PushMenu();
    }
    struct Case {
        const char* name;
        engine::Ref<engine::Button> button;
        bool inBattle;
    };
    const std::vector<Case> cases = {{"battle bar", menu->settingButton, true},
                                     {"home content", menu->settingHomeButton, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.button);
        SettingProbe::opened.clear();
        c.button->onClick.Invoke();
        // The whole list is compared, so this checks the argument and the number of openings
        // together. Three piled-up handlers would give three entries.
        EXPECT_EQ(SettingProbe::opened, (std::vector<bool>{c.inBattle}));
        EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
        // The popup layer is emptied so that the second button starts without an open popup.
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
}

TEST_F(MenuTest, PlayDoesNothingWhileALevelRuns) {
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    GameplayMenu::isGamePlay = true;
    // A Play that goes through clears isHome, so setting it here makes an unwanted start visible
    // even if no event is raised.
    GameplayMenu::isHome = true;
    // The menu chose its content before these flags changed, so it has to be told to look at them
    // again.
    menu->CheckContent();
    menu->Play();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(GameplayMenu::isHome);
    EXPECT_TRUE(Shown(menu->gamePlayContent));
    EXPECT_FALSE(Shown(menu->menuContent));
    EXPECT_FALSE(CanvasManager::IsPopupShow());
}

// Saved levels count from zero and the title counts from one, so 11 reads as 12. Saved level 100
// would give 101 and is held at 100, while a bonus level shows no number at all.
TEST_F(MenuTest, TheTitleShowsTheLevelNumberAndNeverPassesTheLastLevel) {
    struct Case {
        LevelType type;
        int level;
        const char* title;
    };
    const std::vector<Case> cases = {
        {LevelType::Bonus, 11, "LEVEL BONUS"}, {LevelType::Normal, 11, "LEVEL 12"},
        {LevelType::Boss, 0, "LEVEL 1"},       {LevelType::Normal, 99, "LEVEL 100"},
        {LevelType::Normal, 100, "LEVEL 100"},  // after the last level, the last one is replayed
    };
    GameplayMenu* menu = PushMenu();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        data->SetCurrentLevel(c.level);
        menu->SetLevelText(c.type);
        EXPECT_EQ(menu->levelText->text(), c.title);
    }
}

// ---- In the play scene ------------------------------------------------------------------

using MenuSceneTest = playscene::PlaySceneTest;

// No progress hook is set, so the save stays at level 0 and the level starts without a press of
// Play.
TEST_F(MenuSceneTest, AFreshSaveGoesStraightIntoTheFirstLevelOnTheFirstLaunch) {
    LoadPlayScene(true);
    GameplayMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Started());
    EXPECT_TRUE(GameplayMenu::isGamePlay);
    EXPECT_TRUE(Shown(menu->gamePlayContent));
    EXPECT_FALSE(Shown(menu->menuContent));
    EXPECT_EQ(menu->levelText->text(), "LEVEL 1");
    EXPECT_FALSE(ZombieModeManager::Instance()->isIdleShootInHome());
    // The banner of the menu's showing went away with the level start.
    EXPECT_EQ(ads->bannerHides, 1);
}

TEST_F(MenuSceneTest, ALaterLevelShowsHomeOnTheFirstLoadOfTheRunAndStartsAtOnceAfterwards) {
    // The hook has to be set before the scene loads, since it prepares the save that the load
    // starts from. With nothing pending at level 7, only the first load of the run can lead to
    // home.
    progress = [](GameData& d) { NothingPending(d, 7); };
    LoadPlayScene(true);
    GameplayMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->menuContent));
    EXPECT_FALSE(Started());
    EXPECT_EQ(starts, 0);

    // A replay in the same run of the application: no home content at all.
    bool homeShown = false;
    // The number of loads tells the old scene from the new one. The old menu is still showing home
    // content when the replay is requested.
    const int loads = eng().scenes().loadCount();
    SceneLoadManager::Instance()->LoadSceneGamePlay();
    const double end = eng().clock().unscaledTime() + 3;
    while (eng().clock().unscaledTime() < end) {
        eng().step(1.0f / 60);
        // Until the count rises, Menu() would still be the old scene's menu, and its home content
        // would be taken for a fault of the new load.
        GameplayMenu* m = eng().scenes().loadCount() > loads ? Menu() : nullptr;
        // Checked after every frame, because home content that flashes up for one frame before the
        // level starts would be missed by a check at the end.
        if (m && Shown(m->menuContent)) homeShown = true;
    }
    EXPECT_EQ(eng().scenes().loadCount(), loads + 1);
    EXPECT_FALSE(homeShown);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Started());
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->levelText->text(), "LEVEL 8");
}

TEST_F(MenuSceneTest, TheLevelStartsOnceTheSlotsAreLaidOutAndThePlayButtonAfterItDoesNothing) {
    progress = [](GameData& d) { NothingPending(d, 7); };
    LoadPlayScene(true);
    GameplayMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(Started());
    menu->Play();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Started());
    EXPECT_FALSE(GameplayMenu::isHome);
    // Capture begins after the real start, so only the two extra presses can add a warning.
    engine::LogCapture log;
    menu->Play();
    menu->Play();
    // Half a second of frames gives a start that was merely delayed the time to show up in the
    // count.
    Run(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "StartGame called again"), 0);
}

TEST_F(MenuSceneTest, AskingForHomeKeepsTheNextLoadHomeUntilPlayIsPressed) {
    progress = [](GameData& d) { NothingPending(d, 7); };
    LoadPlayScene(true);
    GameplayMenu::isHome = true;  // as the settings popup's home button leaves it
    // Level 7 with nothing pending would start at once on this later load, so isHome is the one
    // thing that holds it at home.
    LoadPlayScene(false);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Shown(Menu()->menuContent));
    EXPECT_FALSE(Started());
    Menu()->Play();
    EXPECT_FALSE(GameplayMenu::isHome);
    LoadPlayScene(false);
    EXPECT_TRUE(Started());
    // The total runs across all three loads: none from the first, one from Play on the second and
    // one from the third, which starts by itself because Play cleared isHome.
    EXPECT_EQ(starts, 2);
}

}  // namespace gameplaymenutest
