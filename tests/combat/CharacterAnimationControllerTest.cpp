// The animation wrapper: the same-name rule of track 0, the "die" sorting
// rule, overlays on higher tracks, event forwarding, skins that wait for
// their skeleton, and visibility switching the renderer.
#include "combat/CharacterAnimationController.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "combat/CharacterState.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/visibility/RendererBounds.h"

namespace {

using combattest::Figure;
using combattest::PresentationTest;

// The tests step at 60 frames a second and count on the figure's animation lengths: idle lasts 1
// s, run and shoot 0.5 s, attack 0.4 s. Changing any of these in the fixture's data shifts the
// expected counts below.
class CharacterAnimationControllerTest : public PresentationTest {};

// The rule goes by the name the wrapper has recorded, not by what the track holds. A repeated call
// is dropped whole, its loop flag, time scale and callback included, until the record is reset.
TEST_F(CharacterAnimationControllerTest, SameNameDoesNothingWhateverTheOtherArgumentsUntilTheStateIsReset) {
    struct Case {
        const char* what;
        bool loop;
        float timeScale;
        bool withCallback;
    };
    // Each row after the first differs from the opening call, run looping at scale 1, in one
    // argument, so a failure names the argument that broke the rule.
    const std::vector<Case> cases = {
        {"same arguments", true, 1.0f, false},
        {"other loop flag", false, 1.0f, false},
        {"other time scale", true, 2.5f, false},
        {"a completion callback", true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = MakeFigure();
        f.wrapper->SetAnimation("run", true, 1.0f);
        Frames(10);  // a sixth of a second into the run
        engine::TrackEntry* playing = f.skeleton->state.GetCurrent(0);
        ASSERT_NE(playing, nullptr);
        const float before = playing->trackTime;

        int completions = 0;
        std::function<void()> callBack;
        // Without a callback the function stays empty, which the wrapper must accept.
        if (c.withCallback) callBack = [&] { ++completions; };
        f.wrapper->SetAnimation("run", c.loop, c.timeScale, callBack);
        // The same entry pointer shows that nothing was replaced, and the unchanged track time
        // shows that the entry was not rewound.
        EXPECT_EQ(f.skeleton->state.GetCurrent(0), playing);
        EXPECT_FLOAT_EQ(playing->trackTime, before);
        EXPECT_TRUE(playing->loop);
        EXPECT_FLOAT_EQ(playing->timeScale, 1.0f);
        // The run goes from about 0.17 s to 1.17 s and passes its loop ends at 0.5 s and 1 s. A
        // callback kept from the dropped call would have been counted twice.
        Frames(60);  // two loop ends of "run"
        EXPECT_EQ(completions, 0);

        // After a reset the same call plays the animation from its start.
        f.wrapper->ResetAnimationState();
        f.wrapper->SetAnimation("run", c.loop, c.timeScale, callBack);
        engine::TrackEntry* replay = f.skeleton->state.GetCurrent(0);
        ASSERT_NE(replay, nullptr);
        EXPECT_FLOAT_EQ(replay->trackTime, 0.0f);
        EXPECT_EQ(replay->loop, c.loop);
        EXPECT_FLOAT_EQ(replay->timeScale, c.timeScale);
        EXPECT_EQ(f.wrapper->currentAnimationState, "run");
        Frames(120);  // 2 s: at least one completion of any variant
        // Compares two truths: completions must occur exactly when a callback was given. The
        // slowest variant, run at scale 1, ends after 0.5 s, so 2 s is enough for a looping or a
        // single play.
        EXPECT_EQ(completions > 0, c.withCallback);
        // The figure is destroyed and a frame run before the next case, so figures do not pile up
        // in the world.
        f.object->world().Destroy(f.object);
        Frames(1);
    }
}

TEST_F(CharacterAnimationControllerTest, DieSetsSortingOrderOneAndIsRecordedEvenWhenTheSkeletonLacksIt) {
    struct Case {
        std::string name;
        int orderAfter;
        const char* track0After;
    };
    // The figure has no "die" animation and no "jump_up".
    const std::vector<Case> cases = {
        {CharacterState::ZombieDie, 1, "idle"},
        {CharacterState::JumpUp, 7, "idle"},
        {"attack", 7, "attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Figure f = MakeFigure();
        f.wrapper->SetAnimation("idle", true, 1.0f);
        // An order of 7 differs from the 1 that dying sets, so both a change and the lack of one
        // can be seen.
        f.wrapper->SetOrderLayer(7);
        f.wrapper->SetAnimation(c.name, false, 1.0f);
        // The jump row is missing from the skeleton just like the die row, yet keeps order 7: the
        // name brings the change, not the missing animation. In both rows track 0 goes on with
        // idle while the record takes the new name.
        EXPECT_EQ(f.skeleton->renderer.sortingOrder, c.orderAfter);
        EXPECT_EQ(f.wrapper->currentAnimationState, c.name);
        EXPECT_EQ(f.skeleton->state.GetCurrent(0)->name(), c.track0After);
    }
}

TEST_F(CharacterAnimationControllerTest, SetAnimationWithEventRecordsAMissingNameAndPlaysNothing) {
    Figure f = MakeFigure();
    f.wrapper->SetAnimation("idle", true, 1.0f);
    int events = 0;
    // A missing name still has two effects: it is recorded, and its event callback replaces the
    // one before. Only the playing is left out.
    f.wrapper->SetAnimationWithEvent("throw", false, 1.0f, [&] { ++events; });
    EXPECT_EQ(f.wrapper->currentAnimationState, "throw");
    EXPECT_EQ(f.skeleton->state.GetCurrent(0)->name(), "idle");
    // The recorded name now blocks a SetAnimation of it, present or not.
    f.wrapper->SetAnimation("throw", false, 1.0f);
    EXPECT_EQ(f.skeleton->state.GetCurrent(0)->name(), "idle");
    // Its event callback took over all the same.
    f.wrapper->SetAnimation("attack", false, 1.0f);
    // Half a second covers the whole 0.4 s attack. SetAnimation brought no event callback of its
    // own, so the one event counted here went to the callback given with the missing name.
    Frames(30);
    EXPECT_EQ(events, 1);
}

TEST_F(CharacterAnimationControllerTest, ClearTrackAddLeavesTrackZeroAloneAndClearsOverlaysOnly) {
    struct Case {
        const char* what;
        int overlays;  // tracks above 0 in use
    };
    const std::vector<Case> cases = {{"track 0 only", 0}, {"two overlays", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = MakeFigure();
        f.wrapper->SetAnimation("run", true, 1.0f);
        // Tracks start at 1 because 0 is the base; with no overlays the loop does nothing, and the
        // clear must cope with having nothing to remove.
        for (int track = 1; track <= c.overlays; ++track)
            f.wrapper->AddAnimation(engine::AnimationReference("wave"), true, track, 1.0f);
        Frames(5);
        engine::TrackEntry* base = f.skeleton->state.GetCurrent(0);
        const float time = base->trackTime;
        const int tracks = f.skeleton->state.TrackCount();

        f.wrapper->ClearTrackAdd();
        EXPECT_EQ(f.skeleton->state.GetCurrent(0), base);
        EXPECT_FLOAT_EQ(base->trackTime, time);
        // Clearing empties the tracks but keeps their places, so the track count stays and the
        // loop below can look at each one for null.
        EXPECT_EQ(f.skeleton->state.TrackCount(), tracks);
        EXPECT_EQ(f.wrapper->currentAnimationState, "run");
        for (int track = 1; track < tracks; ++track) EXPECT_EQ(f.skeleton->state.GetCurrent(track), nullptr);
        Frames(5);
        EXPECT_GT(base->trackTime, time);  // still playing
    }
}

TEST_F(CharacterAnimationControllerTest, ClearTrackEmptiesEverythingAndReturnsToTheSetupPose) {
    Figure f = MakeFigure();
    f.wrapper->SetSkin("B0");
    f.wrapper->SetAnimation("run", true, 1.0f);
    f.wrapper->AddAnimation(engine::AnimationReference("wave"), true, 1, 1.0f);
    // Set on the skeleton directly, past the wrapper, so the clear has to restore a state the
    // wrapper was not told about.
    f.skeleton->skeleton.SetSkin(engine::Skin{"loose", {{"hat", "cap"}}});  // a slot changed by hand
    f.wrapper->ClearTrack();
    // The record must be emptied along with the tracks. If "run" stayed recorded, the same-name
    // rule would swallow the next call and the figure would stand still.
    EXPECT_EQ(f.wrapper->currentAnimationState, "");
    EXPECT_EQ(f.skeleton->state.GetCurrent(0), nullptr);
    EXPECT_EQ(f.skeleton->state.GetCurrent(1), nullptr);
    // This is the setup pose's own attachment; skin B0 would put "b0_body" in the slot.
    EXPECT_EQ(f.skeleton->skeleton.Attachment("body"), "plain_body");
    // After the clear the same name plays again.
    f.wrapper->SetAnimation("run", true, 1.0f);
    ASSERT_NE(f.skeleton->state.GetCurrent(0), nullptr);
}

TEST_F(CharacterAnimationControllerTest, CompletionRunsAtEveryLoopEndAndMayChangeTheAnimation) {
    Figure f = MakeFigure();
    int loops = 0;
    f.wrapper->SetAnimation("run", true, 2.0f, [&] { ++loops; });  // 0.25 s per loop
    // Loop ends fall at 0.25, 0.5, 0.75 and 1 s. The 61st frame carries the time just past 1 s, so
    // rounding cannot lose the fourth.
    Frames(61);
    EXPECT_EQ(loops, 4);

    // A zombie's melee: when the attack completes it goes back to idle.
    f.wrapper->SetAnimation("attack", false, 1.0f, [&] { f.wrapper->SetAnimation("idle", true, 1.0f); });
    Frames(30);
    EXPECT_EQ(f.wrapper->currentAnimationState, "idle");
    EXPECT_EQ(f.skeleton->state.GetCurrent(0)->name(), "idle");
}

TEST_F(CharacterAnimationControllerTest, OnlyTheFiveShootingAttackAndJumpEventsReachTheCallback) {
    struct Case {
        std::string event;
        bool forwarded;
    };
    // The refused names are near misses: another number, another case, a suffix. Matching must
    // therefore be exact and not by prefix.
    const std::vector<Case> cases = {
        {"shoot", true},  {"shoot1", true}, {"shoot2", true},   {"attack", true}, {"jump", true},
        {"shoot3", false}, {"Shoot", false}, {"footstep", false}, {"attack2", false},
    };
    // Builds a skeleton with one animation per row, a0 to a8, each with a single event. Separate
    // names also keep the same-name rule from blocking the next row.
    nlohmann::json data = nlohmann::json::parse(R"({"slots": [], "animations": {}})");
    for (size_t i = 0; i < cases.size(); ++i)
        data["animations"]["a" + std::to_string(i)] = {{"duration", 0.3},
                                                       {"events", {{{"time", 0.1}, {"name", cases[i].event}}}}};
    // The data has to be in place before the figure is made, since the figure asks for it by name.
    eng().assets().Put("Skeletons/Signals", data);
    Figure f = MakeFigure("Signals");
    int calls = 0;
    f.wrapper->eventCallBack = [&] { ++calls; };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].event);
        calls = 0;
        f.wrapper->SetAnimation("a" + std::to_string(i), false, 1.0f);
        // A quarter of a second lies past the event at 0.1 s and before the end at 0.3 s, so one
        // event at most can arrive.
        Frames(15);
        EXPECT_EQ(calls, cases[i].forwarded ? 1 : 0);
    }
}

TEST_F(CharacterAnimationControllerTest, EventCallbackStaysUntilANewOneIsGiven) {
    Figure f = MakeFigure();
    std::string heard;
    f.wrapper->SetAnimationWithEvent("attack", false, 1.0f, [&] { heard += "A"; });
    Frames(30);
    // The second "A" proves two things: the empty callback did not erase the old one, and
    // SetAnimationWithEvent plays a name again even though it is already recorded. The same-name
    // rule belongs to SetAnimation.
    f.wrapper->SetAnimationWithEvent("attack", false, 1.0f, {});  // empty: the old one stays
    Frames(30);
    // The first function is for completion and the second for events. The wrapper keeps one event
    // callback for all its tracks, so giving one with an overlay on track 1 also replaces the one
    // set through track 0.
    f.wrapper->AddAnimationWithEvent(engine::AnimationReference("shoot"), false, 1, 1.0f, {}, [&] { heard += "S"; });
    Frames(30);
    // The shoot overlay's "footstep" event is not forwarded.
    EXPECT_EQ(heard, "AAS");
}

TEST_F(CharacterAnimationControllerTest, RunningOverlayTakesTrackZeroStartAndIsNotQueuedTwice) {
    Figure f = MakeFigure();
    f.wrapper->runGunAnimationReference = engine::AnimationReference("run_gun");
    f.wrapper->shootZombieAnimationReference = engine::AnimationReference("shoot");
    f.wrapper->SetAnimation("run", true, 1.5f);
    // Set by hand to a value other than 0, so a start copied from track 0 can be told from the
    // default.
    f.skeleton->state.GetCurrent(0)->animationStart = 0.2f;

    engine::TrackEntry* gun = f.wrapper->AddAnimation(f.wrapper->runGunAnimationReference, true, 1, 1.5f);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(f.skeleton->state.GetCurrent(1), gun);  // an empty track starts at once
    EXPECT_FLOAT_EQ(gun->animationStart, 0.2f);
    EXPECT_FLOAT_EQ(gun->timeScale, 1.5f);

    // Every running frame asks again; the track already plays it.
    for (int frame = 0; frame < 5; ++frame) {
        // A null result means that the request was refused because the track already holds the run
        // overlay. Without this check a character that runs for five frames would queue five
        // copies.
        EXPECT_EQ(f.wrapper->AddAnimation(f.wrapper->runGunAnimationReference, true, 1, 1.5f), nullptr);
        Frames(1);
    }
    EXPECT_EQ(f.skeleton->state.Queued(1), 0);

    // The shooting overlay queues behind it without the start-point copy.
    engine::TrackEntry* shoot = f.wrapper->AddAnimation(f.wrapper->shootZombieAnimationReference, true, 1, 2.0f);
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(f.skeleton->state.Queued(1), 1);
    EXPECT_FLOAT_EQ(shoot->animationStart, 0.0f);
    // Queued behind the run overlay, it is still held: no second run overlay.
    f.wrapper->ClearTrack(1);
    // On the emptied track the shooting overlay plays at once and the run overlay then waits
    // behind it. The second request must look through the queue as well as at the current entry,
    // or it would add another copy.
    f.wrapper->AddAnimation(f.wrapper->shootZombieAnimationReference, true, 1, 2.0f);
    EXPECT_NE(f.wrapper->AddAnimation(f.wrapper->runGunAnimationReference, true, 1, 1.5f), nullptr);
    EXPECT_EQ(f.wrapper->AddAnimation(f.wrapper->runGunAnimationReference, true, 1, 1.5f), nullptr);
    EXPECT_EQ(f.skeleton->state.Queued(1), 1);
}

TEST_F(CharacterAnimationControllerTest, ShootingOverlayFiresOncePerEventSpedUpByItsTimeScale) {
    Figure f = MakeFigure();
    f.wrapper->shootZombieAnimationReference = engine::AnimationReference("shoot");
    f.wrapper->SetAnimation("idle", true, 1.0f);
    int shots = 0;
    int loops = 0;
    f.wrapper->AddAnimationWithEvent(f.wrapper->shootZombieAnimationReference, true, 1, 2.0f, [&] { ++loops; },
                                     [&] { ++shots; });
    // 59 frames at double speed make about 1.97 s of animation: loop ends at 0.5, 1 and 1.5 s, and
    // a shot in each of the four loops begun. Stopping one frame short keeps the fourth loop end
    // out of doubt.
    Frames(59);  // just short of 1 s at twice the speed of a 0.5 s loop: four shots, three loop ends
    EXPECT_EQ(shots, 4);
    EXPECT_EQ(loops, 3);
    // Changes the speed of the entry already playing without restarting it. The next second adds 1
    // s of animation, which is two loops and two shots, for six in all.
    f.wrapper->SetScaleCurrentAnim(1, 1.0f);
    Frames(60);
    EXPECT_EQ(shots, 6);
    f.wrapper->SetScaleCurrentAnim(3, 5.0f);  // an empty track: nothing
    EXPECT_EQ(f.skeleton->state.GetCurrent(3), nullptr);
}

TEST_F(CharacterAnimationControllerTest, DurationsAndPresenceComeFromTheSkeletonData) {
    Figure f = MakeFigure();
    struct Case {
        const char* name;
        bool has;
        float seconds;
    };
    // Unknown and empty names are ordinary questions here: they answer false and a length of 0 and
    // raise no error.
    const std::vector<Case> cases = {{"idle", true, 1.0f}, {"attack", true, 0.4f}, {"die", false, 0.0f}, {"", false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.wrapper->HasAnimation(c.name), c.has);
        EXPECT_FLOAT_EQ(f.wrapper->GetTimeDurationAnimation(c.name), c.seconds);
    }
}

TEST_F(CharacterAnimationControllerTest, SkinWaitsForTheSkeletonAndThenAppliesIt) {
    auto* go = eng().world().CreateObject("Pooled");
    auto* wrapper = go->AddComponent<CharacterAnimationController>();
    int ready = 0;
    // The object has no skeleton yet, so both calls start a named waiting sequence and return.
    // Neither may finish or give up while the skeleton is missing, and the two wait independently.
    wrapper->SetSkin("B1");
    wrapper->WaitSkeleton([&] { ++ready; });
    Frames(3);
    EXPECT_EQ(wrapper->RunningSequences("WaitSetSkin"), 1);
    EXPECT_EQ(wrapper->RunningSequences("WaitUnitSkeleton"), 1);
    EXPECT_EQ(ready, 0);

    go->SetActive(false);
    // Switching the object off ends the sequences for good. A pooled object that is reused has to
    // ask for its skin again, as the lines below do.
    EXPECT_EQ(wrapper->RunningSequences(), 0);
    auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
    // The data name is given while the object is still inactive, so it is in place when the
    // skeleton comes to life.
    skeleton->skeletonDataName = "Figure";
    go->SetActive(true);  // deactivation ended the waits: start them again
    wrapper->SetSkin("B1");
    wrapper->WaitSkeleton([&] { ++ready; });
    // Handing over the skeleton is what both waits are for; one frame later they have run their
    // work once and ended.
    wrapper->ChangeCharacterSkeleton(skeleton);
    Frames(1);
    EXPECT_EQ(wrapper->RunningSequences(), 0);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(skeleton->skeleton.skin().name, "B1");
    EXPECT_EQ(skeleton->skeleton.Attachment("weapon"), "ak");

    // With the skeleton present the skin goes on at once.
    wrapper->SetSkinMix({"B0", "hat"});
    // No frame is run before these checks. The mix takes the hat from one skin and the body from
    // the other, so neither replaces the other as a whole.
    EXPECT_EQ(skeleton->skeleton.Attachment("hat"), "cap");
    EXPECT_EQ(skeleton->skeleton.Attachment("body"), "b0_body");
}

TEST_F(CharacterAnimationControllerTest, SortingAndTimeScalesGoToTheRendererAndTheSkeleton) {
    Figure f = MakeFigure();
    f.wrapper->SetSortingLayer("AboveWall");
    f.wrapper->SetOrderLayer(4);
    EXPECT_EQ(f.skeleton->renderer.sortingLayer, "AboveWall");
    EXPECT_EQ(f.skeleton->renderer.sortingOrder, 4);
    // Two speeds exist side by side: this one belongs to the whole skeleton, while
    // SetTimeScaleCurrentAnim changes the entry on track 0. That is why idle is started before the
    // second is set.
    f.wrapper->SetTimeScaleMain(0.5f);
    EXPECT_FLOAT_EQ(f.skeleton->timeScale, 0.5f);
    f.wrapper->SetAnimation("idle", true, 1.0f);
    f.wrapper->SetTimeScaleCurrentAnim(3.0f);
    EXPECT_FLOAT_EQ(f.skeleton->state.GetCurrent(0)->timeScale, 3.0f);
    f.wrapper->SetOpacity(0.25f);
    EXPECT_FLOAT_EQ(f.skeleton->skeleton.color.a, 0.25f);
}

TEST_F(CharacterAnimationControllerTest, OffScreenTheRendererIsOffAndComesBackInView) {
    eng().device().SetScreenSize(1080, 1920);
    auto* cam = eng().world().CreateObject("camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    Figure f = MakeFigure();
    // The bounds decide when the figure counts as in view; here they are 1 wide and 2 high around
    // the object.
    f.object->AddComponent<engine::RendererBounds>()->SetSize({1, 2});

    struct Step {
        engine::Vec3 at;
        bool drawn;
    };
    // The expected value flips at each step after the first, so no step can pass on a state left
    // over from the one before. The figure leaves once sideways and once downwards.
    const std::vector<Step> steps = {{{0, 0, 0}, true}, {{30, 0, 0}, false}, {{0, 1, 0}, true}, {{0, -40, 0}, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.at.x << "," << s.at.y);
        f.object->transform().SetPosition(s.at);
        // Visibility is worked out as the frame runs, so a move shows its effect on the renderer
        // only after one.
        Frames(1);
        EXPECT_EQ(f.skeleton->renderer.enabled, s.drawn);
    }
    // The callbacks alone do the same.
    f.wrapper->OnVisible();
    EXPECT_TRUE(f.skeleton->renderer.enabled);
    f.wrapper->OnInvisible();
    EXPECT_FALSE(f.skeleton->renderer.enabled);
}

TEST_F(CharacterAnimationControllerTest, AWrapperGoneBeforeItsSkeletonNoLongerHearsEvents) {
    // Skeleton and wrapper sit on two objects, so the wrapper can be destroyed while the skeleton
    // lives on.
    auto* body = eng().world().CreateObject("Body");
    body->SetActive(false);
    auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataName = "Figure";
    body->SetActive(true);
    auto* holder = eng().world().CreateObject("Holder");
    auto* wrapper = holder->AddComponent<CharacterAnimationController>();
    wrapper->ChangeCharacterSkeleton(skeleton);
    Frames(1);
    int calls = 0;
    wrapper->eventCallBack = [&] { ++calls; };
    wrapper->SetAnimation("attack", true, 1.0f);
    // The attack loops every 24 frames, so 15 frames bring its first event but not the second.
    Frames(15);
    EXPECT_EQ(calls, 1);
    eng().world().Destroy(holder);
    // After 45 frames in all the second loop's event has passed. The wrapper must have let go of
    // the skeleton's events when it was removed, or this one would call into a destroyed object.
    Frames(30);  // the skeleton plays on; its events find no wrapper
    EXPECT_EQ(calls, 1);
}

}  // namespace
