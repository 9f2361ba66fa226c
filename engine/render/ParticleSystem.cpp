/*
 * Steps particles in world space and draws each as one screen quad. Tick passes the frame's delta
 * to Simulate, which ages, moves and removes the living particles before it emits, so new ones
 * first move in the next step. Bursts and the steady rate both go through Emit, which holds the
 * particle cap.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

float ParticleSystem::Unit() { return static_cast<float>(random_.Next()) / 4294967296.0f; }

// The multiplier is odd, so different instance ids give different 64-bit seeds and systems do not
// all draw the same sequence.
void ParticleSystem::OnCreate() { random_.SetSeed(InstanceId() * 0x9e3779b97f4a7c15ULL + 1); }

void ParticleSystem::OnRendererShow() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnRendererHide() {
    // The flag must drop here, because Play returns early on a system that is still emitting and
    // the next show would start no new cycle.
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Playing again during a cycle neither restarts it nor repeats the burst.
        if (p.emitting_) return;
        p.emitting_ = true;
        p.cycleTime_ = 0;
        p.emitDebt_ = 0;
        p.Emit(p.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        p.emitting_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    const float baseAngle = transform().rotation() + 90.0f;  // the object's up axis
    // The cap is tested before each particle; what does not fit is dropped, not owed to a later
    // step.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // With rotation 0 and a spread of 60, angles run from 60 to 120 degrees, centred on
        // straight up.
        const float angle = (baseAngle + (Unit() - 0.5f) * spreadAngle) * kDeg2Rad;
        Particle p;
        p.position = origin;
        p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * startSpeed;
        // Keeps the lifetime above zero, since Collect divides the age by it.
        p.lifetime = startLifetime > 0 ? startLifetime : 0.0001f;
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: from rest,
        // gravity 10 and dt 0.1 give velocity -1 and a move of -0.1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= duration) {
        // A zero duration has to take the other branch: subtracting it in the loop below would
        // never end.
        if (looping && duration > 0) {
            // Emission up to the cycle's end, then a new cycle with its burst.
            while (cycleTime_ >= duration) cycleTime_ -= duration;
            Emit(burstCount);
        } else {
            // Only the part of the step inside the cycle emits: at 0.9 of a 1 second cycle, a 0.3
            // step overshoots by 0.2 and emits for 0.1.
            emitTime -= cycleTime_ - duration;
            emitting_ = false;
        }
    }
    // Carries fractions between steps: rate 10 at dt 0.016 owes 0.16 a step, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += rateOverTime * (emitTime > 0 ? emitTime : 0);
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Tick() {
    const Clock& clock = gameObject().world().engine().clock();
    Simulate(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void ParticleSystem::Collect(DrawContext& context) {
    const bool hasSprite = !sprite.empty();
    const SpriteInfo* info = hasSprite ? &context.sprites().Find(sprite) : nullptr;
    const bool found = info && info->found;
    for (const auto& p : particles_) {
        DrawItem item;
        item.kind = hasSprite ? DrawKind::Sprite : DrawKind::Rect;
        if (info) item.sprite = info->name;
        item.placeholder = hasSprite && !found;
        item.position = p.position;
        item.color = Color::Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
        const float h = 0.5f * p.size;
        const Vec3 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; ++i) item.quad[i] = context.ToScreen(p.position + corners[i]);
        context.Add(std::move(item));
    }
}

}  // namespace engine
