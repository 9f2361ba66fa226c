#pragma once
// A click sound for a button, or a sound or music toggle that shows the
// saved setting. It never writes a setting: what a change of its toggle does
// is bound by the template.
//
// The toggle is set silently when shown, so showing the saved setting does
// not run the toggle's bound change (which would save and report a change
// the player did not make). Main thread only.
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
