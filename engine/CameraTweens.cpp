/*
 * Animates a camera's orthographic size on the shared tween system, through a getter and a setter.
 */
#include "engine/CameraTweens.h"

#include <algorithm>

#include "engine/Camera.h"

namespace engine {

namespace {
constexpr float kSmallestSize = 0.01f;
}

TweenRef DoOrthoSize(Camera& camera, float endSize, float duration) {
    // The setter clamps as well, since values on the way can differ from the clamped end.
    return Tweens()
        .To([&camera] { return camera.orthographicSize(); },
            [&camera](float size) { camera.SetOrthographicSize(std::max(kSmallestSize, size)); },
            std::max(kSmallestSize, endSize), duration)
        ->SetTarget(camera);
}

}  // namespace engine
