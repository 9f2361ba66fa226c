// The achievement store: progress and milestone toasts, unlocking once, the
// final achievement, persistence in the preferences store (restart, damaged
// keys, list changes, reset, the writes on pause and focus loss) and the one
// store that outlives scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AchievementManager.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "tests/data/AchievementFixture.h"

namespace {

using achievementfixture::Counter;
using achievementfixture::Counters;
using achievementfixture::Single;
using AchievementManagerTest = achievementfixture::AchievementTest;

// Which store call a step makes. Unlock takes no amount, so such steps leave value at 0.
enum class Op { Add, Set, Unlock };

// One call and what it must leave behind. Progress, milestone and flag are absolute values after
// the call, while toasts and sounds are differences across that single call.
struct Step {
    Op op;
    float value;
    float progress;      // afterwards
    int lastMilestone;   // LastProgressUpdate afterwards
    bool achieved;
    int toasts;          // toasts this step
    int progressSounds;  // milestone sounds this step
    int achievedSounds;  // unlock sounds this step
};

// Steps run in order on one store, so each row builds on the state the row before it left. The
// definition must use the key "a", because the loop calls the store with that key.
struct Scenario {
    const char* name;
    AchievementInfromation definition;
    std::vector<Step> steps;
};

// A milestone number is progress divided by the frequency, rounded down: with frequency 2,
// progress 3 gives 1 and progress 8 gives 4. The number is remembered, so only a higher one shows
// a toast. Reaching the goal shows the unlock instead: going from 9 to 10 leaves the milestone at
// 4, not 5, and plays the unlock sound alone.
TEST_F(AchievementManagerTest, ProgressShowsOneToastPerMilestoneAndUnlocksAtTheGoal) {
    const std::vector<Scenario> scenarios = {
        {"goal 10 every 2",
         Counter("a", 10, 2),
         {
             {Op::Add, 1, 1, 0, false, 0, 0, 0},
             {Op::Add, 1, 2, 1, false, 1, 1, 0},  // milestone 1
             {Op::Add, 1, 3, 1, false, 0, 0, 0},
             {Op::Add, 5, 8, 4, false, 1, 1, 0},  // milestones 2 and 3 skipped: one toast for 4
             {Op::Add, 1, 9, 4, false, 0, 0, 0},
             {Op::Add, 2, 10, 4, true, 1, 0, 1},  // 11 is over the goal: stored as the goal
         }},
        {"setting past the goal stores the goal",
         Counter("a", 10, 2),
         {{Op::Set, 12, 10, 0, true, 1, 0, 1}}},
        {"a lower value is stored and shows nothing new",
         Counter("a", 10, 2),
         {
             {Op::Set, 6, 6, 3, false, 1, 1, 0},
             {Op::Set, 3, 3, 3, false, 0, 0, 0},
             {Op::Set, 7, 7, 3, false, 0, 0, 0},  // milestone 3 was shown already
             {Op::Set, 8, 8, 4, false, 1, 1, 0},
         }},
        {"frequency 0.5 has no milestones",
         Counter("a", 3, 0.5f),
         {
             {Op::Add, 0.5f, 0.5f, 0, false, 0, 0, 0},
             {Op::Add, 2, 2.5f, 0, false, 0, 0, 0},
             {Op::Add, 0.5f, 3, 0, true, 1, 0, 1},
         }},
        {"a spoiler shows only its unlock",
         Counter("a", 4, 1, /*spoiler=*/true),
         {
             {Op::Add, 1, 1, 0, false, 0, 0, 0},
             {Op::Add, 2, 3, 0, false, 0, 0, 0},
             {Op::Add, 1, 4, 0, true, 1, 0, 1},
         }},
        {"an achievement without progression ignores progress",
         Single("a"),
         {
             {Op::Add, 5, 0, 0, false, 0, 0, 0},
             {Op::Set, 5, 0, 0, false, 0, 0, 0},
             {Op::Unlock, 0, 0, 0, true, 1, 0, 1},
         }},
        {"progress after the unlock changes nothing",
         Counter("a", 10, 2),
         {
             {Op::Unlock, 0, 10, 0, true, 1, 0, 1},
             {Op::Set, 3, 10, 0, true, 0, 0, 0},
             {Op::Add, 1, 10, 0, true, 0, 0, 0},
             {Op::Unlock, 0, 10, 0, true, 0, 0, 0},
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A store writes its states as it goes away. Without emptied preferences, the "a" unlocked
        // in one scenario would load as already unlocked in the next.
        FreshStart();
        // The extra entry pushes "a" to position 1, so code that always touched the first state
        // would be caught.
        AchievementManager& store = Store({Single("before"), scenario.definition});
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = scenario.steps[i];
            // Toasts and sounds add up over the scenario, so the totals are taken before the call
            // and subtracted afterwards.
            const int toasts = Toasts(store), progress = Sounds("progress"), achieved = Sounds("achieved");
            if (step.op == Op::Add) store.AddAchievementProgress("a", step.value);
            if (step.op == Op::Set) store.SetAchievementProgress("a", step.value);
            if (step.op == Op::Unlock) store.Unlock("a");
            const AchievementState& state = store.States[1];
            EXPECT_FLOAT_EQ(state.Progress, step.progress);
            EXPECT_EQ(state.LastProgressUpdate, step.lastMilestone);
            EXPECT_EQ(state.Achieved, step.achieved);
            EXPECT_EQ(Toasts(store) - toasts, step.toasts);
            EXPECT_EQ(Sounds("progress") - progress, step.progressSounds);
            EXPECT_EQ(Sounds("achieved") - achieved, step.achievedSounds);
        }
        EXPECT_FALSE(store.States[0].Achieved);  // the neighbour is untouched
    }
}

// The display switch silences output only; progress and unlocking go on as usual. Progress 4 at
// frequency 2 would otherwise announce milestone 2.
TEST_F(AchievementManagerTest, ToastsAndSoundsStayOffWhileDisplayIsOff) {
    AchievementManager& store = Store({Counter("a", 10, 2)}, [](AchievementManager& s) { s.DisplayAchievements = false; });
    store.AddAchievementProgress("a", 4);
    store.Unlock("a");
    EXPECT_TRUE(store.States[0].Achieved);
    EXPECT_EQ(store.States[0].LastProgressUpdate, 0);  // no milestone was shown, so none is recorded
    EXPECT_EQ(Toasts(store), 0);
    EXPECT_EQ(Sounds("progress") + Sounds("achieved"), 0);
}

TEST_F(AchievementManagerTest, UnlockingTwiceSavesAndShowsNothingTheSecondTime) {
    AchievementManager& store = Store({Single("a")}, [](AchievementManager& s) { s.AutoSave = true; });
    store.Unlock("a");
    // An achievement without progression keeps progress 0 when unlocked. A counter unlocked
    // directly is raised to its goal instead.
    EXPECT_EQ(AchievementState::FromJsonText(StoredText(0)), AchievementState(0, true));
    EXPECT_EQ(Toasts(store), 1);

    // With the key gone, a repeated save would show itself by creating it again. Comparing texts
    // would not, since the second save would write the same content.
    eng().preferences().DeleteKey("AchievementState_0");
    store.Unlock("a");
    // The overload by position must stop at the same check as the one by key.
    store.Unlock(0);
    EXPECT_FALSE(eng().preferences().HasKey("AchievementState_0"));
    EXPECT_EQ(Toasts(store), 1);
    EXPECT_EQ(Sounds("achieved"), 1);
}

TEST_F(AchievementManagerTest, AutoSaveWritesEveryProgressChange) {
    AchievementManager& store = Store({Counter("a", 10, 2)}, [](AchievementManager& s) { s.AutoSave = true; });
    store.AddAchievementProgress("a", 3);
    // The exact text fixes field names, order and number form, which stored states depend on. The
    // milestone is 1 because 3 / 2 rounds down to 1.
    EXPECT_EQ(StoredText(0), R"({"Progress":3.0,"LastProgressUpdate":1,"Achieved":false,"Collected":false})");
    // Reading the file itself shows that autosave also flushes to disk, rather than only changing
    // the preferences held in memory.
    EXPECT_EQ(PreferencesOnDisk().value("AchievementState_0", ""), StoredText(0));
}

// Autosave is on here so that a change made by mistake would also leave a key behind, which is
// checked at the end.
TEST_F(AchievementManagerTest, UnknownKeysAndPositionsChangeNothing) {
    AchievementManager& store = Store({Counter("a", 10, 2), Single("b")}, [](AchievementManager& s) { s.AutoSave = true; });
    engine::LogCapture log;
    store.AddAchievementProgress("zz", 5);
    store.SetAchievementProgress("zz", 50);
    store.Unlock("zz");
    // -1 is what a failed key lookup returns, 2 is the first position past the two entries, and
    // 100 is far outside.
    for (int index : {-1, 2, 100}) {
        store.Unlock(index);
        store.AddAchievementProgress(index, 20);
        store.DisplayUnlock(index);
    }
    EXPECT_EQ(store.FindAchievementIndex("zz"), -1);
    EXPECT_EQ(store.FindAchievementIndex("b"), 1);
    EXPECT_FALSE(store.AchievementUnlocked("zz"));
    EXPECT_FALSE(store.AchievementExists(2));
    EXPECT_EQ(store.States, std::vector<AchievementState>(2));
    EXPECT_EQ(Toasts(store), 0);
    EXPECT_FALSE(eng().preferences().HasKey("AchievementState_0"));
    // Unknown keys and positions are ignored silently: callers get neither a log line nor a
    // changed state.
    EXPECT_EQ(log.Lines().size(), 0u);
}

struct FinalCase {
    const char* name;
    int finalAt;  // position of the final achievement among four
};

// The position varies because the check for open achievements must skip the final one wherever it
// stands, and must look at entries both before and after it.
TEST_F(AchievementManagerTest, TheFinalAchievementUnlocksOnlyAfterEveryOther) {
    const std::vector<FinalCase> cases = {{"final last", 3}, {"final first", 0}, {"final in the middle", 1}};
    for (const FinalCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        std::vector<AchievementInfromation> list = Counters(3);
        // Inserting shifts the later counters: finalAt 1 gives k0, final, k1, k2. With finalAt 3
        // the insert position is the end of the three counters, which is still valid.
        list.insert(list.begin() + c.finalAt, Single("final"));
        AchievementManager& store = Store(list, [](AchievementManager& s) {
            s.UseFinalAchievement = true;
            s.FinalAchievementKey = "final";
        });
        const int finalIndex = store.FindAchievementIndex("final");

        store.Unlock(finalIndex);  // asked directly while others are open: refused
        EXPECT_FALSE(store.States[finalIndex].Achieved);
        // The counters have goal 1, so setting progress to 1 unlocks k0 just as the direct unlock
        // does for k1. The two toasts counted below are theirs; the refused final one adds none.
        store.SetAchievementProgress("k0", 1);
        store.Unlock("k1");
        EXPECT_FALSE(store.AchievementUnlocked("final"));
        EXPECT_EQ(Toasts(store), 2);

        // One call causes two unlocks, k2 and then the final one, which takes the toasts from 2 to
        // 4.
        store.AddAchievementProgress("k2", 1);  // the last other one
        EXPECT_TRUE(store.AchievementUnlocked("final"));
        EXPECT_EQ(store.GetAchievedCount(), 4);
        EXPECT_EQ(Toasts(store), 4);  // the final one shows its own toast
        EXPECT_EQ(Sounds("achieved"), 4);
    }
}

TEST_F(AchievementManagerTest, StatesSurviveARestartThroughThePreferencesFile) {
    {
        // The block ends the life of this reference before the restart, after which it must not be
        // used.
        AchievementManager& store = Store({Counter("a", 10, 2), Single("b"), Counter("c", 5, 1)});
        store.AddAchievementProgress("a", 4.5f);
        store.Unlock("b");
        // Collected is set on the state directly, so it reaches the preferences only through the
        // save that follows.
        store.States[1].Collected = true;
        store.SaveAchievementState();
    }
    RestartEngine();
    AchievementManager& again = Store({Counter("a", 10, 2), Single("b"), Counter("c", 5, 1)});
    ASSERT_EQ(again.States.size(), 3u);
    // Equality covers all fields, so the expected milestone has to be filled in as well: 4.5 / 2
    // is 2.25, which gives milestone 2.
    AchievementState a(4.5f, false);
    a.LastProgressUpdate = 2;
    AchievementState b(0, true);
    b.Collected = true;
    EXPECT_EQ(again.States[0], a);
    EXPECT_EQ(again.States[1], b);
    EXPECT_EQ(again.States[2], AchievementState());
    EXPECT_FLOAT_EQ(again.GetAchievedPercentage(), 100.0f / 3);
}

TEST_F(AchievementManagerTest, ProgressNotYetSavedIsNotOnDisk) {
    // Without autosave a change waits for a save: this is what a process
    // killed in the background would lose without the pause and focus writes.
    AchievementManager& store = Store({Counter("a", 10, 2)});
    store.AddAchievementProgress("a", 4);
    // Running frames shows that no per-frame update writes the states. The file is read while the
    // store still lives, because its going away would write them.
    Frames(3);
    EXPECT_FALSE(PreferencesOnDisk().contains("AchievementState_0"));
}

// An application event and whether the states must be in the preferences file right after it.
struct AppEvent {
    const char* name;
    std::function<void(engine::Engine&)> happen;
    bool written;
};

TEST_F(AchievementManagerTest, StatesAreWrittenWhenTheApplicationPausesOrLosesFocus) {
    // Resuming alone writes nothing, so only going into the background counts as a moment to save.
    // Regaining focus must not undo what the loss of focus wrote.
    const std::vector<AppEvent> events = {
        {"pause", [](engine::Engine& e) { e.SetPaused(true); }, true},
        {"focus lost", [](engine::Engine& e) { e.SetFocus(false); }, true},
        {"resume", [](engine::Engine& e) { e.SetPaused(false); }, false},
        {"focus lost and regained", [](engine::Engine& e) { e.SetFocus(false); e.SetFocus(true); }, true},
    };
    for (const AppEvent& event : events) {
        SCOPED_TRACE(event.name);
        FreshStart();
        AchievementManager& store = Store({Counter("a", 10, 2), Single("b")});
        Frames(1);
        store.AddAchievementProgress("a", 2);
        store.Unlock("b");
        event.happen(eng());
        // Read at once, before the next round restarts the engine; the store's own last write
        // would otherwise hide a missing write on the event.
        const nlohmann::json disk = PreferencesOnDisk();
        EXPECT_EQ(disk.contains("AchievementState_1"), event.written);
        if (event.written) {
            EXPECT_EQ(AchievementState::FromJsonText(disk.value("AchievementState_1", "")), AchievementState(0, true));
            // Both positions are checked because one event has to write the whole list, not just
            // the state changed last.
            EXPECT_EQ(AchievementState::FromJsonText(disk.value("AchievementState_0", ""))->Progress, 2);
        }
    }
}

TEST_F(AchievementManagerTest, TheStoreWritesItsStatesWhenItGoesAway) {
    // Autosave is off and nothing calls save, so the unlock can only reach the next run through
    // the write made when the store goes away.
    Store({Single("a")}).Unlock("a");
    RestartEngine();
    EXPECT_TRUE(Store({Single("a")}).AchievementUnlocked("a"));
}

// Prepares the preferences by hand and names the state the store must then load.
struct StoredCase {
    const char* name;
    std::function<void(engine::Preferences&)> store;
    AchievementState read;
};

// A text is accepted or dropped as a whole: one field of the wrong type discards the others too,
// so the row with "Progress":"4" does not keep its "Achieved":true. A field that is merely absent
// keeps its default.
TEST_F(AchievementManagerTest, MissingOrUnreadableStatesLoadAsNewStates) {
    // The milestone stays 0 although 4 / 2 would be 2, because loading does not work it out from
    // the progress.
    AchievementState four(4, false);
    const std::vector<StoredCase> cases = {
        {"missing", [](engine::Preferences&) {}, {}},
        {"not JSON", [](engine::Preferences& p) { p.SetString("AchievementState_0", "{Progress: 4"); }, {}},
        {"a list", [](engine::Preferences& p) { p.SetString("AchievementState_0", "[4, 1, true]"); }, {}},
        {"text for a number",
         [](engine::Preferences& p) { p.SetString("AchievementState_0", R"({"Progress":"4","Achieved":true})"); }, {}},
        {"number for a flag", [](engine::Preferences& p) { p.SetString("AchievementState_0", R"({"Achieved":1})"); }, {}},
        {"fraction for a milestone",
         [](engine::Preferences& p) { p.SetString("AchievementState_0", R"({"LastProgressUpdate":1.5})"); }, {}},
        {"an int under the key", [](engine::Preferences& p) { p.SetInt("AchievementState_0", 3); }, {}},
        {"missing fields keep their new values",
         [](engine::Preferences& p) { p.SetString("AchievementState_0", R"({"Progress":4})"); }, four},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        // Must come before the store is built, since the states are read while it comes up.
        c.store(eng().preferences());
        AchievementManager& store = Store({Counter("a", 10, 2)});
        ASSERT_EQ(store.States.size(), 1u);
        EXPECT_EQ(store.States[0], c.read);
    }
}

// Preference keys carry the position, not the achievement's key. Appending to the list is
// harmless, but inserting or reordering entries would hand stored states to different
// achievements.
TEST_F(AchievementManagerTest, StatesFollowTheListByPosition) {
    Store(Counters(3), [](AchievementManager& s) { s.AutoSave = true; }).Unlock("k2");
    RestartEngine();
    // Grown: the new position starts anew.
    AchievementManager& grown = Store(Counters(4));
    EXPECT_EQ(grown.States.size(), 4u);
    EXPECT_TRUE(grown.States[2].Achieved);
    EXPECT_EQ(grown.States[3], AchievementState());

    RestartEngine();
    // Shrunk: the surplus key stays, unread and unwritten.
    const std::string surplus = StoredText(2);
    AchievementManager& shrunk = Store(Counters(2));
    EXPECT_EQ(shrunk.States.size(), 2u);
    // Saving walks the current two states only, so the text stored for position 2 is left alone.
    shrunk.SaveAchievementState();
    EXPECT_EQ(StoredText(2), surplus);
}

TEST_F(AchievementManagerTest, ResetStartsEveryAchievementAnewAndSaves) {
    AchievementManager& store = Store({Counter("a", 10, 2), Single("b"), Counter("c", 3, 1)});
    store.AddAchievementProgress("a", 6);
    store.Unlock("b");
    store.States[1].Collected = true;
    store.SaveAchievementState();
    // Damages the stored text behind the store's back; the reset has to overwrite it rather than
    // rely on what is stored.
    eng().preferences().SetString("AchievementState_1", "damaged");

    store.ResetAchievementState();
    EXPECT_EQ(store.States, std::vector<AchievementState>(3));
    const std::string fresh = AchievementState().ToJsonText();
    EXPECT_EQ(fresh, R"({"Progress":0.0,"LastProgressUpdate":0,"Achieved":false,"Collected":false})");
    // Autosave is off, so finding the new states on disk proves that the reset itself saves.
    const nlohmann::json disk = PreferencesOnDisk();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StoredText(i), fresh);
        EXPECT_EQ(disk.value("AchievementState_" + std::to_string(i), ""), fresh);
    }
    EXPECT_EQ(store.GetAchievedCount(), 0);
}

