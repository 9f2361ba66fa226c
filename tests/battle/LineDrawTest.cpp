// The line-drawing kit: dots that report drags and clicks, the line that
// follows them, its collider of one quad per segment, and the scrolling
// texture of a tutorial line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/DotController.h"
#include "battle/LineCollision.h"
#include "battle/LineController.h"
#include "battle/TutorialLineEffect.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/PointerEvent.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Sets up one line object with its renderer and controller, and makes dots on objects of their
// own. Dots join the line through AddDot; the line then copies their places into the renderer each
// frame, which is where the collider tests and the drawing take them from.
class LineDrawTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* go = eng().world().CreateObject("Line");
        // The renderer is added and filled before the controller, so the controller meets the
        // leftover points when it joins the object and has something to clear.
        renderer = go->AddComponent<engine::LineRenderer>();
        renderer->SetPositionCount(3);  // left over from the editor: a new line starts empty
        line = go->AddComponent<LineController>();
    }
    // Makes a dot that belongs to no line yet; the running number only keeps the object names
    // apart.
    DotController* Dot(Vec3 at) {
        engine::GameObject* go = eng().world().CreateObject("Dot" + std::to_string(made++));
        go->transform().SetPosition(at);
        return go->AddComponent<DotController>();
    }
    DotController* AddDot(Vec3 at) {
        DotController* d = Dot(at);
        line->AddDot(d);
        return d;
    }
    // Only the id is filled in, as the dots tell the buttons apart by it: -1 is the left button,
    // -2 the right one, and 0 stands for a touch in the cases below.
    static engine::PointerEvent Pointer(int id) {
        engine::PointerEvent e;
        e.pointerId = id;
        return e;
    }

    engine::LineRenderer* renderer = nullptr;
    LineController* line = nullptr;
    int made = 0;
};

