/*
 * Checks the grid path search on small worlds whose node counts and distances can be worked out by
 * hand. A graph takes its settings, scans the colliders into walkable nodes and connected areas,
 * and then answers path, nearest-node and line-of-sight queries from that result. Obstacles
 * changed after a scan count only from the next one, so the tests scan again after such changes.
 * Most of them share a 20 x 20 grid with a bar and a closed ring around an island; the others set
 * up a small graph themselves.
 */
#include "engine/pathfinding/GridGraph.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::GridPoint;
using engine::PathResult;
using engine::Vec2;

class GridGraphTest : public testsupport::EngineTest {
protected:
    // Every leg of the path runs over walkable nodes, from `from` on.
    void ExpectWalkablePath(const engine::GridGraph& g, Vec2 from, const PathResult& r) {
        // Starts at `from` because the points of a path leave the start out, and the first leg
        // needs checking too.
        Vec2 at = from;
        for (Vec2 p : r.points) {
            EXPECT_TRUE(g.LineOfSight(at, p)) << "leg to " << p.x << "," << p.y;
            at = p;
        }
    }
};

TEST_F(GridGraphTest, ScanBlocksNodesUnderSolidObstaclesOnly) {
    struct Case {
        float radius;
        int walkable;
        int islandSize;
    };
    // Node centres beside a wall are 0.5 from it, so radius 0.4 blocks no more than radius 0 does.
    // Radius 0.6 reaches them, but not the ones diagonally off an outer corner, about 0.71 away.
    // The ring's 20 nodes become 56, the bar's 8 become 26, and the 4 x 4 island shrinks to 2 x 2.
    const std::vector<Case> cases = {{0.4f, 400 - 20 - 8, 16}, {0.6f, 400 - 56 - 26, 4}, {0.0f, 400 - 20 - 8, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "collision radius " << c.radius);
        // A new engine for each radius, so the obstacles of the previous case are not in the
        // world.
        MakeEngine();
        auto w = testsupport::BuildGridWithIsland(eng(), c.radius);
        EXPECT_EQ(w.graph->walkableCount(), c.walkable);
        const int outside = w.graph->AreaOf({0, 0});
        const int island = w.graph->AreaOf({13, 13});
        // Both nodes must belong to an area before the comparison of the two numbers means
        // anything.
        EXPECT_GE(outside, 0);
        EXPECT_GE(island, 0);
        EXPECT_NE(island, outside);
        int inIsland = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (w.graph->AreaOf({x, y}) == island) ++inIsland;
        EXPECT_EQ(inIsland, c.islandSize);
        EXPECT_FALSE(w.graph->IsWalkable({11, 14}));  // ring
        EXPECT_FALSE(w.graph->IsWalkable({4, 6}));    // bar
        EXPECT_TRUE(w.graph->IsWalkable({16, 4})) << "triggers do not block";
    }
}

TEST_F(GridGraphTest, GraphIsBlockedUntilScannedAndRescanSeesNewObstacles) {
    auto* go = eng().world().CreateObject("graph");
    auto* graph = go->AddComponent<engine::GridGraph>();
    engine::GridGraphSettings s;
    s.width = 10;
    s.height = 10;
    // The mask has one bit per layer, so only colliders on the wall layer can block.
    s.obstacleMask = 1u << testsupport::TestLayer::Wall;
    s.collisionRadius = 0.4f;
    graph->SetSettings(s);
    // Settings alone make nothing walkable, and a search fails until the first scan.
    EXPECT_EQ(graph->walkableCount(), 0);
    EXPECT_EQ(graph->FindPath({1, 1}, {5, 5}).status, PathResult::Status::Failed);
    graph->Scan();
    EXPECT_EQ(graph->walkableCount(), 100);
    auto* box = testsupport::MakeBox(eng(), "woodBox", {5, 5}, {2, 2}, testsupport::kNoBody, false,
                                     testsupport::TestLayer::Wall);
    testsupport::ColliderOf(box)->SetEnabled(false);
    graph->Scan();
    EXPECT_EQ(graph->walkableCount(), 100) << "a switched-off collider does not block";
    testsupport::ColliderOf(box)->SetEnabled(true);
    box->transform().SetPosition({2, 2, 0});  // moved before the scan: the scan syncs transforms
    graph->Scan();
    // The 2 x 2 box now covers 1 to 3 on both axes, which is four nodes: 100 - 4 = 96.
    // Neighbouring centres are 0.5 away, beyond the 0.4 radius.
    EXPECT_EQ(graph->walkableCount(), 96);
    EXPECT_FALSE(graph->IsWalkable({1, 1}));
    EXPECT_EQ(graph->scanCount(), 3u);
}

