/*
 * Runs agents over a grid with a walled island by advancing real engine frames, and checks how
 * they move, when path requests are served and what a failed one leaves behind. A test usually
 * sets a destination, runs a step so the agent asks and the engine's shared pathfinding system
 * answers, then reads the agent's path, velocity and position. MakeEngine inside a test replaces
 * the world the fixture prepared, graph included, so the grid must be built again wherever paths
 * are expected. Requests are served with physics steps but budgets count per frame, so frame
 * lengths are chosen deliberately.
 */
#include "engine/pathfinding/PathAgent.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using engine::Vec2;
using testsupport::kStep;

class PathAgentTest : public testsupport::EngineTest {
protected:
    // The base set-up has to come first, because the grid is built into the engine that eng()
    // returns.
    void SetUp() override {
        EngineTest::SetUp();
        grid = testsupport::BuildGridWithIsland(eng());
    }
    // The agent is a circle of radius 0.3 on the Enemy layer. The body kind is a parameter because
    // the agent moves a dynamic body, a kinematic one and a bare transform alike.
    engine::PathAgent* MakeAgent(const std::string& name, Vec2 at, testsupport::BodySpec body = testsupport::kDynamic,
                                 float speed = 4) {
        auto* go = testsupport::MakeCircle(eng(), name, at, 0.3f, body, false, testsupport::TestLayer::Enemy);
        auto* agent = go->AddComponent<engine::PathAgent>();
        agent->SetMaxSpeed(speed);
        return agent;
    }
    Vec2 At(engine::Component* c) { return c->transform().position().xy(); }
    // A frame of exactly kStep holds one physics step, so n counts both frames and steps. Tests
    // that need the two to differ call Frames directly.
    void Steps(int n) { Frames(n, kStep); }
    testsupport::GridWithIsland grid{};
};

TEST_F(PathAgentTest, WalksAroundTheBarAndStopsAtTheEnd) {
    struct Case {
        const char* what;
        testsupport::BodySpec body;
    };
    const std::vector<Case> cases = {
        {"dynamic body", testsupport::kDynamic},
        {"kinematic body", testsupport::kKinematic},
        {"static body: the transform is moved", testsupport::kStatic},
        {"no body", testsupport::kNoBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps the previous agent out of the way. The grid description
        // belongs to the old world, so it is built and stored again.
        MakeEngine();
        grid = testsupport::BuildGridWithIsland(eng());
        auto* agent = MakeAgent("zombie", {2, 8}, c.body);
        agent->SetEndReachedDistance(0.2f);
        agent->SetDestination({7, 8, 0});
        // Setting a destination only stores it. The automatic search makes the request during the
        // next step, so nothing is pending yet.
        EXPECT_FALSE(agent->pathPending());
        Steps(1);
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->reachedEndOfPath());
        EXPECT_NEAR(agent->velocity().Length(), 4, 1e-3);
        float minDistanceToBar = 1e9f;
        // The limit of 250 steps is 5 seconds, or 20 units at speed 4, which leaves room for the
        // detour between points only 5 units apart. An agent that gets stuck fails the check below
        // instead of looping forever.
        for (int i = 0; i < 250 && !agent->reachedEndOfPath(); ++i) {
            Steps(1);
            const Vec2 p = At(agent);
            // The bar runs along x = 4.5, and the agent must cross that x somewhere to get from 2
            // to 7. Only heights between 4 and 12 count, so a crossing beyond the bar's ends does
            // not lower the minimum. Walking straight through would bring it close to 0, as one
            // step covers just 0.08.
            if (p.y > 4 && p.y < 12) minDistanceToBar = std::min(minDistanceToBar, std::fabs(p.x - 4.5f));
        }
        EXPECT_TRUE(agent->reachedEndOfPath());
        EXPECT_LE((At(agent) - Vec2{7, 8}).Length(), 0.2f + 1e-3f);
        EXPECT_GE(minDistanceToBar, 0.5f) << "it went around the bar, not through it";
        Steps(5);
        EXPECT_EQ(agent->velocity(), Vec2(0, 0));
        EXPECT_LE((At(agent) - Vec2{7, 8}).Length(), 0.21f) << "it stays there";
    }
}

TEST_F(PathAgentTest, RequestIsPendingUntilTheNextStep) {
    auto* agent = MakeAgent("zombie", {1, 1});
    // With automatic searches off, SearchPath is the sole source of requests, so the pending flag
    // can be followed from the call to the answer.
    agent->SetCanSearch(false);
    agent->SetDestination({6, 1, 0});
    Steps(3);
    EXPECT_FALSE(agent->hasPath()) << "without automatic searches nothing is asked";
    agent->SearchPath();
    EXPECT_TRUE(agent->pathPending());
    Frames(1, 0.5f * kStep);  // a frame without a physics step
    EXPECT_TRUE(agent->pathPending());
    // The second half frame completes one full step of accumulated time, and that step serves the
    // request.
    Frames(1, 0.5f * kStep);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->endOfPath().x, 6, 1e-5);
}

