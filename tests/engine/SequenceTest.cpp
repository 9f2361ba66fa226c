// Timed sequences: waits on scaled and real time, frames and conditions;
// stopping by name and handle; ending with their owner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SequenceScheduler.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::Sequence;
using engine::Wait;

// Owner for the sequences under test; a running body appends to steps, so the order of entries
// shows what resumed and when.
class Host : public engine::Component {
public:
    std::vector<std::string> steps;
};

// The label and the wait are taken by value, so the coroutine keeps its own copies while
// suspended. The host is a bare pointer and must still exist when the body resumes.
Sequence Steps(Host* h, Wait first, std::string label) {
    h->steps.push_back(label + ":start");
    co_await std::move(first);
    h->steps.push_back(label + ":end");
}

class SequenceTest : public testsupport::EngineTest {
protected:
    Host* MakeHost() { return eng().world().CreateObject("Host")->AddComponent<Host>(); }
    // Frames until the label's end appears; -1 when it never does within `limit`.
    int FramesUntil(Host* h, const std::string& label, float dt, int limit = 600) {
        // Counting starts at 1, so the result is the number of frames stepped, including the one
        // that wrote the end.
        for (int i = 1; i <= limit; ++i) {
            eng().step(dt);
            for (auto& s : h->steps)
                if (s == label + ":end") return i;
        }
        return -1;
    }
};

TEST_F(SequenceTest, StartingRunsTheBodyAtOnceToItsFirstWait) {
    Host* h = MakeHost();
    h->StartSequence("S", Steps(h, Wait::Seconds(1), "S"));
    EXPECT_EQ(h->steps, (std::vector<std::string>{"S:start"}));
}

TEST_F(SequenceTest, WaitsResumeInTheFirstFrameThatReachedTheirEnd) {
    struct Case {
        const char* name;
        Wait wait;
        float timeScale;
        float dt;
        int expectedFrame;  // -1: never (within the limit)
    };
    // At half speed a 0.1 s frame brings 0.05 s of scaled time, so 0.3 s takes 6 frames. The real
    // wait of 0.25 s is unmet at 0.2 s and ends at 0.3 s, in frame 3.
    const std::vector<Case> cases = {
        {"scaled 0 s: next frame", Wait::Seconds(0), 1, 0.1f, 1},
        {"scaled 0.3 s at 0.1 s frames", Wait::Seconds(0.3), 1, 0.1f, 3},
        {"scaled at half speed", Wait::Seconds(0.3), 0.5f, 0.1f, 6},
        {"scaled stands still at scale 0", Wait::Seconds(0.1), 0, 0.1f, -1},
        {"real runs at scale 0", Wait::RealSeconds(0.25), 0, 0.1f, 3},
        {"real 0 s: next frame", Wait::RealSeconds(0), 0, 0.1f, 1},
        {"three frames", Wait::Frames(3), 1, 0.1f, 3},
        {"next frame", Wait::NextFrame(), 0, 0.1f, 1},
        {"fixed step", Wait::NextFixedStep(), 1, 0.02f, 1},
        {"end of frame", Wait::EndOfFrame(), 1, 0.1f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before MakeHost and SetTimeScale, so the host and the scale are set up on this
        // case's engine.
        MakeEngine();
        Host* h = MakeHost();
        eng().clock().SetTimeScale(c.timeScale);
        h->StartSequence("S", Steps(h, c.wait, "S"));
        EXPECT_EQ(FramesUntil(h, "S", c.dt, 50), c.expectedFrame);
    }
}

TEST_F(SequenceTest, UntilTestsAtOnceThenOncePerFrame) {
    Host* h = MakeHost();
    bool ready = true;
    h->StartSequence("now", Steps(h, Wait::Until([&] { return ready; }), "now"));
    EXPECT_EQ(h->steps.back(), "now:end");  // already true: no yield
    ready = false;
    int polls = 0;
    h->StartSequence("later", Steps(h, Wait::Until([&] { ++polls; return ready; }), "later"));
    Frames(3);
    EXPECT_EQ(h->steps.back(), "later:start");
    EXPECT_EQ(polls, 4);  // once when started, once per frame
    // The flag flips between frames; nothing resumes until the next frame polls it.
    ready = true;
    Frames(1);
    EXPECT_EQ(h->steps.back(), "later:end");
}

TEST_F(SequenceTest, StopByNameStopsEveryInstanceOfThatNameOnly) {
    Host* h = MakeHost();
    h->StartSequence("A", Steps(h, Wait::Seconds(0.05), "A1"));
    h->StartSequence("A", Steps(h, Wait::Seconds(0.05), "A2"));
    auto b = h->StartSequence("B", Steps(h, Wait::Seconds(0.05), "B"));
    EXPECT_EQ(h->RunningSequences("A"), 2);
    h->StopSequence("A");
    EXPECT_EQ(h->RunningSequences("A"), 0);
    EXPECT_TRUE(eng().sequences().IsRunning(b));
    Frames(10);
    // A1 and A2 left only their start entries: a stopped body does not run its remaining lines,
    // while B, with the same wait, got to its end.
    EXPECT_EQ(h->steps, (std::vector<std::string>{"A1:start", "A2:start", "B:start", "B:end"}));
}

TEST_F(SequenceTest, SequencesEndWithTheirObjectButNotWithADisabledComponent) {
    Host* h = MakeHost();
    h->StartSequence("S", Steps(h, Wait::Seconds(0.05), "S"));
    h->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(h->steps.back(), "S:end");  // disabling the component leaves it running

    h->StartSequence("T", Steps(h, Wait::Seconds(0.05), "T"));
    // No frame runs between the two calls, so the sequence has to end in the deactivation itself;
    // reactivating does not bring it back.
    h->gameObject().SetActive(false);
    h->gameObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(h->steps.back(), "T:start");  // deactivation ended it
    EXPECT_EQ(h->RunningSequences(), 0);

    engine::LogCapture log;
    h->gameObject().SetActive(false);
    // Started on an inactive object, the call gives back a handle that tests false and logs one
    // warning.
    EXPECT_FALSE(h->StartSequence("U", Steps(h, Wait::Seconds(0.05), "U")));
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "couldn't be started"), 1);
}

