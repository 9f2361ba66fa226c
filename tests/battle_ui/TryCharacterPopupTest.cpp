// The character trial: offered once on the trial levels, a watched ad takes
// the hero into the level before it starts, every way out starts the level
// exactly once, and the hero's figure cycles its idle animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "battle_ui/PlaySceneFixture.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"

namespace trycharactertest {

constexpr int kOffered = 1;  // the one hero not offered yet (Ak47)

// Each test sets the progress, loads the play scene and drives the popup through its buttons. The
// base fixture's StartGame listener supplies the evidence: `starts` counts the level starts, and
// `squadAtStart` holds the squad as it was at the latest one.
class TrialTest : public playscene::PlaySceneTest {
protected:
    // Level index `level`, every locked hero but kOffered already offered,
    // so the trial offers that one.
    static void TrialLevel(GameData& d, int level) {
        // This clears the gift and the lottery, which would otherwise keep the player home when
        // Play is pressed. It does not call SetLevelTryCharacter, so a reload in the same run
        // keeps the record of an offer already made.
        NothingPending(d, level);
        for (int id : GameConfiguration::listIDCharacter)
            if (id != kOffered) d.SetCharacterTry(id);
    }
    // The first load of the run lands home; Play opens the trial.
    TryCharacterPopup* OpenTrial(int level = 4) {
        // Set before the load, because BuildPlayScene copies `progress` into the hook while it
        // builds the scene. The level is captured by value since the function outlives this call
        // and runs again on a replay.
        progress = [level](GameData& d) { TrialLevel(d, level); };
        LoadPlayScene(true);
        // EXPECT with an early return, because a gtest ASSERT cannot be used in a function that
        // returns a value. Callers assert on the returned popup instead.
        EXPECT_NE(Menu(), nullptr);
        if (!Menu()) return nullptr;
        Menu()->Play();
        return Trial();
    }
    std::vector<int> Tried() const {
        // A sorted copy, so two lists compare equal whatever order the heroes were recorded in.
        std::vector<int> ids = Data().Data.ListCharacterTryShowed;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int SquadCount(CharacterNameType type) const {
        int n = 0;
        // A null entry adds 0, and a match adds 1.
        for (const auto& m : ZombieModeManager::Instance()->listPlayerAlive) n += m && m->type == type;
        return n;
    }
    static bool Interactable(const engine::Ref<engine::Button>& b) { return b && b->interactable(); }
};

TEST_F(TrialTest, TheTrialLevelsOfferALockedHeroUntilTheOfferWasMade) {
    struct Case {
        const char* name;
        int level;
        int offeredBefore;  // GameData::LevelTryCharacter
        bool everyoneOwned;
        bool offered;
    };
    // Levels are indices, one below the level number in the name. `offeredBefore` is the index of
    // the last offer: at index 4 a stored 4 blocks the offer, while at index 10 the same 4 does
    // not. The case that unlocks every hero must stay last, since all cases share one GameData and
    // nothing locks the heroes again.
    const std::vector<Case> cases = {
        {"level number 5", 4, 0, false, true},
        {"level number 5, offered already", 4, 4, false, false},
        {"level number 8", 7, 0, false, false},
        {"level number 11", 10, 4, false, true},
        {"level number 15", 14, 10, false, true},
        {"level number 99", 98, 94, false, true},
        {"level number 100", 99, 94, false, false},
        {"every hero owned", 4, 0, true, false},
    };
    // Progress and the menu stack only: the level start runs without a level.
    engine::World& w = eng().world();
    // No ZombieModeManager exists in this scene, so the StartGame listener counts the start and
    // returns before it reads a squad.
    GameData* data = w.CreateObject("GameData")->AddComponent<GameData>();
    auto* canvas = engine::RectTransform::Create(w, "Canvas");
    canvas->gameObject().AddComponent<engine::Canvas>();
    canvas->gameObject().AddComponent<CanvasManager>();
    auto* menu = dynamic_cast<GameplayMenu*>(CanvasManager::Push("MainUI/GameplayMenu"));
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static and would carry over from the level start of the case before.
        GameplayMenu::isGamePlay = false;
        starts = 0;
        data->SetCurrentLevel(c.level);
        data->SetLevelTryCharacter(c.offeredBefore);
        if (c.everyoneOwned)
            for (const CharConfig& hero : data->charaterConfig->charConfig) {
                data->SetCharacterAvailable(hero.id);
                data->UnlockCharacter(hero.id);
            }
        menu->Play();
        TryCharacterPopup* popup = Trial();
        EXPECT_EQ(popup != nullptr, c.offered);
        // Without an offer Play starts the level at once; with one the start waits until the popup
        // closes.
        EXPECT_EQ(starts, c.offered ? 0 : 1);
        if (popup) {
            EXPECT_FALSE(data->IsCharacterUnlocked(popup->characterIndex));
            popup->CloseButtonClick();
            EXPECT_EQ(starts, 1);
            // The close stores this level's index, the value that `offeredBefore` stands for in
            // the table.
            EXPECT_EQ(data->LevelTryCharacter(), c.level);
        }
    }
}

TEST_F(TrialTest, ClosingTheOfferStartsTheLevelAndAReplayStartsWithoutIt) {
    TryCharacterPopup* popup = OpenTrial();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->characterIndex, kOffered);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(Started());
    // The close button comes after a second.
    EXPECT_FALSE(popup->closeButton->gameObject().activeSelf());
    // The two runs end at 0.9 s and 1.1 s, on either side of the one second delay.
    Run(0.9);
    EXPECT_FALSE(popup->closeButton->gameObject().activeSelf());
    Run(0.2);
    EXPECT_TRUE(popup->closeButton->gameObject().activeSelf());

