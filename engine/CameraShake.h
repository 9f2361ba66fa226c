#pragma once
// Shaking the camera: a component on the camera's object that adds a
// passing offset to the object's position, on top of whatever placed the
// camera this frame (CameraFollow.h runs first in the same slot).
//
// A shake lasts `duration` seconds; its offset at time t is
//   strength.x * k * sin(2 pi f t),  strength.y * k * sin(2 pi f t * 1.3 + 0.7),
// with k = 1 - t / duration (it fades to nothing) and f the frequency in
// oscillations a second: deterministic, so a replay shakes alike. Shakes
// started while one runs add up. At the end the offset is taken away again,
// so a shaken camera that nothing else moves comes back exactly where it
// was. Time is scaled unless `useUnscaledTime` (a pause freezes a shake).
//
// Presets are scene data; the component starts with one, "Default"
// (0.35 x 0.35 units, 0.3 s, 22 a second), so preset 0 always exists until
// the list is replaced. Shaking by an index the list lacks logs a warning
// and does nothing.
//
// The offset applied in the last frame is taken back at the start of the
// next camera slot, before the follow runs; when something else moved the
// camera in between, its new position is taken as it is.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct ShakePreset {
    std::string name = "Default";
    Vec2 strength{0.35f, 0.35f};  // world units, peak offset per axis
    float duration = 0.3f;        // seconds
    float frequency = 22;         // oscillations a second
};

class CameraShake : public Component {
public:
    std::vector<ShakePreset> presets{ShakePreset{}};
    bool useUnscaledTime = false;

    void Shake(int presetIndex);
    void Shake(const ShakePreset& preset);
    void StopShaking();
    bool isShaking() const { return !running_.empty(); }
    // The offset this frame's shakes add (zero when none runs).
    Vec2 currentOffset() const { return applied_; }

    // The camera-follow slot: take back the last offset / advance by `dt`
    // and add the new one.
    void Unapply();
    void Apply(float dt);

    void OnShow() override;
    void OnHide() override;

private:
    struct Running {
        ShakePreset preset;
        float time = 0;
    };
    std::vector<Running> running_;
    Vec2 applied_;
    Vec3 base_;      // the position before the last Apply
    Vec3 placedAt_;  // the position after it
    bool hasApplied_ = false;
};

}  // namespace engine
