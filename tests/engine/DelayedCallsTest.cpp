// Delayed calls by name: when they run (scaled or real time, a delay of 0
// in the next frame, repeating without drift), in which order, and what
// ends them (cancel by name or all, the owner destroyed) while stopping
// sequences, disabling or deactivating the owner leaves them pending.
#include "engine/DelayedCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::DelayClock;
using engine::DelayedCalls;

// Records the frame of every run of its operation and of its function calls.
class Caller : public engine::Component {
public:
    // Borrowed from the fixture. It must be set before ClearAllDebuff runs; the destroyed owner
    // among the refused cases leaves it null, because its call must not run at all.
    std::vector<std::string>* log = nullptr;
    void ClearAllDebuff() { log->push_back("ClearAllDebuff@" + Frame()); }
    std::string Frame() const { return std::to_string(gameObject().world().engine().clock().frameCount()); }
};

// Makes the method reachable by text, which the calls that pass a name and no function depend on.
// SetUp comes here before each test, and the function-local static keeps the registration to one
// per process.
void RegisterCaller() {
    static const bool once = [] {
        engine::Operations::Register<Caller>("ClearAllDebuff", &Caller::ClearAllDebuff);
        return true;
    }();
    (void)once;
}

// Public, so the cases of a table can reach the fixture.
class DelayedCallsTest : public testsupport::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCaller();
        object = eng().world().CreateObject("Zombie");
        caller = object->AddComponent<Caller>();
        caller->log = &log;
    }
    DelayedCalls& calls() { return DelayedCalls::Of(eng()); }
    engine::World& world() { return eng().world(); }
    // The label is copied, but caller is read when the call runs, so the frame comes from
    // whichever Caller the fixture holds then.
    std::function<void()> Record(std::string label) {
        return [this, label] { log.push_back(label + "@" + caller->Frame()); };
    }

    engine::GameObject* object = nullptr;
    Caller* caller = nullptr;
    std::vector<std::string> log;
};

TEST_F(DelayedCallsTest, RunsInTheFirstFrameWhoseClockReachedItsTime) {
    struct Case {
        const char* what;
        double delay;
        DelayClock clock;
        float timeScale;
        const char* expected;  // the frame it ran in (dt 0.1 s), "" = not within 20 frames
    };
    // Each frame adds 0.1 s times the scale to scaled time: 0.5 s is reached after 5 frames at
    // full speed, after 10 at scale 0.5 (0.05 s a frame), and not at all at scale 0. Real time
    // ignores the scale, so the last case runs in frame 5 again.
    const std::vector<Case> cases = {
        {"0 s runs in the next frame", 0, DelayClock::Scaled, 1, "call@1"},
        {"a negative delay counts as 0", -3, DelayClock::Scaled, 1, "call@1"},
        {"0.5 s scaled", 0.5, DelayClock::Scaled, 1, "call@5"},
        {"0.5 s scaled at half speed", 0.5, DelayClock::Scaled, 0.5f, "call@10"},
        {"scaled time stands still at 0", 0.5, DelayClock::Scaled, 0, ""},
        {"real time runs at scale 0", 0.5, DelayClock::Real, 0, "call@5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The scale stays on the clock from one case to the next, so each case sets its own, even
        // where it is 1.
        eng().clock().SetTimeScale(c.timeScale);
        ASSERT_TRUE(calls().Invoke(*caller, "call", c.delay, Record("call"), c.clock));
        EXPECT_TRUE(log.empty()) << "never inside the scheduling call";
        const uint64_t start = eng().clock().frameCount();
        for (int i = 0; i < 20; ++i) Frames(1, 0.1f);
        // Frames are counted from this case's start.
        std::string ran;
        if (!log.empty()) {
            // Entries have the form "label@frame". With a start of 20, "call@25" yields 25 - 20
            // and so "call@5", whatever number of frames the earlier cases used.
            const uint64_t at = std::stoull(log[0].substr(log[0].find('@') + 1));
            ran = "call@" + std::to_string(at - start);
        }
        EXPECT_EQ(ran, c.expected);
        EXPECT_LE(log.size(), 1u);
        // The scaled call at scale 0 is still pending after its 20 frames. Without this it could
        // run in a later case and be taken for that case's own call.
        calls().CancelAll(*caller);
    }
}

// Each case schedules for 0.5 s, lets 2 frames of 0.1 s pass, does one thing to the owner, then
// runs 10 more frames, enough to reach the time. Whether the call is pending right after the
// action must agree with whether it runs later.
TEST_F(DelayedCallsTest, WhatEndsAPendingCall) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the table's lambdas capture nothing and act on the
        // object and caller of the current case.
        std::function<void(DelayedCallsTest&)> meanwhile;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"nothing", [](DelayedCallsTest&) {}, true},
        {"its name cancelled", [](DelayedCallsTest& t) { engine::CancelInvoke(*t.caller, "ClearAllDebuff"); }, false},
        {"another name cancelled", [](DelayedCallsTest& t) { engine::CancelInvoke(*t.caller, "DelayHide"); }, true},
        {"all cancelled", [](DelayedCallsTest& t) { engine::CancelInvoke(*t.caller); }, false},
        {"sequences stopped", [](DelayedCallsTest& t) { t.caller->StopAllSequences(); }, true},
        {"owner disabled", [](DelayedCallsTest& t) { t.caller->SetEnabled(false); }, true},
        {"back to the pool for good", [](DelayedCallsTest& t) { t.object->SetActive(false); }, true},
        {"back to the pool and out again", [](DelayedCallsTest& t) {
             t.object->SetActive(false);
             t.object->SetActive(true);
         }, true},
        {"parent deactivated", [](DelayedCallsTest& t) {
             engine::GameObject* parent = t.world().CreateObject("Room");
             t.object->transform().SetParent(&parent->transform(), false);
             parent->SetActive(false);
         }, true},
        {"owner destroyed", [](DelayedCallsTest& t) { t.world().Destroy(t.caller); }, false},
        {"object destroyed", [](DelayedCallsTest& t) { t.world().Destroy(t.object); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Replaces the fixture's owner for each case, so one that was disabled, deactivated or
        // destroyed has no effect on the next.
        object = eng().world().CreateObject("Zombie");
        caller = object->AddComponent<Caller>();
        caller->log = &log;
        ASSERT_TRUE(engine::Invoke(*caller, "ClearAllDebuff", 0.5));
        Frames(2, 0.1f);
        EXPECT_TRUE(engine::IsInvoking(*caller, "ClearAllDebuff"));
        c.meanwhile(*this);
        // No frame has run since the action, so a cancelled call, or that of a destroyed owner,
        // must already count as gone here.
        EXPECT_EQ(engine::IsInvoking(*caller, "ClearAllDebuff"), c.runs);
        Frames(10, 0.1f);
        EXPECT_EQ(log.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            // The action took place 10 frames ago, after 2 of the 5 frames that 0.5 s needs, so
            // the run falls 3 frames after it. In the first case the count is now 12, which gives
            // 12 - 10 + 3 = 5.
            EXPECT_EQ(log[0], "ClearAllDebuff@" + std::to_string(eng().clock().frameCount() - 10 + 3));
        }
    }
    EXPECT_EQ(calls().size(), 0u) << "nothing is left pending";
}

