// The singleton bases: find-or-create, duplicates, and what survives a scene load.
#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/core/ManualSingleton.h"
#include "framework/core/PersistentObject.h"
#include "framework/core/Singleton.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/core/SingletonObject.h"
#include "framework/core/SingletonResource.h"
#include "support/EngineFixture.h"

namespace singletontest {

// Gives each singleton base a small type of its own and compares how an instance comes to be and
// when it goes. SoundBoss and Canvasish are made on demand if the world has none, Progress merely
// takes in a component that someone else creates, Popup comes from a registered template, and
// Store is a plain object outside the world. Tests step one frame after a scene load or a
// destruction, because both are completed by the frame and not by the call.
class SoundBoss : public SingletonBehaviour<SoundBoss> {
public:
    int configured = 0;
};
// A neighbour without any singleton behaviour; it shows that the object and its other components
// survive when a duplicate is removed.
class Other : public engine::Component {};
class Canvasish : public SingletonObject<Canvasish> {};
class Progress : public ManualSingleton<Progress> {};
class Popup : public SingletonResource<Popup> {};
struct Store : Singleton<Store> {
    int writes = 0;
};

class SingletonTest : public testsupport::EngineTest {};

TEST_F(SingletonTest, BehaviourWithNoneInTheSceneLogsOnceAndCreatesOne) {
    engine::LogCapture log;
    SoundBoss* first = SoundBoss::Instance();
    ASSERT_NE(first, nullptr);
    SoundBoss* second = SoundBoss::Instance();
    EXPECT_EQ(first, second);
    // Two accesses but one error line: the first creates and stores the instance, and the second
    // returns it without searching again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "singletontest.SoundBoss is nothing"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The object takes the name from namespace and class, joined by a dot, the same text the log
    // line uses.
    EXPECT_EQ(first->gameObject().name(), "singletontest.SoundBoss");
    EXPECT_EQ(eng().world().FindObjectsOfType<SoundBoss>().size(), 1u);
}

TEST_F(SingletonTest, BehaviourFoundInTheSceneIsUsedWithoutALogLine) {
    auto* placed = eng().world().CreateObject("Audio")->AddComponent<SoundBoss>();
    placed->configured = 5;
    engine::LogCapture log;
    EXPECT_EQ(SoundBoss::Instance(), placed);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, SecondBehaviourRemovesItsComponentButKeepsItsObject) {
    auto* first = eng().world().CreateObject("A")->AddComponent<SoundBoss>();
    auto* objB = eng().world().CreateObject("B");
    objB->AddComponent<Other>();
    auto* second = objB->AddComponent<SoundBoss>();
    // AddComponent returns a pointer to a component that is already removed. The reference can be
    // asked whether its target still lives; the raw pointer must not be dereferenced.
    engine::Ref<SoundBoss> secondRef(second);
    EXPECT_FALSE(secondRef);  // gone from the call on
    Frames(1);
    EXPECT_TRUE(objB->IsAlive());
    EXPECT_NE(objB->GetComponent<Other>(), nullptr);
    EXPECT_EQ(objB->GetComponent<SoundBoss>(), nullptr);
    EXPECT_EQ(SoundBoss::Instance(), first);
}

TEST_F(SingletonTest, ExistsTurnsFalseAfterASceneChangeUntilTheNewOneIsCreated) {
    eng().scenes().Register("S", [](engine::World& w) { w.CreateObject("Audio")->AddComponent<SoundBoss>(); });
    eng().scenes().Register("Empty", [](engine::World&) {});
    eng().scenes().LoadScene("S");
    Frames(1);
    // Held as a reference, because it is tested after its scene has been torn down, when a raw
    // pointer could no longer be used.
    engine::Ref<SoundBoss> old(SoundBoss::Instance());
    EXPECT_TRUE(SoundBoss::Exists());
    eng().scenes().LoadScene("Empty");
    Frames(1);
    EXPECT_FALSE(SoundBoss::Exists());
    // The load is carried out by the next frame, so right after this call the world is still the
    // empty one.
    eng().scenes().LoadScene("S");
    EXPECT_FALSE(SoundBoss::Exists());  // Exists never searches or creates
    Frames(1);
    // The new scene's component stored itself in its creation step.
    EXPECT_TRUE(SoundBoss::Exists());
    EXPECT_FALSE(old);  // the old scene's component is gone
    EXPECT_FALSE(engine::Ref<SoundBoss>(SoundBoss::Instance()) == old);
}

TEST_F(SingletonTest, ObjectBaseCreatesABracketedObjectSilently) {
    engine::LogCapture log;
    // In contrast to the behaviour base, creating on demand writes no log line here.
    Canvasish* c = Canvasish::I();
    ASSERT_NE(c, nullptr);
    // The name holds the class alone, without the namespace.
    EXPECT_EQ(c->gameObject().name(), "[@Canvasish]");
    EXPECT_EQ(Canvasish::instance(), c);
    EXPECT_TRUE(Canvasish::IsInstanceValid());
    EXPECT_TRUE(log.Lines().empty());
    // Duplicates are never noticed: both stay.
    eng().world().CreateObject("Extra")->AddComponent<Canvasish>();
    Frames(1);
    EXPECT_EQ(eng().world().FindObjectsOfType<Canvasish>().size(), 2u);
}

TEST_F(SingletonTest, ManualSingletonRegistersTheFirstAndClearsOnRemove) {
    EXPECT_EQ(Progress::I(), nullptr);  // never created by the accessor
    auto* a = eng().world().CreateObject("A")->AddComponent<Progress>();
    auto* b = eng().world().CreateObject("B")->AddComponent<Progress>();
    // No frame has passed since AddComponent, so registration happens while the component is being
    // added.
    EXPECT_EQ(Progress::I(), a);
    Frames(1);
    EXPECT_TRUE(b->IsAlive());  // the newcomer is neither stored nor destroyed
    eng().world().Destroy(&a->gameObject());
    Frames(1);
    // b is still alive but does not move up into the free place. The slot stays empty until a new
    // component registers, as c does below.
    EXPECT_EQ(Progress::I(), nullptr);
    auto* c = eng().world().CreateObject("C")->AddComponent<Progress>();
    EXPECT_EQ(Progress::I(), c);
}

TEST_F(SingletonTest, ResourceSingletonIsMadeFromItsTemplateAndOutlivesLoads) {
    eng().scenes().Register("Empty", [](engine::World&) {});
    engine::LogCapture log;
    // A failed access is not remembered: once the template is registered, the same call succeeds.
    EXPECT_EQ(Popup::Instance(), nullptr);  // no template yet
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Template 'singletontest.Popup' not found"), 1);
    // The template is found by the class name with its namespace. The object it builds may have
    // another name, here "Dialog".
    eng().templates().Register("singletontest.Popup", [](engine::World& w) {
        auto* go = w.CreateObject("Dialog");
        go->AddComponent<Popup>();
        return go;
    });
    Popup* p = Popup::Instance();
    ASSERT_NE(p, nullptr);
    // This mark is what carries the object through the scene load below.
    EXPECT_TRUE(p->gameObject().keptAlive());
    eng().scenes().LoadScene("Empty");
    Frames(1);
    EXPECT_TRUE(Popup::Exists());
    EXPECT_EQ(Popup::Instance(), p);
}

TEST_F(SingletonTest, LoadingTheSameSceneTwiceLeavesOnePersistentObject) {
    eng().scenes().Register("S", [](engine::World& w) { w.CreateObject("Keeper")->AddComponent<PersistentObject>(); });
    // Every load builds a new Keeper. From the second one on it meets the kept object, and one of
    // the two has to go within the frame.
    for (int i = 0; i < 3; ++i) {
        eng().scenes().LoadScene("S");
        Frames(1);
    }
    EXPECT_EQ(eng().world().FindObjectsOfType<PersistentObject>().size(), 1u);
    ASSERT_NE(PersistentObject::Instance(), nullptr);
    EXPECT_TRUE(PersistentObject::Instance()->gameObject().keptAlive());
}

TEST_F(SingletonTest, PlainSingletonIsOneObjectForTheWholeRun) {
    Store& s = Store::I();
    s.writes = 3;
    eng().scenes().Register("Empty", [](engine::World&) {});
    eng().scenes().LoadScene("Empty");
    Frames(1);
    // Replaces the engine and its world. The plain singleton belongs to neither, so its address
    // and value stay. For the same reason the 3 written here remains for later code in this
    // process.
    MakeEngine();
    EXPECT_EQ(&Store::I(), &s);
    EXPECT_EQ(Store::instance().writes, 3);
}

}  // namespace singletontest
