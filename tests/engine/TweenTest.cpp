// Tweens: easing curves, timing (delay, loops, scaled and real time), exact
// end values, kills, targets that die, speed-based durations, re-entrant
// callbacks, and the transform helpers (raw rotation, paths, jumps).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Log.h"
#include "engine/SequenceScheduler.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::TweenManager;
using engine::TweenRef;
using engine::Vec2;
using engine::Vec3;

// Something with a life for tweens to belong to, without a world around it.
class Thing : public engine::Object {
public:
    // Ends the target's life while the variable stays in scope, so refs to it can still be asked.
    void Destroy() { MarkDead(); }
};

// The variable is held by reference and has to outlive the tween's last write. The ease is left at
// its default, so tests that expect linear values set it themselves.
TweenRef FloatTo(TweenManager& m, float& value, float end, float duration) {
    return m.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

// Every tween callback appends its name, so tests can read the order.
void Trace(const TweenRef& t, std::vector<std::string>& log, const std::string& name) {
    // OnUpdate is left out, since its entries would depend on the number of steps. The name is
    // copied into the callbacks; the log is held by reference.
    t->OnStart([&log, name] { log.push_back(name + ":start"); })
        ->OnStepComplete([&log, name] { log.push_back(name + ":step"); })
        ->OnComplete([&log, name] { log.push_back(name + ":complete"); })
        ->OnKill([&log, name] { log.push_back(name + ":kill"); });
}

// --- easing --------------------------------------------------------------------

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    // The loop relies on the enum values running without gaps from 0 to InOutBounce; an ease added
    // behind it would be skipped here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(e)));
        // Exact comparison: the ends are pinned to 0 and 1, and inputs outside the range give the
        // same pinned values even for the curves that overshoot in between.
        EXPECT_EQ(engine::EaseValue(e, 0), 0.0f);
        EXPECT_EQ(engine::EaseValue(e, 1), 1.0f);
        EXPECT_EQ(engine::EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(engine::EaseValue(e, 1.5f), 1.0f);
        // Continuous near the ends: no jump onto the pinned values.
        EXPECT_NEAR(engine::EaseValue(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(engine::EaseValue(e, 1 - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EasingTest, MidValuesMatchTheFormulasWorkedByHand) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For many in-out curves the first half is the in curve at double speed and half height:
    // InOutCirc(0.25) = InCirc(0.5) / 2 = 0.0669873. Back and elastic do not follow this:
    // InOutBack(0.25) is -0.0996818, more than half of InBack(0.5). An in-bounce is the mirrored
    // out-bounce: 1 - 0.765625 = 0.234375.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.29289322f},    // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},   // sin(pi/4)
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},       // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},    // 1 - sqrt(3/4)
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InBack, 0.5f, -0.0876975f},    // 2.70158/8 - 1.70158/4
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},  // -2^-5 sin(pi/6)
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.2f, 0.3025f},     // 7.5625 * 0.04
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, SingleTweensDefaultToOutQuad) {
    TweenManager m;
    float v = 0;
    TweenRef t = FloatTo(m, v, 100, 1);
    EXPECT_EQ(t->ease(), Ease::OutQuad);
    // OutQuad(0.5) = 1 - 0.5 * 0.5 = 0.75, so the value is 75, where a linear tween would be at
    // 50.
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 75);
}

// --- timing ---------------------------------------------------------------------

