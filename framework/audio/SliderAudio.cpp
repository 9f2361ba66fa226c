/*
 * Finds its slider once at creation and refreshes it on each show; without a slider or progress
 * owner, nothing changes.
 */
#include "framework/audio/SliderAudio.h"

#include "framework/core/PlayerState.h"
#include "engine/GameObject.h"

void SliderAudio::OnCreate() { slider = gameObject().GetComponent<engine::Slider>(); }

void SliderAudio::OnShow() {
    const IPlayerState* data = IPlayerState::Current();
    if (!slider || !data) return;
    slider->SetValueWithoutNotify(isMusic ? data->MusicVolume() : data->SoundFXVolume());
}
