#include "engine/CameraShake.h"

#include <cmath>
#include <numbers>

#include "engine/ActiveRegistry.h"
#include "engine/CameraRig.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void CameraShake::Shake(int presetIndex) {
    if (presetIndex < 0 || presetIndex >= static_cast<int>(presets.size())) {
        Log::Warning("CameraShake on '" + name() + "' has no preset " + std::to_string(presetIndex) + " (" +
                     std::to_string(presets.size()) + " presets)");
        return;
    }
    Shake(presets[static_cast<size_t>(presetIndex)]);
}

void CameraShake::Shake(const ShakePreset& preset) {
    if (preset.duration <= 0) return;
    running_.push_back({preset, 0});
}

void CameraShake::StopShaking() { running_.clear(); }

void CameraShake::Unapply() {
    if (!hasApplied_) return;
    hasApplied_ = false;
    Transform& t = transform();
    // Something else placed the camera since: its position stands as it is.
    const Vec3 now = t.position();
    if (std::fabs(now.x - placedAt_.x) > 1e-4f || std::fabs(now.y - placedAt_.y) > 1e-4f) return;
    t.SetPosition(base_);  // exactly where it was, no rounding from adding and taking away
}

void CameraShake::Apply(float dt) {
    Vec2 sum;
    for (Running& r : running_) r.time += dt;
    std::erase_if(running_, [](const Running& r) { return r.time >= r.preset.duration; });
    for (const Running& r : running_) {
        const float k = 1 - r.time / r.preset.duration;
        const float phase = 2 * std::numbers::pi_v<float> * r.preset.frequency * r.time;
        sum = sum + Vec2{r.preset.strength.x * k * std::sin(phase), r.preset.strength.y * k * std::sin(phase * 1.3f + 0.7f)};
    }
    applied_ = sum;
    if (running_.empty()) return;
    Transform& t = transform();
    const Vec3 p = t.position();
    base_ = p;
    placedAt_ = {p.x + sum.x, p.y + sum.y, p.z};
    t.SetPosition(placedAt_);
    hasApplied_ = true;
}

void CameraShake::OnShow() {
    Engine& engine = gameObject().world().engine();
    CameraRig::Of(engine);
    ActiveRegistry<CameraShake>::Of(engine).Add(this);
}

void CameraShake::OnHide() {
    // A shake switched off mid-way leaves the camera where the shake put it
    // no longer: its offset goes.
    Unapply();
    running_.clear();
    applied_ = {};
    ActiveRegistry<CameraShake>::Of(gameObject().world().engine()).Remove(this);
}

}  // namespace engine
