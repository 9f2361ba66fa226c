// Skeleton components advance once a frame: world ones on scaled time, the
// UI variant on real time so popups animate while the game is paused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/EngineFixture.h"

namespace {

// Runs engine frames over skeleton components and reads the track time to see which clock moved
// them and when they stood still. Make builds either kind the same way, so the two can be compared
// within one test. The skeleton data must be in the assets before a component becomes active,
// because it is looked up by name at that point.
class SkeletonComponentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Stored under "Skeletons/", while the components are given just "Figure"; the prefix is
        // added during the lookup.
        eng().assets().Put("Skeletons/Figure", nlohmann::json::parse(R"({
            "slots": ["body"], "animations": { "idle": { "duration": 1.0 } },
            "skins": { "default": { "body": "plain" }, "B2": { "body": "gold" } } })"));
    }
    // The names are set while the object is off, so that activation finds them filled in and can
    // load the data and the first skin.
    template <class T>
    T* Make() {
        auto* go = eng().world().CreateObject("Figure");
        go->SetActive(false);
        auto* s = go->AddComponent<T>();
        s->skeletonDataName = "Figure";
        s->initialSkinName = "B2";
        go->SetActive(true);
        return s;
    }
};

TEST_F(SkeletonComponentTest, WorldSkeletonStandsStillAtTimeScaleZeroAndTheUiOneDoesNot) {
    auto* world = Make<engine::SkeletonAnimation>();
    auto* ui = Make<engine::SkeletonGraphic>();
    ASSERT_TRUE(world->valid());
    EXPECT_EQ(world->skeleton.Attachment("body"), "gold");
    world->state.SetAnimation(0, "idle", true);
    ui->state.SetAnimation(0, "idle", true);
    eng().clock().SetTimeScale(0);
    Frames(6, 0.05f);
    EXPECT_FLOAT_EQ(world->state.GetCurrent(0)->trackTime, 0.f);
    // Six frames of 0.05 s add up to 0.3 s of real time, though the scaled clock stood still.
    EXPECT_NEAR(ui->state.GetCurrent(0)->trackTime, 0.3f, 1e-5);
    eng().clock().SetTimeScale(1);
    // The component's own factor multiplies the clock's: two frames of 0.05 s at 2 give 0.2 s.
    world->timeScale = 2;
    Frames(2, 0.05f);
    EXPECT_NEAR(world->state.GetCurrent(0)->trackTime, 0.2f, 1e-5);
}

TEST_F(SkeletonComponentTest, InactiveOrDestroyedSkeletonsAreNotAdvanced) {
    auto* s = Make<engine::SkeletonAnimation>();
    s->state.SetAnimation(0, "idle", true);
    s->gameObject().SetActive(false);
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(s->state.GetCurrent(0)->trackTime, 0.f);
    int completions = 0;
    s->gameObject().SetActive(true);
    s->state.GetCurrent(0)->complete = [&](engine::TrackEntry&) {
        ++completions;
        // The entry, its callback and the component all hang on this object, so the update must
        // cope with losing them midway. The test does not use the component pointer after this.
        eng().world().Destroy(&s->gameObject());  // a callback may destroy its own object
    };
    // 1.2 s in all, enough to pass the loop end at 1.0 once.
    Frames(12, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonComponentTest, MissingDataIsAnErrorAndTheComponentStaysInert) {
    // Must exist before the object is switched on, since the error is logged during activation.
    engine::LogCapture log;
    auto* go = eng().world().CreateObject("Broken");
    go->SetActive(false);
    auto* s = go->AddComponent<engine::SkeletonAnimation>();
    s->skeletonDataName = "NoSuchSkeleton";
    go->SetActive(true);
    EXPECT_FALSE(s->valid());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Skeletons/NoSuchSkeleton"), 1);
    EXPECT_EQ(s->state.SetAnimation(0, "idle", true), nullptr);
    // Frames with the inert component in the world must pass without a crash.
    Frames(2);
}

}  // namespace
