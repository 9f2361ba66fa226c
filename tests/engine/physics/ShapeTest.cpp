/*
 * Builds colliders on a running engine and checks what area they cover, using points, small
 * circles and bounds. The first table test and the degenerate one make a fresh engine per case,
 * then an object, then the collider, and take answers from the collider itself and from the
 * physics world, which have to agree. Other tests change a shape or transform that already exists
 * and look at when the change shows. The splitting test works on bare outlines and measures the
 * pieces with Area and Convex, which share no code with the splitter.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::Vec2;

class ShapeTest : public testsupport::EngineTest {};

// The point is in world space, so each case has to account for the object's position, rotation and
// scale as well as the collider's own offset.
struct Probe {
    Vec2 point;
    bool inside;
};

// Every shape kind, placed and scaled by its transform, answers point probes.
TEST_F(ShapeTest, ShapesCoverWhatTheyDescribe) {
    struct Case {
        const char* what;
        // Runs after the transform is set, and returns the base type so that one loop can probe
        // every kind of collider.
        std::function<engine::Collider*(engine::GameObject*)> make;
        engine::Vec3 position;
        float rotation;
        engine::Vec3 scale;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"box with offset",
         [](engine::GameObject* go) {
             // Half of 2 x 1 around (1, 0) spans x 0 to 2 and y -0.5 to 0.5, so x = -0.1 and y =
             // 0.6 fall just outside.
             auto* b = go->AddComponent<engine::BoxCollider>();
             b->SetSize({2, 1});
             b->SetOffset({1, 0});
             return b;
         },
         {0, 0, 0}, 0, {1, 1, 1},
         {{{0.1f, 0}, true}, {{1.9f, 0.4f}, true}, {{-0.1f, 0}, false}, {{1, 0.6f}, false}}},
        {"box rotated a quarter turn",
         [](engine::GameObject* go) {
             // Turned by 90 degrees, the box spans x 9.5 to 10.5 and y -2 to 2. The probe at x =
             // 11.9 would be inside if the rotation were ignored.
             auto* b = go->AddComponent<engine::BoxCollider>();
             b->SetSize({4, 1});
             return b;
         },
         {10, 0, 0}, 90, {1, 1, 1},
         {{{10, 1.9f}, true}, {{10, -1.9f}, true}, {{11.9f, 0}, false}}},
        {"circle scaled non-uniformly grows by the larger axis",
         [](engine::GameObject* go) {
             // The radius becomes 1 x 3 = 3 in every direction. The hit at (2.9, 0) tells this
             // circle from an ellipse, which would end at x = 1.
             auto* c = go->AddComponent<engine::CircleCollider>();
             c->SetRadius(1);
             return c;
         },
         {0, 0, 0}, 0, {1, 3, 1},
         {{{0, 2.9f}, true}, {{2.9f, 0}, true}, {{0, 3.1f}, false}}},
        {"offset mirrors under a negative scale",
         [](engine::GameObject* go) {
             // The local offset 2 times the scale -1 puts the centre at x = -2, while the radius
             // must stay positive.
             auto* c = go->AddComponent<engine::CircleCollider>();
             c->SetRadius(0.5f);
             c->SetOffset({2, 0});
             return c;
         },
         {0, 0, 0}, 0, {-1, 1, 1},
         {{{-2, 0}, true}, {{2, 0}, false}}},
        {"vertical capsule has round ends",
         [](engine::GameObject* go) {
             // Width 1 gives end caps of radius 0.5 centred at y = 1 and y = -1. The corner probe
             // (0.45, 1.45) is about 0.64 from the upper centre, so it misses where a box would be
             // hit.
             auto* c = go->AddComponent<engine::CapsuleCollider>();
             c->SetSize({1, 3});
             return c;
         },
         {0, 0, 0}, 0, {1, 1, 1},
         {{{0, 1.45f}, true}, {{0.45f, 0}, true}, {{0.45f, 1.45f}, false}, {{0, -1.55f}, false}}},
        {"horizontal capsule",
         [](engine::GameObject* go) {
             auto* c = go->AddComponent<engine::CapsuleCollider>();
             c->SetSize({3, 1});
             c->SetDirection(engine::CapsuleDirection::Horizontal);
             return c;
         },
         {0, 0, 0}, 0, {1, 1, 1},
         {{{1.45f, 0}, true}, {{0, 0.45f}, true}, {{1.45f, 0.45f}, false}}},
        {"short capsule is a circle",
         [](engine::GameObject* go) {
             // The capsule is vertical by default and wider than it is high, so no straight part
             // remains and the width alone sets a radius of 1.
             auto* c = go->AddComponent<engine::CapsuleCollider>();
             c->SetSize({2, 1});
             return c;
         },
         {0, 0, 0}, 0, {1, 1, 1},
         {{{0.95f, 0}, true}, {{0.9f, 0.9f}, false}}},
        {"concave L polygon and a second path",
         [](engine::GameObject* go) {
             // The probe (2, 2) sits in the notch between the two arms, and (4, 4) lies between
             // the two paths.
             auto* p = go->AddComponent<engine::PolygonCollider>();
             p->SetPath(0, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
             // The winding must not matter: the inside of this path is solid, not a hole.
             p->SetPath(1, {{5, 5}, {5, 6}, {6, 6}, {6, 5}});  // clockwise
             return p;
         },
         {0, 0, 0}, 0, {1, 1, 1},
         {{{2.5f, 0.5f}, true}, {{0.5f, 2.5f}, true}, {{2, 2}, false}, {{5.5f, 5.5f}, true}, {{4, 4}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share the area around the origin, so each needs an empty world. The circle of
        // radius 3 from one case would otherwise answer the next case's probe at (2, 0).
        MakeEngine();
        auto* go = eng().world().CreateObject("shape");
        go->transform().SetPosition(c.position);
        go->transform().SetRotation(c.rotation);
        go->transform().SetLocalScale(c.scale);
        engine::Collider* collider = c.make(go);
        // An ASSERT leaves the whole test, so a case without a shape also stops the cases after
        // it.
        ASSERT_TRUE(collider->hasShapes());
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "probe " << p.point.x << "," << p.point.y);
            EXPECT_EQ(collider->OverlapPoint(p.point), p.inside);
            // Radius 0 turns the circle query into a point query. The object is alone in its
            // world, so a non-empty result can only be this collider.
            EXPECT_EQ(!engine::PhysicsWorld::Of(eng()).OverlapCircleAll(p.point, 0).empty(), p.inside);
        }
    }
}

TEST_F(ShapeTest, BoundsFollowTheTransform) {
    auto* go = testsupport::MakeBox(eng(), "box", {3, 4}, {2, 1});
    EXPECT_NEAR(testsupport::ColliderOf(go)->bounds().width, 2, 0.03);
    go->transform().SetLocalScale({2, 2, 1});  // a transform write: seen from the next sync on
    // Still the old width, because the new scale has not reached the physics world yet.
    EXPECT_NEAR(testsupport::ColliderOf(go)->bounds().width, 2, 0.03);
    engine::PhysicsWorld::Of(eng()).SyncTransforms();
    // Doubled to 4 x 2 around (3, 4), the box has its lower corner at (1, 3).
    const engine::Rect b = testsupport::ColliderOf(go)->bounds();
    // Box2D pads polygons by a skin of 0.01.
    EXPECT_NEAR(b.x, 1, 0.02);
    EXPECT_NEAR(b.y, 3, 0.02);
    // The skin adds 0.01 on both sides, 0.02 in all, so sizes get a wider tolerance than the
    // corner.
    EXPECT_NEAR(b.width, 4, 0.03);
    EXPECT_NEAR(b.height, 2, 0.03);
}

TEST_F(ShapeTest, RadiusAndPointsChangeAtRunTime) {
    auto* magnet = testsupport::MakeCircle(eng(), "magnet", {0, 0}, 1, testsupport::kDynamic, true);
    auto& physics = engine::PhysicsWorld::Of(eng());
    EXPECT_TRUE(physics.OverlapCircleAll({1.4f, 0}, 0).empty());
    // The radius becomes 1.5 and covers x = 1.4. No step or sync comes before the next query, so
    // the setter alone must make the change visible.
    magnet->GetComponent<engine::CircleCollider>()->SetRadius(0.5f * 1 + 1);  // upgrade level 1
    EXPECT_EQ(physics.OverlapCircleAll({1.4f, 0}, 0).size(), 1u);

    auto* beam = eng().world().CreateObject("beam");
    auto* edge = beam->AddComponent<engine::EdgeCollider>();
    EXPECT_FALSE(edge->hasShapes()) << "no points, no shape";
    edge->SetPoints({{10, 0}, {12, 0}, {12, 2}});
    // An edge has no inside, so it is probed with a small circle instead of a point.
    EXPECT_TRUE(edge->OverlapCircle({11, 0}, 0.05f));
    EXPECT_TRUE(edge->OverlapCircle({12, 1}, 0.05f));
    // New points replace the old ones, so the segment through (11, 0) has to be gone.
    edge->SetPoints({{10, 5}, {14, 5}});
    EXPECT_FALSE(edge->OverlapCircle({11, 0}, 0.05f));
    EXPECT_TRUE(edge->OverlapCircle({13, 5}, 0.05f));
    edge->SetPoints({{10, 5}, {10.001f, 5}});  // closer than the minimum: no segment
    EXPECT_FALSE(edge->hasShapes());
}

TEST_F(ShapeTest, DegenerateShapesGiveNoShapeRatherThanABox) {
    struct Case {
        const char* what;
        std::function<engine::Collider*(engine::GameObject*)> make;
    };
    const std::vector<Case> cases = {
        {"zero-size box", [](engine::GameObject* go) {
             auto* b = go->AddComponent<engine::BoxCollider>();
             b->SetSize({0, 2});
             return b;
         }},
        {"zero radius", [](engine::GameObject* go) {
             auto* c = go->AddComponent<engine::CircleCollider>();
             c->SetRadius(0);
             return c;
         }},
        {"collinear polygon", [](engine::GameObject* go) {
             auto* p = go->AddComponent<engine::PolygonCollider>();
             p->SetPath(0, {{0, 0}, {1, 0}, {2, 0}});
             return p;
         }},
        {"box on a zero-scaled object", [](engine::GameObject* go) {
             // The scale is set before the collider is added, so its shape is flat from the start
             // whatever the default size.
             go->transform().SetLocalScale({0, 1, 1});
             return go->AddComponent<engine::BoxCollider>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        auto* go = eng().world().CreateObject("odd");
        engine::Collider* collider = c.make(go);
        EXPECT_FALSE(collider->hasShapes());
        // A unit box put in place of the missing shape would reach 0.5 from the origin and be hit
        // here.
        EXPECT_TRUE(engine::PhysicsWorld::Of(eng()).OverlapCircleAll({0.3f, 0.3f}, 0.1f).empty());
    }
}

// Signed area by the shoelace formula: positive for counter-clockwise outlines, negative for
// clockwise ones, 0 for an empty list. The unit square sums to 0 + 1 + 1 + 0 = 2, halved to 1.
double Area(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return 0.5 * a;
}

// Looks at the turn at each corner and fails on a right turn, so a clockwise outline fails too.
// Corners on a straight line pass thanks to the small tolerance. In the L shape, the corner (1, 1)
// gives -2 x 2 = -4 and is rejected.
bool Convex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
    }
    return true;
}

TEST_F(ShapeTest, ConcaveOutlinesSplitIntoConvexPiecesOfAtMostEightCorners) {
    // A base bar with five teeth: 22 corners, area 10 + 5 x 2.
    std::vector<Vec2> comb = {{0, 0}, {10, 0}};
    // Counting down walks the top from right to left, which keeps the outline counter-clockwise
    // after the bottom edge.
    for (int i = 4; i >= 0; --i) {
        comb.push_back({static_cast<float>(2 * i + 2), 3});
        comb.push_back({static_cast<float>(2 * i + 1), 3});
        comb.push_back({static_cast<float>(2 * i + 1), 1});
        comb.push_back({static_cast<float>(2 * i), 1});
    }
    std::vector<Vec2> circle;
    for (int i = 0; i < 20; ++i) {
        // The angle step is a twentieth of a full turn.
        const float a = static_cast<float>(i) * 0.314159f;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        bool ok;
        double area;
        // An upper limit, not an exact count. The 20-gon holds 18 triangles and a piece of 8
        // corners holds 6, so 3 pieces are the least possible and 4 are allowed. Rejected outlines
        // must give none.
        size_t maxPieces;
    };
    const std::vector<Case> cases = {
        {"square is one piece", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 1, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 1, 1},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, true, 5, 2},
        {"20-gon needs several pieces", circle, true, Area(circle), 4},
        {"comb", comb, true, Area(comb), 12},
        {"bow tie crosses itself", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false, 0, 0},
        {"repeated points only", {{1, 1}, {1, 1}, {1, 1}}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const auto pieces = engine::SplitIntoConvex(c.outline, 8, &ok);
        EXPECT_EQ(ok, c.ok);
        double total = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(Convex(piece));
            EXPECT_GT(Area(piece), 0) << "pieces are counter-clockwise";
            total += Area(piece);
        }
        // The sum shows pieces that leave a gap or cover an area twice. The expected value may
        // carry the sign of its winding, hence fabs.
        EXPECT_NEAR(total, std::fabs(c.area), 1e-4);
        EXPECT_LE(pieces.size(), c.maxPieces);
    }
}

TEST_F(ShapeTest, SelfCrossingPathIsReportedOnce) {
    // Has to exist before the path is set, or a warning given at that moment would be missed.
    engine::LogCapture log;
    auto* go = eng().world().CreateObject("bad");
    auto* poly = go->AddComponent<engine::PolygonCollider>();
    poly->SetPath(0, {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_FALSE(poly->hasShapes());
    // Further frames must not repeat the warning for an unchanged path.
    Frames(3, testsupport::kStep);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "path 0 crosses itself"), 1);
}

}  // namespace