    popup->closeButton->onClick.Invoke();
    EXPECT_EQ(Trial(), nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Started());
    EXPECT_EQ(Data().LevelTryCharacter(), 4);
    const std::vector<int> tried = Tried();
    // A count and not a mere search, so a hero recorded twice fails too.
    EXPECT_EQ(std::count(tried.begin(), tried.end(), kOffered), 1);
    EXPECT_EQ(SquadCount(CharacterNameType::Ak47), 0);
    popup->CloseButtonClick();  // a second close of the same opening
    EXPECT_EQ(starts, 1);

    // The replay in the same run goes straight into the level, without the offer.
    LoadPlayScene(false);
    EXPECT_EQ(Trial(), nullptr);
    // The counter is not reset between the loads: one start from the first, one from the replay.
    // The progress hook has run again by then and set the same trial level.
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(Started());
}

TEST_F(TrialTest, AWatchedAdTakesTheHeroIntoTheLevelBeforeItStartsOnce) {
    TryCharacterPopup* popup = OpenTrial();
    ASSERT_NE(popup, nullptr);
    // Past the close button's delay, so that below it is a visible button that gets locked.
    Run(1.1);
    // A double tap asks for one ad; the whole offer waits for its answer.
    popup->tryButton->onClick.Invoke();
    popup->tryButton->onClick.Invoke();
    // The fake ads keep one callback for each request, so the size is the number of ads asked for.
    // Nothing is answered until the test calls the callback.
    ASSERT_EQ(ads->rewards.size(), 1u);
    EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::TryCharacter);
    EXPECT_FALSE(Interactable(popup->tryButton));
    EXPECT_FALSE(Interactable(popup->closeButton));
    EXPECT_NE(Trial(), nullptr);
    EXPECT_EQ(starts, 0);

    // No frame runs between the answer and the checks: the popup closes, the hero joins and the
    // level starts within this call.
    ads->rewards[0](true);
    EXPECT_EQ(Trial(), nullptr);
    EXPECT_EQ(starts, 1);
    // The squad was copied inside the StartGame listener, which proves the hero joined before the
    // start. The count two lines down would also pass for a hero who came late.
    EXPECT_EQ(std::count(squadAtStart.begin(), squadAtStart.end(), CharacterNameType::Ak47), 1)
        << "in the squad when the level starts";
    EXPECT_EQ(SquadCount(CharacterNameType::Ak47), 1);
    EXPECT_FALSE(Data().IsCharacterUnlocked(kOffered)) << "a trial, not a purchase";
    EXPECT_TRUE(ZombieModeManager::Instance()->newCharacterAvailable);
    EXPECT_EQ(ZombieModeManager::Instance()->idNewCharacterRescue, kOffered);
    EXPECT_EQ(Data().LevelTryCharacter(), 4);

    // The capture begins after the real start. The clicks go straight to the buttons of the closed
    // popup, and must bring no second ad, hero or start.
    engine::LogCapture log;
    popup->tryButton->onClick.Invoke();
    popup->closeButton->onClick.Invoke();
    Run(0.5);
    EXPECT_EQ(ads->rewards.size(), 1u);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(SquadCount(CharacterNameType::Ak47), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "StartGame called again"), 0);
}

