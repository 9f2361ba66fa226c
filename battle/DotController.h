#pragma once
// A draggable point of a drawn line (LineController), on the interface.
// The owner that builds the line assigns the callbacks; a callback left
// empty is skipped. The mouse's left button is pointer -1, its right -2.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

class LineController;

class DotController : public engine::Component,
                      public engine::ReceivesPointer<engine::Pointer::Tap | engine::Pointer::DragBegin |
                                                     engine::Pointer::DragMove> {
public:
    static constexpr int kLeftButton = -1;
    static constexpr int kRightButton = -2;

    engine::Ref<LineController> line;
    int index = 0;  // place in the line's dots when it was added

    std::function<void(DotController*)> OnDragEvent;
    std::function<void(DotController*)> OnRightClickEvent;
    std::function<void(LineController*)> OnLeftClickEvent;

    void SetLine(LineController* owner);
    void SetIndex(int value) { index = value; }

    // A left-button drag selects the line as a left click does.
    void OnDragBegin(const engine::PointerEvent& e) override;
    void OnDragMove(const engine::PointerEvent& e) override;
    void OnPointerTap(const engine::PointerEvent& e) override;

private:
    void LeftClick();
};