// The table fixes which call raises which event. A left press counts as a click both as a tap and
// when a drag begins, a right press only as a tap, and a touch tap raises nothing. Drag moves are
// reported for either button.
TEST_F(LineDrawTest, DotsReportDragsAndClicksByButton) {
    enum class Call { DragBegin, DragMove, Tap };
    struct Case {
        const char* what;
        Call call;
        int pointer;
        int drags, lefts, rights;
    };
    const std::vector<Case> cases = {
        {"left tap", Call::Tap, -1, 0, 1, 0},
        {"right tap", Call::Tap, -2, 0, 0, 1},
        {"touch tap", Call::Tap, 0, 0, 0, 0},
        {"left drag begins", Call::DragBegin, -1, 0, 1, 0},
        {"right drag begins", Call::DragBegin, -2, 0, 0, 0},
        {"left drag moves", Call::DragMove, -1, 1, 0, 0},
        {"right drag moves", Call::DragMove, -2, 1, 0, 0},
    };
    DotController* dot = AddDot({1, 2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int drags = 0, lefts = 0, rights = 0;
        // A call is counted only when it brings the expected argument: the comparison adds 1 for
        // the right object and 0 for another. The left click hands over the dot's line, while the
        // other two events hand over the dot itself.
        dot->OnDragEvent = [&](DotController* d) { drags += d == dot; };
        dot->OnLeftClickEvent = [&](LineController* l) { lefts += l == line; };
        dot->OnRightClickEvent = [&](DotController* d) { rights += d == dot; };
        // The callbacks hold references to counters that end with this pass of the loop, so all
        // three are replaced before the dot is called again.
        const engine::PointerEvent e = Pointer(c.pointer);
        if (c.call == Call::DragBegin) dot->OnDragBegin(e);
        if (c.call == Call::DragMove) dot->OnDragMove(e);
        if (c.call == Call::Tap) dot->OnPointerTap(e);
        EXPECT_EQ(drags, c.drags);
        EXPECT_EQ(lefts, c.lefts);
        EXPECT_EQ(rights, c.rights);
    }
}

// Only the right click has a listener. The calls that would raise a drag or a left click must pass
// quietly, and the right tap at the end shows that the dot still reports afterwards.
TEST_F(LineDrawTest, MissingDotCallbacksAreSkipped) {
    DotController* dot = AddDot({});
    int rights = 0;
    dot->OnRightClickEvent = [&](DotController*) { ++rights; };
    dot->OnPointerTap(Pointer(-1));
    dot->OnDragBegin(Pointer(-1));
    dot->OnDragMove(Pointer(-1));
    dot->OnPointerTap(Pointer(-2));
    EXPECT_EQ(rights, 1);
}

TEST_F(LineDrawTest, AddedDotsKnowTheirLineAndPlaceAndThePointsFollowThemAfterTheUpdates) {
    // The three points set in the fixture are gone before any dot was added.
    EXPECT_EQ(renderer->positionCount(), 0);
    DotController* a = AddDot({0, 0, 1});
    Frames(1);
    EXPECT_EQ(renderer->GetPosition(0), Vec3{});  // one dot: nothing to draw, nothing followed
    DotController* b = AddDot({2, 1, 0});
    DotController* c = AddDot({4, -1, -2});
    EXPECT_EQ(renderer->positionCount(), 3);
    // Indices count from 0 in the order the dots were added.
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(c->line.get(), line);

    // A dot moved during the frame's updates is followed in the same frame.
    struct Mover : engine::Component {
        engine::Transform* target = nullptr;
        void Tick() override { target->SetPosition({5, 5, 0}); }
    };
    eng().world().CreateObject("Mover")->AddComponent<Mover>()->target = &b->transform();
    Frames(2);
    const std::vector<Vec3> points = line->GetPositions();
    ASSERT_EQ(points.size(), 3u);
    // The line adds 5 to the depth of each dot: z of 1, 0 and -2 become 6, 5 and 3. After two
    // frames it is still 5, so the points are worked out from the dots each time and not from the
    // points of the last frame.
    EXPECT_EQ(points[0], (Vec3{0, 0, 6}));
    EXPECT_EQ(points[1], (Vec3{5, 5, 5}));
    EXPECT_EQ(points[2], (Vec3{4, -1, 3}));
    EXPECT_EQ(line->GetFirstPoint(), (Vec3{0, 0, 6}));
    (void)a;
}

// Splitting four dots at index 1 gives {0} before and {2, 3} after. Dot 1 leaves the line, which
// keeps the other three, so later indices move down by one.
TEST_F(LineDrawTest, SplittingGivesTheDotsOnEachSideAndDropsTheOneThere) {
    std::vector<DotController*> d;
    for (int i = 0; i < 4; ++i) d.push_back(AddDot({static_cast<float>(i), 0, 0}));
    std::vector<engine::Ref<DotController>> before, after;
    line->SplitPointsAtIndex(1, before, after);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(before[0].get(), d[0]);
    EXPECT_EQ(after[0].get(), d[2]);
    EXPECT_EQ(after[1].get(), d[3]);
    ASSERT_EQ(line->dots.size(), 3u);
    EXPECT_EQ(line->dots[1].get(), d[2]);

    // Removes dot 0 and leaves two. The result lists are reused from the first call and must be
    // emptied by the split, or dot 0 would still stand in "before".
    line->SplitPointsAtIndex(0, before, after);  // the ends split into nothing on one side
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(after.size(), 2u);

    engine::LogCapture log;
    // An index past the end empties both results, leaves the line's two dots alone and logs an
    // error with the index.
    line->SplitPointsAtIndex(5, before, after);
    EXPECT_TRUE(before.empty());
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(line->dots.size(), 2u);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no dot 5"), 1);
}

TEST_F(LineDrawTest, LoopColourAndWidthGoToTheRenderer) {
    EXPECT_FALSE(line->isLooped());
    line->ToggleLoop();
    EXPECT_TRUE(renderer->loop());
    EXPECT_TRUE(line->isLooped());
    line->ToggleLoop();
    EXPECT_FALSE(renderer->loop());

    const engine::Color red{1, 0, 0, 0.5f};
    line->SetColor(red);
    EXPECT_EQ(renderer->startColor(), red);
    EXPECT_EQ(renderer->endColor(), red);
    // The two ends get different widths to show which one the line reports: its width is that of
    // the start.
    renderer->SetStartWidth(0.4f);
    renderer->SetEndWidth(0.1f);
    EXPECT_FLOAT_EQ(line->GetWidth(), 0.4f);
}

// Adds a collider to the line fixture. It sits on its own object, apart from the line, and is
// given both the line and the polygon collider by hand.
class LineCollisionTest : public LineDrawTest {
protected:
    void SetUp() override {
        LineDrawTest::SetUp();
        renderer->SetWidth(1);  // half-thickness 0.5 with the divisor 2
        engine::GameObject* go = eng().world().CreateObject("LineCollider");
        collider = go->AddComponent<engine::PolygonCollider>();
        collision = go->AddComponent<LineCollision>();
        collision->lineController = line;
        collision->polygonCollider = collider;
    }
    engine::PolygonCollider* collider = nullptr;
    LineCollision* collision = nullptr;
};

TEST_F(LineCollisionTest, QuadsLieAcrossEachSegment) {
    // For a segment at 45 degrees, the half-thickness of 0.5 is shared equally between x and y:
    // 0.5 / sqrt(2), about 0.354 each.
    const float h = 0.5f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vec3 p0, p1;
        Vec2 d;  // the corner offset from the segment
    };
    const std::vector<Case> cases = {
        {"horizontal", {0, 0, 0}, {2, 0, 0}, {0, 0.5f}},
        {"vertical up", {0, 0, 0}, {0, 4, 0}, {0.5f, 0}},
        {"vertical down", {1, 4, 0}, {1, -4, 0}, {0.5f, 0}},
        {"rising", {0, 0, 0}, {1, 1, 0}, {-h, h}},
        {"falling", {0, 0, 0}, {1, -1, 0}, {h, h}},
        {"leftwards rising", {1, 0, 0}, {0, 1, 0}, {h, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> q = collision->CalculateColliderPoints(c.p0, c.p1);
        ASSERT_EQ(q.size(), 4u);
        // The corners run around the quad: along one side from p0 to p1, then back along the
        // other. For the rising case they are about (-0.354, 0.354), (0.646, 1.354), (1.354,
        // 0.646) and (0.354, -0.354). Another order could make the outline cross itself.
        const std::vector<Vec2> want = {c.p0.xy() + c.d, c.p1.xy() + c.d, c.p1.xy() - c.d, c.p0.xy() - c.d};
        for (size_t i = 0; i < 4; ++i) {
            // A vertical segment has no finite slope, so a corner computed from the slope alone
            // would be infinite or not a number.
            ASSERT_TRUE(std::isfinite(q[i].x) && std::isfinite(q[i].y));
            EXPECT_NEAR(q[i].x, want[i].x, 1e-5f) << "corner " << i;
            EXPECT_NEAR(q[i].y, want[i].y, 1e-5f) << "corner " << i;
        }
    }
}

TEST_F(LineCollisionTest, OneQuadPerSegmentInTheCollidersOwnSpace) {
    collider->transform().SetPosition({10, 0, 0});
    AddDot({0, 0, 0});
    Frames(1);
    EXPECT_EQ(collider->pathCount(), 0);  // one dot: no collider

    AddDot({2, 0, 0});
    AddDot({2, 3, 0});
    Frames(1);
    // Three points make two segments, and each segment gets a path of its own.
    ASSERT_EQ(collider->pathCount(), 2);
    // Paths are in the collider's space, so its x of 10 is taken off the world corners: the
    // segment from 0 to 2 becomes -10 to -8. The second, vertical at x = 2, has its sides at 2.5
    // and 1.5, which become -7.5 and -8.5.
    const std::vector<Vec2> first = {{-10, 0.5f}, {-8, 0.5f}, {-8, -0.5f}, {-10, -0.5f}};
    EXPECT_EQ(collider->GetPath(0), first);
    const std::vector<Vec2> second = {{-7.5f, 0}, {-7.5f, 3}, {-8.5f, 3}, {-8.5f, 0}};
    EXPECT_EQ(collider->GetPath(1), second);

    std::vector<engine::Ref<DotController>> before, after;
    line->SplitPointsAtIndex(1, before, after);
    // With a single point left there is no segment, and the paths of the earlier shape have to be
    // removed as well.
    renderer->SetPositionCount(1);
    Frames(1);
    EXPECT_EQ(collider->pathCount(), 0);
}

TEST_F(LineCollisionTest, AVerticalSegmentIsSolidAcrossItsThickness) {
    AddDot({0, 0, 0});
    AddDot({0, 4, 0});
    // The frames let the line place its points, the collider take its paths and the physics world
    // step before it is queried.
    Frames(3, 0.02f);
    auto& physics = engine::PhysicsWorld::Of(eng());
    // The quad spans x from -0.5 to 0.5 and y from 0 to 4. The probes at 0.3 on both sides are
    // inside. The ones at x = 0.8 and y = 4.5 reach only to 0.75 and 4.45, so they miss, which
    // also shows that the ends are not extended.
    EXPECT_EQ(physics.OverlapCircle({0.3f, 2}, 0.05f), collider);
    EXPECT_EQ(physics.OverlapCircle({-0.3f, 2}, 0.05f), collider);
    EXPECT_EQ(physics.OverlapCircle({0.8f, 2}, 0.05f), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, 4.5f}, 0.05f), nullptr);
}

