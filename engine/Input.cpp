#include "engine/Input.h"

namespace engine {

void Input::BeginFrame() {
    backDown_ = false;
    for (bool down : events_) {
        if (down && !backHeld_) backDown_ = true;
        backHeld_ = down;
    }
    events_.clear();
}

}  // namespace engine
