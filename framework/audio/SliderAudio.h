#pragma once
// A volume slider that shows the saved music or effects volume. It never
// writes a setting: what a change of its slider does is bound by the
// template. The value is set silently when shown, so showing it runs no
// bound change. Main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"

class SliderAudio : public engine::Component {
public:
    // The slider on the same object (taken when created).
    engine::Ref<engine::Slider> slider;
    bool isMusic = false;  // the music volume (else the effects volume)

    void OnCreate() override;
    // With a slider: its value = the saved MusicVolume (`isMusic`) or SoundFXVolume.
    void OnShow() override;
};
