// Tween sequences: the timeline built by Append, Join, Insert and intervals,
// callbacks in time order, loops, the sequence's own ease and update mode,
// and kills reaching it through its nested tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SequenceRef;
using engine::TweenManager;
using engine::TweenRef;

// Opens MarkDead to the tests, so a target's life can end while the variable itself stays valid.
class Thing : public engine::Object {
public:
    void Destroy() { MarkDead(); }
};

// The getter and setter hold the variable by reference, so it has to outlive the tween's last
// update. A linear ease keeps the expected values simple fractions of time.
TweenRef Linear(TweenManager& m, float& value, float end, float duration) {
    return m.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)->SetEase(Ease::Linear);
}

// The name is copied into each callback because the parameter may refer to a temporary that is
// gone when they run; the log is held by reference and must outlive the tween.
void Trace(const TweenRef& t, std::vector<std::string>& log, const std::string& name) {
    t->OnStart([&log, name] { log.push_back(name + ":start"); })
        ->OnComplete([&log, name] { log.push_back(name + ":complete"); })
        ->OnKill([&log, name] { log.push_back(name + ":kill"); });
}

TEST(TweenSequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
    TweenManager m;
    float a = 0, b = 0, c = 0, d = 0;
    SequenceRef s = m.CreateSequence();
    // Append adds at the end, Join starts with the last appended item, and Insert takes an
    // absolute time. Before the prepend, a runs 0..1, b 0..0.5, c 1..2, d 0.25..0.75, and the
    // pause ends at 2.5; prepending moves it all by 0.5, giving a duration of 3.
    s->Append(Linear(m, a, 1, 1))           // 0.5 .. 1.5 once prepended
        ->Join(Linear(m, b, 1, 0.5f))       // 0.5 .. 1.0
        ->Append(Linear(m, c, 1, 1))        // 1.5 .. 2.5
        ->Insert(0.25f, Linear(m, d, 1, 0.5f))  // 0.75 .. 1.25
        ->AppendInterval(0.5f)              // .. 3.0
        ->PrependInterval(0.5f);
    EXPECT_EQ(s->ease(), Ease::Linear);
    EXPECT_FLOAT_EQ(s->Duration(), 3);
    EXPECT_EQ(m.CountActive(), 1);  // the nested tweens belong to the sequence

    struct Row {
        float time;
        float a, b, c, d;
        bool complete;
    };
    // At 1.0 s, a is (1 - 0.5) / 1 = 0.5 through, b has just ended, c has not begun, and d is (1 -
    // 0.75) / 0.5 = 0.5 through.
    const std::vector<Row> rows = {
        {0.25f, 0, 0, 0, 0, false},  // the prepended pause
        {1.0f, 0.5f, 1, 0, 0.5f, false},
        {2.0f, 1, 1, 0.5f, 1, false},
        {2.75f, 1, 1, 1, 1, false},  // the appended pause
        {3.0f, 1, 1, 1, 1, true},
    };
    float now = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE("at " + std::to_string(r.time));
        // The slack absorbs rounding in the summed 0.05 steps, which could otherwise cost one step
        // too many.
        while (now < r.time - 1e-4f) {
            m.Update(0.05f, 0.05f);
            now += 0.05f;
        }
        EXPECT_NEAR(a, r.a, 1e-4);
        EXPECT_NEAR(b, r.b, 1e-4);
        EXPECT_NEAR(c, r.c, 1e-4);
        EXPECT_NEAR(d, r.d, 1e-4);
        EXPECT_EQ(s->IsActive(), !r.complete);
    }
    EXPECT_EQ(a, 1);  // exact ends
    EXPECT_EQ(c, 1);
}

