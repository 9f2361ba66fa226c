// Animation tracks: loop completions, queued entries at the end of the
// current loop, events in order, and missing animations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace {

// Steps animation tracks by chosen amounts of time and writes each event and completion into one
// list of strings, so that a single comparison checks what fired, how often and in which order.
// The data here is parsed afresh for each fixture, and the last tests use it for skins and check
// how malformed data is refused. The tests attach their callbacks before the first Update, since
// whatever fires earlier would be missing from the list.
engine::SkeletonData TestData() {
    // The events of "shoot" are listed late one first, though they must fire in time order, and
    // the event of "die" sits exactly on its duration, where a careless range check would lose it.
    return engine::SkeletonData::FromJson("Test", nlohmann::json::parse(R"({
        "slots": ["body", "gun"],
        "animations": {
            "idle":  { "duration": 1.0 },
            "shoot": { "duration": 0.5, "events": [ { "time": 0.25, "name": "shoot" }, { "time": 0.0, "name": "start" } ] },
            "die":   { "duration": 0.8, "events": [ { "time": 0.8, "name": "dead" } ] },
            "blink": { "duration": 0.0 }
        },
        "skins": { "default": { "body": "plain", "gun": "none" },
                   "B0": { "body": "pistol_body" },
                   "B1": { "gun": "ak" } }
    })"));
}

class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : data(TestData()), state(&data) {
        // This callback belongs to the whole state and hears events from all tracks, while the
        // completion callback is set on one entry at a time.
        state.onEvent = [this](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
            log.push_back(e.name() + ":" + ev.name);
        };
    }
    void Complete(engine::TrackEntry* e) {
        e->complete = [this](engine::TrackEntry& t) { log.push_back(t.name() + ":complete"); };
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) state.Update(dt);
    }
    // Declared before the state, which is built with a pointer to it: members are constructed in
    // this order and destroyed in reverse, so the data outlives its user.
    engine::SkeletonData data;
    engine::AnimationState state;
    std::vector<std::string> log;
};

TEST_F(AnimationStateTest, LoopingEntryCompletesAtEveryLoopEndAndFiresItsEventsInOrder) {
    Complete(state.SetAnimation(0, "shoot", true));
    // An event fires once time has moved past it. The first step ends exactly on 0.25 and logs
    // only the start; the second goes beyond it and logs the shot. The fifth ends at 0.25 of the
    // third loop, so a third shot is not in the list yet. Quarters are exact in binary, so
    // rounding cannot shift this.
    Run(5, 0.25f);  // 1.25 s: two and a half loops
    EXPECT_EQ(log, (std::vector<std::string>{"shoot:start", "shoot:shoot", "shoot:complete", "shoot:start",
                                             "shoot:shoot", "shoot:complete", "shoot:start"}));
}

TEST_F(AnimationStateTest, OneBigStepStillFiresEverythingOnce) {
    Complete(state.SetAnimation(0, "die", false));
    state.Update(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"die:dead", "die:complete"}));
    log.clear();
    state.Update(1.0f);
    EXPECT_TRUE(log.empty());  // a finished one-shot holds its pose
    // 6 s have been played, but the time of a one-shot stops at its duration.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 0.8f);
}

TEST_F(AnimationStateTest, QueuedEntryStartsAtTheEndOfTheCurrentLoop) {
    state.SetAnimation(1, "shoot", true);
    state.Update(0.3f);  // inside the first loop
    // A last argument of 0 means the end of the running loop, not at once: at 0.4 s "shoot" is
    // still current.
    Complete(state.AddAnimation(1, "idle", false, 0));
    state.Update(0.1f);
    EXPECT_EQ(state.GetCurrent(1)->name(), "shoot");
    state.Update(0.15f);  // 0.55 s: passed the loop end at 0.5
    ASSERT_EQ(state.GetCurrent(1)->name(), "idle");
    // The time beyond the loop end goes to the new entry: 0.3 + 0.1 + 0.15 - 0.5 = 0.05.
    EXPECT_NEAR(state.GetCurrent(1)->trackTime, 0.05f, 1e-5);
    EXPECT_EQ(state.Queued(1), 0);
}