TEST_F(PathAgentTest, ZeroSpeedParksAndCanMoveOffHandsTheBodyBack) {
    auto* agent = MakeAgent("zombie", {1, 1});
    auto* body = testsupport::BodyOf(&agent->gameObject());
    agent->SetDestination({10, 1, 0});
    Steps(5);
    const Vec2 before = At(agent);
    agent->SetMaxSpeed(0);
    Steps(5);
    // One step at speed 4 covers 0.08, so the limit of 0.1 lets the agent finish at most about one
    // step of movement before it stands.
    EXPECT_LT((At(agent) - before).Length(), 0.1f) << "parks";
    EXPECT_EQ(agent->velocity(), Vec2(0, 0));
    // Standing still for lack of speed is not arrival: the path is kept, and restoring the speed
    // resumes it without a new destination.
    EXPECT_FALSE(agent->reachedEndOfPath());

    agent->SetMaxSpeed(4);
    Steps(2);
    EXPECT_GT(body->velocity().Length(), 3.9f);
    agent->SetCanMove(false);
    Steps(1);
    EXPECT_EQ(body->velocity(), Vec2(0, 0)) << "stopping zeroes the velocity once";
    body->SetVelocity({0, 2});  // pulled by a black hole
    Steps(5);
    EXPECT_EQ(body->velocity(), Vec2(0, 2)) << "then the agent leaves the body alone";
    EXPECT_EQ(agent->velocity(), Vec2(0, 0));
}

