#pragma once
// Tiny physics worlds built in code, shared by the physics, path-finding and
// game tests: two boxes and a sensor, a corridor with a wall, a grid with an
// island; plus a component that records the contact callbacks it hears.
//
// The engine's fixed step is 0.02 s, so `Frames(n, kStep)` runs exactly n
// physics steps.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace testsupport {

inline constexpr float kStep = 0.02f;

// Layer numbers the fixtures use (named by `NameTestLayers`).
struct TestLayer {
    static constexpr int Default = 0;
    static constexpr int Wall = 6;
    static constexpr int Character = 8;
    static constexpr int Enemy = 9;
    static constexpr int Item = 10;
};

inline void NameTestLayers(engine::PhysicsWorld& world) {
    world.layers().SetLayerName(TestLayer::Wall, "Wall");
    world.layers().SetLayerName(TestLayer::Character, "Character");
    world.layers().SetLayerName(TestLayer::Enemy, "Enemy");
    world.layers().SetLayerName(TestLayer::Item, "Item");
}

// Records "B", "S" and "E" (begin, stay, end) with the other object's name.
class ContactLog : public engine::Component {
public:
    struct Event {
        char kind;
        std::string other;
        uint64_t otherId;
    };
    std::vector<Event> events;
    // Runs after each event is recorded (a handler that reacts).
    std::function<void(char, engine::Collider&)> react;

    void OnContactBegin(engine::Collider& c) override { Record('B', c); }
    void OnContactStay(engine::Collider& c) override { Record('S', c); }
    void OnContactEnd(engine::Collider& c) override { Record('E', c); }

    int Count(char kind, const std::string& other = {}) const {
        int n = 0;
        for (const auto& e : events)
            if (e.kind == kind && (other.empty() || e.other == other)) ++n;
        return n;
    }
    // "B:a E:b" in the order heard; stays left out unless asked.
    std::string Text(bool withStays = false) const {
        std::string out;
        for (const auto& e : events) {
            if (e.kind == 'S' && !withStays) continue;
            if (!out.empty()) out += ' ';
            out += e.kind;
            out += ':' + e.other;
        }
        return out;
    }
    void Clear() { events.clear(); }

private:
    void Record(char kind, engine::Collider& c) {
        events.push_back({kind, c.gameObject().name(), c.id()});
        if (react) react(kind, c);
    }
};

struct BodySpec {
    bool hasBody = false;
    engine::BodyType type = engine::BodyType::Dynamic;
};
inline constexpr BodySpec kNoBody{};
inline constexpr BodySpec kDynamic{true, engine::BodyType::Dynamic};
inline constexpr BodySpec kKinematic{true, engine::BodyType::Kinematic};
inline constexpr BodySpec kStatic{true, engine::BodyType::Static};

inline engine::GameObject* MakeObject(engine::Engine& eng, const std::string& name, engine::Vec2 at, int layer,
                                      BodySpec body) {
    engine::GameObject* go = eng.world().CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    if (body.hasBody) go->AddComponent<engine::PhysicsBody>()->SetBodyType(body.type);
    return go;
}

inline engine::GameObject* MakeBox(engine::Engine& eng, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                                   BodySpec body = kNoBody, bool trigger = false, int layer = TestLayer::Default) {
    engine::GameObject* go = MakeObject(eng, name, at, layer, body);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

inline engine::GameObject* MakeCircle(engine::Engine& eng, const std::string& name, engine::Vec2 at, float radius,
                                      BodySpec body = kNoBody, bool trigger = false, int layer = TestLayer::Default) {
    engine::GameObject* go = MakeObject(eng, name, at, layer, body);
    auto* circle = go->AddComponent<engine::CircleCollider>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(trigger);
    return go;
}

inline engine::PhysicsBody* BodyOf(engine::GameObject* go) { return go->GetComponent<engine::PhysicsBody>(); }
inline engine::Collider* ColliderOf(engine::GameObject* go) { return go->GetComponent<engine::Collider>(); }

// Two dynamic unit boxes at x = -3 and x = +3 and a static 1 x 1 trigger
// ("sensor", with a ContactLog) at the origin, all on Default.
struct TwoBoxesAndSensor {
    engine::GameObject* left;
    engine::GameObject* right;
    engine::GameObject* sensor;
    ContactLog* log;
};
inline TwoBoxesAndSensor BuildTwoBoxesAndSensor(engine::Engine& eng) {
    TwoBoxesAndSensor w{};
    w.left = MakeBox(eng, "left", {-3, 0}, {1, 1}, kDynamic);
    w.right = MakeBox(eng, "right", {3, 0}, {1, 1}, kDynamic);
    w.sensor = MakeBox(eng, "sensor", {0, 0}, {1, 1}, kNoBody, true);
    w.log = w.sensor->AddComponent<ContactLog>();
    return w;
}

// A corridor along x from 0 to 20 between walls at y = +-2 (1 thick), with a
// wall across it at x = 10 (0.5 thick) and a crate trigger at x = 5. Walls
// are on the Wall layer.
struct CorridorWithWall {
    engine::GameObject* top;
    engine::GameObject* bottom;
    engine::GameObject* wall;
    engine::GameObject* crate;
};
inline CorridorWithWall BuildCorridorWithWall(engine::Engine& eng) {
    CorridorWithWall w{};
    w.top = MakeBox(eng, "top", {10, 2.5f}, {20, 1}, kNoBody, false, TestLayer::Wall);
    w.bottom = MakeBox(eng, "bottom", {10, -2.5f}, {20, 1}, kNoBody, false, TestLayer::Wall);
    w.wall = MakeBox(eng, "wall", {10, 0}, {0.5f, 4}, kNoBody, false, TestLayer::Wall);
    w.crate = MakeBox(eng, "crate", {5, 0}, {1, 1}, kNoBody, true, TestLayer::Item);
    return w;
}

// A 20 x 20 grid of unit nodes from (0, 0) whose obstacles are on the Wall
// layer: a closed square ring of walls around the island x, y in [12, 16]
// (walkable inside but out of reach), and a bar from (4, 4) to (4, 12). A
// trigger on the Wall layer at (16, 4) must not block.
struct GridWithIsland {
    engine::GridGraph* graph;
    std::vector<engine::GameObject*> walls;
    engine::GameObject* trigger;
};
inline GridWithIsland BuildGridWithIsland(engine::Engine& eng, float collisionRadius = 0.4f) {
    GridWithIsland w{};
    auto wall = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
        w.walls.push_back(MakeBox(eng, name, at, size, kNoBody, false, TestLayer::Wall));
    };
    wall("ringBottom", {14, 11.5f}, {6, 1});
    wall("ringTop", {14, 16.5f}, {6, 1});
    wall("ringLeft", {11.5f, 14}, {1, 6});
    wall("ringRight", {16.5f, 14}, {1, 6});
    wall("bar", {4.5f, 8}, {1, 8});
    w.trigger = MakeBox(eng, "zone", {16.5f, 4.5f}, {3, 3}, kNoBody, true, TestLayer::Wall);
    engine::GameObject* go = eng.world().CreateObject("graph");
    w.graph = go->AddComponent<engine::GridGraph>();
    engine::GridGraphSettings s;
    s.origin = {0, 0};
    s.width = 20;
    s.height = 20;
    s.nodeSize = 1;
    s.obstacleMask = 1u << TestLayer::Wall;
    s.collisionRadius = collisionRadius;
    w.graph->SetSettings(s);
    w.graph->Scan();
    return w;
}

}  // namespace testsupport
