// A battle-like frame before any game logic: 10 squad members on kinematic
// bodies circling the middle of a walled 40 x 40 room, 31 zombies on path
// agents chasing them over the room's grid graph, 200 trigger projectiles
// flying through, circle and line queries from every member each frame,
// 1,000 busy components (a sequence, a looping tween, Tick and LateTick),
// 2,000 pre-spawned pooled objects that are never used, one bus post a frame
// to 30 listeners, and a draw list of 240 sprites through the main camera.
//
// Frames are 1/60 s and physics steps 0.02 s, so five frames in six run a
// step. The second run leaves the draw system out, to show the rest apart. The time of each frame is the engine's share (the components do
// next to nothing); besides the mean per frame it reports the median and
// the worst frame, and the path searches of the busiest frame, so a burst of
// path requests shows up.
#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/EventDispatcher.h"

namespace {

constexpr int kWall = 6;
constexpr int kCharacter = 8;
constexpr int kEnemy = 9;
constexpr int kBullet = 10;
constexpr float kHalf = 20;

using benchsupport::BenchFolder;

uint32_t gSeed = 5;
float Next() {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<float>(gSeed >> 8) / static_cast<float>(1u << 24);
}

// A squad member: circles the room's middle and looks for the nearest
// zombie in range with a clear line to it.
class Member : public engine::Component {
public:
    float radius = 5, speed = 1, phase = 0;
    int seen = 0;
    void PhysicsTick() override {
        if (!body) body = GetComponent<engine::PhysicsBody>();
        const double t = engine::Engine::Current().clock().fixedTime();
        const float a = phase + static_cast<float>(t) * speed;
        body->SetVelocity(engine::Vec2{-std::sin(a), std::cos(a)} * (radius * speed));
    }
    void Tick() override {
        auto& physics = engine::PhysicsWorld::Current();
        const engine::Vec2 at = transform().position().xy();
        for (engine::Collider* c : physics.OverlapCircleAll(at, 8, 1u << kEnemy)) {
            const engine::Vec2 to = c->transform().position().xy();
            if (!physics.Linecast(at, to, 1u << kWall)) {
                ++seen;
                break;
            }
        }
    }

private:
    engine::PhysicsBody* body = nullptr;
};

class Bullet : public engine::Component {
public:
    uint64_t* hits = nullptr;
    void PhysicsTick() override {
        const engine::Vec3 p = transform().position();
        if (std::abs(p.x) > kHalf || std::abs(p.y) > kHalf) transform().SetPosition(engine::Vec2{-p.x * 0.95f, -p.y * 0.95f});
    }
    void OnContactBegin(engine::Collider&) override { ++*hits; }
};

class Busy : public engine::Component {
public:
    float acc = 0;
    int events = 0;
    void OnFirstFrame() override {
        StartSequence("Pulse", Pulse());
        engine::Engine::Current().tweens().Move(transform(), {10, 5, 0}, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
    }
    void Tick() override { acc += engine::Engine::Current().clock().deltaTime(); }
    void LateTick() override { acc *= 0.999f; }
    void OnEvent(engine::Component*, const std::any&) { ++events; }

private:
    engine::Sequence Pulse() {
        for (;;) {
            co_await engine::Wait::Seconds(0.25);
            acc += 1;
        }
    }
};

// What a pooled zombie or coin carries while it waits in its pool.
class Pooled : public engine::Component {
public:
    float acc = 0;
    void Tick() override { acc += 1; }
    void LateTick() override { acc *= 0.5f; }
    void PhysicsTick() override { acc -= 1; }
};

struct Battle {
    std::unique_ptr<engine::Engine> engine;
    uint64_t hits = 0;
    std::vector<Busy*> listeners;

    explicit Battle(bool draw) {
        engine::Log::SetEcho(false);
        gSeed = 5;
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{BenchFolder() / "data", BenchFolder() / "assets"});
        EventDispatcher::ClearAllListener();
        engine::World& world = engine->world();
        if (draw) engine::DrawSystem::Of(*engine);
        world.CreateObject("Main Camera")->AddComponent<engine::Camera>()->SetOrthographicSize(kHalf);

        auto wall = [&](engine::Vec2 at, engine::Vec2 size) {
            auto* go = world.CreateObject("wall");
            go->SetLayer(kWall);
            go->transform().SetPosition(at);
            go->AddComponent<engine::BoxCollider>()->SetSize(size);
        };
        wall({0, kHalf}, {2 * kHalf, 1});
        wall({0, -kHalf}, {2 * kHalf, 1});
        wall({kHalf, 0}, {1, 2 * kHalf});
        wall({-kHalf, 0}, {1, 2 * kHalf});
        for (int i = 0; i < 8; ++i) wall({-15 + 30 * Next(), -15 + 30 * Next()}, {1 + 2 * Next(), 1 + 2 * Next()});

        auto* graphObject = world.CreateObject("graph");
        auto* graph = graphObject->AddComponent<engine::GridGraph>();
        engine::GridGraphSettings s;
        s.origin = {-kHalf, -kHalf};
        s.width = static_cast<int>(2 * kHalf);
        s.height = s.width;
        s.nodeSize = 1;
        s.obstacleMask = 1u << kWall;
        s.collisionRadius = 0.4f;
        graph->SetSettings(s);
        graph->Scan();