TEST(TweenSequenceTest, CallbacksRunInTimeOrderWhateverTheStepSize) {
    // At equal times, items run in the order they were added: cb0 sits at 0 but was added after A,
    // so A:start comes first. At 1 s the order is A:complete, cb1, then the starts of B and C.
    const std::vector<std::string> expected = {
        "seq:start", "A:start", "cb0", "A:complete", "cb1", "B:start", "C:start",
        "C:complete", "B:complete", "end", "seq:complete", "seq:kill",
    };
    // A single 10 s step crosses the whole timeline in one update, so the order has to come from
    // the times of the items and not from the frames.
    for (float dt : {10.0f, 0.5f, 0.05f}) {
        SCOPED_TRACE("steps of " + std::to_string(dt));
        TweenManager m;
        std::vector<std::string> log;
        float x = 0, y = 0, z = 0;
        TweenRef A = Linear(m, x, 1, 1), B = Linear(m, y, 1, 1), C = Linear(m, z, 1, 0.5f);
        Trace(A, log, "A");
        Trace(B, log, "B");
        Trace(C, log, "C");
        SequenceRef s = m.CreateSequence();
        s->Append(A)
            ->AppendCallback([&] { log.push_back("cb1"); })
            ->Append(B)
            ->Join(C)
            ->InsertCallback(0, [&] { log.push_back("cb0"); })
            ->AppendCallback([&] { log.push_back("end"); });
        Trace(s, log, "seq");
        // The cap keeps a sequence that fails to end from hanging the test; the 2 s timeline needs
        // about 40 of the smallest steps.
        for (int i = 0; i < 100 && s->IsActive(); ++i) m.Update(dt, dt);
        EXPECT_EQ(log, expected);
    }
}

TEST(TweenSequenceTest, ATweenQueuedBehindAnotherStartsWhereThatOneEnded) {
    TweenManager m;
    float x = 0;
    SequenceRef s = m.CreateSequence();
    // Both tweens are built while x is 0. The second reads its start value only when its turn
    // comes, at 5, so halfway it is at 5 + (2 - 5) * 0.5 = 3.5.
    s->Append(Linear(m, x, 5, 1))->Append(Linear(m, x, 2, 1));
    m.Update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(x, 3.5f);  // halfway from 5 to 2
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(x, 2);
}

