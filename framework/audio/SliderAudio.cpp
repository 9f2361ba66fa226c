#include "framework/audio/SliderAudio.h"

#include "data/GameData.h"
#include "engine/GameObject.h"

void SliderAudio::OnCreate() { slider = gameObject().GetComponent<engine::Slider>(); }

void SliderAudio::OnShow() {
    const GameData* data = GameData::I();
    if (!slider || !data) return;
    slider->SetValueWithoutNotify(isMusic ? data->MusicVolume() : data->SoundFXVolume());
}