TEST_F(PathAgentTest, DestinationSetterFollowsAMovingTarget) {
    auto* agent = MakeAgent("zombie", {1, 1}, testsupport::kDynamic, 5);
    agent->SetEndReachedDistance(0.5f);
    auto* target = eng().world().CreateObject("member");
    target->transform().SetPosition({8, 2, 0});
    auto* setter = agent->gameObject().AddComponent<engine::DestinationSetter>();
    setter->SetTarget(&target->transform());
    // The setter copies the target's position during a frame, so the destination is not readable
    // before this step.
    Steps(1);
    EXPECT_EQ(agent->destination().x, 8);
    for (int i = 0; i < 100; ++i) {
        // The target climbs 0.02 a step, 1 unit a second, well below the agent's speed of 5. The
        // last pass has i = 99, which puts it at y = 3.98.
        target->transform().SetPosition({8, 2.0f + 0.02f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_NEAR(agent->destination().y, 2 + 0.02f * 99, 1e-4);
    // The slack covers the stopping distance of 0.5 plus the ground the target gains between two
    // searches.
    EXPECT_LT((At(agent) - target->transform().position().xy()).Length(), 1.5f);

    setter->SetEnabled(false);  // its own flag: the destination stays
    target->transform().SetPosition({1, 15, 0});
    Steps(1);
    EXPECT_NEAR(agent->destination().x, 8, 1e-5);
    setter->SetEnabled(true);
    eng().world().Destroy(target);
    Steps(2);
    EXPECT_EQ(setter->target(), nullptr);
    EXPECT_NEAR(agent->destination().x, 8, 1e-5) << "a gone target leaves the destination";
}

TEST_F(PathAgentTest, RequestsBeyondTheFrameBudgetWait) {
    auto& system = engine::PathfindingSystem::Of(eng());
    system.SetRequestsPerFrame(25);
    system.SetTimeBudget(0);  // the count alone: search times depend on the machine and build
    std::vector<engine::PathAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        // Agents stand in rows of six, half a unit apart: i = 7 gives column 1 and row 1, so x =
        // 1.5 and y = 2.
        auto* a = MakeAgent("z" + std::to_string(i), {1.0f + 0.5f * static_cast<float>(i % 6), 1.0f + static_cast<float>(i / 6)});
        a->SetDestination({18, 18, 0});
        agents.push_back(a);
    }
    Frames(1, 2 * kStep);  // two steps, one frame: one budget
    int served = 0;
    for (auto* a : agents) served += a->hasPath() ? 1 : 0;
    EXPECT_EQ(served, 25);
    EXPECT_EQ(system.pendingRequests(), 5u);
    EXPECT_TRUE(agents.back()->pathPending());
    EXPECT_FALSE(agents.front()->pathPending()) << "served in the order asked";
    // The next frame brings a fresh budget, which is enough for the five requests left over.
    Steps(1);
    for (auto* a : agents) EXPECT_TRUE(a->hasPath());
    // Exactly one search per agent: waiting in the queue neither drops a request nor repeats it.
    EXPECT_EQ(system.searches(), 30u);
}

TEST_F(PathAgentTest, ATimeBudgetOfAlmostNothingServesOneSearchAFrame) {
    auto& system = engine::PathfindingSystem::Of(eng());
    // Zero would switch the time limit off, so a tiny positive value is used. Any real search
    // overruns it, which leaves one search per frame.
    system.SetTimeBudget(1e-9);
    std::vector<engine::PathAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        auto* a = MakeAgent("z" + std::to_string(i), {1.0f + static_cast<float>(i), 1});
        a->SetDestination({18, 18, 0});
        agents.push_back(a);
    }
    Frames(1, 2 * kStep);  // two steps, one frame: one budget
    EXPECT_EQ(system.searches(), 1u);
    EXPECT_TRUE(agents[0]->hasPath()) << "the first search of a frame always runs";
    EXPECT_EQ(system.pendingRequests(), 3u);
    // Three frames serve the three waiting requests, one each.
    Steps(3);
    EXPECT_EQ(system.searches(), 4u);
    for (auto* a : agents) EXPECT_TRUE(a->hasPath());
    EXPECT_GT(system.searchTimeThisFrame(), 0.0);
}

TEST_F(PathAgentTest, RepathTimersOfAgentsMadeTogetherAreSpreadOverTheInterval) {
    auto& system = engine::PathfindingSystem::Of(eng());
    system.SetTimeBudget(0);  // the timers alone, whatever the machine's search times
    std::vector<engine::PathAgent*> agents;
    for (int i = 0; i < 20; ++i)
        agents.push_back(MakeAgent("z" + std::to_string(i), {1.0f + 0.5f * static_cast<float>(i % 6), 1.0f + static_cast<float>(i / 6)}));
    // The destination keeps moving, so every agent asks again each interval (0.5 s, 25 steps).
    auto move = [&](int step) {
        for (auto* a : agents) a->SetDestination({18, 10.0f + 0.05f * static_cast<float>(step), 0});
    };
    move(0);
    Steps(1);
    EXPECT_EQ(system.searches(), 20u) << "the first requests come at once";
    // The count is read after the first step, so the initial burst of 20 does not enter the
    // largest number of searches per step.
    uint64_t last = system.searches(), most = 0;
    for (int step = 1; step <= 100; ++step) {
        move(step);
        Steps(1);
        most = std::max(most, system.searches() - last);
        last = system.searches();
    }
    // Twenty agents over 25 steps average less than one search a step. Timers running in unison
    // would give 20 in a single step.
    EXPECT_LE(most, 3u) << "no step serves a burst";
    // Four intervals: each agent once early, then each full interval.
    EXPECT_GE(system.searches() - 20, 70u);
    // Twenty agents asking once in each of four intervals make 80 searches, and the bounds allow
    // ten either way.
    EXPECT_LE(system.searches() - 20, 90u);
}

TEST_F(PathAgentTest, UnreachableDestinationEndsAtTheNearestReachableNode) {
    auto* agent = MakeAgent("zombie", {2, 2}, testsupport::kDynamic, 6);
    agent->SetDestination({14, 14, 0});  // inside the walled island
    for (int i = 0; i < 300 && !agent->reachedEndOfPath(); ++i) Steps(1);
    EXPECT_TRUE(agent->reachedEndOfPath());
    // The path ends outside the island's wall, about 3.5 units from the destination. Reaching the
    // end of the path therefore does not mean reaching the destination.
    EXPECT_NEAR(agent->endOfPath().x, 13.5f, 1e-5);
    EXPECT_NEAR(agent->endOfPath().y, 10.5f, 1e-5);
}

TEST_F(PathAgentTest, SwitchingTheAgentOffClearsItsPath) {
    auto* agent = MakeAgent("zombie", {2, 2});
    agent->SetDestination({10, 2, 0});
    Steps(2);
    ASSERT_TRUE(agent->hasPath());
    agent->SetEnabled(false);
    // No step runs between switching off and these checks: path, request and body velocity are
    // cleared within the call itself.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(testsupport::BodyOf(&agent->gameObject())->velocity(), Vec2(0, 0));
    agent->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(agent->hasPath()) << "it asks again once back";
}

TEST_F(PathAgentTest, WithoutAGraphRequestsFailWithOneWarning) {
    // The replacement engine gets no grid, so there is no graph to search.
    MakeEngine();
    // The capture starts before the first request, otherwise the single warning could be missed.
    engine::LogCapture log;
    auto* a = MakeAgent("a", {0, 0});
    auto* b = MakeAgent("b", {1, 0});
    a->SetDestination({5, 5, 0});
    b->SetDestination({5, 5, 0});
    Steps(3);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(b->hasPath());
    // A failed request is finished, not left waiting, so the agent does not stay pending.
    EXPECT_FALSE(a->pathPending());
    // Two agents over three steps still produce one warning, so the message is not repeated per
    // agent or per request.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no scanned path graph"), 1);
}

}  // namespace
