#pragma once
// Runs the camera components in the frame's camera-follow slot (Engine.h):
// every active shake first takes back last frame's offset, then every
// active follow moves its camera, then every shake adds this frame's
// offset. One per engine (Engine::Extension), made by the first camera
// component that becomes active.
#include "engine/ActiveRegistry.h"

namespace engine {

class CameraFollow;
class CameraShake;
class Engine;

class CameraRig {
public:
    explicit CameraRig(Engine& engine);
    ~CameraRig();
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    static CameraRig& Of(Engine& engine) { return engine.Extension<CameraRig>(); }

    // What the slot runs.
    void Run();

private:
    Engine& engine_;
    int hook_ = 0;
};

}  // namespace engine