TEST(TweenTest, EndValuesLandExactlyWhateverTheEaseAndStepSizes) {
    struct Case {
        const char* name;
        Ease ease;
        float duration;
        float dt;
    };
    const std::vector<Case> cases = {
        {"linear, steps summing a hair short", Ease::Linear, 0.3f, 0.1f},
        {"out-back overshoots", Ease::OutBack, 0.5f, 1.0f / 60},
        {"in-out-elastic", Ease::InOutElastic, 0.7f, 0.05f},
        {"in-out-bounce, one huge step", Ease::InOutBounce, 0.4f, 10.0f},
        {"out-expo", Ease::OutExpo, 1.0f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        float f = 0.1f;
        Vec3 p{0.3f, -1.7f, 0};
        Color col{0.2f, 0.4f, 0.6f, 1};
        // The three value types give the same handle type, so one list can set the ease on all of
        // them.
        for (auto t : {FloatTo(m, f, 0.7f, c.duration),
                       m.To([&p] { return p; }, [&p](Vec3 v) { p = v; }, Vec3{1.9f, 2.3f, 0.1f}, c.duration),
                       m.To([&col] { return col; }, [&col](Color v) { col = v; }, Color{0.9f, 0.1f, 0.3f, 0},
                            c.duration)})
            t->SetEase(c.ease);
        int frames = 0;
        // The cap stops the loop if a tween fails to end; the count check after it then reports
        // that.
        while (m.CountActive() > 0 && frames < 1000) {
            m.Update(c.dt, c.dt);
            ++frames;
        }
        EXPECT_EQ(m.CountActive(), 0);
        // The fewest steps that cover the duration: 1.0 / 0.3 needs 4, and a 10 s step needs 1.
        // Taking off 1e-3 keeps a quotient that rounding left a hair above a whole number from
        // counting one frame more.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(c.duration / c.dt - 1e-3)));
        // These compare exactly, so the last write has to be the end value itself; a blend from
        // start to end could miss it by rounding.
        EXPECT_EQ(f, 0.7f);
        EXPECT_EQ(p, (Vec3{1.9f, 2.3f, 0.1f}));
        EXPECT_EQ(col, (Color{0.9f, 0.1f, 0.3f, 0}));
    }
}

TEST(TweenTest, DelayWaitsOnceThenTheStartValueIsReadAndLeftoverTimeCounts) {
    TweenManager m;
    float v = 0;
    std::vector<std::string> log;
    TweenRef t = FloatTo(m, v, 10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f)->SetLoops(2);
    Trace(t, log, "t");

    // Still inside the 0.5 s delay: nothing is written and no callback runs, not even OnStart.
    m.Update(0.4f, 0.4f);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t->IsStarted());
    v = 4;  // moved by someone else during the delay: the tween starts from here
    // 0.4 + 0.35 = 0.75 s in all; the 0.25 s beyond the delay count as play time in the same
    // update. From 4 to 10 that makes 4 + 6 * 0.25 = 5.5.
    m.Update(0.35f, 0.35f);  // 0.25 s into the first loop
    EXPECT_EQ(log, (std::vector<std::string>{"t:start"}));
    EXPECT_NEAR(v, 4 + 6 * 0.25f, 1e-5);
    EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-5);
    // 1.25 s of play time is 0.25 s into the second loop, so the value is 5.5 again. OnStart is
    // not repeated for it.
    m.Update(1.0f, 1.0f);  // second loop, no new delay
    EXPECT_NEAR(v, 4 + 6 * 0.25f, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:step"}));
    // Ends the second loop exactly. The last loop reports its step before OnComplete, and the kill
    // follows because a finished tween is dropped by default.
    m.Update(0.75f, 0.75f);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:step", "t:step", "t:complete", "t:kill"}));
}

TEST(TweenTest, LoopTypesSetTheValueAlongEachLoopAndAtTheEnd) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        float at;           // seconds played
        float expectedAt;
        float expectedEnd;  // NaN: endless, checked still running
        int steps;          // OnStepComplete calls by `at`
    };
    // NaN equals nothing, itself included, so the check below has to use isnan.
    const float kEndless = std::numeric_limits<float>::quiet_NaN();
    // At 1.25 s the second loop is a quarter done: restart is at 2.5 and yoyo at 7.5. With
    // OutQuad, yoyo runs the same curve backwards: OutQuad(0.75) = 0.9375 gives 9.375, whereas
    // easing the way back afresh would give 5.625. Incremental at 2.5 s has two full loops behind
    // it: 20 + 5 = 25.
    const std::vector<Case> cases = {
        {"restart, second loop", 2, LoopType::Restart, Ease::Linear, 1.25f, 2.5f, 10, 1},
        {"yoyo, on the way back", 2, LoopType::Yoyo, Ease::Linear, 1.25f, 7.5f, 0, 1},
        {"yoyo mirrors its ease", 2, LoopType::Yoyo, Ease::OutQuad, 1.25f, 9.375f, 0, 1},
        {"yoyo, odd count ends at the end", 3, LoopType::Yoyo, Ease::Linear, 2.5f, 5, 10, 2},
        {"incremental carries on", 3, LoopType::Incremental, Ease::Linear, 2.5f, 25, 30, 2},
        {"endless restart", -1, LoopType::Restart, Ease::Linear, 10.25f, 2.5f, kEndless, 10},
        {"endless yoyo", -1, LoopType::Yoyo, Ease::Linear, 3.75f, 2.5f, kEndless, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        float v = 0;
        int steps = 0;
        int completes = 0;
        TweenRef t = FloatTo(m, v, 10, 1)->SetEase(c.ease)->SetLoops(c.loops, c.type);
        t->OnStepComplete([&] { ++steps; })->OnComplete([&] { ++completes; });
        // One update may span several loops and still reports each of them: 10.25 s gives 10 step
        // calls.
        m.Update(c.at, c.at);
        EXPECT_NEAR(v, c.expectedAt, 1e-4);
        EXPECT_EQ(steps, c.steps);
        // Ten more seconds are enough to finish every case with a loop count, the longest of which
        // plays 3 s.
        for (int i = 0; i < 20; ++i) m.Update(0.5f, 0.5f);
        if (std::isnan(c.expectedEnd)) {
            EXPECT_TRUE(t->IsPlaying());
            EXPECT_EQ(completes, 0);
        } else {
            EXPECT_EQ(v, c.expectedEnd);
            EXPECT_EQ(completes, 1);
            // The final loop counts as a step too, so the calls add up to the number of loops.
            EXPECT_EQ(steps, c.loops);
            EXPECT_FALSE(t->IsActive());
        }
    }
}

