/*
 * Switches the darkness on and off through delayed animator triggers, with isInDark as the guard.
 * SetDarkTheme works only while the flag is clear and CloseDark only while it is set, so repeated
 * calls do not queue a second trigger.
 */
#include "battle/DarkModeControl.h"

#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/Transform.h"

void DarkModeControl::OnCreate() {
    if (!CheckInstance()) return;
    // Nothing is dark until a level or a mission asks for it.
    if (engine::GameObject* darkness = content.get()) darkness->SetActive(false);
}

void DarkModeControl::SetDarkTheme(float delaytime) {
    if (isInDark) return;
    if (engine::GameObject* darkness = content.get()) darkness->SetActive(true);
    engine::Invoke(*this, "SetDark", delaytime, [this] { SetDark(); });
    // Set at once and not when the delayed trigger fires, so another request during the delay is
    // ignored.
    isInDark = true;
}

void DarkModeControl::SetDark() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(kDarkTrigger);
}

void DarkModeControl::SetClose() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(kCloseTrigger);
}

void DarkModeControl::CloseDark(float delayTime) {
    const engine::GameObject* darkness = content.get();
    if (!darkness || !darkness->activeSelf() || !isInDark) return;
    isInDark = false;
    // The animator's "close dark" state fades the darkness; content stays shown.
    engine::Invoke(*this, "SetClose", delayTime, [this] { SetClose(); });
}

void DarkModeControl::FollowCharacter(engine::Transform* character) {
    if (!character) {
        engine::Log::Warning("DarkModeControl: no follow point to follow; the darkness stays where it is");
        return;
    }
    transform().SetParent(character);
    // Reparenting alone does not centre the overlay; zeroing the local position puts it right on
    // the follow point.
    transform().SetLocalPosition(engine::Vec3(0, 0, 0));
}
