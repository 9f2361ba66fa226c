// The level loader: which template a saved level loads, the level-start
// analytics of a first start and of a replay, and a missing or broken
// template replaced by level 1 with nothing in the save lost.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/LevelZombieManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/flow/TransitionFX.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/IAnalytic.h"
#include "services/TrackingManager.h"
#include "support/RecordingAnalytics.h"
#include "support/SquadArena.h"

namespace {

using LevelRecordingBackend = testsupport::RecordingAnalytics;

using Brelvo::Analytics::AnalyticsParameters;

class LevelLoaderTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        // The flag is static and outlives the fixture, so its former value is kept for TearDown to
        // put back.
        firebaseWas_ = Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted;
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        auto* tracking = eng().world().CreateObject("Tracking")->AddComponent<Brelvo::Analytics::TrackingManager>();
        Frames(1);  // its first frame sets up its own backends
        backend = std::make_shared<LevelRecordingBackend>();
        // Replaces the whole list, so the recorder is the one backend left to receive events.
        tracking->Analytics = {backend};
        data = &StartProgress();
        // Small levels of our own: an object named after the path.
        for (int n : {1, 2, 6, 100}) RegisterLevel(n);
    }
    void TearDown() override {
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = firebaseWas_;
        SquadArenaTest::TearDown();
    }
    void RegisterLevel(int n) {
        const std::string path = "Levels/Level_" + std::to_string(n);
        // The path is captured by value because the template is built long after this function has
        // returned.
        eng().templates().Register(path, [path](engine::World& w) { return w.CreateObject(path); });
    }
    LevelZombieManager* StartLoader() {
        // Drops whatever was recorded earlier, so the list holds just what this start reports.
        backend->events.clear();
        return eng().world().CreateObject("LevelZombieManager")->AddComponent<LevelZombieManager>();
    }
    static std::string LoadedName(const LevelZombieManager& loader) {
        const engine::GameObject* level = loader.ObjLevel.get();
        return level ? level->name() : "none";
    }

    GameData* data = nullptr;
    std::shared_ptr<LevelRecordingBackend> backend;
    bool firebaseWas_ = false;
};

