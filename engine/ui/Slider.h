#pragma once
// A slider: a value between `minValue` and `maxValue` (clamped; rounded when
// `wholeNumbers`). `onValueChanged` runs with the new value on a change
// only; `SetValueWithoutNotify` changes it silently. Changing the limits
// clamps the value again (and reports it when that changed it).
//
// While interactable, a press or a drag on it sets the value from the
// pointer's place along the handle's slide area (the parent of the handle,
// else of the fill, else the slider's own rectangle), in `direction`.
// The optional fill rectangle spans from the start to the value and the
// optional handle sits at the value (both through their anchors).
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public ReceivesPointer<Pointer::Press | Pointer::Release | Pointer::Enter | Pointer::Exit | Pointer::Drag> {
public:
    EventList<float> onValueChanged;

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the two are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* rt);

    void OnPointerPress(const PointerEvent& e) override;
    void OnDragMove(const PointerEvent& e) override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEvent& e);
    bool vertical() const { return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom; }
    bool reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