TEST_F(AchievementManagerTest, AchievedShareCountsStates) {
    AchievementManager& none = Store({});
    // An empty list gives 0 rather than a division by zero.
    EXPECT_EQ(none.GetAchievedPercentage(), 0);
    // Only one store can live at a time, so the empty one has to go before another is built;
    // otherwise the new one would remove itself.
    RestartEngine();
    AchievementManager& store = Store(Counters(4));
    store.Unlock("k3");
    EXPECT_EQ(store.GetAchievedCount(), 1);
    EXPECT_FLOAT_EQ(store.GetAchievedPercentage(), 25);
}

TEST_F(AchievementManagerTest, ALaterStoreDestroysItsOwnObjectAtTheEndOfTheFrame) {
    AchievementManager& first = Store({Counter("a", 10, 2)});
    first.AddAchievementProgress("a", 3);  // in memory only
    Frames(1);
    // The baseline is taken with the first store fully in place, so the later comparison shows
    // whether the second leaves anything behind.
    const size_t objects = eng().world().ObjectCount();

    // This reference is usable only until the next frame ends, when its object is freed. That is
    // why it is queried before the frame runs and not afterwards.
    AchievementManager& second = Store({Counter("a", 10, 2)});
    EXPECT_FALSE(second.IsAlive());  // dead at once...
    EXPECT_GT(eng().world().ObjectCount(), objects);  // ...its object freed at the end of the frame
    EXPECT_EQ(AchievementManager::instance.get(), &first);
    Frames(1);
    EXPECT_EQ(eng().world().ObjectCount(), objects);
    EXPECT_EQ(eng().world().FindObjectsOfType<AchievementManager>().size(), 1u);
    // The copy neither reloaded nor overwrote the first store's states.
    EXPECT_FLOAT_EQ(first.States[0].Progress, 3);
    // A store normally writes its states as it goes away. The surplus one must not, or its empty
    // states would replace the progress of the first.
    EXPECT_FALSE(eng().preferences().HasKey("AchievementState_0"));
}