TEST(TweenTest, AtTimeScaleZeroOnlyUnscaledTweensRun) {
    TweenManager m;
    float scaled = 0;
    float real = 0;
    // The returned handle is dropped at once; the manager itself keeps the tween going.
    FloatTo(m, scaled, 10, 1)->SetEase(Ease::Linear);
    FloatTo(m, real, 10, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    m.Update(0, 0.5f);  // the engine passes a scaled delta of 0 at time scale 0
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 5);
    // Both clocks advance alike here. The scaled tween starts from nothing and gets 2.5, so the
    // time it missed at scale 0 is not made up.
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 2.5f);
    EXPECT_FLOAT_EQ(real, 7.5f);
}

TEST(TweenTest, SpeedBasedDurationComesFromTheDistanceAtStart) {
    struct Case {
        const char* name;
        float speed;
        float delay;
        float moveDuringDelay;  // start value set during the delay
        float expectedDuration;
    };
    // Duration is distance over speed: 10 / 5 = 2 s from 0, and (10 - 7.5) / 5 = 0.5 s when the
    // value moved to 7.5 during the delay.
    const std::vector<Case> cases = {
        {"10 units at 5/s", 5, 0, 0, 2},
        {"distance measured after the delay", 5, 1, 7.5f, 0.5f},  // from 7.5 to 10
        {"nothing to travel completes at once", 5, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        // The last case has no delay in which to move the value, so it begins at the end value
        // instead.
        float v = c.moveDuringDelay == 10 ? 10 : 0;
        bool completed = false;
        // The argument passed as a duration is read as units per second once SetSpeedBased is
        // applied.
        TweenRef t = FloatTo(m, v, 10, c.speed)->SetSpeedBased()->SetEase(Ease::Linear)->SetDelay(c.delay);
        t->OnComplete([&] { completed = true; });
        EXPECT_EQ(t->Duration(), 0);  // unknown until it starts
        // The second half uses up the delay exactly, which starts the tween and measures the
        // distance with no play time spent yet.
        if (c.delay > 0) {
            m.Update(c.delay * 0.5f, c.delay * 0.5f);
            v = c.moveDuringDelay;
            m.Update(c.delay * 0.5f, c.delay * 0.5f);
        } else {
            // An update of zero length is enough to start the tween; with no distance to cover it
            // also completes here.
            m.Update(0, 0);
        }
        EXPECT_NEAR(t->Duration(), c.expectedDuration, 1e-5);
        if (c.expectedDuration > 0) {
            // The real delta is 0, so this also shows the tween living on scaled time.
            m.Update(c.expectedDuration * 0.5f, 0);
            EXPECT_FALSE(completed);
            m.Update(c.expectedDuration * 0.5f, 0);
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(v, 10);
    }
}

TEST(TweenTest, SpeedBasedVectorsUseTheirLength) {
    TweenManager m;
    Vec2 p{};
    TweenRef t = m.To([&p] { return p; }, [&p](Vec2 v) { p = v; }, Vec2{3, 4}, 10)->SetSpeedBased();
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);  // length 5 at 10 u/s
    m.Update(0.25f, 0.25f);
    // The default ease plays no part here, since the value is read only at the end of the 0.5 s.
    EXPECT_EQ(p, (Vec2{3, 4}));
    EXPECT_FALSE(t->IsActive());
}

// --- kills and targets --------------------------------------------------------

TEST(TweenTest, KillCallbacksMakingOrKillingTweensDuringAKillByTarget) {
    // Three tweens on A; the first one's OnKill runs `act` while Kill(A) goes on.
    struct Case {
        const char* name;
        bool makesNew;      // OnKill starts a fresh tween on A (left alone by this kill)
        bool killsThird;    // OnKill kills the third tween by hand (not counted twice)
        int expectedKilled;
        int expectedOnA;
    };
    // A kill by target deals with the tweens that existed when it began: one made by a callback is
    // left alone, and one already killed by a callback is missing from the returned count.
    const std::vector<Case> cases = {
        {"plain", false, false, 3, 0},
        {"a fresh tween made by the kill survives it", true, false, 3, 1},
        {"a tween killed by a kill callback is not killed again", false, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        Thing a;
        // The fourth value belongs to the fresh tween, so its movement cannot be mistaken for that
        // of the other three.
        float v[4] = {0, 0, 0, 0};
        int kills = 0;
        std::vector<TweenRef> ts;
        for (int i = 0; i < 3; ++i) ts.push_back(FloatTo(m, v[i], 1, 1)->SetTarget(a)->OnKill([&] { ++kills; }));
        // Setting OnKill again replaces the callback from the loop above, so this one counts for
        // itself; were both kept, the total would be 4 and not 3.
        ts[0]->OnKill([&] {
            ++kills;
            if (c.makesNew) FloatTo(m, v[3], 1, 1)->SetTarget(a)->SetEase(Ease::Linear);
            if (c.killsThird) ts[2]->Kill();
        });
        m.Update(0.1f, 0.1f);
        EXPECT_EQ(m.Kill(a), c.expectedKilled);
        // The third tween's callback also runs when killed by hand, so this stays 3 even where the
        // call answers 2.
        EXPECT_EQ(kills, 3) << "every kill callback ran once";
        EXPECT_EQ(m.Count(a), c.expectedOnA);
        m.Update(0.5f, 0.5f);
        // Half a second of a linear 1 s tween gives 0.5, which proves the fresh tween alive and
        // moving and not merely counted.
        EXPECT_EQ(v[3], c.makesNew ? 0.5f : 0.0f);
    }
}

TEST(TweenTest, KillsStopWhereTheyAreAndRunOnlyOnKillUnlessCompleting) {
    enum class How { Target, TargetCompleting, Id, All, Handle };
    struct Case {
        const char* name;
        How how;
        int expectedKilled;        // the call's answer (the handle: 1 by hand)
        float expectedA;           // value of the first tween on A
        int expectedCompletes;     // OnComplete calls over the killed tweens
        int expectedRemaining;     // tweens still active afterwards
    };
    // After 0.5 s the first tween is at 5, and a plain kill leaves it there. Completing moves it
    // to 10 and calls OnComplete for both tweens on A. The tween on B goes only with a kill of
    // all.
    const std::vector<Case> cases = {
        {"by target", How::Target, 2, 5, 0, 1},
        {"by target, completing", How::TargetCompleting, 2, 10, 2, 1},
        {"by id", How::Id, 2, 5, 0, 1},
        {"all", How::All, 3, 5, 0, 0},
        {"by handle", How::Handle, 1, 5, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        Thing a, b;
        float a1 = 0, a2 = 0, b1 = 0;
        int completes = 0, kills = 0;
        // Puts the same ease and counters on all three tweens, so the totals show which of them a
        // kill reached.
        auto count = [&](const TweenRef& t) {
            t->SetEase(Ease::Linear)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
        };
        TweenRef ta1 = FloatTo(m, a1, 10, 1)->SetTarget(a)->SetId("pop");
        TweenRef ta2 = FloatTo(m, a2, 10, 2)->SetTarget(a)->SetId("pop");
        TweenRef tb = FloatTo(m, b1, 10, 1)->SetTarget(b);
        for (auto& t : {ta1, ta2, tb}) count(t);
        m.Update(0.5f, 0.5f);

        int killed = 0;
        switch (c.how) {
            case How::Target: killed = m.Kill(a); break;
            case How::TargetCompleting: killed = m.Kill(a, true); break;
            case How::Id: killed = m.Kill("pop"); break;
            case How::All: killed = m.KillAll(); break;
            case How::Handle: ta1->Kill(); killed = 1; break;
        }
        EXPECT_EQ(killed, c.expectedKilled);
        EXPECT_EQ(a1, c.expectedA);
        EXPECT_EQ(completes, c.expectedCompletes);
        // OnKill runs once for each killed tween, with or without completion first.
        EXPECT_EQ(kills, c.expectedKilled);
        EXPECT_FALSE(ta1->IsActive());
        EXPECT_EQ(m.CountActive(), c.expectedRemaining);
        // Taken after the kill, so a late write in the next update would show as a difference.
        const float heldA1 = a1;
        m.Update(0.25f, 0.25f);
        EXPECT_EQ(a1, heldA1);  // a killed tween writes no more
        EXPECT_EQ(m.CountActive(), c.expectedRemaining);
    }
}

TEST(TweenTest, CountsPerTargetAndId) {
    TweenManager m;
    Thing a, b;
    float x = 0;
    // All three write the same variable, because this test is about the counts; x is read only
    // after the completion.
    FloatTo(m, x, 1, 1)->SetTarget(a)->SetId("LightSuccess");
    FloatTo(m, x, 1, 1)->SetTarget(a);
    FloatTo(m, x, 1, 1)->SetTarget(b)->SetId("LightSuccess");
    EXPECT_EQ(m.Count(a), 2);
    EXPECT_EQ(m.Count(b), 1);
    EXPECT_EQ(m.CountById("LightSuccess"), 2);
    // Completing by id reaches across targets. Finished tweens are dropped by default, so B is
    // left with none and A keeps the one without an id.
    EXPECT_EQ(m.Complete("LightSuccess"), 2);
    EXPECT_EQ(m.Count(b), 0);
    EXPECT_EQ(m.Count(a), 1);
    EXPECT_EQ(x, 1);
}

TEST(TweenTest, ADestroyedTargetsTweensAreDroppedSilently) {
    TweenManager m;
    Thing a;
    float v = 0;
    int callbacks = 0;
    auto cb = [&] { ++callbacks; };
    // The target is passed as a Ref here, where other tests pass the object itself; SetTarget
    // takes both.
    TweenRef t = FloatTo(m, v, 10, 1)->SetTarget(engine::Ref<Thing>(&a));
    t->OnStart(cb)->OnUpdate(cb)->OnComplete(cb)->OnKill(cb);
    m.Update(0.5f, 0.5f);
    const float before = v;
    // Starting and updating have already called the shared counter, so it is cleared to count only
    // what happens after the target's death.
    callbacks = 0;

    a.Destroy();
    // The tween counts as inactive at once, before an update has had the chance to drop it.
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(m.Count(a), 0);
    m.Update(0.5f, 0.5f);
    t->Kill(true);  // too late: nothing runs, nothing is written
    t->Complete();
    EXPECT_EQ(v, before);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(m.CountActive(), 0);
}

// --- control ------------------------------------------------------------------

TEST(TweenTest, CallbacksRunInOrderAndCompleteJumpsToTheEnd) {
    TweenManager m;
    float v = 0;
    std::vector<std::string> log;
    TweenRef t = FloatTo(m, v, 10, 1)->SetLoops(3);
    Trace(t, log, "t");
    int updates = 0;
    t->OnUpdate([&] { ++updates; });
    m.Update(0.1f, 0.1f);
    // Two of three loops have not begun, yet each loop still reports its step before OnComplete
    // and the kill. The jump also makes one update call, which together with the one from Update
    // gives 2.
    t->Complete();
    EXPECT_EQ(v, 10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:step", "t:step", "t:step", "t:complete", "t:kill"}));
    EXPECT_FALSE(t->IsActive());
}

TEST(TweenTest, PausedTweensHoldAndKeptTweensRestartFromTheirStart) {
    TweenManager m;
    float v = 2;
    int starts = 0;
    // Without the automatic kill, a finished tween stays with the manager and can be played again.
    TweenRef t = FloatTo(m, v, 10, 1)->SetEase(Ease::Linear)->SetAutoKill(false)->SetDelay(0.5f);
    t->OnStart([&] { ++starts; });
    // 0.5 s go to the delay and 0.5 s to play: 2 + 8 * 0.5 = 6.
    m.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, 6);
    t->Pause();
    // Time spent paused is lost to the tween: after Play it needs the full remaining 0.5 s.
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 6);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive());  // kept for a restart
    // A kept tween still counts as active although it is complete, so it has to be killed to leave
    // the count.
    EXPECT_EQ(m.CountActive(), 1);

    // Passing false skips the delay. The start value is written right here, without waiting for an
    // update.
    t->Restart(false);
    EXPECT_EQ(v, 2);  // the start value read the first time
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 6);
    // A restart calls OnStart again.
    EXPECT_EQ(starts, 2);
    t->Restart();  // with its delay this time
    // The delay takes all of this update, so the value stays rewound at 2; 0.25 s more give 2 + 8
    // * 0.25 = 4.
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(v, 2);
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 4);
}