// A pooled object waiting inactive may schedule, and hears the call there.
TEST_F(DelayedCallsTest, AnInactiveOwnerSchedulesAndIsCalled) {
    object->SetActive(false);
    ASSERT_TRUE(engine::Invoke(*caller, "ClearAllDebuff", 0.2));
    // The delay of 0.2 s is reached in the second frame; the third shows that the call runs just
    // once.
    Frames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"ClearAllDebuff@2"}));
    EXPECT_FALSE(object->activeSelf()) << "the call does not wake its owner";
}

TEST_F(DelayedCallsTest, DueCallsRunByTimeThenByScheduleAndCancelsWithinAFrameHold) {
    // Scheduled first yet due last: by time the order is 0.1 (a and c), 0.15 (x), 0.2 (b), and the
    // tie between a and c goes to the one scheduled earlier.
    calls().Invoke(*caller, "b", 0.2, Record("b"));
    calls().Invoke(*caller, "a", 0.1, [this] {
        log.push_back("a");
        engine::CancelInvoke(*caller, "x");                            // due this frame too: never runs
        engine::Invoke(*caller, "late", 0, [this] { log.push_back("late@" + caller->Frame()); });
    });
    calls().Invoke(*caller, "c", 0.1, [this] { log.push_back("c"); });
    calls().Invoke(*caller, "x", 0.15, Record("x"));
    // One long frame makes all four calls due together, so their order has to come from their
    // times and not from separate frames.
    Frames(1, 0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b@1"}));
    Frames(1, 0.01f);
    EXPECT_EQ(log.back(), "late@2") << "scheduled while calls ran: the next frame";
}

TEST_F(DelayedCallsTest, RepeatingRunsEveryPeriodWithoutDriftOnceAFrame) {
    int runs = 0;
    ASSERT_TRUE(engine::InvokeRepeating(*caller, "Spawn", 0.1, 0.25, [&runs] { ++runs; }));
    for (int i = 0; i < 20; ++i) Frames(1, 0.05f);  // 1 s: due at 0.1, 0.35, 0.6, 0.85
    // The fifth run would be due at 1.1 s, after the last frame.
    EXPECT_EQ(runs, 4);

    // A frame longer than the period runs it once; the missed runs follow one a frame.
    calls().CancelAll(*caller);
    std::vector<int> perFrame;
    runs = 0;
    ASSERT_TRUE(engine::InvokeRepeating(*caller, "Spawn", 0, 0.1, [&runs] { ++runs; }));
    // Runs are due at 0, 0.1, 0.2 and 0.3 s. The first frame ends at 0.3 s and takes the one due
    // at 0; the frames ending at 0.31, 0.32 and 0.33 s take one missed run each. The last ends at
    // 0.34 s, before the next due time of 0.4 s, and runs nothing.
    for (float dt : {0.3f, 0.01f, 0.01f, 0.01f, 0.01f}) {
        const int before = runs;
        Frames(1, dt);
        perFrame.push_back(runs - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 0}));
}

