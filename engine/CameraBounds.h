#pragma once
// Numeric limits for a following camera (CameraFollow.h): world
// coordinates the camera's view may not pass. Each side can be switched off
// on its own. A level carries one on its own object and hands it to the
// camera when the level is made; the follow reads it every frame, so a
// change shows at once, and a destroyed bounds object simply stops limiting.
#include "engine/Component.h"

namespace engine {

class CameraBounds : public Component {
public:
    bool useLeft = true;
    bool useRight = true;
    bool useBottom = true;
    bool useTop = true;
    float left = -10;
    float right = 10;
    float bottom = -10;
    float top = 10;
};

}  // namespace engine
