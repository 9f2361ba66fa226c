/*
 * Moves the camera's object towards the average of its targets. Follow passes each followed axis
 * through the dead zone, then smoothing, and clamps last, so smoothing cannot carry the view past
 * the bounds. Each call starts from the transform's current position, so no velocity or earlier
 * aim is stored between frames.
 */
#include "engine/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/ActiveRegistry.h"
#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraRig.h"
#include "engine/World.h"

namespace engine {
namespace {

// One axis of the view [c - half, c + half] kept inside [lo, hi] where used.
float ClampAxis(float c, float half, bool useLo, float lo, bool useHi, float hi) {
    // Must come before the side checks, which would otherwise fight: with bounds 0 to 10 and half
    // 8 they would end at 2, showing -6 to 10, while this gives the centre, 5.
    if (useLo && useHi && hi - lo < 2 * half) return (lo + hi) / 2;
    if (useLo && c - half < lo) c = lo + half;
    if (useHi && c + half > hi) c = hi - half;
    return c;
}

// Moves `camera` just enough that `aim` is within `half` of it.
float DeadZoneAxis(float camera, float aim, float half) {
    // With the camera at 0 and half 1, an aim of 3 gives 2, leaving the aim on the box's edge. A
    // half of 0 returns the aim itself.
    if (aim > camera + half) return aim - half;
    if (aim < camera - half) return aim + half;
    return camera;
}

float SmoothAxis(float from, float to, float smoothness, float dt) {
    // Tested before dt, so an axis without smoothing jumps even when dt is 0; it also keeps the
    // division below away from zero.
    if (smoothness <= 0) return to;
    if (dt <= 0) return from;
    // With smoothness and dt both 0.15, about 63% of the gap closes, so 0 towards 10 gives about
    // 6.3. Remaining fractions multiply, so two half steps land where one full step does.
    return from + (to - from) * (1 - std::exp(-dt / smoothness));
}

}  // namespace

// Duplicates are not checked: a target added twice counts twice in the average, and RemoveTarget
// drops both entries.
void CameraFollow::AddTarget(GameObject& target, Vec2 targetOffset) { targets_.push_back({&target, targetOffset}); }

void CameraFollow::RemoveTarget(const GameObject& target) {
    std::erase_if(targets_, [&](const Target& t) { return t.object.Raw() == &target; });
}

void CameraFollow::SetBounds(CameraBounds* bounds) { bounds_ = bounds; }

Camera* CameraFollow::camera() const { return GetComponent<Camera>(); }

bool CameraFollow::Aim(Vec2& out) const {
    Vec2 sum;
    int count = 0;
    for (const Target& t : targets_) {
        const GameObject* go = t.object.get();
        if (!go || !go->activeInHierarchy()) continue;
        sum = sum + go->transform().position().xy() + t.offset;
        ++count;
    }
    // out is left untouched here, so callers must check the result before using it; this also
    // avoids dividing by zero.
    if (count == 0) return false;
    out = sum * (1.0f / static_cast<float>(count)) + offset;
    return true;
}

Vec2 CameraFollow::Clamp(Vec2 p) const {
    const CameraBounds* b = bounds_.get();
    if (!b) return p;
    const Camera* cam = camera();
    // Without a Camera on this object the view has no size, and only the point itself is kept
    // inside the bounds.
    const float halfH = cam ? cam->orthographicSize() : 0;
    const float halfW = cam ? halfH * cam->aspect() : 0;
    return {ClampAxis(p.x, halfW, b->useLeft, b->left, b->useRight, b->right),
            ClampAxis(p.y, halfH, b->useBottom, b->bottom, b->useTop, b->top)};
}

void CameraFollow::JumpToTarget() {
    Vec2 aim;
    if (!Aim(aim)) return;
    const Vec3 now = transform().position();
    Vec2 next{followHorizontal ? aim.x : now.x, followVertical ? aim.y : now.y};
    // Clamping covers both axes, so one that is not followed can still be moved back inside the
    // bounds.
    next = Clamp(next);
    transform().SetPosition({next.x, next.y, now.z});
}

void CameraFollow::Follow(float dt) {
    Vec2 aim;
    if (!Aim(aim)) return;
    const Vec3 now = transform().position();
    Vec2 next = now.xy();
    if (followHorizontal) {
        // deadZone holds the full width, hence the half. Smoothing then heads for the point that
        // puts the aim on the box's edge, not for the aim itself.
        const float want = DeadZoneAxis(now.x, aim.x, deadZone.x / 2);
        next.x = SmoothAxis(now.x, want, smoothness.x, dt);
    }
    if (followVertical) {
        const float want = DeadZoneAxis(now.y, aim.y, deadZone.y / 2);
        next.y = SmoothAxis(now.y, want, smoothness.y, dt);
    }
    next = Clamp(next);
    if (next.x != now.x || next.y != now.y) transform().SetPosition({next.x, next.y, now.z});
}

void CameraFollow::OnShow() {
    Engine& engine = gameObject().world().engine();
    CameraRig::Of(engine);
    ActiveRegistry<CameraFollow>::Of(engine).Add(this);
}

// The registry holds plain pointers, so the component must leave it before it is freed.
void CameraFollow::OnHide() { ActiveRegistry<CameraFollow>::Of(gameObject().world().engine()).Remove(this); }

}  // namespace engine