TEST_F(LineDrawTest, TheTextureScrollsByTheFractionOfTimeTimesSpeedAndKeepsItsHeight) {
    renderer->sharedMaterial()->textureOffset = {0.7f, 0.25f};
    auto* effect = renderer->gameObject().AddComponent<TutorialLineEffect>();
    effect->scrollSpeed = 0.5f;
    Frames(1, 0.25f);
    // The first frame keeps the material's offset as it was before scrolling. Only its y is used
    // later; the x of 0.7 is not added to the scroll.
    EXPECT_EQ(effect->savedOffset, (Vec2{0.7f, 0.25f}));
    Frames(5, 0.25f);  // 1.5 s
    // Six frames of 0.25 s make 1.5 s, and at speed 0.5 that is 0.75 of a turn. Two more frames
    // reach 2 s, a product of 1, whose fraction is 0.
    EXPECT_NEAR(renderer->sharedMaterial()->textureOffset.x, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->textureOffset.y, 0.25f);
    Frames(2, 0.25f);  // 2 s: a whole turn
    EXPECT_NEAR(renderer->sharedMaterial()->textureOffset.x, 0, 1e-5f);

    struct Case {
        float speed;
        double time;
        float x;
    };
    // For speed 2 at 1.3 s the product 2.6 leaves 0.6. A negative speed gives 0 and does not wrap
    // round to 0.75.
    const std::vector<Case> cases = {{2, 1.3, 0.6f}, {1, 5.25, 0.25f}, {-1, 0.25, 0}, {0, 9, 0}};
    for (const Case& c : cases) {
        effect->scrollSpeed = c.speed;
        const Vec2 o = effect->OffsetAt(c.time);
        EXPECT_NEAR(o.x, c.x, 1e-5f) << c.speed << " at " << c.time;
        EXPECT_FLOAT_EQ(o.y, 0.25f);
    }
}

}  // namespace