TEST_F(TrialTest, ARefusedAdLeavesTheOfferOpenForAnotherTry) {
    TryCharacterPopup* popup = OpenTrial();
    ASSERT_NE(popup, nullptr);
    Run(1.1);
    popup->tryButton->onClick.Invoke();
    ASSERT_EQ(ads->rewards.size(), 1u);
    // A refusal must undo the lock on both buttons and record nothing, or the player could neither
    // try again nor leave.
    ads->rewards[0](false);
    EXPECT_EQ(Trial(), popup);
    EXPECT_TRUE(Interactable(popup->tryButton));
    EXPECT_TRUE(Interactable(popup->closeButton));
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Data().LevelTryCharacter(), 0);
    EXPECT_EQ(SquadCount(CharacterNameType::Ak47), 0);

    popup->tryButton->onClick.Invoke();
    ASSERT_EQ(ads->rewards.size(), 2u);
    // The second request has its own callback at index 1; the one at index 0 has been used up by
    // the refusal.
    ads->rewards[1](true);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(std::count(squadAtStart.begin(), squadAtStart.end(), CharacterNameType::Ak47), 1);
}

TEST_F(TrialTest, ABrokenOpeningClosesAtOnceAndTheLevelStillStarts) {
    // Index 7 is not a trial level, so the menu makes no offer of its own and each popup below
    // comes from the test's Push.
    progress = [](GameData& d) { NothingPending(d, 7); };
    LoadPlayScene(true);
    ASSERT_NE(Menu(), nullptr);
    int closeRuns = 0;
    // Declared as std::function and not auto, because std::any keeps the exact type it is given. A
    // bare lambda would be stored under its own closure type.
    std::function<void()> close = [&closeRuns] { ++closeRuns; };
    struct Case {
        const char* name;
        InitParams params;
        const char* warning;
        int closeRuns, starts;
    };
    // The expected parameters are the hero's id as an int, then the close action. The test's
    // action only counts its runs, so the first three cases start no level. The last case really
    // starts it, which the check after the loop relies on.
    const std::vector<Case> cases = {
        {"hero id as text", {std::any(std::string("1")), std::any(close)}, "parameters", 1, 0},
        {"an extra element", {std::any(1), std::any(close), std::any(true)}, "parameters", 1, 0},
        {"an unknown hero", {std::any(42), std::any(close)}, "no roster entry", 1, 0},
        // Without its action the menu's level start runs instead.
        {"no close action", {std::any(1)}, "parameters", 0, 1},
    };
    // Taken after the load, so the comparison covers only what the broken openings might add.
    const std::vector<int> triedBefore = Tried();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeRuns = 0;
        starts = 0;
        engine::LogCapture log;
        CanvasManager::Push(GameplayMenu::kTryCharacterPopup, c.params);
        EXPECT_EQ(Trial(), nullptr);
        EXPECT_EQ(closeRuns, c.closeRuns);
        EXPECT_EQ(starts, c.starts);
        EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(Data().LevelTryCharacter(), 0);  // nothing recorded
        EXPECT_EQ(Tried(), triedBefore);
    }
    EXPECT_TRUE(Started());
}

TEST_F(TrialTest, TheHeroCyclesItsIdleAnimationsAndSpeaksOnce) {
    progress = [](GameData& d) { NothingPending(d, 7); };
    LoadPlayScene(true);
    std::function<void()> close = [] {};
    struct Case {
        const char* name;
        int id;
        bool cycles;  // "idle2" between the "idle" loops
        int voices;
    };
    // The Witch shows the other branch: she stays on "idle" throughout and has no voice to play.
    const std::vector<Case> cases = {{"Ak47", 1, true, 1}, {"Witch", 9, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = dynamic_cast<TryCharacterPopup*>(
            CanvasManager::Push(GameplayMenu::kTryCharacterPopup, {std::any(c.id), std::any(close)}));
        ASSERT_NE(popup, nullptr);
        engine::SkeletonGraphic* figure = popup->skeletonGraphic.get();
        ASSERT_TRUE(figure && figure->valid());
        const std::string voice = "sfx/CharIdleShow" + std::to_string(c.id) + ".wav";
        EXPECT_EQ(eng().audio().headless()->CountStarts(voice), c.voices);
        // "idle2" lasts 1.6 s and "idle" 1 s in the heroes' data.
        const std::vector<std::pair<double, const char*>> timeline = {
            {0.1, c.cycles ? "idle2" : "idle"}, {1.7, "idle"}, {4.5, "idle"}, {4.7, c.cycles ? "idle2" : "idle"},
            {6.4, "idle"}};
        double at = 0;
        for (const auto& [time, animation] : timeline) {
            // The table holds times since the opening while Run takes a length, so the second step
            // runs 1.7 - 0.1 = 1.6 s.
            Run(time - at);
            at = time;
            EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(figure, animation)) << "at " << time << " s";
        }
        // By now "idle2" has played twice for Ak47, and the voice must still have started only
        // once.
        EXPECT_EQ(eng().audio().headless()->CountStarts(voice), c.voices);
        popup->CloseButtonClick();
    }
}

}  // namespace trycharactertest
