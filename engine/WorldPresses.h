#pragma once
// Presses on world colliders: a pointer going down over a collider calls
// `OnPressed` on the components of that collider's object.
//
// When: at the engine's input phase (FrameHook::Input), for each pointer
// down of the frame, in order, with the left button or a touch (the right
// mouse button presses nothing). The screen point goes into the world
// through `Camera::main()`; without a main camera, or without a physics
// world, nothing is pressed.
//
// What: among the active and enabled colliders (triggers included) under the
// point, as the physics queries see them (PhysicsWorld.h), the topmost one
// is pressed: the one whose object draws on top (the sorting layer and order
// of the first enabled renderer or world skeleton on its object or, failing
// that, on its nearest ancestor; a collider without one lies under every
// drawn one),
// then the one nearer the camera (smaller z), then the one made last. Only
// that collider's object hears the press, every active and enabled
// component of it in listed order.
//
// Blocking: a press that the UI takes (the event system's raycast hits a
// graphic there: a button, a popup's blocker, the joystick's zone) reaches
// no world collider.
//
// Callbacks may destroy or deactivate anything; a throwing one is logged and
// the others still run. Made by the first camera that becomes active (one
// per engine, Engine::Extension), so a game with a camera gets presses.
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Engine;

class WorldPresses {
public:
    explicit WorldPresses(Engine& engine);
    ~WorldPresses();
    WorldPresses(const WorldPresses&) = delete;
    WorldPresses& operator=(const WorldPresses&) = delete;

    static WorldPresses& Of(Engine& engine);

    // The colliders under a screen point through the main camera, topmost
    // first (see the header comment); UI is not consulted.
    std::vector<Collider*> CollidersAt(Vec2 screen) const;
    // Whether the UI takes a press at that screen point.
    bool BlockedByInterface(Vec2 screen) const;
    // Presses handled so far that reached a collider.
    int pressesDelivered() const { return delivered_; }

    // This frame's pointer downs (the input hook calls it).
    void Process();

private:
    Engine& engine_;
    int hook_ = 0;
    int delivered_ = 0;
};

}  // namespace engine