TEST_F(LevelLoaderTest, TheSavedLevelPicksItsTemplateWithinOneToAHundred) {
    struct Case {
        int currentLevel;
        const char* expected;
    };
    // The save counts from zero and the templates from one: 5 loads level 6 and 99 loads level
    // 100. A saved 100 would ask for 101 and is held at 100.
    const Case cases[] = {{0, "Levels/Level_1"}, {5, "Levels/Level_6"}, {99, "Levels/Level_100"},
                          {100, "Levels/Level_100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        TearDown();
        SetUp();
        data->SetCurrentLevel(c.currentLevel);
        LevelZombieManager* loader = StartLoader();
        EXPECT_EQ(loader->linkLevel, c.expected);
        EXPECT_EQ(LoadedName(*loader), c.expected);
        ASSERT_NE(loader->ObjLevel.get(), nullptr);
        EXPECT_EQ(loader->ObjLevel->transform().parent(), &loader->transform());
    }
    // LevelPath takes the template's own number, with no step from the saved one.
    EXPECT_EQ(LevelZombieManager::LevelPath(42), "Levels/Level_42");
}

TEST_F(LevelLoaderTest, AFirstStartIsReportedAndUnlocksOneLevelAReplayIsReportedAsSuch) {
    using Event = LevelRecordingBackend::Event;
    struct Case {
        const char* name;
        int currentLevel, levelUnlocked;
        std::vector<Event> expected;
        int unlockedAfter;
    };
    // The retry pair is reported on every start, and a first start adds two more events. A start
    // is a first one when its level lies above the unlocked mark: 5 against 4 is, and moves the
    // mark to 5; 0 against a fresh save's -1 is too; 1 against 5 is a replay. The saved 100 counts
    // as the held level, 99, which equals the mark, so it is a replay as well.
    const std::vector<Case> cases = {
        {"first start of level 6",
         5,
         4,
         {{"world_start", {{"start_world_id_retry", 6}}},
          {"world_retry_6", {}},
          {"world_start_6", {}},
          {"world_start", {{"start_world_id", 6}}}},
         5},
        {"the very first level on a fresh save", 0, -1,
         {{"world_start", {{"start_world_id_retry", 1}}},
          {"world_retry_1", {}},
          {"world_start_1", {}},
          {"world_start", {{"start_world_id", 1}}}},
         0},
        {"replay of level 2", 1, 5, {{"world_start", {{"start_world_id_retry", 2}}}, {"world_retry_2", {}}}, 5},
        {"replay of the level just unlocked", 5, 5, {{"world_start", {{"start_world_id_retry", 6}}}, {"world_retry_6", {}}}, 5},
        {"the last level again, after it was won", 100, 99,
         {{"world_start", {{"start_world_id_retry", 100}}}, {"world_retry_100", {}}}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        data->SetCurrentLevel(c.currentLevel);
        data->SetLevelUnlocked(c.levelUnlocked);
        StartLoader();
        EXPECT_EQ(backend->events, c.expected);
        EXPECT_EQ(data->LevelUnlocked(), c.unlockedAfter);
        // Starting a level moves the unlocked mark at most, never the saved level.
        EXPECT_EQ(data->CurrentLevel(), c.currentLevel);
    }
}

TEST_F(LevelLoaderTest, AMissingOrBrokenLevelLoadsLevelOneAndLosesNothing) {
    struct Case {
        const char* name;
        int currentLevel;
        bool broken;  // a template exists but fails to build
        const char* named;
    };
    const Case cases[] = {
        {"no template for level 4", 3, false, "Levels/Level_4"},
        {"level 4 fails to build", 3, true, "Levels/Level_4"},
        {"a level number below the first", -1, false, "Levels/Level_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // SetUp registers no level 4, so without this step the template is simply missing.
        if (c.broken)
            eng().templates().Register("Levels/Level_4", [](engine::World& w) -> engine::GameObject* {
                // Makes the failure come partway through, after the build has already put an
                // object into the world.
                w.CreateObject("half a level");
                throw std::runtime_error("no rooms");
            });
        // The lower end is not held as the upper one is: -1 asks for level 0, which has no
        // template and so takes the fallback.
        data->SetCurrentLevel(c.currentLevel);
        data->SetLevelUnlocked(7);
        engine::LogCapture log;
        LevelZombieManager* loader = StartLoader();
        EXPECT_EQ(LoadedName(*loader), "Levels/Level_1");
        EXPECT_EQ(loader->linkLevel, "Levels/Level_1");
        // At least one, not exactly one, because the fallback message checked next names the same
        // level and is counted here too.
        EXPECT_GE(log.CountContaining(engine::LogLevel::Error, c.named), 1);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "loading Levels/Level_1 instead of " + std::string(c.named)), 1);
        EXPECT_EQ(data->CurrentLevel(), c.currentLevel);
        EXPECT_EQ(data->LevelUnlocked(), 7);
    }
}

TEST_F(LevelLoaderTest, LoadingAgainReplacesTheLevelWithoutReportingAStart) {
    data->SetCurrentLevel(0);
    LevelZombieManager* loader = StartLoader();
    engine::GameObject* first = loader->ObjLevel.get();
    ASSERT_NE(first, nullptr);
    // Removes the report of the first start, so anything recorded from here on would come from
    // Load.
    backend->events.clear();
    loader->Load(2);
    // Gives the replaced level time to leave the world before it is looked up by name.
    Frames(2);
    EXPECT_EQ(LoadedName(*loader), "Levels/Level_2");
    EXPECT_EQ(loader->ObjLevel->transform().parent(), &loader->transform());
    EXPECT_EQ(eng().world().FindObject("Levels/Level_1"), nullptr);
    EXPECT_TRUE(backend->events.empty());
}

TEST_F(LevelLoaderTest, ALevelChangeBehindTheTransitionHappensOnceTheScreenIsCovered) {
    // The overlay is in place before the loader starts, so that LoadLevel has a transition to hide
    // the change behind.
    TransitionFX* fx = TransitionFX::CreateOverlay(eng().world());
    data->SetCurrentLevel(0);
    LevelZombieManager* loader = StartLoader();
    loader->LoadLevel(2);
    EXPECT_EQ(LoadedName(*loader), "Levels/Level_1");  // the mask is still closing
    ASSERT_TRUE(arena().RunUntil([&] { return LoadedName(*loader) == "Levels/Level_2"; }, 1));
    // The level is swapped while the mask still covers the screen; the mask opens only after the
    // loader's delay has passed, with 0.05 s added below to get beyond that edge.
    EXPECT_FALSE(fx->animator->IsInState(TransitionFX::kMaskOut));
    arena().Seconds(LevelZombieManager::kEndFadeDelay + 0.05);
    EXPECT_TRUE(fx->animator->IsInState(TransitionFX::kMaskOut));
}

}  // namespace
