// The order and timing of component callbacks, activation through the
// hierarchy, and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

// Where recorders write, or null when nothing is to be recorded. The fixture owns the vector and
// sets this pointer for the length of a test.
std::vector<std::string>* gJournal = nullptr;

// Writes each callback it receives to the journal as "tag:callback", so that a test can compare
// the whole sequence at once, including callbacks that should not have come.
class Recorder : public engine::Component {
public:
    std::string tagName = "R";
    void Note(const std::string& what) {
        if (gJournal) gJournal->push_back(tagName + ":" + what);
    }
    void OnCreate() override { Note("OnCreate"); }
    void OnShow() override { Note("OnShow"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void Tick() override { Note("Tick"); }
    void LateTick() override { Note("LateTick"); }
    void PhysicsTick() override { Note("PhysicsTick"); }
    void OnHide() override { Note("OnHide"); }
    void OnRemove() override { Note("OnRemove"); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gJournal = &journal;
    }
    void TearDown() override {
        // The engine goes down while the journal is still attached; callbacks run by the teardown
        // then write to a vector that still exists.
        EngineTest::TearDown();
        gJournal = nullptr;
    }
    // The tag is set after AddComponent returns. On an active object OnCreate and OnShow have
    // already been noted as "R:" by then; on an inactive or staged one they come later and carry
    // the given tag. Tests that make active recorders therefore often clear the journal next.
    Recorder* Make(const std::string& tag, engine::GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->tagName = tag;
        return r;
    }
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, FirstFrameComesBeforeFirstTickNeverInsideTheCreatingCall) {
    auto* go = eng().world().CreateObject("A");
    auto* r = go->AddComponent<Recorder>();
    r->tagName = "A";
    // OnCreate and OnShow ran inside AddComponent; the tag was set afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"R:OnCreate", "R:OnShow"}));
    journal.clear();
    eng().clock().SetTimeScale(0);  // no fixed steps, to keep the journal short
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnFirstFrame", "A:Tick", "A:LateTick", "A:Tick", "A:LateTick"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    auto* go = eng().world().CreateObject("A");
    go->SetActive(false);
    Make("A", go);
    EXPECT_TRUE(journal.empty());
    // A whole frame passes to show that creation waits for activation, not merely for the next
    // frame.
    Frames(1);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnCreate", "A:OnShow"}));
}

TEST_F(LifecycleTest, ParentDeactivationHidesChildrenAndReactivationShowsWithoutRecreating) {
    auto* parent = eng().world().CreateObject("P");
    auto* child = eng().world().CreateObject("C", &parent->transform());
    Make("P", parent);
    Make("C", child);
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // The parent comes first in both directions, and no OnCreate appears, since showing again
    // reuses the components.
    EXPECT_EQ(journal, (std::vector<std::string>{"P:OnHide", "C:OnHide", "P:OnShow", "C:OnShow"}));
}

TEST_F(LifecycleTest, DisablingAComponentGatesTicksAndRunsHideShow) {
    auto* go = eng().world().CreateObject("A");
    auto* r = Make("A", go);
    eng().clock().SetTimeScale(0);
    Frames(1);
    journal.clear();
    r->SetEnabled(false);
    Frames(1);
    r->SetEnabled(true);
    // The frame run while disabled adds no Tick or LateTick, and no frame follows the enabling, so
    // only the two callbacks made inside SetEnabled remain.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnHide", "A:OnShow"}));
}

TEST_F(LifecycleTest, DestroyMarksDeadAtOnceAndTearsDownAtEndOfFrame) {
    auto* go = eng().world().CreateObject("A");
    auto* child = eng().world().CreateObject("B", &go->transform());
    Make("A", go);
    Make("B", child);
    engine::Ref<engine::GameObject> ref(go);
    engine::Ref<engine::GameObject> childRef(child);
    journal.clear();
    // Destruction has two stages: references to the object and its children turn false inside this
    // call, while OnHide and OnRemove wait for the frame's end.
    eng().world().Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(childRef);  // children die with their parent
    EXPECT_TRUE(journal.empty());  // teardown waits for the end of the frame
    eng().clock().SetTimeScale(0);
    Frames(1);
    // The whole tree is hidden before anything is removed, so no OnRemove runs while a sibling or
    // child is still shown. The absence of ticks shows that dead components are skipped in their
    // last frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnHide", "B:OnHide", "A:OnRemove", "B:OnRemove"}));
    EXPECT_THROW((void)ref->name(), engine::DeadRefError);
}

TEST_F(LifecycleTest, ComponentNeverCreatedGetsNoRemove) {
    auto* go = eng().world().CreateObject("A");
    // Switched off before the component is added, so OnCreate never runs and there is nothing for
    // OnHide or OnRemove to match.
    go->SetActive(false);
    Make("A", go);
    eng().world().Destroy(go);
    Frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto* go = eng().world().CreateObject("A");
    auto* a = Make("A", go);
    Make("B", go);
    eng().world().Destroy(a);
    // Lookups leave the destroyed component out at once; the component list is checked only after
    // the frame that tears it down.
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    Frames(1);
    EXPECT_TRUE(go->IsAlive());
    ASSERT_EQ(go->components().size(), 1u);
}

// A component made during Tick is not ticked that frame; it gets OnFirstFrame
// and its first Tick in the next one.
class Spawner : public engine::Component {
public:
    // Without this flag Tick would add another Recorder in each frame.
    bool spawned = false;
    void Tick() override {
        if (spawned) return;
        spawned = true;
        auto* r = gameObject().AddComponent<Recorder>();
        r->tagName = "New";
    }
};

TEST_F(LifecycleTest, ComponentMadeInsideTickStartsNextFrame) {
    auto* go = eng().world().CreateObject("A");
    go->AddComponent<Spawner>();
    eng().clock().SetTimeScale(0);
    Frames(1);  // Spawner's first frame: OnFirstFrame, Tick spawns
    Frames(1);
    // The first two entries come from inside AddComponent, before the tag is set, hence "R". No
    // entry from the first frame follows them, which shows that the new component was left out of
    // that frame's LateTick as well.
    EXPECT_EQ(journal, (std::vector<std::string>{"R:OnCreate", "R:OnShow", "New:OnFirstFrame", "New:Tick",
                                                 "New:LateTick"}));
}

class SelfDeactivator : public engine::Component {
public:
    void OnShow() override { gameObject().SetActive(false); }
};

TEST_F(LifecycleTest, CallbackSwitchingItsObjectOffStopsActivationOfTheRest) {
    auto* go = eng().world().CreateObject("A");
    // The object is off during setup; on an active object the first AddComponent would already run
    // OnShow and switch it off.
    go->SetActive(false);
    go->AddComponent<SelfDeactivator>();
    Make("B", go);
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
    // The recorder after it never reached OnShow, so it gets no OnHide either.
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedScaledTime) {
    struct Case {
        float timeScale;
        std::vector<float> frames;
        int expectedSteps;
    };
    // The fixed step is 0.02 s and the remainder carries over. In the first case 0.016 gives no
    // step, 0.032 gives one and leaves 0.012, and 0.028 gives one and leaves 0.008. The last case
    // would need 50 steps for its second but stops at 8.
    const std::vector<Case> cases = {
        {1.0f, {0.016f, 0.016f, 0.016f}, 2},  // 0.048 s: two whole steps
        {1.0f, {0.05f}, 2},                   // 0.05 s: two steps, 0.01 carried
        {0.5f, {0.04f, 0.04f}, 2},            // 0.04 s of scaled time
        {0.0f, {0.1f, 0.1f}, 0},              // paused: none
        {1.0f, {1.0f}, 8},                    // capped per frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " frames " << c.frames.size());
        MakeEngine();
        struct Counter : engine::Component {
            int steps = 0;
            void PhysicsTick() override { ++steps; }
        };
        auto* counter = eng().world().CreateObject("C")->AddComponent<Counter>();
        // A frame of zero length gets the component started without adding any time to the
        // accumulator.
        eng().step(0);  // first frame: OnFirstFrame
        eng().clock().SetTimeScale(c.timeScale);
        for (float dt : c.frames) eng().step(dt);
        EXPECT_EQ(counter->steps, c.expectedSteps);
    }
}

TEST_F(LifecycleTest, DeltaTimeInsidePhysicsTickIsTheFixedStep) {
    struct Reader : engine::Component {
        // Starts at a value no step can have, so a PhysicsTick that never ran fails the check.
        float seen = -1;
        void PhysicsTick() override { seen = engine::Engine::Current().clock().deltaTime(); }
    };
    auto* r = eng().world().CreateObject("C")->AddComponent<Reader>();
    // The frame length differs from the fixed step, so reading the frame's delta by mistake would
    // give 0.05 instead of 0.02.
    Frames(1, 0.05f);
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(r->seen, 0.02f);
}

TEST_F(LifecycleTest, LookupsFindBaseTypesInChildrenAndParents) {
    struct Base : engine::Component {};
    struct Derived : Base {};
    auto* root = eng().world().CreateObject("Root");
    auto* mid = eng().world().CreateObject("Mid", &root->transform());
    auto* leaf = eng().world().CreateObject("Leaf", &mid->transform());
    auto* d = leaf->AddComponent<Derived>();
    EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
    // The search upwards includes the starting object, which is where the component sits. From Mid
    // it finds nothing, since Leaf lies below.
    EXPECT_EQ(leaf->GetComponentInParent<Derived>(), d);
    EXPECT_EQ(mid->GetComponentInParent<Base>(), nullptr);
    EXPECT_EQ(eng().world().FindObjectOfType<Base>(), d);
    // Leaf's own switch stays on; it drops out of the lookups because an object above it is off.
    // Passing true brings inactive objects back in.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(true), d);
    EXPECT_EQ(eng().world().FindObjectOfType<Base>(), nullptr);  // only active objects are found
}

TEST_F(LifecycleTest, ObjectsAndComponentsAreCreatedInListedOrderWhenStaged) {
    // Pinned: a scene or template build runs OnCreate object by object in the
    // order they were made, parents before children, components in order.
    eng().world().BeginStaging();
    auto* a = eng().world().CreateObject("A");
    // While staging, the tag is set before any callback runs, so the journal shows the real tags
    // and not "R".
    Make("A1", a);
    Make("A2", a);
    auto* child = eng().world().CreateObject("A.child", &a->transform());
    Make("C", child);
    auto* b = eng().world().CreateObject("B");
    Make("B", b);
    EXPECT_TRUE(journal.empty());
    eng().world().EndStaging();
    EXPECT_EQ(journal, (std::vector<std::string>{"A1:OnCreate", "A1:OnShow", "A2:OnCreate", "A2:OnShow", "C:OnCreate",
                                                 "C:OnShow", "B:OnCreate", "B:OnShow"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : engine::Component {
        void Tick() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder, so its Tick throws first, and finding "R:Tick" in the journal
    // proves that the pass went on.
    eng().world().CreateObject("T")->AddComponent<Thrower>();
    auto* r = Make("R", eng().world().CreateObject("R"));
    (void)r;
    engine::LogCapture log;
    eng().clock().SetTimeScale(0);
    Frames(1);
    // One frame means one Tick, so the error must be logged exactly once.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "boom"), 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "R:Tick"), journal.end());
}

TEST_F(LifecycleTest, TransformComposesParentAndKeepsWorldOnReparent) {
    auto* parent = eng().world().CreateObject("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = eng().world().CreateObject("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90
    // degrees to (0, 2), and moves to (10, 2).
    engine::Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    child->transform().SetParent(nullptr);  // keeps the world position
    EXPECT_NEAR(child->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-4);
    child->transform().SetParent(&parent->transform(), false);  // keeps the local layout
    // Without a parent the local position equalled the world position, so x was 10 and must stay
    // so. Keeping the world position instead would have brought it back to 1.
    EXPECT_NEAR(child->transform().localPosition().x, 10, 1e-4);
    // The point goes out and back: (3, 4) scales to (6, 8), turns to (-8, 6) and moves to (2, 6),
    // and the inverse must undo these steps in reverse order.
    auto back = parent->transform().InverseTransformPoint(parent->transform().TransformPoint({3, 4, 0}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

}  // namespace
