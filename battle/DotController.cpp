/*
 * Translates pointer events on a dot into its owner's callbacks: left presses report the line,
 * while drag moves and right clicks report the dot itself.
 */
#include "battle/DotController.h"

#include "battle/LineController.h"

void DotController::SetLine(LineController* owner) { line = engine::Ref<LineController>(owner); }

void DotController::LeftClick() {
    // The line may be null here if none was set.
    if (OnLeftClickEvent) OnLeftClickEvent(line.get());
}

void DotController::OnDragBegin(const engine::PointerEvent& e) {
    if (e.pointerId == kLeftButton) LeftClick();
}

void DotController::OnDragMove(const engine::PointerEvent&) {
    if (OnDragEvent) OnDragEvent(this);
}

void DotController::OnPointerTap(const engine::PointerEvent& e) {
    if (e.pointerId == kLeftButton) {
        LeftClick();
    } else if (e.pointerId == kRightButton) {
        if (OnRightClickEvent) OnRightClickEvent(this);
    }
}
