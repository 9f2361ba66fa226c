#pragma once
// A toggle: an on/off control. A tap flips it while it is interactable.
// `onValueChanged` runs with the new state on a change only: setting the
// state it already has runs nothing; `SetIsOnWithoutNotify` changes it
// silently. The optional `graphic` (a check mark) is enabled exactly while
// the toggle is on.
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable,
               public ReceivesPointer<Pointer::Press | Pointer::Release | Pointer::Tap | Pointer::Enter | Pointer::Exit> {
public:
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    void OnPointerTap(const PointerEvent& e) override;

private:
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