TEST_F(AchievementManagerTest, TheStoreOutlivesSceneLoadsAndKeepsItsStates) {
    eng().scenes().Register("Menu", [](engine::World&) {});
    // Every load of this scene creates another store from the template, so returning to it tests
    // the removal of duplicates.
    eng().scenes().Register("Play", [](engine::World& w) {
        w.engine().templates().Instantiate(AchievementTemplates::kStore);
    });
    eng().scenes().LoadScene("Play");
    Frames(2);
    AchievementManager* store = AchievementManager::instance.get();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->gameObject().keptAlive());
    // The key comes from the template's own list and must exist there, because the lookup below
    // uses the found position as an index without checking for -1.
    store->AddAchievementProgress("18", 7);

    // Goes to a scene without a store, then to one that brings a second store, then loads that
    // same scene again. The pointer comparison shows that the first object survives, not an equal
    // replacement.
    for (const char* scene : {"Menu", "Play", "Play"}) {
        SCOPED_TRACE(scene);
        eng().scenes().LoadScene(scene);
        Frames(2);
        EXPECT_EQ(AchievementManager::instance.get(), store);
        EXPECT_EQ(eng().world().FindObjectsOfType<AchievementManager>().size(), 1u);
        EXPECT_FLOAT_EQ(store->States[store->FindAchievementIndex("18")].Progress, 7);
    }
}

}  // namespace
