/*
 * Gives a button its click sound and copies the saved audio setting into a toggle whenever the
 * component is shown.
 */
#include "framework/audio/ButtonSound.h"

#include "framework/core/PlayerState.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"

void ButtonSound::OnCreate() {
    toggle = gameObject().GetComponent<engine::Toggle>();
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([] {
            // The manager is looked up at each click and nothing is captured, so the listener
            // depends on neither this component nor an earlier manager.
            if (AudioManager::Exists()) AudioManager::Instance()->Shot("button");
        });
    }
}

void ButtonSound::OnShow() {
    const IPlayerState* data = IPlayerState::Current();
    if (!toggle || isVibrate || !data) return;
    bool on = isMusic ? data->Music() : data->SoundFX();
    if (isAll) on = data->Music() && data->SoundFX();
    // A changed value runs the toggle's bound change, as any setting of it does.
    toggle->SetIsOn(on);
}

void ButtonSound::VibrateOn(bool) {}
