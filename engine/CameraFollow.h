#pragma once
// The camera following the game: a component on the camera's object that
// moves that object after its targets, within optional bounds, with
// smoothing and a dead zone. It runs in the frame's camera-follow slot
// (Engine.h: after LateTick, so after everything that moves a target this
// frame), before any shake of the same frame is added (CameraShake.h).
//
// Each frame, on the axes it follows (`followHorizontal`, `followVertical`):
//   1. aim = the average of the live, active targets' positions, each plus
//      its own offset, plus `offset` (no target: the camera stays);
//   2. dead zone: the aim only moves the camera once it leaves a box of
//      `deadZone` (world units, width x height) centred on the camera; the
//      camera then moves just enough to bring it back to the box's edge;
//   3. smoothing: the camera closes `1 - exp(-dt / smoothness)` of the gap
//      each frame (0 s jumps; frame-rate independent), dt the scaled delta
//      unless `useUnscaledTime`, so at time scale 0 the camera holds still;
//   4. bounds: the view (2 x orthographic size high, that times the
//      camera's aspect wide) is kept inside the bounds' enabled sides; a
//      view larger than the bounds on an axis is centred between them.
// The camera's z is never changed. `JumpToTarget` does steps 1 and 4 at
// once, without the dead zone or smoothing.
//
// The camera's own position is the truth: code that moves the camera
// object itself (a jump to a point) is followed from there. Targets are
// kept as references, so a destroyed target simply stops counting.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class CameraBounds;

class CameraFollow : public Component {
public:
    struct Target {
        Ref<GameObject> object;
        Vec2 offset;
    };

    bool followHorizontal = true;
    bool followVertical = true;
    Vec2 offset;                   // added to the aim, world units
    Vec2 smoothness{0.15f, 0.15f}; // seconds per axis; 0 follows exactly
    Vec2 deadZone;                 // width, height in world units; 0 = none
    bool useUnscaledTime = false;

    void AddTarget(GameObject& target, Vec2 targetOffset = {});
    void RemoveTarget(const GameObject& target);
    void RemoveAllTargets() { targets_.clear(); }
    const std::vector<Target>& targets() const { return targets_; }

    CameraBounds* bounds() const { return bounds_.get(); }
    void SetBounds(CameraBounds* bounds);

    // The point the camera aims at now (step 1), or nothing without a live target.
    bool Aim(Vec2& out) const;
    // Puts the camera on its aim at once (bounds applied).
    void JumpToTarget();
    // One frame of following by `dt` seconds (the camera-follow slot calls
    // it with the frame's delta).
    void Follow(float dt);
    // `position` moved so the camera's view stays inside the bounds.
    Vec2 Clamp(Vec2 position) const;

    void OnShow() override;
    void OnHide() override;

private:
    Camera* camera() const;

    std::vector<Target> targets_;
    Ref<CameraBounds> bounds_;
};

}  // namespace engine
