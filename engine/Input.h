#pragma once
// Per-frame input state. Events are injected (by the desktop backend or by a
// test) at any time and take effect at the input phase of the next frame.
// The back key (Escape on desktop) is read as "held" and "went down this
// frame".
#include <vector>

namespace engine {

class Input {
public:
    void InjectBackKey(bool down) { events_.push_back(down); }
    bool backKey() const { return backHeld_; }
    bool backKeyDown() const { return backDown_; }

    // Engine use: applies the injected events to this frame's state.
    void BeginFrame();

private:
    std::vector<bool> events_;
    bool backHeld_ = false;
    bool backDown_ = false;
};

}  // namespace engine
