#pragma once
// A click sound for a button, or a sound or music toggle that shows the
// saved setting. It never writes a setting: what a change of its toggle does
// is bound by the template.
//
// Showing the saved setting sets the toggle as any setting of it does: when
// the value changes, the toggle's bound change runs (once, with the value
// shown); an unchanged value runs nothing. Main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Toggle.h"

class ButtonSound : public engine::Component {
public:
    // The toggle on the same object, if any (taken when created).
    engine::Ref<engine::Toggle> toggle;
    bool isMusic = false;    // shows the music setting (else the effects setting)
    bool isAll = false;      // on only when music and effects are both on
    bool isVibrate = false;  // a vibration toggle: left alone

    // Takes the toggle; when the object has a button, its click plays the
    // sound "button" (when a sound manager exists).
    void OnCreate() override;
    // With a toggle and not `isVibrate`: on from the saved Music (`isMusic`)
    // or SoundFX; then with `isAll`, on only when both are on.
    void OnShow() override;
    // Does nothing: the vibration setting is bound elsewhere.
    void VibrateOn(bool isOn);
};
