// The physics layer's cost: one physics step of a room of 20, 100 and 200
// agents chasing 10 targets among 200 projectiles, through the layer (as
// components on scene objects, with trigger bookkeeping and transform sync)
// and through plain Box2D on the same bodies, side by side; the same room
// with the agents on grid path finding; and one path request across a
// 100 x 100 grid.
#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "ReferenceRoom.h"

namespace {

// Used both as the frame length given to the engine and as the plain room's step, so the two rooms
// advance by equal amounts.
constexpr float kStep = 0.02f;
// A layer index, not a mask: the graphs turn it into the bit 1u << 6, which is 64.
constexpr int kWall = 6;

using benchsupport::BenchFolder;

// One instance is shared by all projectiles of a room. The totals only grow, so a benchmark takes
// a copy before its loop and reports the difference.
struct Counters {
    uint64_t begins = 0, ends = 0;
};

// Steers its body straight at its target each physics step (the plain room's rule).
class Chaser : public engine::Component {
public:
    // Has to be set before the first physics step, because PhysicsTick dereferences it unchecked.
    engine::Transform* target = nullptr;
    float speed = 3;
    void PhysicsTick() override {
        if (!body) body = GetComponent<engine::PhysicsBody>();
        const engine::Vec2 to = target->position().xy() - body->position();
        const float len = to.Length();
        // Scales the offset to length speed: an offset of (3, 4) at speed 3 gives (1.8, 2.4).
        // Closer than 1e-5 the body stops instead, which avoids a division by zero.
        body->SetVelocity(len > 1e-5f ? to * (speed / len) : engine::Vec2{});
    }

private:
    engine::PhysicsBody* body = nullptr;
};

// Drives a target round its circle by velocity alone. Its position is set once, at time 0, and the
// body then follows the tangent that the layout gives for each step.
class Orbiter : public engine::Component {
public:
    const engine::RoomLayout* layout = nullptr;
    int index = 0;
    double time = 0;
    void PhysicsTick() override {
        if (!body) body = GetComponent<engine::PhysicsBody>();
        body->SetVelocity(layout->TargetVelocity(index, time));
        // Advanced after the velocity is read, so each step uses the tangent at its start, as
        // ReferenceRoom::Step does.
        time += kStep;
    }

private:
    engine::PhysicsBody* body = nullptr;
};

class Projectile : public engine::Component {
public:
    const engine::RoomLayout* layout = nullptr;
    Counters* counters = nullptr;
    void PhysicsTick() override {
        const engine::Vec3 p = transform().position();
        const engine::Vec2 w = layout->Wrap(p.xy());
        // Moves the object only when it has left the room. The exact comparison works because Wrap
        // returns coordinates inside the room unchanged.
        if (w.x != p.x || w.y != p.y) transform().SetPosition(w);
    }
    void OnContactBegin(engine::Collider&) override { ++counters->begins; }
    void OnContactEnd(engine::Collider&) override { ++counters->ends; }
};

// The room as scene objects on the layer.
struct LayerRoom {
    std::unique_ptr<engine::Engine> engine;
    // Orbiters and projectiles keep the addresses of layout and counters, so a LayerRoom must stay
    // where it was built; moving it would leave them pointing at the old one.
    engine::RoomLayout layout;
    Counters counters;

    LayerRoom(const engine::RoomSpec& spec, bool pathAgents) {
        // Comes before the engine is created, so its start-up is covered too.
        engine::Log::SetEcho(false);
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{BenchFolder() / "data", BenchFolder() / "assets"});
        layout = engine::RoomLayout::Make(spec);
        engine::World& world = engine->world();
        for (const auto& box : layout.statics) {
            auto* go = world.CreateObject("wall");
            go->SetLayer(kWall);
            go->transform().SetPosition(box.center);
            go->AddComponent<engine::BoxCollider>()->SetSize(box.size);
        }
        std::vector<engine::Transform*> targets;
        for (int i = 0; i < spec.targets; ++i) {
            auto* go = world.CreateObject("target");
            // The position at time 0 matches the Orbiter's starting time; a different start would
            // shift the whole circle.
            go->transform().SetPosition(layout.TargetAt(i, 0));
            go->AddComponent<engine::PhysicsBody>()->SetBodyType(engine::BodyType::Kinematic);
            go->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
            auto* orbit = go->AddComponent<Orbiter>();
            orbit->layout = &layout;
            orbit->index = i;
            targets.push_back(&go->transform());
        }
        for (size_t i = 0; i < layout.agents.size(); ++i) {
            auto* go = world.CreateObject("agent");
            go->transform().SetPosition(layout.agents[i]);
            auto* body = go->AddComponent<engine::PhysicsBody>();
            body->SetConstraints(engine::BodyConstraints::FreezeRotation);
            // Same outline as the plain room's agent, which is two circles of radius 0.25 and a
            // box between them, 0.5 wide and 1 high in all.
            go->AddComponent<engine::CapsuleCollider>()->SetSize({0.5f, 1});
            // Make stores a usable index only when spec.targets is above zero, so a room with
            // agents needs at least one target here.
            engine::Transform* target = targets[static_cast<size_t>(layout.agentTarget[i])];
            // Either way the agent gets the same target and speed; only the steering differs, by
            // path or in a straight line.
            if (pathAgents) {
                auto* agent = go->AddComponent<engine::PathAgent>();
                agent->SetMaxSpeed(spec.agentSpeed);
                go->AddComponent<engine::DestinationSetter>()->SetTarget(target);
            } else {
                auto* chase = go->AddComponent<Chaser>();
                chase->target = target;
                chase->speed = spec.agentSpeed;
            }
        }
        for (size_t i = 0; i < layout.projectiles.size(); ++i) {
            auto* go = world.CreateObject("projectile");
            go->transform().SetPosition(layout.projectiles[i]);
            auto* body = go->AddComponent<engine::PhysicsBody>();
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetSize({0.2f, 0.1f});
            box->SetIsTrigger(true);
            // Set once. Projectile later changes only the position, so a wrapped projectile keeps
            // its course.
            body->SetVelocity(layout.projectileVelocity[i]);
            auto* p = go->AddComponent<Projectile>();
            p->layout = &layout;
            p->counters = &counters;
        }
        if (pathAgents) {
            auto* go = world.CreateObject("graph");
            auto* graph = go->AddComponent<engine::GridGraph>();
            engine::GridGraphSettings s;
            // Lays one-unit nodes over the inside of the room: with half = 10 the grid starts at
            // (-10, -10) and has 20 x 20 nodes. A fractional room size is cut down to whole nodes.
            s.origin = {-layout.half, -layout.half};
            s.width = static_cast<int>(2 * layout.half);
            s.height = s.width;
            s.nodeSize = 1;
            // Only objects put on the wall layer block nodes, so the moving bodies leave no holes
            // in the graph.
            s.obstacleMask = 1u << kWall;
            s.collisionRadius = 0.4f;
            graph->SetSettings(s);
            // Must follow both the settings and the placing of the walls, since the scan reads
            // them.
            graph->Scan();
        }
        for (int i = 0; i < 50; ++i) engine->step(kStep);  // settle: first frames, first paths
    }
};

