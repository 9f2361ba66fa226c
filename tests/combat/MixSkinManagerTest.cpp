// Skins built fresh from the data (one skin, or several mixed with the later
// one winning a slot), data swaps on world and UI skeletons, and the plain
// animation helpers.
#include "combat/MixSkinManager.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PresentationFixture.h"

namespace {

using Attachments = std::map<std::string, std::string>;

// The tests dress world and UI skeletons through the static helpers of MixSkinManager and compare
// what hangs in four slots with a full expected table. Each skeleton starts from named data and a
// starting skin, so a case can show both what a change brings in and what it must clear away.
// Later tests swap the data under a playing skeleton and count animation completions over stepped
// frames.
class MixSkinManagerTest : public combattest::PresentationTest {
protected:
    template <class T = engine::SkeletonAnimation>
    T* MakeSkeleton(const std::string& data = "Figure", const std::string& skin = "") {
        auto* go = eng().world().CreateObject("Skeleton");
        // The object stays inactive until both names are filled in, so the component comes alive
        // with the requested data and skin instead of its defaults.
        go->SetActive(false);
        auto* s = go->AddComponent<T>();
        s->skeletonDataName = data;
        s->initialSkinName = skin;
        go->SetActive(true);
        return s;
    }
    // Reads all four slots, filled or not, so a comparison also catches an attachment left over
    // from an earlier skin. UI skeletons can be passed too, as they derive from the world type.
    static Attachments Slots(const engine::SkeletonAnimation& s) {
        Attachments out;
        for (const char* slot : {"body", "head", "weapon", "hat"}) out[slot] = s.skeleton.Attachment(slot);
        return out;
    }
};

TEST_F(MixSkinManagerTest, OneSkinTakesItsSlotsAndTheRestReturnToTheSetupPose) {
    struct Case {
        std::string from;  // skin worn before
        std::string skin;
        Attachments expected;
    };
    const std::vector<Case> cases = {
        {"", "B0", {{"body", "b0_body"}, {"head", "b0_head"}, {"weapon", "pistol"}, {"hat", ""}}},
        // B1 has no head: the head goes back to the default's, not B0's.
        {"B0", "B1", {{"body", "b1_body"}, {"head", "plain_head"}, {"weapon", "ak"}, {"hat", ""}}},
        {"gold", "hat", {{"body", "plain_body"}, {"head", "plain_head"}, {"weapon", "none"}, {"hat", "cap"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.skin);
        auto* s = MakeSkeleton("Figure", c.from);
        // The skeleton's update count must rise by exactly one during the call itself, as no frame
        // is run between the two readings.
        const int updates = s->skeleton.updates();
        MixSkinManager::SetSkinSkeleton(s, c.skin);
        EXPECT_EQ(Slots(*s), c.expected);
        EXPECT_EQ(s->skeleton.skin().name, c.skin);
        EXPECT_EQ(s->skeleton.updates(), updates + 1);  // shown in this frame
    }
}

TEST_F(MixSkinManagerTest, MixedSkinsAddInListOrderSoTheLaterWinsASlot) {
    struct Case {
        std::vector<std::string> names;
        std::string skinName;
        Attachments expected;
        int warnings;
    };
    // B0 and gold both fill the weapon slot, so swapping their order swaps gold_gun for pistol,
    // while gold's crown stays either way because B0 has no hat. The mixed skin is named after the
    // first entry. An unknown name such as cape costs one warning and the others still apply.
    const std::vector<Case> cases = {
        {{"B0", "hat"}, "B0", {{"body", "b0_body"}, {"head", "b0_head"}, {"weapon", "pistol"}, {"hat", "cap"}}, 0},
        {{"B0", "gold"}, "B0", {{"body", "b0_body"}, {"head", "b0_head"}, {"weapon", "gold_gun"}, {"hat", "crown"}}, 0},
        {{"gold", "B0"}, "gold", {{"body", "b0_body"}, {"head", "b0_head"}, {"weapon", "pistol"}, {"hat", "crown"}}, 0},
        {{"hat", "gold"}, "hat", {{"body", "plain_body"}, {"head", "plain_head"}, {"weapon", "gold_gun"}, {"hat", "crown"}}, 0},
        {{"B1", "cape", "hat"}, "B1", {{"body", "b1_body"}, {"head", "plain_head"}, {"weapon", "ak"}, {"hat", "cap"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skinName + " + " + std::to_string(c.names.size() - 1) + " more");
        // Every case starts in B0, so the mix of hat and gold, which fills neither body nor head,
        // shows that those slots fall back to the plain ones and keep nothing of B0.
        auto* s = MakeSkeleton("Figure", "B0");
        engine::LogCapture log;
        MixSkinManager::SetSkinMixSkeleton(s, c.names);
        EXPECT_EQ(Slots(*s), c.expected);
        EXPECT_EQ(s->skeleton.skin().name, c.skinName);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "has no skin"), c.warnings);
    }
}

TEST_F(MixSkinManagerTest, AMissingSkinIsAWarningAndChangesNothing) {
    auto* s = MakeSkeleton("Figure", "B0");
    const Attachments before = Slots(*s);
    engine::LogCapture log;
    MixSkinManager::SetSkinSkeleton(s, "B7");
    MixSkinManager::SetSkinMixSkeleton(s, {"B8", "B9"});
    MixSkinManager::SetSkinMixSkeleton(s, {});
    EXPECT_EQ(Slots(*s), before);
    EXPECT_EQ(s->skeleton.skin().name, "B0");
    // The total matches the three missing names, B7, B8 and B9. The empty list adds no warning and
    // leaves B0 on.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "has no skin"), 3);
}

TEST_F(MixSkinManagerTest, UiSkinsFollowTheSameRules) {
    auto* ui = MakeSkeleton<engine::SkeletonGraphic>("Figure", "B0");
    MixSkinManager::SetSkinSkeletonGraphic(ui, "B1");
    EXPECT_EQ(Slots(*ui), (Attachments{{"body", "b1_body"}, {"head", "plain_head"}, {"weapon", "ak"}, {"hat", ""}}));
}

TEST_F(MixSkinManagerTest, NewDataClearsTheTracksAndTakesTheInitialSkin) {
    // The new data shares no animation with Figure, and its B2 body differs from its default body,
    // so leftovers of the old data and a skipped initial skin would both show.
    eng().assets().Put("Skeletons/Other", nlohmann::json::parse(R"({
        "slots": ["body"], "animations": { "wait": { "duration": 1.5 } },
        "skins": { "default": { "body": "x" }, "B2": { "body": "other_b2" } } })"));
    auto* world = MakeSkeleton("Figure", "B0");
    auto* ui = MakeSkeleton<engine::SkeletonGraphic>("Figure", "B0");
    // Gives each skeleton a playing track, which the swap must clear, and a half-faded colour,
    // which it must keep.
    for (engine::SkeletonAnimation* s : {world, static_cast<engine::SkeletonAnimation*>(ui)}) {
        MixSkinManager::SetAnimation(s, "idle", true, 1.0f);
        s->skeleton.color.a = 0.5f;
    }
    MixSkinManager::SetSkeletonDataAsset(world, "Other", "B2");
    MixSkinManager::SetSkeletonDataAsset(ui, "Other", "B2");
    for (engine::SkeletonAnimation* s : {world, static_cast<engine::SkeletonAnimation*>(ui)}) {
        EXPECT_EQ(s->skeleton.data()->name, "Other");
        EXPECT_EQ(s->state.GetCurrent(0), nullptr);
        EXPECT_EQ(s->skeleton.Attachment("body"), "other_b2");
        EXPECT_EQ(s->initialSkinName, "B2");
        EXPECT_FLOAT_EQ(s->skeleton.color.a, 0.5f);
        EXPECT_TRUE(MixSkinManager::HasAnimation(s, "wait"));
        EXPECT_FALSE(MixSkinManager::HasAnimation(s, "idle"));
    }
    EXPECT_EQ(ui->materialDirty, 1);  // the UI drawing is rebuilt

    // The data object itself serves as well as its name.
    auto data = eng().Extension<engine::SkeletonSystem>().Data("Figure");
    // Going back from Other to Figure also shows that a skeleton can be swapped more than once,
    // and B1's ak proves the skin was looked up in the new data.
    MixSkinManager::SetSkeletonDataAsset(world, data, "B1");
    EXPECT_EQ(world->skeleton.Attachment("weapon"), "ak");
}

TEST_F(MixSkinManagerTest, SetAnimationPlaysOnlyWhatTheDataHasAndCompletesAtEveryLoopEnd) {
    struct Case {
        const char* name;
        bool loop;
        int completions;  // in 2.1 s
    };
    // Four loop ends in 2.1 s fit a run of about half a second: 2.1 / 0.5 = 4.2. Played once, it
    // completes a single time. The data has no dance, so that call must leave idle playing and
    // never invoke its callback.
    const std::vector<Case> cases = {{"run", true, 4}, {"run", false, 1}, {"dance", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.loop ? " looped" : " once"));
        auto* s = MakeSkeleton();
        MixSkinManager::SetAnimation(s, "idle", true, 1.0f);
        int completions = 0;
        MixSkinManager::SetAnimation(s, c.name, c.loop, 1.0f, [&] { ++completions; });
        // A case that expects no completions is the one with the missing animation, so the count
        // also tells which animation should be current.
        EXPECT_EQ(MixSkinManager::IsCurrentAnimation(s, c.name), c.completions > 0);
        EXPECT_EQ(MixSkinManager::IsCurrentAnimation(s, "idle"), c.completions == 0);
        // 126 frames of 1/60 s make the 2.1 s, a little past the fourth loop end so that rounding
        // cannot lose it.
        Frames(126);
        EXPECT_EQ(completions, c.completions);
        eng().world().Destroy(&s->gameObject());  // its callback counts into this iteration's counter
        Frames(1);
    }
}

TEST_F(MixSkinManagerTest, CurrentAnimationAndTimeScaleNeedTrackZeroPlaying) {
    auto* s = MakeSkeleton();
    EXPECT_FALSE(MixSkinManager::IsCurrentAnimation(s, "idle"));
    MixSkinManager::SetTimeScaleCurrentAnim(s, 2.0f);  // nothing to scale
    MixSkinManager::SetAnimation(s, "idle", true, 0.5f);
    // The scale comes from the SetAnimation call; the 2.0 requested while the track was empty was
    // not kept for later.
    EXPECT_FLOAT_EQ(s->state.GetCurrent(0)->timeScale, 0.5f);
    MixSkinManager::SetTimeScaleCurrentAnim(s, 2.0f);
    EXPECT_FLOAT_EQ(s->state.GetCurrent(0)->timeScale, 2.0f);
    EXPECT_FALSE(MixSkinManager::IsCurrentAnimation(nullptr, "idle"));
    // A null skeleton must be ignored, and the test passes by getting through this call. The cast
    // gives the bare null a skeleton type.
    MixSkinManager::SetAnimation(static_cast<engine::SkeletonAnimation*>(nullptr), "idle", true, 1.0f);
}

}  // namespace