TEST_F(GridGraphTest, FindPathReachesOrSnapsToTheNearestReachableNode) {
    auto w = testsupport::BuildGridWithIsland(eng());
    struct Case {
        const char* what;
        Vec2 from, to;
        // Set when the path ends somewhere other than the goal. The end is then the centre of a
        // reachable node, such as 19.5, 5.5 for a goal at 30, 5.2; otherwise it is the exact goal.
        bool snapped;
        Vec2 end;
    };
    const std::vector<Case> cases = {
        {"open ground", {1, 1}, {8, 2.3f}, false, {8, 2.3f}},
        {"around the bar", {2, 8}, {7, 8}, false, {7, 8}},
        {"into the walled island", {2, 2}, {14, 14}, true, {13.5f, 10.5f}},
        {"off the grid", {1, 1}, {30, 5.2f}, true, {19.5f, 5.5f}},
        {"onto the bar", {1, 1}, {4.5f, 8}, true, {3.5f, 7.5f}},
        {"from off the grid", {-5, -5}, {2, 2}, false, {2, 2}},
        {"already there", {2.2f, 2.2f}, {2.4f, 2.6f}, false, {2.4f, 2.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PathResult r = w.graph->FindPath(c.from, c.to);
        ASSERT_EQ(r.status, PathResult::Status::Complete);
        EXPECT_EQ(r.snapped, c.snapped);
        EXPECT_NEAR(r.end.x, c.end.x, 1e-5);
        EXPECT_NEAR(r.end.y, c.end.y, 1e-5);
        ASSERT_FALSE(r.points.empty());
        EXPECT_EQ(r.points.back(), r.end);
        // Even for a goal inside the ring, the path has to end in the area it started from.
        EXPECT_EQ(w.graph->AreaOf(w.graph->NodeAt(r.end)), w.graph->AreaOf({0, 0}));
        // A start off the grid has no nodes under its first leg, so that case is left out.
        if (c.from.x >= 0) ExpectWalkablePath(*w.graph, c.from, r);
    }
    const PathResult around = w.graph->FindPath({2, 8}, {7, 8});
    float length = 0;
    Vec2 at{2, 8};
    for (Vec2 p : around.points) {
        length += (p - at).Length();
        at = p;
    }
    // The straight line is only 5 long.
    EXPECT_GT(length, 8.0f) << "the bar forces a detour";
}

TEST_F(GridGraphTest, BoundedSearchGivesAPartialPathAndEqualInputsEqualPaths) {
    auto w = testsupport::BuildGridWithIsland(eng());
    auto settings = w.graph->settings();
    settings.maxSearchNodes = 10;
    w.graph->SetSettings(settings);
    w.graph->Scan();
    // Ten nodes cannot span the grid from corner to corner, so the search has to stop early. It
    // still returns a path whose end is closer to the goal than the start was.
    const PathResult partial = w.graph->FindPath({0.5f, 0.5f}, {19, 19});
    EXPECT_EQ(partial.status, PathResult::Status::Partial);
    EXPECT_TRUE(partial.snapped);
    EXPECT_LE(partial.expanded, 10);
    EXPECT_LT((partial.end - Vec2{19, 19}).Length(), (Vec2{0.5f, 0.5f} - Vec2{19, 19}).Length());

    settings.maxSearchNodes = 0;
    w.graph->SetSettings(settings);
    w.graph->Scan();
    const PathResult a = w.graph->FindPath({0.5f, 19.5f}, {19.5f, 0.5f});
    // The same query twice must agree point for point and in the nodes expanded, so ties between
    // equally long routes have to be settled the same way each time.
    const PathResult b = w.graph->FindPath({0.5f, 19.5f}, {19.5f, 0.5f});
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) EXPECT_EQ(a.points[i], b.points[i]);
    EXPECT_EQ(a.expanded, b.expanded);
}

TEST_F(GridGraphTest, SideStepsOnlyWithoutDiagonalsAndNoCornerCutting) {
    auto* go = eng().world().CreateObject("graph");
    auto* graph = go->AddComponent<engine::GridGraph>();
    engine::GridGraphSettings s;
    s.width = 5;
    s.height = 5;
    s.diagonals = false;
    // Smoothing would merge the steps, and the test needs one point per node.
    s.smoothPaths = false;
    graph->SetSettings(s);
    graph->Scan();
    PathResult r = graph->FindPath({0.5f, 0.5f}, {3.5f, 3.5f});
    // Three steps across and three up, with the start not among the points.
    ASSERT_EQ(r.points.size(), 6u);
    Vec2 at{0.5f, 0.5f};
    for (Vec2 p : r.points) {
        // The two distances add up to 1 only for a step to a side neighbour; a diagonal one would
        // give 2.
        EXPECT_NEAR(std::fabs(p.x - at.x) + std::fabs(p.y - at.y), 1.0f, 1e-5);
        at = p;
    }
    s.diagonals = true;
    graph->SetSettings(s);
    graph->Scan();
    graph->SetWalkable({1, 0}, false);  // a corner the diagonal (0,0)->(1,1) must not cut
    r = graph->FindPath({0.5f, 0.5f}, {1.5f, 1.5f});
    // Both end nodes are free, but the blocked corner rules out the direct diagonal, so the path
    // goes up to (0,1) and then across to (1,1).
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0], Vec2(0.5f, 1.5f));
    // Line of sight keeps the same corner rule; without it, smoothing could bring back the cut
    // that the search avoided.
    EXPECT_FALSE(graph->LineOfSight({0.5f, 0.5f}, {1.5f, 1.5f}));
    EXPECT_TRUE(graph->LineOfSight({0.5f, 1.5f}, {4.5f, 1.5f}));
}

TEST_F(GridGraphTest, NearestWalkableSearchesOutwardWithinAnArea) {
    auto w = testsupport::BuildGridWithIsland(eng());
    const int island = w.graph->AreaOf({13, 13});
    struct Case {
        Vec2 at;
        // -1 accepts a node of any area.
        int area;
        GridPoint expected;
    };
    // Distance counts from the point itself and not from its node: from x = 11.9 the centre at
    // 12.5 is 0.6 away and the one at 10.5 is 1.4 away. Naming the outside area makes the farther
    // one win, and a point off the grid gets the closest border node.
    const std::vector<Case> cases = {
        {{0.2f, 0.2f}, -1, {0, 0}},
        {{11.5f, 14.2f}, -1, {10, 14}},   // on the ring's left side: the nearer outside node
        {{11.9f, 14.2f}, -1, {12, 14}},   // nearer the inside
        {{11.9f, 14.2f}, w.graph->AreaOf({0, 0}), {10, 14}},
        {{5, 5}, island, {12, 12}},
        {{-3, 25}, -1, {0, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " area " << c.area);
        const auto p = w.graph->NearestWalkable(c.at, c.area);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->x, c.expected.x);
        EXPECT_EQ(p->y, c.expected.y);
    }
}

}  // namespace