void Report(benchmark::State& state, uint64_t begins, uint64_t ends, uint64_t steps) {
    state.counters["begins/step"] = static_cast<double>(begins) / static_cast<double>(steps);
    state.counters["ends/step"] = static_cast<double>(ends) / static_cast<double>(steps);
}

void BM_RoomRawBox2D(benchmark::State& state) {
    engine::RoomSpec spec;
    spec.agents = static_cast<int>(state.range(0));
    engine::ReferenceRoom room(spec);
    // The same 50 settling steps as in LayerRoom, so both rooms are measured from the same
    // simulated second on.
    for (int i = 0; i < 50; ++i) room.Step(kStep);
    const uint64_t b0 = room.sensorBegins(), e0 = room.sensorEnds();
    uint64_t steps = 0;
    for (auto _ : state) {
        room.Step(kStep);
        ++steps;
    }
    Report(state, room.sensorBegins() - b0, room.sensorEnds() - e0, steps);
}
BENCHMARK(BM_RoomRawBox2D)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RoomLayer(benchmark::State& state) {
    engine::RoomSpec spec;
    spec.agents = static_cast<int>(state.range(0));
    LayerRoom room(spec, false);
    // A copy, not a reference: it freezes the totals after settling, so only contacts from the
    // timed loop are reported.
    const Counters start = room.counters;
    uint64_t steps = 0;
    for (auto _ : state) {
        room.engine->step(kStep);  // one frame, one physics step
        ++steps;
    }
    Report(state, room.counters.begins - start.begins, room.counters.ends - start.ends, steps);
}
BENCHMARK(BM_RoomLayer)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RoomLayerPathAgents(benchmark::State& state) {
    engine::RoomSpec spec;
    spec.agents = static_cast<int>(state.range(0));
    LayerRoom room(spec, true);
    const Counters start = room.counters;
    uint64_t steps = 0;
    for (auto _ : state) {
        room.engine->step(kStep);
        ++steps;
    }
    Report(state, room.counters.begins - start.begins, room.counters.ends - start.ends, steps);
}
BENCHMARK(BM_RoomLayerPathAgents)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// One request corner to corner on a 100 x 100 grid with scattered blocks.
void BM_PathRequest100x100(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({BenchFolder() / "data", BenchFolder() / "assets"});
    // A fixed seed gives the same blocks on each run, so timings with and without smoothing
    // concern the same grid.
    uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 120; ++i) {
        auto* go = eng.world().CreateObject("block");
        go->SetLayer(kWall);
        // Centres fall between 5 and 95 and sides are under 5 long, so no block reaches below 2.5
        // or beyond 97.5. That keeps both ends of the request below free, even with the 0.4
        // collision radius. Braces evaluate left to right, which fixes the order of the draws.
        go->transform().SetPosition(engine::Vec2{5 + 90 * next(), 5 + 90 * next()});
        go->AddComponent<engine::BoxCollider>()->SetSize({1 + 4 * next(), 1 + 4 * next()});
    }
    auto* graph = eng.world().CreateObject("graph")->AddComponent<engine::GridGraph>();
    engine::GridGraphSettings s;
    s.width = 100;
    s.height = 100;
    s.obstacleMask = 1u << kWall;
    s.collisionRadius = 0.4f;
    // Argument 1 measures the request with path smoothing, argument 0 without it.
    s.smoothPaths = state.range(0) != 0;
    graph->SetSettings(s);
    graph->Scan();
    int expanded = 0;
    size_t points = 0;
    for (auto _ : state) {
        engine::PathResult r = graph->FindPath({1, 1}, {98.5f, 97.5f});
        // Overwritten, not summed: each iteration asks for the same path on an unchanged graph, so
        // the last result stands for them all.
        expanded = r.expanded;
        points = r.points.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["expanded"] = expanded;
    state.counters["waypoints"] = static_cast<double>(points);
    state.counters["walkable"] = graph->walkableCount();
}
BENCHMARK(BM_PathRequest100x100)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