TEST(TweenTest, TweensMadeInsideAnUpdateFirstMoveInTheNextOne) {
    TweenManager m;
    Thing holder;
    float a = 0, b = 0, c = 0, d = 0;
    // Declared ahead of the callbacks, which hold them by reference: the third is assigned only
    // after the callback that kills it is set, and is looked up when that runs.
    TweenRef second, third;
    int countedInside = -1;
    FloatTo(m, a, 1, 0.5f)->OnComplete([&] {
        second = FloatTo(m, b, 10, 1)->SetEase(Ease::Linear)->SetTarget(holder);
        countedInside = m.Count(holder);  // counted at once, though it waits
    });
    // Kills a tween later in the same pass before that one's turn.
    FloatTo(m, d, 1, 0.5f)->OnStart([&] { third->Kill(); });
    third = FloatTo(m, c, 10, 1)->SetEase(Ease::Linear);

    m.Update(0.5f, 0.5f);
    ASSERT_TRUE(second);
    // The new tween gets none of the 0.5 s of the update that made it; it has not even started.
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(second->IsStarted());
    EXPECT_EQ(countedInside, 1);
    // Two tweens finished in this update and the third was killed before its turn, so it never
    // wrote to its value.
    EXPECT_EQ(m.CountActive(), 1);  // only the new one is left
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(b, 5);
}