TEST_F(DelayedCallsTest, RepeatingCallThatCancelsItselfStopsAndTheRestartPatternDoesNotGrow) {
    int runs = 0;
    engine::InvokeRepeating(*caller, "Tick", 0.1, 0.1, [this, &runs] {
        // Cancels from inside its own run, so the call must not be put back for another period
        // once the function returns. The 20 frames leave room for many more runs than 3.
        if (++runs == 3) engine::CancelInvoke(*caller, "Tick");
    });
    Frames(20, 0.1f);
    EXPECT_EQ(runs, 3);

    // Each run schedules its own name again, as a countdown does.
    int count = 0;
    // Captures by reference, itself included, so again and count must outlive the frames that run
    // it.
    std::function<void()> again = [&] {
        ++count;
        engine::Invoke(*caller, "CountDown", 0.1, again);
    };
    engine::Invoke(*caller, "CountDown", 0.1, again);
    for (int i = 0; i < 100; ++i) {
        Frames(1, 0.1f);
        // The call that ran is gone and its successor has taken its place. If finished calls
        // lingered, the size would climb frame by frame.
        ASSERT_EQ(calls().size(), 1u);
    }
    EXPECT_EQ(count, 100);
}

TEST_F(DelayedCallsTest, RefusedCallsAreLoggedAndLeaveNothingPending) {
    engine::LogCapture capture;
    struct Case {
        const char* what;
        std::function<bool(DelayedCallsTest&)> schedule;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"an operation the owner lacks",
         [](DelayedCallsTest& t) { return engine::Invoke(*t.caller, "ClearAllBuff", 0.5); }, "no operation 'ClearAllBuff'"},
        {"a repeat period of 0",
         [](DelayedCallsTest& t) { return engine::InvokeRepeating(*t.caller, "ClearAllDebuff", 0.5, 0); },
         "needs a period above 0"},
        {"a destroyed owner",
         [](DelayedCallsTest& t) {
             engine::GameObject* gone = t.world().CreateObject("Gone");
             auto* owner = gone->AddComponent<Caller>();
             // No frame runs between Destroy and Invoke, so the refusal must follow from the
             // request to destroy, not from a later cleanup.
             t.world().Destroy(gone);
             return engine::Invoke(*owner, "ClearAllDebuff", 0.5);
         },
         "on a destroyed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.schedule(*this));
        // The capture spans all cases, and a count of 1 still holds because each case looks for a
        // different text.
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, c.line), 1);
        EXPECT_EQ(calls().size(), 0u);
    }
    // Runs 6 s, far beyond the 0.5 s delays above, to show that a refused call does not turn up
    // later either.
    Frames(60, 0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(DelayedCallsTest, ThrowingCallIsLoggedAndStopsRepeating) {
    engine::LogCapture capture;
    int runs = 0;
    // Due in the first frame and every 0.1 s after it, so 10 frames would bring more runs if the
    // exception did not end the repetition.
    engine::InvokeRepeating(*caller, "Boom", 0, 0.1, [&runs]() {
        ++runs;
        throw std::runtime_error("no pool");
    });
    engine::Invoke(*caller, "After", 0, Record("after"));
    Frames(10, 0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "delayed call 'Boom': no pool"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"after@1"})) << "the other calls of the frame still run";
}

}  // namespace

namespace {

// Schedules from OnRemove, as a careless component might when its engine goes.
class LateScheduler : public engine::Component {
public:
    // Static, because the component is gone with its engine by the time the test reads the counts.
    static inline int attempts = 0;
    static inline int accepted = 0;
    void OnRemove() override {
        ++attempts;
        // The owner is being removed at this point, so Invoke has to answer false instead of
        // accepting a call that could not run.
        if (engine::Invoke(*this, "Later", 1.0, [] {})) ++accepted;
    }
};

TEST_F(DelayedCallsTest, SchedulingWhileTheEngineGoesIsRefused) {
    // Statics outlive a single test, so they start from 0 even when the test is repeated in one
    // process.
    LateScheduler::attempts = LateScheduler::accepted = 0;
    eng().world().CreateObject("Late")->AddComponent<LateScheduler>();
    engine_.reset();  // tears the world down before any delayed call existed
    EXPECT_EQ(LateScheduler::attempts, 1);
    EXPECT_EQ(LateScheduler::accepted, 0);
    // Leaves the fixture with a live engine for whatever follows the test body. The members object
    // and caller still point into the old engine and must not be used after the reset.
    MakeEngine();
}

}  // namespace
