/*
 * Queues injected events and turns them into one frame's state when `BeginFrame` runs. Getters for
 * the back key and pointers therefore change only there, while the keyboard direction is stored
 * directly.
 */
#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

void Input::InjectPointerDown(Vec2 screen, int pointerId, PointerButton button) {
    injected_.push_back({PointerPhase::Down, pointerId, screen, button});
}

void Input::InjectPointerMove(Vec2 screen, int pointerId) {
    injected_.push_back({PointerPhase::Move, pointerId, screen, PointerButton::Left});
}

void Input::InjectPointerUp(Vec2 screen, int pointerId) {
    injected_.push_back({PointerPhase::Up, pointerId, screen, PointerButton::Left});
}

Vec2 Input::KeyboardDirectionOf(bool left, bool right, bool down, bool up) {
    const Vec2 d{static_cast<float>(right) - static_cast<float>(left), static_cast<float>(up) - static_cast<float>(down)};
    // Right and up give (1, 1), of length about 1.41, scaled to about (0.71, 0.71). Zero is
    // returned as it is, avoiding a division by its length.
    return d.Length() > 1 ? d.Normalized() : d;
}

bool Input::pointerHeld(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.held;
}

Vec2 Input::pointerPosition(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // A released pointer keeps its last position; one never seen gives zero.
    return it == pointers_.end() ? Vec2{} : it->second.position;
}

bool Input::focused() const { return !Engine::HasCurrent() || Engine::Current().focused(); }

void Input::BeginFrame() {
    backDown_ = false;
    for (bool down : events_) {
        // A press and release within one frame still sets `backDown_`, though `backHeld_` ends
        // false. A repeated down while held is no new press.
        if (down && !backHeld_) backDown_ = true;
        backHeld_ = down;
    }
    events_.clear();

    frameEvents_.clear();
    for (PointerInput e : injected_) {
        PointerState& p = pointers_[e.pointerId];
        if (e.phase == PointerPhase::Down && p.held) e.phase = PointerPhase::Move;
        if (e.phase != PointerPhase::Down && !p.held) continue;
        if (e.phase == PointerPhase::Down) p.button = e.button;
        // Moves and ups are queued with a placeholder Left, so the button of the original down
        // replaces it.
        e.button = p.button;
        p.held = e.phase != PointerPhase::Up;
        p.position = e.position;
        frameEvents_.push_back(e);
    }
    injected_.clear();
}

}  // namespace engine
