// Animators: states played from their start on scaled or real time, clip
// events through the operation registry (once, in order, even when a frame
// overshoots), handlers that stop the play, triggers, the one-frame-late
// enabled report and the clip data form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Sequence.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using Calls = std::vector<std::string>;

// The component a popup's clip events call.
class PopupProbe : public engine::Component {
public:
    // Both pointers are filled in by the fixture, and the handlers use them unchecked, so they
    // must be set before a clip plays.
    Calls* calls = nullptr;
    Animator* animator = nullptr;
    // Frame numbers written by the opening sequence in the test of the late enabled report.
    uint64_t enabledAt = 0, playedAt = 0;

    void StartEventAnimOpenPopup() { calls->push_back("start"); }
    // Receives the number stored with the event, so the log shows which event of which clip
    // arrived.
    void Mid(int n) { calls->push_back("mid " + std::to_string(n)); }
    void EndEventAnimOpenPopup() {
        calls->push_back("end");
        animator->SetEnabled(false);  // as popups do at the end of their opening
    }
    // Switches the animator off from inside its own event dispatch, as do the end handler above
    // and, by way of the whole object, HideObject.
    void StopAnimator() {
        calls->push_back("stop");
        animator->SetEnabled(false);
    }
    void HideObject() {
        calls->push_back("hide");
        gameObject().SetActive(false);
    }
    void PlayOther() {
        calls->push_back("switch");
        // Asks for another state while the events of the current one are still being handed out.
        animator->Play("Other");
    }
};

// A second kind of component on the same object that hears one of the events too.
class Listener : public engine::Component {
public:
    Calls* calls = nullptr;
    void EndEventAnimOpenPopup() { calls->push_back("listener end"); }
};

void RegisterProbe() {
    // A static local is initialised once per process, so although SetUp calls this for each test,
    // the registrations are made a single time.
    static const bool once = [] {
        engine::Operations::Register<PopupProbe>("StartEventAnimOpenPopup", &PopupProbe::StartEventAnimOpenPopup);
        engine::Operations::Register<PopupProbe>("EndEventAnimOpenPopup", &PopupProbe::EndEventAnimOpenPopup);
        engine::Operations::Register<PopupProbe>("Mid", &PopupProbe::Mid);
        engine::Operations::Register<PopupProbe>("StopAnimator", &PopupProbe::StopAnimator);
        engine::Operations::Register<PopupProbe>("HideObject", &PopupProbe::HideObject);
        engine::Operations::Register<PopupProbe>("PlayOther", &PopupProbe::PlayOther);
        // The same name as for the probe: a name may be registered for several component types,
        // and an event reaches each of them present on the object.
        engine::Operations::Register<Listener>("EndEventAnimOpenPopup", &Listener::EndEventAnimOpenPopup);
        return true;
    }();
    (void)once;
}

// 0.3 s: scale 0.5 -> 1, alpha 0 -> 1; events listed out of time order on purpose.
AnimationClip OpenClip() {
    AnimationClip clip;
    clip.duration = 0.3f;
    // Keys are pairs of time and value. Both tracks act on the popup itself: the tests read the
    // scale from its transform and the alpha from its CanvasGroup.
    clip.tracks.push_back({"", AnimatedProperty::Scale, {{0, 0.5f}, {0.3f, 1}}});
    clip.tracks.push_back({"", AnimatedProperty::Alpha, {{0, 0}, {0.3f, 1}}});
    clip.events = {{0.3f, "EndEventAnimOpenPopup", {}}, {0, "StartEventAnimOpenPopup", {}}, {0.15f, "Mid", 1}};
    return clip;
}

class AnimatorTest : public uitest::UiTest {
protected:
    // The probe gets its log and its animator before any state is played, and the registrations
    // are in place before the first event. The closing frame lets the new components go through
    // one update with no state playing.
    void SetUp() override {
        UiTest::SetUp();
        RegisterProbe();
        popup = Element("Popup", nullptr, {0, 0}, {400, 300});
        group = popup->gameObject().AddComponent<engine::CanvasGroup>();
        probe = popup->gameObject().AddComponent<PopupProbe>();
        probe->calls = &calls;
        animator = popup->gameObject().AddComponent<Animator>();
        probe->animator = animator;
        animator->AddState("OpenPopup", OpenClip());
        Frames(1);
    }
    float scale() const { return popup->transform().localScale().x; }

    engine::RectTransform* popup = nullptr;
    engine::CanvasGroup* group = nullptr;
    PopupProbe* probe = nullptr;
    Animator* animator = nullptr;
    Calls calls;
};

