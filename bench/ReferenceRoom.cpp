/*
 * Generates a repeatable room from a spec and simulates it directly on Box2D, as the yardstick for
 * the engine's physics layer. RoomLayout::Make turns the seed into walls, blocks, circling
 * targets, agents and projectiles, and the layout's own methods then give target motion and edge
 * wrapping. The ReferenceRoom constructor builds one body for each entry, and each Step sets
 * velocities from the layout, wraps stray projectiles and advances the world. Contacts that
 * involve a sensor are counted through the world's listener. Bodies sit in the same order as the
 * layout's entries, so an index means the same thing in both.
 */
#include "ReferenceRoom.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

namespace {
// A small generator of its own, so building a room never disturbs the
// game's shared random sequence.
struct Lcg {
    uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which is the reduction this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Maps the draw linearly: Range(-4, 4) with a draw of 0.25 gives -2.
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};
}  // namespace

// The same spec yields the same room, because all draws come from one generator in a fixed order.
// Adding, removing or reordering a draw changes everything placed after it.
RoomLayout RoomLayout::Make(const RoomSpec& spec) {
    RoomLayout r;
    r.half = 0.5f * spec.size;
    const float h = r.half;
    // Walls are one unit thick and centred half a unit outside, so their inner faces lie on the
    // room's edge. For size 20 this one spans y from 10 to 11, and its length of 22 closes the
    // corners.
    r.statics.push_back({{0, h + 0.5f}, {spec.size + 2, 1}});
    r.statics.push_back({{0, -h - 0.5f}, {spec.size + 2, 1}});
    r.statics.push_back({{h + 0.5f, 0}, {1, spec.size + 2}});
    r.statics.push_back({{-h - 0.5f, 0}, {1, spec.size + 2}});
    for (int i = 0; i < 8; ++i) {  // blocks on a ring half way out
        // Steps of an eighth of a turn: block 0 is on the positive x axis, block 2 on the positive
        // y axis.
        const float a = static_cast<float>(i) * 0.785398f;
        r.statics.push_back({{0.6f * h * std::cos(a), 0.6f * h * std::sin(a)}, {2, 2}});
    }
    Lcg rng{spec.seed};
    for (int i = 0; i < spec.targets; ++i) {
        // The centre lies up to 0.2h off the middle on each axis and the radius is at most 0.35h,
        // so a target's centre stays within 0.55h of the middle on either axis.
        r.targetCenters.push_back({rng.Range(-0.2f * h, 0.2f * h), rng.Range(-0.2f * h, 0.2f * h)});
        r.targetRadius.push_back(rng.Range(0.2f * h, 0.35f * h));
        // In radians per second, as TargetAt multiplies it by time to get an angle.
        r.targetSpeed.push_back(rng.Range(0.2f, 0.5f));
        r.targetPhase.push_back(rng.Range(0, 6.2831853f));
    }
    for (int i = 0; i < spec.agents; ++i) {
        // Along the walls, clear of the blocks.
        const float t = rng.Range(-0.9f * h, 0.9f * h);
        // Between 0.8h and 0.9h from the middle: 8 to 9 units out in a room of size 20.
        const float inset = 0.85f * h + rng.Range(-0.05f * h, 0.05f * h);
        Vec2 p;
        switch (i % 4) {
            case 0: p = {t, inset}; break;
            case 1: p = {t, -inset}; break;
            case 2: p = {inset, t}; break;
            default: p = {-inset, t}; break;
        }
        r.agents.push_back(p);
        // Shares the targets out in turn; -1 marks an agent with nothing to chase, which Step
        // skips.
        r.agentTarget.push_back(spec.targets > 0 ? i % spec.targets : -1);
    }
    for (int i = 0; i < spec.projectiles; ++i) {
        r.projectiles.push_back({rng.Range(-h, h), rng.Range(-h, h)});
        const float a = rng.Range(0, 6.2831853f);
        r.projectileVelocity.push_back({spec.projectileSpeed * std::cos(a), spec.projectileSpeed * std::sin(a)});
    }
    return r;
}

Vec2 RoomLayout::TargetAt(int i, double t) const {
    const auto k = static_cast<size_t>(i);
    const float a = targetPhase[k] + targetSpeed[k] * static_cast<float>(t);
    return targetCenters[k] + Vec2{std::cos(a), std::sin(a)} * targetRadius[k];
}

Vec2 RoomLayout::TargetVelocity(int i, double t) const {
    const auto k = static_cast<size_t>(i);
    const float a = targetPhase[k] + targetSpeed[k] * static_cast<float>(t);
    // The time derivative of TargetAt. At radius 2, speed 0.5 and angle 0 it is (0, 1): straight
    // along the tangent, with length radius times angular speed.
    return Vec2{-std::sin(a), std::cos(a)} * (targetRadius[k] * targetSpeed[k]);
}

// Brings a point back in at the opposite side: with half = 10, x = 10.3 becomes -9.7, while
// exactly 10 stays. It shifts by one room width at most, so it must run before a point gets
// further out than that.
Vec2 RoomLayout::Wrap(Vec2 p) const {
    if (p.x > half) p.x -= 2 * half;
    if (p.x < -half) p.x += 2 * half;
    if (p.y > half) p.y -= 2 * half;
    if (p.y < -half) p.y += 2 * half;
    return p;
}

