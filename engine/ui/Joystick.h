#pragma once
// The on-screen joystick: a UI component on a touch zone (a RectTransform
// with a raycast-target graphic), with a round `background` and a `handle`
// inside it, that gives a direction of length at most 1.
//
// Kinds:
//   Fixed     the background stays where the layout put it; a press
//             anywhere in the zone steers from the background's centre.
//   Floating  the background is hidden until a press; it then appears
//             centred on the press point and steers from there, and hides
//             again on release.
// While a pointer that went down on the zone is held, the direction is
// (pointer - centre) / radius, clamped to length 1, the radius being half
// the background's width on the screen; a length below `deadZone` reads as
// zero. The pointer's position is read from the frame's input (Input.h)
// whenever the direction is asked, so it is current from the input phase
// on: a PhysicsTick or Tick of the same frame sees this frame's pointer.
// Other pointers going down while one steers are ignored.
//
// The keyboard (Input::keyboardDirection: arrow keys and WASD on desktop)
// feeds the same direction when `useKeyboard` is on: the two add up and the
// sum is clamped to length 1, so a player steers with either.
//
// The handle is moved (anchored position = direction x radius x
// `handleRange`, in the background's units) at LateTick, for the frame's
// drawing. Deactivating or disabling the joystick lets go of the pointer.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class RectTransform;

enum class JoystickKind { Fixed, Floating };

class Joystick : public Component,
                 public ReceivesPointer<Pointer::Press | Pointer::Release | Pointer::Drag> {
public:
    JoystickKind kind = JoystickKind::Fixed;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;  // fraction of the radius the handle travels
    float deadZone = 0;     // 0..1
    bool useKeyboard = true;

    // The direction, length 0..1 (see the header comment).
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    float Magnitude() const { return Direction().Length(); }
    // Whether a pointer steers it now.
    bool held() const;
    // The on-screen part alone (zero while no pointer steers).
    Vec2 PointerDirection() const;

    void OnPointerPress(const PointerEvent& e) override;
    void OnPointerRelease(const PointerEvent& e) override;
    void OnShow() override;
    void OnHide() override;
    void LateTick() override;

private:
    // Screen centre and radius (pixels) of the background.
    bool Circle(Vec2& centre, float& radius) const;
    void Release();
    void PlaceHandle(Vec2 direction);

    bool pressed_ = false;
    int pointerId_ = 0;
    Vec2 pressCentre_;  // where the steering pointer went down (a floating joystick's centre)
};

}  // namespace engine