TEST(TweenSequenceTest, LoopsReplayOrRetraceTheTimeline) {
    // A 1 s timeline: a callback at 0.25 s, a tween of x from 0 to 10 over 0.5 .. 1 s.
    struct Case {
        const char* name;
        LoopType type;
        float midValue;     // at 1.25 s, a quarter into the second loop
        int midCallbacks;
        float endValue;
        int endCallbacks;
        int childCompletes;
    };
    // At 1.25 s, restart is 0.25 s into the timeline again: the callback has run twice and x is
    // back at 0. Yoyo is on its way back at 1 - 0.25 = 0.75 s, where x is 10 * (0.75 - 0.5) / 0.5
    // = 5, and the callback is not repeated.
    const std::vector<Case> cases = {
        {"restart rewinds the tween before it starts again", LoopType::Restart, 0, 2, 10, 2, 2},
        {"yoyo retraces, setting values only", LoopType::Yoyo, 5, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        float x = 0;
        int callbacks = 0, childCompletes = 0, steps = 0;
        SequenceRef s = m.CreateSequence();
        s->Insert(0.5f, Linear(m, x, 10, 0.5f)->OnComplete([&] { ++childCompletes; }))
            ->InsertCallback(0.25f, [&] { ++callbacks; });
        s->SetLoops(2, c.type)->OnStepComplete([&] { ++steps; });
        m.Update(1.25f, 1.25f);
        EXPECT_NEAR(x, c.midValue, 1e-4);
        EXPECT_EQ(callbacks, c.midCallbacks);
        m.Update(0.75f, 0.75f);
        EXPECT_EQ(x, c.endValue);
        EXPECT_EQ(callbacks, c.endCallbacks);
        EXPECT_EQ(childCompletes, c.childCompletes);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(s->IsActive());
    }
}

TEST(TweenSequenceTest, TheSequenceEaseUpdateModeAndPauseDriveItsTweens) {
    TweenManager m;
    float eased = 0, real = 0;
    SequenceRef e = m.CreateSequence();
    e->Append(Linear(m, eased, 10, 1));
    e->SetEase(Ease::InQuad);
    SequenceRef r = m.CreateSequence();
    r->Append(Linear(m, real, 10, 1));  // the nested tween's own mode is not asked
    r->SetUpdate(true);

    // The first argument is scaled time and the second real time, so only the sequence set to real
    // time moves here.
    m.Update(0, 0.5f);  // time scale 0
    EXPECT_EQ(eased, 0);
    EXPECT_FLOAT_EQ(real, 5);
    // The eased sequence gets 0.5 s and the real one 0.25 s. InQuad(0.5) = 0.25 puts the first
    // timeline at 0.25 s, so its tween is at 2.5; the other reaches 7.5.
    m.Update(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(eased, 2.5f);  // the timeline at InQuad(0.5)
    r->Pause();
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(real, 7.5f);
}

TEST(TweenSequenceTest, KillingATargetStopsSequencesThatMoveIt) {
    TweenManager m;
    Thing a, other;
    float x = 0, y = 0;
    std::vector<std::string> log;
    SequenceRef s = m.CreateSequence();
    // Only the first nested tween has the target, yet the sequence as a whole is what Count and
    // Kill find through it: both answer 1.
    s->Append(Linear(m, x, 1, 1)->SetTarget(a))->Append(Linear(m, y, 1, 1));
    Trace(s, log, "seq");
    EXPECT_EQ(m.Count(a), 1);
    EXPECT_EQ(m.Count(other), 0);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(m.Kill(a), 1);
    // Long enough to finish both tweens had the sequence lived; y stays at 0, since the kill came
    // before the second one's turn.
    m.Update(2, 2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:start", "seq:kill"}));
}

TEST(TweenSequenceTest, ANestedTweenWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
    TweenManager m;
    Thing a;
    float x = 0, y = 0;
    bool completed = false;
    SequenceRef s = m.CreateSequence();
    s->Append(Linear(m, x, 1, 1)->SetTarget(a))->Join(Linear(m, y, 1, 1));
    s->OnComplete([&] { completed = true; });
    m.Update(0.5f, 0.5f);
    // Unlike a kill by target, the target's death ends only its own tween: x stays at 0.5 while y
    // and the sequence run to their end.
    a.Destroy();
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 1);
    EXPECT_TRUE(completed);
}

TEST(TweenSequenceTest, ACallbackThatKillsTheSequenceStopsWhatFollows) {
    TweenManager m;
    float x = 0;
    std::vector<std::string> log;
    SequenceRef s = m.CreateSequence();
    TweenRef after = Linear(m, x, 1, 1);
    Trace(after, log, "after");
    // The callback and the start of the last tween both lie at 0.5 s and fall into the same 5 s
    // update. The kill has to cut that pass short, so the last tween logs neither a start nor a
    // kill.
    s->AppendInterval(0.5f)->AppendCallback([&] { s->Kill(); })->Append(after);
    Trace(s, log, "seq");
    m.Update(5, 5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:start", "seq:kill"}));
    EXPECT_EQ(m.CountActive(), 0);
}

TEST(TweenSequenceTest, SequencesNestAndCompleteJumpsThroughEverything) {
    TweenManager m;
    float x = 0, y = 0;
    std::vector<std::string> log;
    SequenceRef inner = m.CreateSequence();
    inner->Append(Linear(m, y, 3, 1))->AppendCallback([&] { log.push_back("inner:end"); });
    SequenceRef outer = m.CreateSequence();
    outer->Append(Linear(m, x, 2, 1))->Append(inner)->AppendCallback([&] { log.push_back("outer:end"); });
    // The outer duration counts the inner sequence as one item of 1 s; the callbacks add no time.
    EXPECT_FLOAT_EQ(outer->Duration(), 2);
    // 1.5 s outside is 0.5 s into the inner sequence, so y is 3 * 0.5 = 1.5.
    m.Update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(y, 1.5f);
    // The jump passes through what is left in order, so the inner callback runs before the outer
    // one and both variables land on their exact ends.
    outer->Complete();
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:end", "outer:end"}));
    EXPECT_FALSE(outer->IsActive());
}

TEST(TweenSequenceTest, AStartedSequenceOrAStartedTweenCannotBeAdded) {
    TweenManager m;
    engine::LogCapture logs;
    float x = 0, y = 0;
    TweenRef running = Linear(m, y, 1, 1);
    SequenceRef s = m.CreateSequence();
    // This tween has not been updated yet; being nested in s is what bars it from t below.
    s->Append(running);
    SequenceRef t = m.CreateSequence();
    t->Append(running);  // already nested in s
    EXPECT_EQ(t->ItemCount(), 0);
    // This update starts s, after which its timeline is closed: the next append leaves the count
    // and the duration at 1.
    m.Update(0.1f, 0.1f);
    s->Append(Linear(m, x, 1, 1));  // s has started
    EXPECT_EQ(s->ItemCount(), 1);
    EXPECT_FLOAT_EQ(s->Duration(), 1);
    EXPECT_GE(logs.CountContaining(engine::LogLevel::Warning, "TweenSequence"), 2);
}

}  // namespace