TEST_F(AnimatorTest, UnscaledClipRunsAtTimeScaleZeroAndFiresEachEventOnceInOrder) {
    // Added after the probe, which is why its line follows the probe's in the log.
    auto* listener = popup->gameObject().AddComponent<Listener>();
    listener->calls = &calls;
    eng().clock().SetTimeScale(0);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    animator->Play("OpenPopup");
    EXPECT_TRUE(calls.empty());  // Play takes effect at the next update

    eng().step(0.1f);
    EXPECT_EQ(calls, (Calls{"start"}));
    // 0.1 s is a third of the clip, so the scale has covered a third of the way from 0.5 to 1,
    // about 0.667.
    EXPECT_NEAR(scale(), 0.5f + 0.5f / 3, 1e-5f);
    EXPECT_NEAR(group->alpha(), 1.0f / 3, 1e-5f);

    eng().step(0.5f);  // jumps past the end
    // The step runs from 0.1 to 0.6 s and catches the events at 0.15 and 0.3. The probe's end
    // handler switches the animator off, yet the listener still hears the same event: stopping
    // drops later events, not the other receivers of the current one.
    EXPECT_EQ(calls, (Calls{"start", "mid 1", "end", "listener end"}));
    // The end values must be written even though the animator was switched off during this very
    // update.
    EXPECT_EQ(scale(), 1.0f);  // the end values land exactly
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(animator->enabled());

    animator->SetEnabled(true);
    // Switching it on again does not restart a clip that has ended; that takes another Play.
    Frames(10, 0.2f);
    EXPECT_EQ(calls.size(), 4u);  // nothing fires twice

    animator->Play("OpenPopup");  // from its start again
    eng().step(1.0f);
    EXPECT_EQ(calls, (Calls{"start", "mid 1", "end", "listener end", "start", "mid 1", "end", "listener end"}));
}

TEST_F(AnimatorTest, ScaledClipStandsStillAtTimeScaleZero) {
    eng().clock().SetTimeScale(0);
    animator->Play("OpenPopup");
    Frames(30);
    EXPECT_EQ(calls, (Calls{"start"}));  // the event at 0 is reached; time does not move
    EXPECT_EQ(animator->stateTime(), 0.0f);
    // The first key is applied even though no time has passed.
    EXPECT_EQ(scale(), 0.5f);
    eng().clock().SetTimeScale(1);
    Frames(30);
    // The start event is not repeated when time begins to move, because it was already handed out
    // at 0.
    EXPECT_EQ(calls, (Calls{"start", "mid 1", "end"}));
}