// Holds the Box2D state and is also its contact listener. The world keeps a plain pointer to it,
// so it lives on the heap at a fixed address.
struct ReferenceRoom::Impl : b2ContactListener {
    RoomSpec spec;
    RoomLayout layout;
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> agents, targets, projectiles;
    double time = 0;
    uint64_t begins = 0, ends = 0;

    void BeginContact(b2Contact* c) override {
        // Box2D reports contacts per pair of fixtures, so a projectile crossing an agent can count
        // up to three times, while two overlapping sensors count once.
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++begins;
    }
    void EndContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++ends;
    }
};

ReferenceRoom::ReferenceRoom(const RoomSpec& spec) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.spec = spec;
    m.layout = RoomLayout::Make(spec);
    m.world.SetContactListener(&m);
    // Shared by all fixtures below. CreateFixture clones the shape, so pointing it at a local
    // shape is enough.
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    for (const auto& box : m.layout.statics) {
        b2BodyDef def;
        def.position = {box.center.x, box.center.y};
        b2Body* body = m.world.CreateBody(&def);
        b2PolygonShape s;
        // SetAsBox takes half extents, hence the halving.
        s.SetAsBox(0.5f * box.size.x, 0.5f * box.size.y);
        fd.shape = &s;
        body->CreateFixture(&fd);
    }
    for (Vec2 p : m.layout.agents) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {p.x, p.y};
        def.fixedRotation = true;
        b2Body* body = m.world.CreateBody(&def);
        b2CircleShape top, bottom;
        top.m_radius = bottom.m_radius = 0.25f;
        top.m_p = {0, 0.25f};
        bottom.m_p = {0, -0.25f};
        b2PolygonShape mid;
        mid.SetAsBox(0.25f, 0.25f);
        for (b2Shape* s : std::initializer_list<b2Shape*>{&top, &bottom, &mid}) {
            fd.shape = s;
            body->CreateFixture(&fd);
        }
        b2MassData md;
        body->GetMassData(&md);
        // Has to come after the last fixture, because each CreateFixture with a density recomputes
        // the mass from the shapes.
        md.mass = 1;
        body->SetMassData(&md);
        m.agents.push_back(body);
    }
    for (int i = 0; i < spec.targets; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        const Vec2 p = m.layout.TargetAt(i, 0);
        def.position = {p.x, p.y};
        b2Body* body = m.world.CreateBody(&def);
        b2CircleShape s;
        s.m_radius = 0.5f;
        fd.shape = &s;
        body->CreateFixture(&fd);
        m.targets.push_back(body);
    }
    for (size_t i = 0; i < m.layout.projectiles.size(); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {m.layout.projectiles[i].x, m.layout.projectiles[i].y};
        def.linearVelocity = {m.layout.projectileVelocity[i].x, m.layout.projectileVelocity[i].y};
        b2Body* body = m.world.CreateBody(&def);
        b2PolygonShape s;
        s.SetAsBox(0.1f, 0.05f);
        fd.shape = &s;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        // Reset because fd is reused; a solid fixture added later would otherwise become a sensor.
        fd.isSensor = false;
        m.projectiles.push_back(body);
    }
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
ReferenceRoom::~ReferenceRoom() = default;

// Velocities and wrapping are settled before the world advances, so agents aim at where targets
// stand at the start of the step.
void ReferenceRoom::Step(float dt) {
    Impl& m = *impl_;
    for (size_t i = 0; i < m.targets.size(); ++i) {
        const Vec2 v = m.layout.TargetVelocity(static_cast<int>(i), m.time);
        m.targets[i]->SetLinearVelocity({v.x, v.y});
    }
    for (size_t i = 0; i < m.agents.size(); ++i) {
        const int t = m.layout.agentTarget[i];
        if (t < 0) continue;
        const b2Vec2 to = m.targets[static_cast<size_t>(t)]->GetPosition() - m.agents[i]->GetPosition();
        const float len = to.Length();
        // A factor of 0 stops an agent that is practically on its target and avoids dividing by
        // zero.
        const float k = len > 1e-5f ? m.spec.agentSpeed / len : 0;
        m.agents[i]->SetLinearVelocity({to.x * k, to.y * k});
    }
    for (b2Body* p : m.projectiles) {
        const b2Vec2 at = p->GetPosition();
        const Vec2 w = m.layout.Wrap({at.x, at.y});
        if (w.x != at.x || w.y != at.y) p->SetTransform({w.x, w.y}, p->GetAngle());
    }
    m.world.Step(dt, 8, 3);
    // Advanced last, so the next step's target velocities belong to the moment the bodies have
    // reached.
    m.time += dt;
}

uint64_t ReferenceRoom::sensorBegins() const { return impl_->begins; }
uint64_t ReferenceRoom::sensorEnds() const { return impl_->ends; }
const RoomLayout& ReferenceRoom::layout() const { return impl_->layout; }

}  // namespace engine
