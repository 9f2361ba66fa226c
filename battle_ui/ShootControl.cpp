/*
 * Passes press and release on to the battle UI as fire on and off, remembering the press so that
 * hiding the control mid-hold also stops the fire.
 */
#include "battle_ui/ShootControl.h"

#include "battle_ui/GamePlayUI.h"

void ShootControl::OnPointerPress(const engine::PointerEvent&) {
    held_ = true;
    if (GamePlayUI::Exists()) GamePlayUI::Instance()->ShootButton(true);
}

void ShootControl::OnPointerRelease(const engine::PointerEvent&) {
    held_ = false;
    if (GamePlayUI::Exists()) GamePlayUI::Instance()->ShootButton(false);
}

void ShootControl::OnHide() {
    if (!held_) return;
    held_ = false;
    if (GamePlayUI::Exists()) GamePlayUI::Instance()->ShootButton(false);
}
