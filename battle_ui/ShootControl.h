#pragma once
// The battle bar's shoot control: held down, the squad fires
// (GamePlayUI::ShootButton(true)); let go, it stops.
#include "engine/Component.h"
#include "engine/ui/PointerEvent.h"

class ShootControl : public engine::Component,
                     public engine::ReceivesPointer<engine::Pointer::Press | engine::Pointer::Release> {
public:
    void OnPointerPress(const engine::PointerEvent& e) override;
    void OnPointerRelease(const engine::PointerEvent& e) override;
    // A control switched off while held lets go.
    void OnHide() override;

private:
    bool held_ = false;
};
