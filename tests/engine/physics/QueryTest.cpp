/*
 * Checks circle overlaps, ray casts and line casts against a corridor with a wall across it and a
 * trigger crate, mostly as tables of shapes and expected names. Results are compared as object
 * names in creation order, so both the set of hits and their order are tested. Queries answer from
 * the physics world's own copy of the shapes: switching a collider or changing its layer shows at
 * once, but a moved transform shows only after a step or SyncTransforms.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::LayerMask;
using engine::Vec2;
using testsupport::TestLayer;

// A mask has one bit per layer, so a query with this mask sees colliders on the Wall layer and no
// others.
constexpr LayerMask kWall = 1u << TestLayer::Wall;
constexpr LayerMask kItem = 1u << TestLayer::Item;

class QueryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        corridor = testsupport::BuildCorridorWithWall(eng());
    }
    // Looked up on each call instead of stored, because MakeEngine can replace the engine and its
    // physics world during a test.
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(eng()); }
    // Joins the names with single spaces in the order given. An object with two colliders in the
    // list appears twice, and an empty list gives an empty string.
    std::string Names(const std::vector<engine::Collider*>& colliders) {
        std::string s;
        for (auto* c : colliders) s += (s.empty() ? "" : " ") + c->gameObject().name();
        return s;
    }
    testsupport::CorridorWithWall corridor{};
};

TEST_F(QueryTest, OverlapCircleListsCollidersOnTheMaskByCreation) {
    struct Case {
        Vec2 center;
        float radius;
        LayerMask mask;
        const char* expected;
    };
    // The corridor's long walls have their inner faces 2 units from the middle line. From (15, 0)
    // a radius of 1.9 therefore finds nothing, and 2.05 finds both. The cross wall's face at x =
    // 9.75 is 2.75 from (7, 0), within the radius of 3.
    const std::vector<Case> cases = {
        {{5, 0}, 0.1f, engine::kAllLayers, "crate"},  // triggers are seen
        {{10, 0}, 3, kWall, "top bottom wall"},
        {{10, 0}, 3, kItem, ""},
        {{7, 0}, 3, engine::kAllLayers, "top bottom wall crate"},
        {{15, 0}, 0, engine::kAllLayers, ""},
        {{15, 0}, 1.9f, kWall, ""},
        {{15, 0}, 2.05f, kWall, "top bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.y << " r " << c.radius);
        EXPECT_EQ(Names(physics().OverlapCircleAll(c.center, c.radius, c.mask)), c.expected);
        engine::Collider* first = physics().OverlapCircle(c.center, c.radius, c.mask);
        const std::string firstName = first ? first->gameObject().name() : "";
        // The single query must return the first entry of the full list, so the expected text is
        // cut at its first space. With one name there is no space, and substr then takes the whole
        // text.
        EXPECT_EQ(firstName, std::string(c.expected).substr(0, std::string(c.expected).find(' ')));
    }
}

TEST_F(QueryTest, EachColliderIsListedOnceAndTwoCollidersOfOneObjectTwice) {
    auto* zombie = testsupport::MakeBox(eng(), "zombie", {15, 0}, {1, 1}, testsupport::kDynamic, false, TestLayer::Enemy);
    // A second collider on the same object, which the query has to report separately.
    auto* hitbox = zombie->AddComponent<engine::BoxCollider>();
    hitbox->SetIsTrigger(true);
    auto* capsule = eng().world().CreateObject("capsuled");
    capsule->transform().SetPosition({15, 1, 0});
    capsule->AddComponent<engine::CapsuleCollider>()->SetSize({1, 3});  // three pieces, one collider
    const auto found = physics().OverlapCircleAll({15, 0.4f}, 0.3f);
    EXPECT_EQ(Names(found), "zombie zombie capsuled");
    // The indexing below needs these entries, so a wrong count ends the test here.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NE(found[0], found[1]);
    // Ids grow with creation, which is what gives the list its order.
    EXPECT_LT(found[0]->id(), found[1]->id());
}

TEST_F(QueryTest, SwitchedOffCollidersAreNotSeenAndSwitchedOnOnesAtOnce) {
    // No step runs in this test, so each switch has to reach the queries by itself.
    testsupport::ColliderOf(corridor.crate)->SetEnabled(false);
    EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 0.1f)), "");
    EXPECT_FALSE(physics().Raycast({1, 0}, {1, 0}, 20, kItem));
    testsupport::ColliderOf(corridor.crate)->SetEnabled(true);
    EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 0.1f)), "crate");
    // The collider is still enabled here. Deactivating its object is enough to hide it.
    corridor.crate->SetActive(false);
    EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 0.1f)), "");
}

TEST_F(QueryTest, ALayerChangeIsSeenByTheNextQueryWithoutAStep) {
    Frames(1, testsupport::kStep);  // a step copies the layers
    struct Case {
        const char* name;
        int crateLayer;
        const char* onItem;
        const char* onWall;
    };
    const std::vector<Case> cases = {
        {"as built", TestLayer::Item, "crate", "top bottom wall"},
        {"moved to Wall", TestLayer::Wall, "", "top bottom wall crate"},
        {"back to Item", TestLayer::Item, "crate", "top bottom wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No step follows, so both kinds of query must notice the new layer themselves. The crate
        // stays last in the lists, since changing layer does not change its creation order.
        corridor.crate->SetLayer(c.crateLayer);
        EXPECT_EQ(Names(physics().OverlapCircleAll({7, 0}, 3, kItem)), c.onItem);
        EXPECT_EQ(Names(physics().OverlapCircleAll({7, 0}, 3, kWall)), c.onWall);
        const auto hit = physics().Raycast({1, 0}, {1, 0}, 20, kItem);
        EXPECT_EQ(hit ? hit->collider->gameObject().name() : "", std::string(c.onItem));
    }
}

TEST_F(QueryTest, RayCastGivesTheFirstHitAndItsPoint) {
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        LayerMask mask;
        const char* hit;  // "" for none
        Vec2 point, normal;
        float hitDistance;
    };
    // Distance is measured in world units whatever the direction's length: (2, 0) still gives
    // 8.75. The diagonal from (7, 0) meets the top wall at (9, 2), at a distance of sqrt(8) =
    // 2.8284. A ray starting inside a shape reports its own origin, distance 0 and a normal
    // against its direction.
    const std::vector<Case> cases = {
        {"triggers are hit", {1, 0}, {1, 0}, 20, engine::kAllLayers, "crate", {4.5f, 0}, {-1, 0}, 3.5f},
        {"mask skips the trigger", {1, 0}, {2, 0}, 20, kWall, "wall", {9.75f, 0}, {-1, 0}, 8.75f},
        {"too short", {1, 0}, {1, 0}, 5, kWall, "", {}, {}, 0},
        {"upwards", {1, 0}, {0, 1}, 5, kWall, "top", {1, 2}, {0, -1}, 2},
        {"diagonal", {7, 0}, {1, 1}, 10, kWall, "top", {9, 2}, {0, -1}, 2.8284f},
        {"starting inside hits at once", {10, 0}, {1, 0}, 5, kWall, "wall", {10, 0}, {-1, 0}, 0},
        {"zero direction", {1, 0}, {0, 0}, 5, engine::kAllLayers, "", {}, {}, 0},
        {"past the wall", {10.5f, 0}, {1, 0}, 9, kWall, "", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics().Raycast(c.origin, c.direction, c.distance, c.mask);
        // Ends the test on a mismatch, because the hit is dereferenced below. Cases that expect no
        // hit leave the loop body at the next line.
        ASSERT_EQ(hit.has_value(), std::string(c.hit) != "");
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-3);
    }
}

TEST_F(QueryTest, LinecastTellsWhetherAWallStandsBetweenTwoPoints) {
    struct Case {
        Vec2 from, to;
        bool blocked;
    };
    // A line of zero length is a point test, so it is blocked inside the wall and free outside it.
    // This differs from Raycast, where a zero direction hits nothing.
    const std::vector<Case> cases = {
        {{1, 0}, {15, 0}, true},
        {{15, 0}, {1, 0}, true},
        {{1, 1.5f}, {9, 1.5f}, false},
        {{12, 0}, {18, 0}, false},
        {{1, 0}, {1, 2.5f}, true},
        {{5, 0}, {5, 0}, false},    // a point in the open (the crate is not a wall)
        {{10, 1}, {10, 1}, true},   // a point inside the wall
        {{10, 1}, {13, 1}, true},   // leaving the wall from inside it
        {{5, 0}, {7, 0}, false},    // through the crate, which is no wall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(physics().Linecast(c.from, c.to, kWall).has_value(), c.blocked);
        // The yes-or-no form must agree with the one that returns a hit, including for points and
        // for lines starting inside a wall.
        EXPECT_EQ(physics().LineBlocked(c.from, c.to, kWall), c.blocked);
    }
}

TEST_F(QueryTest, OverlapCircleCountsCirclesThatTouch) {
    // The offset moves the circle relative to its object, so the object's position and the
    // circle's centre can differ.
    auto circle = [&](const char* name, Vec2 at, float radius, Vec2 offset) {
        engine::GameObject* go = eng().world().CreateObject(name);
        go->SetLayer(TestLayer::Item);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(radius);
        c->SetOffset(offset);
        return go;
    };
    circle("near", {30, 0}, 0.5f, {0, 0});
    circle("raised", {30, -2}, 0.5f, {0, 2});  // its circle sits where "near" is
    // The objects were just placed and no step has run, so their positions have to be passed to
    // the physics world before the queries.
    physics().SyncTransforms();
    struct Case {
        Vec2 center;
        float radius;
        const char* expected;
    };
    // Circles overlap when their centres are no further apart than the sum of the radii. At (30,
    // 1.4) the distance is 1.4 and the reach 0.95 + 0.5 = 1.45, so both count. At (30, -2) the
    // query sits on the object of "raised", but its circle is 2 away and the reach is 1.5.
    const std::vector<Case> cases = {
        {{31.5f, 0}, 1.0f, "near raised"},   // touching: the reach is exactly 1.5
        {{31.51f, 0}, 1.0f, ""},
        {{30, 1.4f}, 0.95f, "near raised"},  // by the circles' centres, not the objects'
        {{30, -2}, 1.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.y << " r " << c.radius);
        EXPECT_EQ(Names(physics().OverlapCircleAll(c.center, c.radius, kItem)), c.expected);
    }
}

TEST_F(QueryTest, QueriesSeeTransformWritesAfterTheNextStep) {
    corridor.crate->transform().SetPosition({15, 0, 0});
    EXPECT_EQ(Names(physics().OverlapCircleAll({15, 0}, 0.1f)), "") << "still where the last step left it";
    EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 0.1f)), "crate");
    // Passes on the written position without advancing time. The step further down has the same
    // effect on queries.
    physics().SyncTransforms();
    EXPECT_EQ(Names(physics().OverlapCircleAll({15, 0}, 0.1f)), "crate");

    corridor.crate->transform().SetPosition({16, 0, 0});
    Frames(1, testsupport::kStep);
    EXPECT_EQ(Names(physics().OverlapCircleAll({16, 0}, 0.1f)), "crate");
}

TEST_F(QueryTest, SameWorldSameAnswers) {
    // Identical histories give identical results, hits and order alike.
    auto run = [&]() {
        // Each run starts from a new engine, so nothing from the first can influence the second.
        MakeEngine();
        testsupport::BuildCorridorWithWall(eng());
        for (int i = 0; i < 12; ++i) {
            // Centres are 0.5 apart with radius 0.4, so neighbours overlap from the start and the
            // solver has real work whose order could affect the result.
            auto* z = testsupport::MakeCircle(eng(), "z" + std::to_string(i), {2.0f + 0.5f * static_cast<float>(i), 0.3f}, 0.4f,
                                              testsupport::kDynamic, false, TestLayer::Enemy);
            // The velocities mix three x values with two y values: i = 4 gives (0, -1).
            testsupport::BodyOf(z)->SetVelocity({static_cast<float>(i % 3) - 1, static_cast<float>(i % 2) * 2 - 1});
        }
        Frames(40, testsupport::kStep);
        std::string out = Names(engine::PhysicsWorld::Of(eng()).OverlapCircleAll({5, 0}, 3, 1u << TestLayer::Enemy));
        for (auto* c : engine::PhysicsWorld::Of(eng()).Colliders(1u << TestLayer::Enemy)) {
            const auto p = c->transform().position();
            // Positions go into the text with six decimals, so a difference has to be at least
            // that large to show.
            out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return out;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // The position list starts with a space, so a leading z proves that the overlap query found
    // something and the comparison covered its order too.
    EXPECT_EQ(first.substr(0, 1), "z") << "some zombies end up near the crate";
}

}  // namespace