TEST_F(SequenceTest, DestroyedOwnerStopsItsSequences) {
    Host* h = MakeHost();
    int after = 0;
    // The counter comes in as a parameter, which the coroutine copies. A capture would live in the
    // lambda object instead, and a suspended body does not keep that alive.
    auto body = [](int* n) -> Sequence {
        co_await Wait::Seconds(0.05);
        ++*n;
    };
    h->StartSequence("S", body(&after));
    eng().world().Destroy(&h->gameObject());
    Frames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(eng().sequences().Size(), 0u);
}

TEST_F(SequenceTest, NestedSequenceRunsInsideAndErrorsAreLoggedAndEnd) {
    Host* h = MakeHost();
    auto inner = [](Host* host) -> Sequence {
        host->steps.push_back("inner:start");
        co_await Wait::Frames(2);
        host->steps.push_back("inner:end");
    };
    // This body reads inner from its lambda object, so that object has to outlive it; as a local
    // of the test it does.
    auto outer = [inner](Host* host) -> Sequence {
        host->steps.push_back("outer:start");
        co_await inner(host);
        host->steps.push_back("outer:end");
        co_await Wait::NextFrame();
        throw std::runtime_error("bad step");
    };
    engine::LogCapture log;
    h->StartSequence("O", outer(h));
    EXPECT_EQ(h->steps, (std::vector<std::string>{"outer:start", "inner:start"}));
    // The second frame ends inner's wait and carries on into outer, so both end entries come in
    // that frame. Outer then waits one more frame before it throws.
    Frames(2);
    EXPECT_EQ(h->steps.back(), "outer:end");
    Frames(1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "bad step"), 1);
    EXPECT_EQ(h->RunningSequences(), 0);
}

TEST_F(SequenceTest, SelfRestartingSequenceDoesNotGrow) {
    // The repeating pattern: a sequence that starts a fresh one of its name and ends.
    struct Looper : engine::Component {
        int runs = 0;
        Sequence Once() {
            co_await Wait::NextFrame();
            ++runs;
            // The new sequence runs at once up to its NextFrame, and only then does the old body
            // return. Two can exist for that moment, hence the limit of 2 below.
            StartSequence("Loop", Once());
        }
    };
    auto* l = eng().world().CreateObject("L")->AddComponent<Looper>();
    l->StartSequence("Loop", l->Once());
    Frames(100);
    // The bound leaves room for a run every second frame: 100 frames give 50, less one.
    EXPECT_GE(l->runs, 49);
    EXPECT_LE(eng().sequences().Size(), 2u);
    l->StopSequence("Loop");
    int before = l->runs;
    Frames(5);
    EXPECT_EQ(l->runs, before);  // stopping by name stops the pending step
}

}  // namespace