TEST_F(AnimatorTest, AHandlerThatStopsThePlayDropsTheEventsStillDue) {
    // One clip object is refilled for each state, so a state must hold the events as they were
    // when it was added.
    AnimationClip clip;
    clip.duration = 1;
    clip.events = {{0.1f, "StopAnimator", {}}, {0.2f, "Mid", 2}};
    animator->AddState("Stops", clip);
    clip.events = {{0.1f, "HideObject", {}}, {0.2f, "Mid", 3}};
    animator->AddState("Hides", clip);
    clip.events = {{0.1f, "PlayOther", {}}, {0.2f, "Mid", 4}};
    animator->AddState("Switches", clip);
    // Lies at 0.5 s, beyond the first step of 0.3 s, so the log shows "mid 5" only if "Other"
    // really goes on playing afterwards.
    clip.events = {{0.5f, "Mid", 5}};
    animator->AddState("Other", clip);

    struct Case {
        const char* state;
        Calls calls;
    };
    // In each case the 0.3 s step covers both events, but the first handler stops the play, so the
    // one at 0.2 s is dropped. "Switches" then plays "Other" from its start, and the three further
    // frames, 0.9 s in all, carry it past 0.5 s.
    const std::vector<Case> cases = {
        {"Stops", {"stop"}},
        {"Hides", {"hide"}},
        {"Switches", {"switch", "mid 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        calls.clear();
        // The case before may have left the object hidden or the animator off, so both are
        // restored before Play.
        popup->gameObject().SetActive(true);
        animator->SetEnabled(true);
        animator->Play(c.state);
        eng().step(0.3f);  // one frame over both events
        animator->SetEnabled(true);
        popup->gameObject().SetActive(true);
        Frames(3, 0.3f);  // enabled again: the dropped event stays dropped
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(AnimatorTest, EnabledIsReportedOneFrameLate) {
    // Switched off first, so that the enabling inside the sequence is a real change.
    animator->SetEnabled(false);
    Frames(1);
    // The popup's opening sequence: enable, wait until it reports enabled, play.
    auto open = [](PopupProbe* self) -> engine::Sequence {
        // The probe comes in as a parameter because a coroutine copies its parameters into its own
        // frame. A capture would stay in the lambda object and tie the sequence to that object's
        // lifetime.
        self->animator->SetEnabled(true);
        self->enabledAt = engine::Engine::Current().clock().frameCount();
        co_await engine::Wait::Until([self] { return self->animator->reportedEnabled(); });
        self->playedAt = engine::Engine::Current().clock().frameCount();
        self->animator->Play("OpenPopup");
    };
    probe->StartSequence("WaitEnableOpenAnimator", open(probe));
    // Holds with no frame run in between, so StartSequence runs the body up to its first wait at
    // once.
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(animator->reportedEnabled());
    Frames(1);
    EXPECT_EQ(probe->playedAt, probe->enabledAt + 1);
    EXPECT_TRUE(animator->reportedEnabled());
    EXPECT_EQ(calls, (Calls{"start"}));  // played in that frame's sequence phase, updated in its animator phase

    // Enabled inside a frame: not reported in that frame, reported in the next.
    animator->SetEnabled(false);
    struct Enabler : engine::Component {
        Animator* target = nullptr;
        // Two entries a frame, one from Tick and one from LateTick.
        std::vector<bool> seen;
        bool done = false;
        void Tick() override {
            if (!done) {
                target->SetEnabled(true);
                done = true;
            }
            seen.push_back(target->reportedEnabled());
        }
        void LateTick() override { seen.push_back(target->reportedEnabled()); }
    };
    auto* enabler = world().CreateObject("Enabler")->AddComponent<Enabler>();
    // Set before the first frame, because Tick uses the pointer unchecked.
    enabler->target = animator;
    Frames(3);
    // Read in pairs: the frame that enables reports false in both phases, and the next two report
    // true in both. The value therefore changes between frames, not between phases.
    EXPECT_EQ(enabler->seen, (std::vector<bool>{false, false, true, true, true, true}));

    // Deactivating the object counts as a disable: reported again one frame after it comes back.
    popup->gameObject().SetActive(false);
    // No frame runs while the object is off, and even so the wait starts over.
    popup->gameObject().SetActive(true);
    EXPECT_FALSE(animator->reportedEnabled());
    Frames(1);
    EXPECT_TRUE(animator->reportedEnabled());
}

TEST_F(AnimatorTest, TriggersWaitForATransitionFromTheCurrentState) {
    AnimationClip idle;
    idle.duration = 1;
    // Looping keeps "Idle" running for as long as the test needs.
    idle.loop = true;
    AnimationClip dark;
    dark.duration = 0.5f;
    animator->AddState("Idle", idle);
    animator->AddState("Dark", dark);
    animator->AddTransition("dark", "Dark");               // from any state
    animator->AddTransition("close dark", "Idle", "Dark");  // only from Dark
    animator->Play("Idle");
    Frames(1);

    // No transition leads out of "Idle" for this trigger, so it is kept pending instead of being
    // lost.
    animator->SetTrigger("close dark");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("close dark"));

    animator->SetTrigger("dark");
    Frames(1);
    // Both triggers are pending by now, but one frame takes one transition: "close dark" has to
    // wait for the next frame, although it already fits the new state.
    EXPECT_EQ(animator->currentState(), "Dark");
    EXPECT_FALSE(animator->IsTriggerSet("dark"));
    Frames(1);  // now the waiting trigger has a transition
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("close dark"));

    engine::LogCapture logs;
    animator->Play("Missing");
    // The state exists, but the second argument of 1 is refused. Each of the two calls logs one
    // line and leaves the current state alone.
    animator->Play("Dark", 1);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(logs.Lines().size(), 2u);
}

TEST_F(AnimatorTest, LoopsFireEachPassAndZeroLengthClipsFireAtOnce) {
    AnimationClip loop;
    loop.duration = 0.25f;
    loop.loop = true;
    loop.events = {{0.125f, "Mid", 7}};
    animator->AddState("Loop", loop);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);  // real time: the long frame is not capped
    animator->Play("Loop");
    // The third event lies at 0.625 s, exactly where the step ends, and must fire in this step.
    // All the times are exact in binary, so the comparison does not hang on rounding. The state
    // time is what remains of the third pass: 0.625 - 2 x 0.25 = 0.125.
    eng().step(0.625f);  // two whole passes and half of a third
    EXPECT_EQ(calls, (Calls{"mid 7", "mid 7", "mid 7"}));
    EXPECT_NEAR(animator->stateTime(), 0.125f, 1e-6f);

    calls.clear();
    AnimationClip instant;
    // The duration is left at its default. The end handler switches the animator off, so its event
    // comes last, where nothing is left to drop.
    instant.events = {{0, "StartEventAnimOpenPopup", {}}, {0, "EndEventAnimOpenPopup", {}}};
    animator->AddState("Instant", instant);
    animator->Play("Instant");
    // A step of no time is enough: an event at 0 is due on the first update after Play.
    eng().step(0.0f);
    EXPECT_EQ(calls, (Calls{"start", "end"}));
}

TEST_F(AnimatorTest, TracksReachChildrenByPathAndFills) {
    engine::GameObject* panel = ImageObject("Panel", &popup->gameObject(), {0, 0}, {10, 10});
    engine::GameObject* bar = ImageObject("Bar", panel, {0, 0}, {10, 10});
    AnimationClip clip;
    clip.duration = 1;
    // Paths start at the animator's object and name one child per part. "Nowhere" matches no
    // child, and its track must not keep the others from working.
    clip.tracks = {{"Panel/Bar", AnimatedProperty::Fill, {{0, 0}, {1, 1}}},
                   {"Panel", AnimatedProperty::PositionY, {{0, -100}, {1, 0}}},
                   {"Panel", AnimatedProperty::Alpha, {{0, 1}, {1, 0}}},
                   {"Nowhere", AnimatedProperty::Scale, {{0, 3}}}};
    animator->AddState("Fill", clip);
    animator->Play("Fill");
    eng().step(0.25f);
    // A quarter of the clip has passed, so the fill is 0.25, the y position has risen from -100 to
    // -75 and the alpha has dropped from 1 to 0.75.
    EXPECT_NEAR(bar->GetComponent<engine::Image>()->fillAmount(), 0.25f, 1e-6f);
    EXPECT_NEAR(panel->GetComponent<engine::RectTransform>()->anchoredPosition().y, -75, 1e-4f);
    EXPECT_NEAR(panel->GetComponent<engine::Image>()->color().a, 0.75f, 1e-6f);  // no group: the image's alpha
}

TEST_F(AnimatorTest, ClipsLoadFromTheirDataForm) {
    // A key may be a pair or an object with "time" and "value", and both forms may stand in one
    // track. The events are again listed out of order.
    eng().assets().Put("Anim/PopupOpen", nlohmann::json::parse(R"({
        "duration": 0.4,
        "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 0.6], [0.2, 1.1], {"time": 0.4, "value": 1}]}],
        "events": [{"time": 0.4, "function": "EndEventAnimOpenPopup"},
                   {"time": 0, "function": "StartEventAnimOpenPopup"},
                   {"time": 0.2, "function": "Mid", "argument": 9}]})"));
    const auto clip = eng().assets().Load<AnimationClip>("Anim/PopupOpen");
    ASSERT_TRUE(clip.has_value());
    EXPECT_FLOAT_EQ(clip->duration, 0.4f);
    // The data does not mention looping, so the clip plays once.
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].path, "Panel");
    EXPECT_EQ(clip->tracks[0].property, AnimatedProperty::Scale);
    // Halfway between the keys at 0 and 0.2, so halfway between 0.6 and 1.1.
    EXPECT_FLOAT_EQ(clip->tracks[0].Evaluate(0.1f), 0.85f);
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].function, "StartEventAnimOpenPopup");  // in time order
    // Listed third, it moves to the middle when the events are sorted, and its argument must move
    // with it.
    EXPECT_EQ(clip->events[1].argument, engine::OperationArg(9));

    // Valid JSON with a property name that is not known: the whole clip is refused, not just the
    // track.
    eng().assets().Put("Anim/Broken", nlohmann::json::parse(
        R"({"duration": 1, "tracks": [{"property": "wobble", "keys": [[0, 1]]}]})"));
    engine::LogCapture logs;
    EXPECT_FALSE(eng().assets().Load<AnimationClip>("Anim/Broken").has_value());
    EXPECT_EQ(logs.CountContaining(engine::LogLevel::Error, "unknown animated property 'wobble'"), 1);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsReported) {
    AnimationClip clip;
    // No component type has registered this name.
    clip.events = {{0, "Nobody", {}}};
    animator->AddState("Lonely", clip);
    animator->Play("Lonely");
    // Capturing can begin after Play, since the event is handed out in the frame that follows.
    engine::LogCapture logs;
    Frames(1);
    EXPECT_EQ(logs.CountContaining(engine::LogLevel::Warning, "'Nobody'"), 1);
}

}  // namespace