TEST_F(AnimationStateTest, QueuingOnAnEmptyTrackStartsAtOnce) {
    auto* e = state.AddAnimation(2, "idle", true, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(state.GetCurrent(2), e);
    // The count reaches up to the highest track used, so the empty tracks 0 and 1 are included.
    EXPECT_EQ(state.TrackCount(), 3);
}

TEST_F(AnimationStateTest, TimeScalesAndStartPointsShapeTheTimeline) {
    struct Case {
        const char* name;
        float entryScale;
        float start;
        float frames;
        int completions;
    };
    // The time played ends clear of a loop end, so rounding in the 0.1 steps cannot change the
    // count: 11 steps at double speed give 2.2 s, and 0.6 + 0.5 gives 1.1 s.
    const std::vector<Case> cases = {
        {"double speed", 2.0f, 0.0f, 11, 2},   // 1.1 s of frames at 2x over a 1 s loop
        {"paused entry", 0.0f, 0.0f, 10, 0},
        {"started late", 1.0f, 0.6f, 5, 1},    // 0.5 s from 0.6 crosses the end once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto* e = state.SetAnimation(0, "idle", true);
        e->timeScale = c.entryScale;
        e->animationStart = c.start;
        Complete(e);
        Run(static_cast<int>(c.frames), 0.1f);
        // "idle" has no events, so each line in the log is a completion.
        EXPECT_EQ(static_cast<int>(log.size()), c.completions);
    }
}

TEST_F(AnimationStateTest, MissingAnimationPlaysNothingAndChangesNothing) {
    state.SetAnimation(0, "idle", true);
    EXPECT_EQ(state.SetAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "nope", true, 0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->name(), "idle");
}

TEST_F(AnimationStateTest, CallbacksMayReplaceTheEntryThatCompleted) {
    auto* e = state.SetAnimation(0, "shoot", false);
    // The running lambda is stored in the very entry it replaces, so that entry has to stay alive
    // until the callback returns.
    e->complete = [this](engine::TrackEntry&) { state.SetAnimation(0, "idle", true); };
    state.Update(0.6f);
    EXPECT_EQ(state.GetCurrent(0)->name(), "idle");
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, SkinsMixWithTheLaterOneWinningASlot) {
    engine::Skeleton skeleton(std::make_shared<engine::SkeletonData>(TestData()), "");
    EXPECT_EQ(skeleton.Attachment("body"), "plain");  // setup pose from "default"
    engine::Skin mixed{"B0", {}};
    mixed.AddSkin(*skeleton.data()->FindSkin("B0"));
    // "B0" fills the body and "B1" the gun, so the mix takes one slot from each, and both replace
    // what "default" had there.
    mixed.AddSkin(*skeleton.data()->FindSkin("B1"));
    skeleton.SetSkin(mixed);
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.Attachment("body"), "pistol_body");
    EXPECT_EQ(skeleton.Attachment("gun"), "ak");
    EXPECT_FALSE(skeleton.SetSkin("Z9"));  // a missing skin changes nothing
    EXPECT_EQ(skeleton.Attachment("gun"), "ak");
}

TEST(SkeletonData, MalformedDataNamesTheField) {
    // The type matters: an exception straight from the JSON library is not a std::runtime_error
    // and would fail this check.
    EXPECT_THROW(engine::SkeletonData::FromJson("X", nlohmann::json::parse(R"({"animations": {"a": {}}})")),
                 std::runtime_error);
    try {
        engine::SkeletonData::FromJson("X", nlohmann::json::parse(R"({"slots": []})"));
        // Reached only if nothing was thrown. FAIL returns from the test and throws nothing, so
        // the handler below cannot swallow it.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("animations"), std::string::npos);
    }
}

}  // namespace
