/*
 * Checks how a physics body and its object's transform drive each other: velocity, impulses,
 * constraints, contacts and type changes on one side, direct transform writes and switching off on
 * the other. Most tests create boxes, set a velocity, run a fixed number of steps and compare
 * positions with velocity times time. There is no gravity in these worlds, so a free body keeps
 * its velocity and the expected numbers are plain products. Tables of cases rebuild the engine
 * where leftovers from one case could touch the next.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::BodyType;
using engine::Vec2;
using testsupport::kStep;

class BodyTest : public testsupport::EngineTest {
protected:
    // One frame per physics step of 0.02 seconds, so ten steps are 0.2 seconds and fifty are one
    // second.
    void Steps(int n) { Frames(n, kStep); }
};

TEST_F(BodyTest, EachBodyTypeMovesByItsVelocityOrNot) {
    struct Case {
        const char* what;
        BodyType type;
        Vec2 expectedAfterTenSteps;
    };
    // Ten steps last 0.2 seconds, so velocity (3, -2) gives (0.6, -0.4). A static body stays put
    // even though a velocity was set.
    const std::vector<Case> cases = {
        {"dynamic", BodyType::Dynamic, {0.6f, -0.4f}},
        {"kinematic", BodyType::Kinematic, {0.6f, -0.4f}},
        {"static", BodyType::Static, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto* go = testsupport::MakeBox(eng(), "box", {0, 0}, {1, 1}, {true, c.type});
        auto* body = testsupport::BodyOf(go);
        body->SetVelocity({3, -2});
        Steps(10);
        EXPECT_NEAR(go->transform().position().x, c.expectedAfterTenSteps.x, 1e-4);
        EXPECT_NEAR(go->transform().position().y, c.expectedAfterTenSteps.y, 1e-4);
        // The body keeps its own position, which must agree with the one written to the transform.
        EXPECT_NEAR(body->position().x, c.expectedAfterTenSteps.x, 1e-4);
    }
}

// One body passes through the types in turn, so each stage starts from the position and velocity
// the previous one left.
TEST_F(BodyTest, TypeSwitchedAtRunTime) {
    auto* go = testsupport::MakeBox(eng(), "member", {0, 0}, {1, 1}, testsupport::kDynamic);
    auto* body = testsupport::BodyOf(go);
    body->SetVelocity({5, 0});
    Steps(5);
    const float movedDynamic = go->transform().position().x;
    EXPECT_NEAR(movedDynamic, 0.5f, 1e-4);

    body->SetBodyType(BodyType::Kinematic);  // death: kept moving by its velocity only
    // Going from dynamic to kinematic keeps the velocity, and the next five steps add another 0.5.
    EXPECT_EQ(body->velocity(), Vec2(5, 0));
    Steps(5);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4);

    body->SetBodyType(BodyType::Static);  // at the gate: stops where it is
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    // A velocity given to a static body moves nothing, and it does not come back later: after the
    // switch to dynamic the impulse alone sets the speed.
    body->SetVelocity({5, 0});
    Steps(5);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4);

    body->SetBodyType(BodyType::Dynamic);  // revive
    body->AddImpulse({2, 0});
    // The mass is 1, so an impulse of 2 gives a velocity of 2. A remembered 5 from the static
    // stage would show up here as 7.
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5);
    Steps(5);
    EXPECT_NEAR(go->transform().position().x, 1.2f, 1e-4);
}

TEST_F(BodyTest, ImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        BodyType type;
        Vec2 impulse;
        Vec2 velocity;
    };
    // Velocity is impulse divided by mass: 50 / 2 = 25 and -20 / 0.5 = -40. Kinematic and static
    // bodies ignore impulses whatever their mass.
    const std::vector<Case> cases = {
        {1, BodyType::Dynamic, {50, 0}, {50, 0}},
        {2, BodyType::Dynamic, {50, 0}, {25, 0}},
        {0.5f, BodyType::Dynamic, {0, -20}, {0, -40}},
        {1, BodyType::Kinematic, {50, 0}, {0, 0}},
        {1, BodyType::Static, {50, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " type " << static_cast<int>(c.type));
        auto* go = testsupport::MakeBox(eng(), "bullet", {0, 0}, {0.2f, 0.1f}, {true, c.type}, true);
        auto* body = testsupport::BodyOf(go);
        // The mass must be set before the impulse, since the impulse is turned into velocity with
        // the mass of that moment.
        body->SetMass(c.mass);
        body->AddImpulse(c.impulse);
        EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-4);
        EXPECT_NEAR(body->velocity().y, c.velocity.y, 1e-4);
        eng().world().Destroy(go);
        // A frame of zero length follows the destroy so that the engine gets a pass without any
        // physics time, before the next box is made in the same place.
        Frames(1, 0);
    }
}

TEST_F(BodyTest, FrozenAxesStayPut) {
    struct Case {
        const char* what;
        unsigned constraints;
        // What should change for each axis: true means visible movement or rotation, not a
        // particular amount.
        bool xMoves, yMoves, turns;
    };
    const std::vector<Case> cases = {
        {"free", engine::BodyConstraints::None, true, true, true},
        {"freeze y", engine::BodyConstraints::FreezePositionY, true, false, true},
        {"freeze x", engine::BodyConstraints::FreezePositionX, false, true, true},
        {"freeze rotation", engine::BodyConstraints::FreezeRotation, true, true, false},
        {"freeze all", engine::BodyConstraints::FreezeAll, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto* part = testsupport::MakeBox(eng(), "part", {1, 2}, {0.5f, 0.5f}, testsupport::kDynamic);
        // A static block in the way pushes back along both axes.
        testsupport::MakeBox(eng(), "block", {1.9f, 2.9f}, {1, 1});
        auto* body = testsupport::BodyOf(part);
        body->SetConstraints(c.constraints);
        // At mass 1 this would carry a free part 0.8 right and 1.2 up in ten steps. The block's
        // near edges are only 0.15 away on each axis, so an unfrozen part runs into it.
        body->AddImpulse({4, 6});
        body->AddAngularImpulse(0.3f);
        Steps(10);
        const engine::Vec3 p = part->transform().position();
        // Only a yes or no is compared, because a contact changes how far the part gets. The
        // threshold separates real movement from the tiny corrections a solver may make to a
        // frozen axis.
        EXPECT_EQ(std::fabs(p.x - 1) > 1e-3f, c.xMoves);
        EXPECT_EQ(std::fabs(p.y - 2) > 1e-3f, c.yMoves);
        EXPECT_EQ(std::fabs(part->transform().rotation()) > 1e-2f, c.turns);
    }
}

TEST_F(BodyTest, KinematicPushesDynamicAndIsNotPushed) {
    auto* mover = testsupport::MakeBox(eng(), "boss", {0, 0}, {1, 1}, testsupport::kKinematic);
    // The gap between the two boxes is half a unit, so the mover catches the crate after a quarter
    // of a second.
    auto* crate = testsupport::MakeBox(eng(), "crate", {1.5f, 0}, {1, 1}, testsupport::kDynamic);
    auto* thrown = testsupport::MakeBox(eng(), "thrown", {0, 3}, {1, 1}, testsupport::kDynamic);
    testsupport::BodyOf(mover)->SetVelocity({2, 0});
    testsupport::BodyOf(thrown)->SetVelocity({0, -10});
    Steps(50);  // one second
    EXPECT_NEAR(mover->transform().position().x, 2.0f, 1e-3);
    // Exact equality is intended: neither the crate ahead nor the box landing on it may change a
    // kinematic body's velocity.
    EXPECT_EQ(testsupport::BodyOf(mover)->velocity(), Vec2(2, 0));
    // The mover's right edge ends at 2.5 and the crate's centre is half a unit further, at 3.0.
    // The 0.1 allows for a slight overlap in the contact.
    EXPECT_GT(crate->transform().position().x, 2.9f);  // pushed ahead of the mover
    // Unhindered, the box would fall from 3 to -7. Resting on the mover puts its centre at 1.0,
    // half of each box's height added together.
    EXPECT_GT(thrown->transform().position().y, 0.9f);  // stopped on top of it, not through it
}

TEST_F(BodyTest, TransformWritesMoveTheBodyBeforeTheNextStep) {
    struct Case {
        const char* what;
        // The engine is passed along with the transform because the tween case needs its tween
        // list.
        std::function<void(engine::Engine&, engine::Transform&)> write;
        Vec2 expected;  // after the write and one more step at velocity (1, 0)
    };
    // A position write replaces the 0.02 gained in the first step, so x is 5 + 0.02 or -3 + 0.02
    // after the last one. A rotation write leaves the position alone, so both steps count and x is
    // 0.04.
    const std::vector<Case> cases = {
        {"code teleports", [](engine::Engine&, engine::Transform& t) { t.SetPosition({5, 5, 7}); }, {5.02f, 5}},
        {"rotation written",
         [](engine::Engine&, engine::Transform& t) { t.SetRotation(90); },
         {0.02f * 2, 0}},
        {"moved by a tween", [](engine::Engine& e, engine::Transform& t) { e.tweens().Move(t, {-3, 1, 7}, 0.001f); },
         {-2.98f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto* go = testsupport::MakeBox(eng(), "coin", {0, 0}, {1, 1}, testsupport::kDynamic);
        // A z other than zero shows whether stepping a two-dimensional body overwrites the depth.
        go->transform().SetLocalPosition({0, 0, 7});
        auto* body = testsupport::BodyOf(go);
        body->SetVelocity({1, 0});
        Steps(1);
        c.write(eng(), go->transform());
        Frames(1, 0.5f * kStep);  // half a step: the tween ends, no physics step yet
        Steps(1);
        EXPECT_NEAR(go->transform().position().x, c.expected.x, 1e-4);
        EXPECT_NEAR(go->transform().position().y, c.expected.y, 1e-4);
        EXPECT_NEAR(go->transform().position().z, 7, 1e-6) << "the body leaves z alone";
        EXPECT_NEAR(body->velocity().x, 1, 1e-4) << "velocity is kept through a teleport";
    }
}

TEST_F(BodyTest, SolidContactsFollowTheLayerMatrix) {
    struct Case {
        const char* what;
        int layerA, layerB;
        bool ignore;
        // True when the boxes are expected to have swapped sides at the end.
        bool passThrough;
    };
    using L = testsupport::TestLayer;
    const std::vector<Case> cases = {
        {"same layer collides", L::Character, L::Character, false, false},
        {"matrix ignores the pair", L::Character, L::Enemy, true, true},
        {"other pairs still collide", L::Character, L::Enemy, false, false},
        {"layer above 15 is filtered too", 20, 31, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto& physics = engine::PhysicsWorld::Of(eng());
        // The matrix starts with colliding pairs, so only the ignoring cases have to change it,
        // before the first step makes any contact.
        if (c.ignore) physics.layers().SetCollide(c.layerA, c.layerB, false);
        auto* a = testsupport::MakeBox(eng(), "a", {-2, 0}, {1, 1}, testsupport::kDynamic, false, c.layerA);
        auto* b = testsupport::MakeBox(eng(), "b", {2, 0}, {1, 1}, testsupport::kDynamic, false, c.layerB);
        testsupport::BodyOf(a)->SetVelocity({4, 0});
        testsupport::BodyOf(b)->SetVelocity({-4, 0});
        Steps(50);
        // In one second each box would travel 4 units, from -2 to 2 and from 2 to -2. If they
        // collide, a stays on the left of b, so comparing their x values is enough.
        EXPECT_EQ(a->transform().position().x > b->transform().position().x, c.passThrough);
    }
}

TEST_F(BodyTest, SettingsSurviveDeactivationAndApplyWhenBack) {
    auto* go = testsupport::MakeBox(eng(), "pooled", {0, 0}, {1, 1}, testsupport::kDynamic);
    auto* body = testsupport::BodyOf(go);
    body->SetMass(4);
    body->SetVelocity({1, 0});
    go->SetActive(false);
    EXPECT_FALSE(body->simulated());
    body->AddImpulse({4, 0});  // kept for the next activation
    go->transform().SetPosition({10, 0, 0});
    go->SetActive(true);
    EXPECT_TRUE(body->simulated());
    // The velocity of 1 survived, and the impulse of 4 over mass 4 added 1. Both are readable
    // right after activation, without a step.
    EXPECT_NEAR(body->velocity().x, 2, 1e-5);
    Steps(1);
    // The position written while inactive is where the body resumes: 10 + 2 * 0.02 = 10.04.
    EXPECT_NEAR(go->transform().position().x, 10.04f, 1e-4);
    EXPECT_FLOAT_EQ(body->mass(), 4);
}

}  // namespace

namespace {

TEST_F(BodyTest, CollidersFindTheirBodyWhateverTheComponentOrder) {
    struct Case {
        const char* what;
        bool colliderFirst;
        bool onChild;
    };
    const std::vector<Case> cases = {
        {"body then collider", false, false},
        {"collider then body", true, false},
        {"collider on a child object", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto* go = eng().world().CreateObject("zombie");
        engine::GameObject* holder = go;
        if (c.onChild) {
            holder = eng().world().CreateObject("attack", &go->transform());
            holder->transform().SetLocalPosition({1, 0, 0});
        }
        engine::PhysicsBody* body = nullptr;
        if (!c.colliderFirst) body = go->AddComponent<engine::PhysicsBody>();
        auto* box = holder->AddComponent<engine::BoxCollider>();
        if (c.colliderFirst) body = go->AddComponent<engine::PhysicsBody>();
        // The link holds as soon as both components exist, in either order and through the parent,
        // with no step needed.
        EXPECT_EQ(box->attachedBody(), body);
        body->SetVelocity({10, 0});
        Steps(10);  // two units on
        // The body has moved 2 units, and a collider on the child keeps its offset of 1 on top of
        // that.
        const float x = c.onChild ? 3 : 2;
        auto& physics = engine::PhysicsWorld::Of(eng());
        EXPECT_EQ(physics.OverlapCircle({x, 0}, 0.1f), box);
        // Two units back is where the collider started. Finding nothing there shows that the shape
        // moved with the body and left no copy behind.
        EXPECT_EQ(physics.OverlapCircle({x - 2, 0}, 0.1f), nullptr);
        if (c.onChild) {  // the child moves on the body: its shape follows at the next step
            holder->transform().SetLocalPosition({0, 2, 0});
            Steps(1);
            // The body went on by 0.2 in that step, so the child at local (0, 2) is now at (2.2,
            // 2).
            EXPECT_EQ(physics.OverlapCircle({2.2f, 2}, 0.1f), box);
        }
    }
}

TEST_F(BodyTest, ColliderOfASwitchedOffBodyStaysWhereItIs) {
    auto* go = testsupport::MakeBox(eng(), "part", {0, 0}, {1, 1}, testsupport::kDynamic);
    auto* body = testsupport::BodyOf(go);
    body->SetVelocity({5, 0});
    Steps(10);
    body->SetEnabled(false);
    // Switching off the body detaches the collider but does not remove it: queries still find it
    // where the body stopped, at x = 1.
    EXPECT_EQ(testsupport::ColliderOf(go)->attachedBody(), nullptr);
    Steps(10);
    EXPECT_NEAR(go->transform().position().x, 1, 1e-4);
    EXPECT_EQ(engine::PhysicsWorld::Of(eng()).OverlapCircle({1, 0}, 0.1f), testsupport::ColliderOf(go));
    body->SetEnabled(true);
    Steps(10);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-4) << "its velocity was kept";
}

}  // namespace
