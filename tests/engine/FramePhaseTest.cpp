// The frame phases' lists: who is called by Tick, LateTick and PhysicsTick,
// in what order after objects come and go, what a pass does with members
// switched on or off while it runs, and that pooled objects drop out of the
// first-frame queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::ComponentPhase;

std::vector<std::string>* gCalls = nullptr;

class Ticker : public engine::Component {
public:
    std::string label = "T";
    std::function<void()> during;
    int firstFrames = 0;
    void OnFirstFrame() override { ++firstFrames; }
    void Tick() override {
        if (gCalls) gCalls->push_back(label);
        if (during) during();
    }
};

// Only a LateTick: never in the Tick or PhysicsTick lists.
class LateOnly : public engine::Component {
public:
    int late = 0;
    void LateTick() override { ++late; }
};

// Overrides Tick privately: still ticked.
class HiddenTick : public engine::Component {
public:
    int ticks = 0;

private:
    void Tick() override { ++ticks; }
};

class FramePhaseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls = &calls;
        eng().clock().SetTimeScale(0);  // no fixed steps unless a test wants them
    }
    void TearDown() override {
        EngineTest::TearDown();
        gCalls = nullptr;
    }
    Ticker* Make(const std::string& label, engine::Transform* parent = nullptr) {
        auto* t = eng().world().CreateObject(label, parent)->AddComponent<Ticker>();
        t->label = label;
        return t;
    }
    size_t Ticks() const { return engine_->world().PhaseSize(ComponentPhase::Tick); }
    std::vector<std::string> calls;
};

TEST_F(FramePhaseTest, ListsHoldOnlyLiveStartedComponentsWhoseTypeHasTheCallback) {
    struct Case {
        const char* name;
        std::function<void(Ticker*)> act;
        bool ticked;
    };
    const std::vector<Case> cases = {
        {"active and enabled", [](Ticker*) {}, true},
        {"component disabled", [](Ticker* t) { t->SetEnabled(false); }, false},
        {"object switched off", [](Ticker* t) { t->gameObject().SetActive(false); }, false},
        {"parent switched off", [](Ticker* t) { t->transform().parent()->gameObject().SetActive(false); }, false},
        {"disabled then enabled",
         [](Ticker* t) {
             t->SetEnabled(false);
             t->SetEnabled(true);
         },
         true},
        {"destroyed", [this](Ticker* t) { eng().world().Destroy(&t->gameObject()); }, false},
        {"component destroyed", [this](Ticker* t) { eng().world().Destroy(t); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        eng().clock().SetTimeScale(0);
        auto* parent = eng().world().CreateObject("parent");
        Ticker* t = Make("t", &parent->transform());
        EXPECT_EQ(Ticks(), 0u) << "not before its first frame";
        Frames(1);
        ASSERT_EQ(Ticks(), 1u);
        c.act(t);
        EXPECT_EQ(Ticks(), c.ticked ? 1u : 0u);
        calls.clear();
        Frames(1);
        EXPECT_EQ(calls.size(), c.ticked ? 1u : 0u);
    }
    auto* late = eng().world().CreateObject("late")->AddComponent<LateOnly>();
    auto* hidden = eng().world().CreateObject("hidden")->AddComponent<HiddenTick>();
    Frames(2);
    EXPECT_EQ(Ticks(), 1u) << "a LateTick-only type stays out of the Tick list";
    EXPECT_EQ(eng().world().PhaseSize(ComponentPhase::LateTick), 1u);
    EXPECT_EQ(eng().world().PhaseSize(ComponentPhase::PhysicsTick), 0u);
    EXPECT_EQ(late->late, 2);
    EXPECT_EQ(hidden->ticks, 2);
}

TEST_F(FramePhaseTest, TicksStayInCreationOrderWhateverComesAndGoes) {
    Ticker* a = Make("a");
    Ticker* b = Make("b");
    Ticker* c = Make("c");
    Frames(1);
    a->gameObject().SetActive(false);
    c->SetEnabled(false);
    Frames(1);
    c->SetEnabled(true);
    a->gameObject().SetActive(true);
    Make("d");
    eng().world().Destroy(&b->gameObject());
    Frames(2);  // d starts at the first of them and ticks in both
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "b", "a", "c", "d", "a", "c", "d"}));
}

TEST_F(FramePhaseTest, APassSkipsWhatLeftAndLeavesWhatJoinedForTheNext) {
    Ticker* a = Make("a");
    Ticker* b = Make("b");
    Ticker* c = Make("c");
    Ticker* d = Make("d");
    Frames(1);
    d->SetEnabled(false);
    a->during = [&] {
        b->SetEnabled(false);                // left: not called afterwards
        d->SetEnabled(true);                 // joined: waits for the next pass
        eng().world().Destroy(&c->gameObject());  // dead at once: not called
    };
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    a->during = nullptr;
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"}));
}

TEST_F(FramePhaseTest, PooledObjectsLeaveTheFirstFrameQueueAndStartWhenUsed) {
    auto* pool = eng().world().CreateObject("pool");
    std::vector<Ticker*> pooled;
    for (int i = 0; i < 50; ++i) {
        Ticker* t = Make("p" + std::to_string(i), &pool->transform());
        t->gameObject().SetActive(false);  // pre-spawned: OnCreate, OnShow, OnHide
        pooled.push_back(t);
    }
    EXPECT_EQ(eng().world().PendingFirstFrames(), 50u);
    Frames(1);
    EXPECT_EQ(eng().world().PendingFirstFrames(), 0u) << "a switched-off component waits outside the queue";
    EXPECT_EQ(Ticks(), 0u);
    Frames(3);
    EXPECT_TRUE(calls.empty());

    pooled[7]->gameObject().SetActive(true);  // taken from the pool
    EXPECT_EQ(pooled[7]->firstFrames, 0) << "never inside the activating call";
    EXPECT_EQ(eng().world().PendingFirstFrames(), 1u);
    Frames(1);
    EXPECT_EQ(pooled[7]->firstFrames, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p7"}));
    pooled[7]->gameObject().SetActive(false);  // back to the pool and out again: no second first frame
    pooled[7]->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(pooled[7]->firstFrames, 1);
    EXPECT_EQ(pooled[8]->firstFrames, 0);
}

}  // namespace
