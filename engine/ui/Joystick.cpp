/*
 * Turns one pointer's offset from a circle, plus optional keyboard input, into a direction of
 * length at most 1. A press claims a pointer id, which steers until its release or until LateTick
 * finds it no longer held. The direction is worked out from current input on each call, and the
 * handle is only moved to match it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Vec2 ClampLength(Vec2 v) {
    const float l = v.Length();
    return l > 1 ? v * (1 / l) : v;
}

}  // namespace

bool Joystick::held() const {
    if (!pressed_ || !isActiveAndEnabled()) return false;
    return gameObject().world().engine().input().pointerHeld(pointerId_);
}

bool Joystick::Circle(Vec2& centre, float& radius) const {
    const RectTransform* bg = background.get();
    if (!bg) return false;
    const Camera* camera = bg->eventCamera();
    const auto corners = bg->WorldCorners();  // bottom left, top left, top right, bottom right
    const Vec2 bl = RectTransform::WorldToScreenPoint(camera, corners[0]);
    const Vec2 br = RectTransform::WorldToScreenPoint(camera, corners[3]);
    // Half the bottom edge as seen on screen, so it shares units with the pointer position.
    radius = Vec2::Distance(bl, br) / 2;
    centre = kind == JoystickKind::Floating ? pressCentre_ : bg->ScreenCenter();
    return radius > 0;
}

Vec2 Joystick::PointerDirection() const {
    if (!held()) return {};
    Vec2 centre;
    float radius = 0;
    if (!Circle(centre, radius)) return {};
    const Vec2 at = gameObject().world().engine().input().pointerPosition(pointerId_);
    // With radius 50, an offset of (30, 0) gives (0.6, 0), and (100, 0) is cut from 2 to 1.
    const Vec2 d = ClampLength((at - centre) * (1 / radius));
    return d.Length() < deadZone ? Vec2{} : d;
}

Vec2 Joystick::Direction() const {
    Vec2 d = PointerDirection();
    if (useKeyboard && isActiveAndEnabled()) d = d + gameObject().world().engine().input().keyboardDirection();
    d = ClampLength(d);
    // Checked again after the sum, since pointer and keyboard may nearly cancel out.
    return d.Length() < deadZone ? Vec2{} : d;
}

void Joystick::OnPointerPress(const PointerEvent& e) {
    if (pressed_ && held()) return;  // another finger already steers
    pressed_ = true;
    pointerId_ = e.pointerId;
    // Must be set before Direction is called below, as a floating stick measures from it.
    pressCentre_ = e.position;
    if (kind == JoystickKind::Floating)
        if (RectTransform* bg = background.get()) {
            const Vec3 world = RectTransform::ScreenToWorldPoint(bg->eventCamera(), e.position, bg->transform().position().z);
            bg->transform().SetPosition(world);
            bg->gameObject().SetActive(true);
        }
    PlaceHandle(Direction());
}

void Joystick::OnPointerRelease(const PointerEvent& e) {
    if (pressed_ && e.pointerId == pointerId_) Release();
}

void Joystick::Release() {
    pressed_ = false;
    if (kind == JoystickKind::Floating)
        if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
    PlaceHandle(useKeyboard ? Direction() : Vec2{});
}

void Joystick::PlaceHandle(Vec2 direction) {
    RectTransform* h = handle.get();
    const RectTransform* bg = background.get();
    if (!h || !bg) return;
    // Local units here, unlike the screen radius in Circle, because the handle is placed by
    // anchored position.
    const float radius = bg->rect().width / 2;
    const Vec2 want = direction * (radius * handleRange);
    if (!(h->anchoredPosition() == want)) h->SetAnchoredPosition(want);
}

void Joystick::OnShow() {
    if (kind == JoystickKind::Floating)
        if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
}

void Joystick::OnHide() {
    if (pressed_) Release();
    PlaceHandle({});
}

void Joystick::LateTick() {
    // Catches a pointer that ended without a Release callback, as when the event system is
    // disabled during a press.
    if (pressed_ && !held()) Release();
    PlaceHandle(Direction());
}

}  // namespace engine
