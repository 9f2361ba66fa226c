/*
 * Moves, switches and destroys colliders around triggers and compares the begin, stay and end
 * events that reach the components on the trigger's object. Time advances only through Steps,
 * EndOfFrame or Frames, so a test can tell events sent at once from those that wait for a step or
 * for the end of a frame. Handlers write to a log, and the expected text fixes both the events and
 * their order. Some tests also act from inside a handler, where changes to the world have to wait
 * until the batch of events is over.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::Vec2;
using testsupport::ContactLog;
using testsupport::kStep;

class TriggerContactTest : public testsupport::EngineTest {
protected:
    // Each frame lasts exactly one physics step, so n frames give n rounds of contact events.
    void Steps(int n) { Frames(n, kStep); }
    // A frame of zero length does the end-of-frame work, such as pending destruction, without
    // adding time for a physics step.
    void EndOfFrame() { Frames(1, 0); }
};

// Writes "<trigger>:<kind>:<other>" into one list shared by several triggers.
class SharedLog : public engine::Component {
public:
    // Not owned. It must be set before the first event, because Add uses it unchecked, and the
    // list must outlive the component.
    std::vector<std::string>* out = nullptr;
    void OnContactBegin(engine::Collider& c) override { Add("B", c); }
    void OnContactStay(engine::Collider& c) override { Add("S", c); }
    void OnContactEnd(engine::Collider& c) override { Add("E", c); }

private:
    void Add(const char* kind, engine::Collider& c) { out->push_back(name() + ":" + kind + ":" + c.gameObject().name()); }
};

// Puts a space between entries but not before the first; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

TEST_F(TriggerContactTest, BeginOnceStayEveryStepEndOnce) {
    auto w = testsupport::BuildTwoBoxesAndSensor(eng());
    auto* otherSide = w.left->AddComponent<ContactLog>();  // a solid collider's object hears nothing
    testsupport::BodyOf(w.left)->SetVelocity({5, 0});
    // -1 means not seen yet, so each event's step is recorded once.
    int beginStep = -1, endStep = -1;
    for (int step = 1; step <= 60; ++step) {
        Steps(1);
        const float x = w.left->transform().position().x;
        if (beginStep < 0 && w.log->Count('B') == 1) {
            beginStep = step;
            EXPECT_LT(std::fabs(x), 1.05f) << "begins when the boxes overlap";
        }
        if (endStep < 0 && w.log->Count('E') == 1) {
            endStep = step;
            EXPECT_GT(std::fabs(x), 1.0f) << "ends when they part";
        }
    }
    ASSERT_GT(beginStep, 0);
    ASSERT_GT(endStep, beginStep);
    // Text() leaves out stay events unless called with true, so this line holds only the begin and
    // the end.
    EXPECT_EQ(w.log->Text(), "B:left E:left");
    // Stays fill the steps strictly between the two: a begin at step 10 and an end at step 15
    // would give 4, for steps 11 to 14.
    EXPECT_EQ(w.log->Count('S', "left"), endStep - beginStep - 1);
    EXPECT_TRUE(otherSide->events.empty());
    EXPECT_EQ(w.log->Count('B', "right"), 0);
}

TEST_F(TriggerContactTest, MovingTriggerSeesStaticColliders) {
    struct Case {
        const char* what;
        testsupport::BodySpec triggerBody;  // how the trigger moves
        // The loop writes the position every step instead of giving the body a velocity. Rows
        // without a body need this, as there is nothing to carry a velocity.
        bool moveTransformByCode;
        // The collider and log go on a child object while the body stays on the parent, so the
        // contact has to be found through the parent's movement.
        bool asChildOfBody;
        testsupport::BodySpec wallBody;
    };
    const std::vector<Case> cases = {
        {"body-less trigger moved by code", testsupport::kNoBody, true, false, testsupport::kNoBody},
        {"kinematic trigger against a static body", testsupport::kKinematic, false, false, testsupport::kStatic},
        {"kinematic trigger against a body-less wall", testsupport::kKinematic, false, false, testsupport::kNoBody},
        {"static trigger moved by code against a static body", testsupport::kStatic, true, false, testsupport::kStatic},
        {"dynamic trigger", testsupport::kDynamic, false, false, testsupport::kNoBody},
        {"trigger on the child of a kinematic body", testsupport::kKinematic, false, true, testsupport::kNoBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        // The wall covers x 2.5 to 3.5. With a trigger half 0.25 wide, they overlap while the
        // trigger's centre is between about 2.25 and 3.75.
        testsupport::MakeBox(eng(), "wall", {3, 0}, {1, 4}, c.wallBody);
        engine::GameObject* mover = testsupport::MakeObject(eng(), "coin", {0, 0}, 0, c.triggerBody);
        engine::GameObject* holder = mover;
        if (c.asChildOfBody) {
            holder = eng().world().CreateObject("hitbox", &mover->transform());
            holder->transform().SetLocalPosition({0.5f, 0, 0});
        }
        auto* box = holder->AddComponent<engine::BoxCollider>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(true);
        auto* log = holder->AddComponent<ContactLog>();
        if (!c.moveTransformByCode) testsupport::BodyOf(mover)->SetVelocity({5, 0});
        for (int i = 0; i < 60; ++i) {
            // In steps of 0.1 the trigger first overlaps the wall at x = 2.3, has left it by 3.8
            // and stops at 6, so the 60 steps cover the whole passage.
            if (c.moveTransformByCode) mover->transform().SetPosition({0.1f * static_cast<float>(i + 1), 0, 0});
            Steps(1);
        }
        EXPECT_EQ(log->Text(), "B:wall E:wall");
        // Only a lower limit, since the cases differ in speed and starting offset.
        EXPECT_GT(log->Count('S'), 3);
    }
}

TEST_F(TriggerContactTest, SwitchingOffEndsContactsAndSwitchingOnBeginsThemAgain) {
    struct Case {
        const char* what;
        // An empty "on" marks a case that cannot be undone, because the object or collider is
        // destroyed.
        std::function<void(testsupport::TwoBoxesAndSensor&, engine::World&)> off, on;
        bool endAtOnce;     // heard before any further frame
        bool heardByLog;    // the log's own object stays active
    };
    const std::vector<Case> cases = {
        {"trigger collider disabled",
         [](auto& w, auto&) { testsupport::ColliderOf(w.sensor)->SetEnabled(false); },
         [](auto& w, auto&) { testsupport::ColliderOf(w.sensor)->SetEnabled(true); }, true, true},
        {"other collider disabled",
         [](auto& w, auto&) { testsupport::ColliderOf(w.left)->SetEnabled(false); },
         [](auto& w, auto&) { testsupport::ColliderOf(w.left)->SetEnabled(true); }, true, true},
        {"other object deactivated", [](auto& w, auto&) { w.left->SetActive(false); },
         [](auto& w, auto&) { w.left->SetActive(true); }, true, true},
        {"other object destroyed", [](auto& w, engine::World& world) { world.Destroy(w.left); }, nullptr, false, true},
        {"other collider destroyed",
         [](auto& w, engine::World& world) { world.Destroy(testsupport::ColliderOf(w.left)); }, nullptr, false, true},
        {"trigger object deactivated: its handlers hear nothing", [](auto& w, auto&) { w.sensor->SetActive(false); },
         [](auto& w, auto&) { w.sensor->SetActive(true); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto w = testsupport::BuildTwoBoxesAndSensor(eng());
        w.left->transform().SetPosition({0.2f, 0, 0});  // resting inside the sensor
        // The first step begins the contact and the second adds a stay, which Text() does not
        // show.
        Steps(2);
        ASSERT_EQ(w.log->Text(), "B:left");
        w.log->Clear();
        c.off(w, eng().world());
        if (c.endAtOnce) {
            // The end is delivered inside the call to off(). A deactivated trigger object hears
            // nothing, yet its contact must still be dropped, as the count below checks.
            EXPECT_EQ(w.log->Text(), c.heardByLog ? "E:left" : "");
        } else {
            EXPECT_EQ(w.log->Text(), "") << "a destroyed collider ends its contacts at the end of the frame";
            // Destruction is carried out here without a physics step, so the end event cannot come
            // from a later contact check.
            EndOfFrame();
            EXPECT_EQ(w.log->Text(), "E:left");
        }
        Steps(2);
        EXPECT_EQ(w.log->Count('S'), 0) << "no stay after the end";
        EXPECT_EQ(engine::PhysicsWorld::Of(eng()).triggerContactCount(), 0u);
        // Destroyed objects have nothing to switch on again.
        if (!c.on) continue;
        w.log->Clear();
        c.on(w, eng().world());
        // Switching on only makes the collider available; the contact is found when the next step
        // runs.
        EXPECT_EQ(w.log->Text(), "") << "contacts begin at the next step";
        Steps(1);
        EXPECT_EQ(w.log->Text(), "B:left");
    }
}

TEST_F(TriggerContactTest, DestroyedInAHandlerEndsBeforeTheNextStepOfTheSameFrame) {
    auto w = testsupport::BuildTwoBoxesAndSensor(eng());
    w.left->transform().SetPosition({0.2f, 0, 0});
    // A second log on the same object does the destroying, while w.log just records what the
    // trigger hears.
    auto* killer = w.sensor->AddComponent<ContactLog>();
    killer->react = [&](char kind, engine::Collider& other) {
        if (kind == 'B') eng().world().Destroy(&other.gameObject());
    };
    Frames(1, 3 * kStep);  // three physics steps in one frame
    // Stays are included here. If the destruction waited for the end of the frame, the second and
    // third steps would add S:left entries.
    EXPECT_EQ(w.log->Text(true), "B:left E:left");
}

TEST_F(TriggerContactTest, TriggerFlagSwitchEndsAndBeginsContacts) {
    auto* zone = testsupport::MakeBox(eng(), "boss", {0, 0}, {2, 2}, testsupport::kNoBody, true);
    auto* log = zone->AddComponent<ContactLog>();
    testsupport::MakeBox(eng(), "squad", {0.5f, 0}, {1, 1});
    Steps(1);
    EXPECT_EQ(log->Text(), "B:squad");
    // The squad box still overlaps the zone, so the end comes from the flag and not from movement.
    testsupport::ColliderOf(zone)->SetIsTrigger(false);  // charging: solid now
    Steps(1);
    EXPECT_EQ(log->Text(), "B:squad E:squad");
    testsupport::ColliderOf(zone)->SetIsTrigger(true);
    Steps(1);
    // Turning the flag back on starts a new contact with its own begin; the old one is not
    // resumed.
    EXPECT_EQ(log->Text(), "B:squad E:squad B:squad");
}

TEST_F(TriggerContactTest, EventsComeEndsFirstThenBeginsThenStaysByColliderId) {
    std::vector<std::string> heard;
    auto trigger = [&](const char* name, Vec2 at) {
        auto* go = testsupport::MakeBox(eng(), name, at, {1, 1}, testsupport::kNoBody, true);
        go->AddComponent<SharedLog>()->out = &heard;
        return go;
    };
    // The order of creation decides the order of events: A before B among the triggers, then X, Y
    // and Q among the others. X is therefore reported before Q, against the alphabet.
    trigger("A", {0, 0});
    trigger("B", {10, 0});
    auto* x = testsupport::MakeBox(eng(), "X", {0, 0}, {0.5f, 0.5f});
    auto* y = testsupport::MakeBox(eng(), "Y", {10, 0}, {0.5f, 0.5f});
    testsupport::MakeBox(eng(), "Q", {0.3f, 0.3f}, {0.2f, 0.2f});
    Steps(1);
    EXPECT_EQ(Join(heard), "A:B:X A:B:Q B:B:Y");
    heard.clear();
    // Swapping X and Y gives both triggers one end and one begin in the same step, while Q stays
    // with A.
    x->transform().SetPosition({10, 0, 0});
    y->transform().SetPosition({0, 0, 0});
    Steps(1);
    // The kind of event is sorted before the trigger: B's end comes ahead of A's begin, and the
    // stay comes last.
    EXPECT_EQ(Join(heard), "A:E:X B:E:Y A:B:Y B:B:X A:S:Q");
}

TEST_F(TriggerContactTest, HandlerChangesWaitForTheEndOfTheBatch) {
    // A pickup without a collected flag: the first member's contact switches
    // its collider off, so the second member arriving in the same step never
    // begins, and the first one's contact ends after the batch.
    auto w = testsupport::BuildTwoBoxesAndSensor(eng());
    testsupport::BodyOf(w.left)->SetBodyType(engine::BodyType::Kinematic);  // they overlap without pushing
    testsupport::BodyOf(w.right)->SetBodyType(engine::BodyType::Kinematic);
    auto* hidden = testsupport::MakeBox(eng(), "hidden", {0, 0.2f}, {0.5f, 0.5f});
    // Disabled before the first step, so it can only appear through the handler below.
    testsupport::ColliderOf(hidden)->SetEnabled(false);
    std::vector<std::string> seenDuringBatch;
    w.log->react = [&](char kind, engine::Collider& other) {
        if (kind != 'B') return;
        testsupport::ColliderOf(w.sensor)->SetEnabled(false);
        testsupport::ColliderOf(hidden)->SetEnabled(true);
        // The world changes wait: queries inside the batch still see the old world.
        for (auto* c : engine::PhysicsWorld::Of(eng()).OverlapCircleAll({0, 0}, 0.1f))
            seenDuringBatch.push_back(c->gameObject().name());
        EXPECT_EQ(other.gameObject().name(), "left");
    };
    // Both boxes enter the sensor in the same step, which puts their begins into one batch.
    w.left->transform().SetPosition({-0.2f, 0, 0});
    w.right->transform().SetPosition({0.2f, 0, 0});
    Steps(1);
    EXPECT_EQ(w.log->Text(), "B:left E:left");
    // Switching off filters a collider from queries at once, even though its contact ends later.
    // Switching on takes effect only after the batch.
    EXPECT_EQ(Join(seenDuringBatch), "left right") << "not yet the hidden box; no longer the switched-off sensor";
    std::vector<std::string> after;
    for (auto* c : engine::PhysicsWorld::Of(eng()).OverlapCircleAll({0, 0.2f}, 0.01f)) after.push_back(c->gameObject().name());
    EXPECT_EQ(Join(after), "left right hidden");
    // Without this, the handler would switch the sensor off again at its first new begin.
    w.log->react = nullptr;
    testsupport::ColliderOf(w.sensor)->SetEnabled(true);
    Steps(1);
    // The log was not cleared, so the text starts with the earlier pair. All three boxes now
    // begin, in order of creation.
    EXPECT_EQ(w.log->Text(), "B:left E:left B:left B:right B:hidden");
}

TEST_F(TriggerContactTest, LayerMatrixFiltersTriggers) {
    using L = testsupport::TestLayer;
    auto& physics = engine::PhysicsWorld::Of(eng());
    // Turns off one pair of layers. The zombie overlaps the coin just as the member does, so only
    // the layers keep it out of the log.
    physics.layers().SetCollide(L::Item, L::Enemy, false);
    auto* coin = testsupport::MakeBox(eng(), "coin", {0, 0}, {1, 1}, testsupport::kNoBody, true, L::Item);
    auto* log = coin->AddComponent<ContactLog>();
    testsupport::MakeBox(eng(), "zombie", {0.2f, 0}, {1, 1}, testsupport::kDynamic, false, L::Enemy);
    auto* member = testsupport::MakeBox(eng(), "member", {-0.2f, 0}, {1, 1}, testsupport::kDynamic, false, L::Character);
    Steps(1);
    EXPECT_EQ(log->Text(), "B:member");
    member->SetLayer(L::Enemy);  // a layer change is seen at the next step
    Steps(1);
    // Nothing has moved; the new layer alone ends a contact that had already begun.
    EXPECT_EQ(log->Text(), "B:member E:member");
}

TEST_F(TriggerContactTest, TwoTriggersBothHearAndOneBodyNeverMeetsItself) {
    auto* a = testsupport::MakeCircle(eng(), "flame", {0, 0}, 1, testsupport::kKinematic, true);
    auto* logA = a->AddComponent<ContactLog>();
    // As a child without a body of its own, the hitbox belongs to the flame's body, so these two
    // triggers must not report each other although they overlap.
    auto* hitbox = eng().world().CreateObject("hitbox", &a->transform());
    // Keeps its default size, which must reach past x = 0.4, where the boss circle starts.
    auto* own = hitbox->AddComponent<engine::BoxCollider>();
    own->SetIsTrigger(true);
    auto* logOwn = hitbox->AddComponent<ContactLog>();
    auto* b = testsupport::MakeCircle(eng(), "boss", {1.4f, 0}, 1, testsupport::kDynamic, true);
    auto* logB = b->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_EQ(logA->Text(), "B:boss");
    // The boss hears each collider of the other body separately, not one event for the body.
    EXPECT_EQ(logB->Text(), "B:flame B:hitbox");
    EXPECT_EQ(logOwn->Text(), "B:boss");
}

TEST_F(TriggerContactTest, FastTriggerDoesNotJumpOverAThinWall) {
    testsupport::MakeBox(eng(), "wall", {5, 0}, {0.3f, 4});
    auto* bullet = testsupport::MakeBox(eng(), "bullet", {0.5f, 0}, {0.2f, 0.1f}, testsupport::kDynamic, true);
    auto* log = bullet->AddComponent<ContactLog>();
    // The centre goes 0.5, 1.5 and so on to 4.5 and then 5.5, while the wall covers x 4.85 to
    // 5.15. With a half width of 0.1 the bullet overlaps it at none of these positions, so the
    // contact has to be found along the path between steps.
    testsupport::BodyOf(bullet)->AddImpulse({50, 0});  // one unit per step
    Steps(8);
    // The bullet ends up beyond the wall, so the wall is reported without stopping it.
    EXPECT_GT(bullet->transform().position().x, 6);
    EXPECT_EQ(log->Text(), "B:wall E:wall");
}

TEST_F(TriggerContactTest, EdgeTriggerAlongABeamHitsWhatItCrosses) {
    auto* beam = eng().world().CreateObject("beam");
    auto* edge = beam->AddComponent<engine::EdgeCollider>();
    edge->SetIsTrigger(true);
    auto* log = beam->AddComponent<ContactLog>();
    testsupport::MakeCircle(eng(), "zombieA", {2, 0}, 0.5f, testsupport::kDynamic);
    testsupport::MakeCircle(eng(), "zombieB", {4, 3}, 0.5f, testsupport::kDynamic);
    // The line runs through zombieA at (2, 0) but stays below zombieB, whose lowest point is y =
    // 2.5.
    edge->SetPoints({{0, 0}, {4, 0}});
    Steps(1);
    EXPECT_EQ(log->Text(), "B:zombieA");
    // The new line still passes through zombieA. Its contact must survive the change of points,
    // with no end and no second begin, while zombieB is added.
    edge->SetPoints({{0, 0}, {2, 0}, {4, 3}});  // relaid every rebuild
    Steps(1);
    EXPECT_EQ(log->Text(), "B:zombieA B:zombieB");
    // Removes the points and with them the shape, so both contacts end at the next step.
    edge->Reset();
    Steps(1);
    EXPECT_EQ(log->Text(), "B:zombieA B:zombieB E:zombieA E:zombieB");
}

TEST_F(TriggerContactTest, HandlerExceptionIsLoggedAndTheBatchGoesOn) {
    engine::LogCapture capture;
    auto w = testsupport::BuildTwoBoxesAndSensor(eng());
    // Throws for any event from the left box; the single step below gives it only a begin.
    w.log->react = [](char, engine::Collider& other) {
        if (other.gameObject().name() == "left") throw std::runtime_error("boom");
    };
    w.left->transform().SetPosition({-0.2f, 0, 0});
    w.right->transform().SetPosition({0.2f, 0, 0});
    Steps(1);
    // The begin that threw is in the log, and the right box's begin still follows it.
    EXPECT_EQ(w.log->Text(), "B:left B:right");
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "Exception in OnContactBegin"), 1);
}

}  // namespace