TEST(TweenTest, ACallbackMayRestartOrCompleteItsOwnTween) {
    TweenManager m;
    float v = 0;
    int completes = 0;
    TweenRef t = FloatTo(m, v, 10, 1)->SetEase(Ease::Linear);
    t->OnComplete([&] {
        // Restarting from within OnComplete has to win over the automatic kill that would follow.
        // The third completion does not restart, and so the tween is dropped.
        if (++completes < 3) t->Restart();
    });
    // 12 steps of 0.5 s are 6 s, twice what the three runs of 1 s need, so a fourth completion
    // would be seen.
    for (int i = 0; i < 12; ++i) m.Update(0.5f, 0.5f);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(t->IsActive());

    float w = 0;
    int wCompletes = 0;
    TweenRef u = FloatTo(m, w, 4, 1);
    // The tween completes inside its own update. It must land on 4 and report completion once, not
    // a second time when the outer update carries on.
    u->OnUpdate([&] { u->Complete(); })->OnComplete([&] { ++wCompletes; });
    m.Update(0.1f, 0.1f);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(wCompletes, 1);
}

TEST(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    TweenManager m;
    int calls = 0;
    // Set to real time, so the scaled deltas of 0 below do not hold it back: 0.2 s is short of 0.3
    // s, and 0.4 s is past it.
    m.DelayedCall(0.3f, [&] { ++calls; })->SetUpdate(true);
    m.Update(0, 0.2f);
    EXPECT_EQ(calls, 0);
    m.Update(0, 0.2f);
    EXPECT_EQ(calls, 1);
    m.Update(0, 1);
    EXPECT_EQ(calls, 1);
}

