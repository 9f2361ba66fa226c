#pragma once
// Per-frame input state. Events are injected (by the desktop backend or by a
// test) at any time and take effect at the input phase of the next frame.
// The back key (Escape on desktop) is read as "held" and "went down this
// frame".
//
// Pointers (touches, mouse buttons) are injected as down, move and up at a
// screen point in pixels, origin at the bottom left, y up (as Camera uses).
// Each frame's pointer events are kept in injection order for the UI event
// system (ui/EventSystem.h), which runs right after `BeginFrame`. Touches use
// ids 0, 1, ...; the desktop backend gives the left mouse button -1 and the
// right one -2. A down for a pointer already down counts as a move; an up
// or a move for a pointer that is not down is dropped.
#include <map>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };
enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position;
    PointerButton button = PointerButton::Left;
};

class Input {
public:
    void InjectBackKey(bool down) { events_.push_back(down); }
    bool backKey() const { return backHeld_; }
    bool backKeyDown() const { return backDown_; }

    void InjectPointerDown(Vec2 screen, int pointerId = 0, PointerButton button = PointerButton::Left);
    void InjectPointerMove(Vec2 screen, int pointerId = 0);
    void InjectPointerUp(Vec2 screen, int pointerId = 0);
    // Down and up at one point, both in the next frame.
    void InjectTap(Vec2 screen, int pointerId = 0) {
        InjectPointerDown(screen, pointerId);
        InjectPointerUp(screen, pointerId);
    }

    // This frame's pointer events, in injection order (after the clean-up above).
    const std::vector<PointerInput>& pointerEvents() const { return frameEvents_; }
    // Whether the pointer is down after this frame's events, and where it last was.
    bool pointerHeld(int pointerId = 0) const;
    Vec2 pointerPosition(int pointerId = 0) const;

    // The application focus, as the running engine reports it (Engine::SetFocus).
    bool focused() const;

    // The joystick direction the keyboard gives (arrow keys and WASD on
    // desktop): each axis -1, 0 or 1, scaled to length 1 on diagonals; zero
    // when no key is held. The backend sets it before each frame; the
    // joystick adds it on top of its on-screen control.
    void SetKeyboardDirection(Vec2 direction) { keyboardDirection_ = direction; }
    // The direction of four held keys (left, right, down, up): each axis
    // -1, 0 or 1 (opposite keys cancel), scaled to length 1 on diagonals.
    static Vec2 KeyboardDirectionOf(bool left, bool right, bool down, bool up);
    Vec2 keyboardDirection() const { return keyboardDirection_; }

    // Engine use: applies the injected events to this frame's state.
    void BeginFrame();

private:
    struct PointerState {
        bool held = false;
        Vec2 position;
        PointerButton button = PointerButton::Left;
    };

    std::vector<bool> events_;
    bool backHeld_ = false;
    bool backDown_ = false;
    std::vector<PointerInput> injected_;
    std::vector<PointerInput> frameEvents_;
    std::map<int, PointerState> pointers_;
    Vec2 keyboardDirection_{};
};

}  // namespace engine