        auto sprite = [](engine::GameObject* go, const char* name, const char* layer) {
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(name);
            r->SetSortingLayerName(layer);
        };
        std::vector<engine::Transform*> members;
        for (int i = 0; i < 10; ++i) {
            auto* go = world.CreateObject("member");
            go->SetLayer(kCharacter);
            go->SetTag("Player");
            const float r = 3 + 0.5f * static_cast<float>(i), a = 0.6f * static_cast<float>(i);
            go->transform().SetPosition(engine::Vec2{r * std::cos(a), r * std::sin(a)});
            go->AddComponent<engine::PhysicsBody>()->SetBodyType(engine::BodyType::Kinematic);
            go->AddComponent<engine::CircleCollider>()->SetRadius(0.4f);
            auto* m = go->AddComponent<Member>();
            m->radius = r;
            m->phase = a;
            m->speed = 0.3f + 0.05f * static_cast<float>(i);
            sprite(go, "Member", "Character");
            members.push_back(&go->transform());
        }
        for (int i = 0; i < 31; ++i) {
            auto* go = world.CreateObject("zombie");
            go->SetLayer(kEnemy);
            go->SetTag("Enemy");
            const float a = 6.2832f * static_cast<float>(i) / 31;
            go->transform().SetPosition(engine::Vec2{17 * std::cos(a), 17 * std::sin(a)});
            go->AddComponent<engine::PhysicsBody>()->SetConstraints(engine::BodyConstraints::FreezeRotation);
            go->AddComponent<engine::CapsuleCollider>()->SetSize({0.5f, 1});
            go->AddComponent<engine::PathAgent>()->SetMaxSpeed(2.5f);
            go->AddComponent<engine::DestinationSetter>()->SetTarget(members[static_cast<size_t>(i) % members.size()]);
            sprite(go, "Zombie", "Character");
        }
        for (int i = 0; i < 200; ++i) {
            auto* go = world.CreateObject("bullet");
            go->SetLayer(kBullet);
            go->transform().SetPosition(engine::Vec2{-kHalf + 2 * kHalf * Next(), -kHalf + 2 * kHalf * Next()});
            auto* body = go->AddComponent<engine::PhysicsBody>();
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetSize({0.2f, 0.1f});
            box->SetIsTrigger(true);
            const float a = 6.2832f * Next();
            body->SetVelocity(engine::Vec2{std::cos(a), std::sin(a)} * 15.0f);
            go->AddComponent<Bullet>()->hits = &hits;
            if (i < 199) sprite(go, "Bullet", "Item");
        }
        for (int i = 0; i < 1000; ++i) {
            auto* b = world.CreateObject("busy")->AddComponent<Busy>();
            if (i < 30) {
                EventDispatcher::RegisterListener(EventID::ZombieDead, EventCallback(b, &Busy::OnEvent));
                listeners.push_back(b);
            }
        }
        // Pool pre-spawn: made active (OnCreate, OnShow), then switched off.
        auto* pool = world.CreateObject("pool");
        for (int i = 0; i < 2000; ++i) {
            auto* go = world.CreateObject("ZombieNormal(Clone)", &pool->transform());
            go->AddComponent<Pooled>();
            sprite(go, "Zombie", "Character");
            go->SetActive(false);
        }
        for (int i = 0; i < 120; ++i) Frame();  // settle: first frames, first paths, pools
    }

    void Frame() {
        engine->step(1.0f / 60);
        EventDispatcher::PostEvent(EventID::ZombieDead, nullptr);
    }
};

// Argument 1: with the draw list built each frame; 0: without a draw system.
void BM_BattleFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Battle battle(draw);
    auto& paths = engine::PathfindingSystem::Of(*battle.engine);
    const size_t sprites = draw ? engine::DrawSystem::Of(*battle.engine).list().size() : 0;
    std::vector<double> frames;
    frames.reserve(1 << 16);
    uint64_t searches = paths.searches(), maxSearches = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        maxSearches = std::max(maxSearches, paths.searches() - searches);
        searches = paths.searches();
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[frames.size() * 99 / 100];
        state.counters["worst_us"] = frames.back();
    }
    state.counters["searches_max"] = static_cast<double>(maxSearches);
    state.counters["draw_items"] = static_cast<double>(sprites);
    EventDispatcher::ClearAllListener();
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// One post to many listeners (quadratic when each call copies or searches the list).
void BM_PostEventListeners(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({BenchFolder() / "data", BenchFolder() / "assets"});
    EventDispatcher::ClearAllListener();
    std::vector<Busy*> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        auto* b = eng.world().CreateObject("L")->AddComponent<Busy>();
        EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(b, &Busy::OnEvent));
        listeners.push_back(b);
    }
    for (auto _ : state) EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    benchmark::DoNotOptimize(listeners[0]->events);
    EventDispatcher::ClearAllListener();
}
BENCHMARK(BM_PostEventListeners)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