TEST(TweenTest, AThrowingCallbackIsLoggedAndDropsOnlyItsTween) {
    TweenManager m;
    engine::LogCapture logs;
    float a = 0, b = 0;
    // Made before the other tween, which still moves in the same update: the exception does not
    // leave Update or cut the pass short.
    FloatTo(m, a, 1, 1)->OnUpdate([] { throw std::runtime_error("boom"); });
    FloatTo(m, b, 1, 1)->SetEase(Ease::Linear);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(logs.CountContaining(engine::LogLevel::Error, "boom"), 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(m.CountActive(), 1);
}

// --- transforms (a world is needed) ---------------------------------------------

class TweenTransformTest : public testsupport::EngineTest {
protected:
    // The world owns the object, so the reference is good only while the object lives.
    engine::Transform& MakeTransform(const char* name = "T") { return eng().world().CreateObject(name)->transform(); }
    // Advances the engine's tweens directly, without a whole frame.
    void Tweens(float dt) { eng().tweens().Update(dt, dt); }
};

TEST_F(TweenTransformTest, RotationFollowsTheRawAngleWithoutShortestPath) {
    engine::Transform& wheel = MakeTransform("Wheel");
    float previous = 0;
    float largestStep = 0;
    // 5760 degrees in 4 s are 1440 a second, so each 0.01 s step turns the wheel by 14.4 degrees.
    engine::DoRotate(wheel, 5760, 4)->SetEase(Ease::Linear);
    for (int i = 0; i < 400; ++i) {
        Tweens(0.01f);
        largestStep = std::max(largestStep, wheel.rotation() - previous);
        previous = wheel.rotation();
        // Index 199 is the 200th step, 2 s in.
        if (i == 199) {
            EXPECT_NEAR(wheel.rotation(), 2880, 1e-2);  // 8 turns by halfway
        }
    }
    // The angle is kept as set and not wrapped to one turn; wrapping would read 0 here.
    EXPECT_EQ(wheel.rotation(), 5760);  // 16 turns, not 0
    EXPECT_NEAR(largestStep, 14.4f, 1e-2);  // never jumps the short way round
}

TEST_F(TweenTransformTest, MoveHelpersSetTheirAxesAndTargetTheTransform) {
    engine::Transform& parent = MakeTransform("Parent");
    // The offset parent makes world and local x differ: the child's local x of 1 is 11 in the
    // world.
    parent.SetPosition({10, 0, 0});
    engine::Transform& t = eng().world().CreateObject("Child", &parent)->transform();
    t.SetLocalPosition({1, 2, 0});
    t.SetLocalScale({1, 1, 1});

    // The three run at the same time, and each must write its own axis only, or they would undo
    // one another. World x 15 under a parent at 10 ends as local x 5.
    engine::DoMoveX(t, 15, 1);        // world x
    engine::DoLocalMoveY(t, 5, 1);    // local y
    engine::DoScaleX(t, 3, 1);
    EXPECT_EQ(eng().tweens().Count(t), 3);
    EXPECT_EQ(eng().tweens().Count(parent), 0);
    Tweens(1);
    EXPECT_EQ(t.position(), (Vec3{15, 5, 0}));
    EXPECT_EQ(t.localPosition(), (Vec3{5, 5, 0}));
    EXPECT_EQ(t.localScale(), (Vec3{3, 1, 1}));

    engine::DoMove(t, {0, 0, 0}, 1);
    engine::DoScale(t, 2.0f, 1);
    Tweens(0.5f);
    // The answer is 2 because the three helpers above have completed and been dropped; only the
    // move and the scale are left.
    EXPECT_EQ(engine::DoKill(t), 2);
    const Vec3 stopped = t.position();
    Tweens(0.5f);
    EXPECT_EQ(t.position(), stopped);
    // Shows that the kill came in mid-flight: had the move already arrived, the position would
    // hold still anyway.
    EXPECT_NE(stopped, (Vec3{0, 0, 0}));
}

TEST_F(TweenTransformTest, PathPassesThroughItsPointsOnACatmullRomCurve) {
    engine::Transform& icon = MakeTransform("Icon");
    const Vec3 mid{2, 2, 0};
    const Vec3 end{4, 0, 0};
    // The first point is where the icon is, as the reward flight passes it.
    engine::DoPath(icon, {{0, 0, 0}, mid, end}, 1)->SetEase(Ease::Linear);

    // Sample 5 of the first segment, worked by hand from the Catmull-Rom
    // formula with the start doubled as its own control point: off the
    // straight line from (0,0) to (2,2) by 0.18.
    const Vec3 curveSample{0.875f, 1.125f, 0};
    float nearestMid = 1e9f, nearestSample = 1e9f;
    float shortestStep = 1e9f, longestStep = 0;
    Vec3 previous = icon.position();
    // The path is at least 5.66 units long, so 1000 steps move about 0.006 each, fine enough to
    // come within 0.01 of a point on the curve.
    for (int i = 0; i < 1000; ++i) {
        Tweens(0.001f);
        const Vec3 p = icon.position();
        nearestMid = std::min(nearestMid, Vec3::Distance(p, mid));
        // Halfway along the first segment the formula gives x = 0.5 * (2 * 0.5 + 4 * 0.25 - 2 *
        // 0.125) = 0.875 and y = 0.5 * (2 * 0.5 + 8 * 0.25 - 6 * 0.125) = 1.125. A straight path
        // would miss this point.
        nearestSample = std::min(nearestSample, Vec3::Distance(p, curveSample));
        if (i < 999) {  // the last step may be cut short by the exact landing
            shortestStep = std::min(shortestStep, Vec3::Distance(previous, p));
            longestStep = std::max(longestStep, Vec3::Distance(previous, p));
        }
        previous = p;
    }
    EXPECT_EQ(icon.position(), end);
    EXPECT_LT(nearestMid, 0.01f);
    EXPECT_LT(nearestSample, 0.01f);
    // Equal steps of a Catmull-Rom parameter do not cover equal distances, so progress has to be
    // measured along the curve's length to stay within this ratio.
    EXPECT_LT(longestStep / shortestStep, 1.05f);  // about constant speed along the curve
    EXPECT_EQ(eng().tweens().CountActive(), 0);
}

TEST_F(TweenTransformTest, LinearPathsAndSpeedBasedPathsUseThePolylineLength) {
    engine::Transform& t = MakeTransform();
    t.SetPosition({0, 0, 0});
    // The start is not among the points, so the path begins at the current position: 3 units along
    // x and 4 along y make 7, which at 7 units per second takes 1 s.
    TweenRef tw = engine::DoPath(t, {{3, 0, 0}, {3, 4, 0}}, 7, engine::PathType::Linear)
                      ->SetSpeedBased()
                      ->SetEase(Ease::Linear);
    Tweens(0.5f);  // 3.5 units along: past the corner by half a unit
    EXPECT_FLOAT_EQ(tw->Duration(), 1);
    EXPECT_NEAR(t.position().x, 3, 1e-5);
    EXPECT_NEAR(t.position().y, 0.5f, 1e-5);
    Tweens(0.5f);
    EXPECT_EQ(t.position(), (Vec3{3, 4, 0}));
}

TEST_F(TweenTransformTest, JumpsHopAboveTheStraightMove) {
    struct Case {
        int jumps;
        float at;
        Vec3 expected;
    };
    // Height is 2 * 4 * p * (1 - p), with p the progress within one hop, while x moves straight
    // from 0 to 4. With two hops, a quarter of the time is p = 0.5 of the first hop, its peak, and
    // half the time is the landing with height 0.
    const std::vector<Case> cases = {
        {1, 0.5f, {2, 2, 0}},     // one hop: the peak halfway
        {1, 0.25f, {1, 1.5f, 0}}, // 2 * 4 * 0.25 * 0.75
        {2, 0.25f, {1, 2, 0}},    // two hops: the first peak
        {2, 0.5f, {2, 0, 0}},     // landing between them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.jumps) + " jumps at " + std::to_string(c.at));
        engine::Transform& coin = MakeTransform("Coin");
        engine::DoJump(coin, {4, 0, 0}, 2, c.jumps, 1)->SetEase(Ease::Linear);
        Tweens(c.at);
        EXPECT_NEAR(coin.position().x, c.expected.x, 1e-5);
        EXPECT_NEAR(coin.position().y, c.expected.y, 1e-5);
        // Overshoots the remaining time, so the final position has to be written exactly and with
        // no height left over.
        Tweens(1);
        EXPECT_EQ(coin.position(), (Vec3{4, 0, 0}));
    }
}

TEST_F(TweenTransformTest, TweensRunOnDeactivatedObjectsAndDieWithDestroyedOnes) {
    engine::GameObject* kept = eng().world().CreateObject("Pooled");
    engine::GameObject* doomed = eng().world().CreateObject("Doomed");
    int doomedCallbacks = 0;
    engine::DoMoveX(kept->transform(), 4, 1)->SetEase(Ease::Linear);
    engine::DoMoveX(doomed->transform(), 4, 1)->OnComplete([&] { ++doomedCallbacks; })->OnKill([&] {
        ++doomedCallbacks;
    });
    kept->SetActive(false);
    // A whole engine frame on an inactive object: its tween still runs, covering 0.25 of the 4
    // units.
    eng().step(0.25f);
    EXPECT_FLOAT_EQ(kept->transform().position().x, 1);

    eng().world().Destroy(doomed);  // freed at the end of the next frame
    // With the step before, the kept object gets 1.25 s, enough to end its 1 s move. The destroyed
    // one also passes its end time, yet neither OnComplete nor OnKill is called.
    for (int i = 0; i < 4; ++i) eng().step(0.25f);
    EXPECT_EQ(kept->transform().position().x, 4);
    EXPECT_EQ(doomedCallbacks, 0);
    EXPECT_EQ(eng().tweens().CountActive(), 0);
}

TEST_F(TweenTransformTest, EngineFramesDriveTweensOnScaledOrRealTime) {
    engine::Transform& a = MakeTransform("Scaled");
    engine::Transform& b = MakeTransform("Real");
    engine::DoLocalMoveX(a, 1, 1)->SetEase(Ease::Linear);
    engine::DoLocalMoveX(b, 1, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    eng().clock().SetTimeScale(0);
    eng().step(0.25f);
    EXPECT_EQ(a.localPosition().x, 0);
    EXPECT_FLOAT_EQ(b.localPosition().x, 0.25f);
    // At half speed a 0.25 s frame adds 0.125 s to the scaled tween and the full 0.25 s to the
    // real one, which goes from 0.25 to 0.5.
    eng().clock().SetTimeScale(0.5f);
    eng().step(0.25f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 0.125f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 0.5f);
}

class Waiter : public engine::Component {
public:
    std::vector<std::string> steps;
};

// The handle is taken by value, so the suspended body keeps its own; the component is a bare
// pointer and has to live until it resumes.
engine::Sequence AwaitTween(Waiter* w, TweenRef t) {
    w->steps.push_back("waiting");
    co_await engine::WaitForTween(t);
    w->steps.push_back("done");
}

TEST_F(TweenTransformTest, WaitForTweenResumesATimedSequenceWhenTheTweenEnds) {
    Waiter* w = eng().world().CreateObject("Waiter")->AddComponent<Waiter>();
    TweenRef t = engine::DoScale(w->transform(), 2.0f, 0.5f);
    w->StartSequence("Await", AwaitTween(w, t));
    eng().step(0.25f);
    // The first entry was written when the sequence was started; the tween is only half done after
    // this frame.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"waiting"}));
    eng().step(0.25f);  // the tween completes after the sequences ran this frame
    EXPECT_EQ(w->steps, (std::vector<std::string>{"waiting"}));
    // The size of this step does not matter: the sequence needs one more frame to see that the
    // tween has ended.
    eng().step(0.01f);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"waiting", "done"}));

    // A tween of 5 s cannot finish in the two short frames below, so only the kill can release the
    // wait. Being killed counts as an end just as completing does.
    TweenRef killed = engine::DoScale(w->transform(), 1.0f, 5);
    w->StartSequence("Await", AwaitTween(w, killed));
    eng().step(0.1f);
    killed->Kill();
    eng().step(0.1f);
    EXPECT_EQ(w->steps.back(), "done");
}

}  // namespace
