/*
 * Looks up named clips, plays them on one audio source, and drives that source's mute flag from
 * three bus events. Both shot methods share one lookup and drop the request when the clip or the
 * source is missing. Mute changes go through SetMute, so the last one to arrive decides.
 * OnFirstFrame registers the listeners and OnRemove undoes exactly that set, with listening_
 * telling whether there is anything to undo.
 */
#include "combat/CharacterAudioController.h"

#include "combat/ZombieModeManagerAudio.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"

engine::AudioClipRef CharacterAudioController::ClipOf(std::string_view soundName) const {
    // Only a manager of the scene is asked: a sound call must not make one.
    if (!AudioManager::Exists()) return nullptr;
    return AudioManager::Instance()->GetAudioClip(soundName);
}

void CharacterAudioController::ShotAudioClip(std::string_view soundName) {
    engine::AudioClipRef clip = ClipOf(soundName);
    if (!clip || !audioSource) return;
    // The clip has to be in place first, because Play starts whatever clip the source holds.
    audioSource->SetClip(clip);
    audioSource->Play();
}

void CharacterAudioController::ShotAudioClipNoAdd(std::string_view soundName) {
    engine::AudioClipRef clip = ClipOf(soundName);
    if (!clip || !audioSource) return;
    audioSource->PlayOneShot(clip);
}

void CharacterAudioController::SetLoop(bool loop) {
    if (audioSource) audioSource->SetLoop(loop);
}

void CharacterAudioController::Play() {
    if (audioSource) audioSource->Play();
}

void CharacterAudioController::StopAudioClip() {
    if (audioSource) audioSource->Stop();
}

void CharacterAudioController::SetAudioSource() { audioSource = GetComponent<engine::AudioSource>(); }

void CharacterAudioController::SetMute(bool mute) {
    if (audioSource) audioSource->SetMute(mute);
}

void CharacterAudioController::CheckStartAudio() { SetMute(ZombieModeManagerAudio::isMuteAudioShowPopup); }

void CharacterAudioController::OnPauseGame(engine::Component*, const std::any&) { SetMute(true); }

void CharacterAudioController::OnContinueGame(engine::Component*, const std::any&) { SetMute(false); }

void CharacterAudioController::OnChangeAudioFollowPopup(engine::Component*, const std::any&) { CheckStartAudio(); }

void CharacterAudioController::OnFirstFrame() {
    EventDispatcher::RegisterListener(EventID::PauseGame, EventCallback(this, &CharacterAudioController::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame,
                                      EventCallback(this, &CharacterAudioController::OnContinueGame));
    EventDispatcher::RegisterListener(EventID::ChangeAudioFollowPopup,
                                      EventCallback(this, &CharacterAudioController::OnChangeAudioFollowPopup));
    listening_ = true;
    // A mute that began before registration sent its event too early to be heard here, so the flag
    // is read once directly.
    CheckStartAudio();
}

void CharacterAudioController::OnRemove() {
    // An object removed before its first frame has registered nothing.
    if (!listening_) return;
    // No handle is kept from registration, so each callback is rebuilt from the same object and
    // method; the two lists must stay in step.
    EventDispatcher::RemoveListener(EventID::PauseGame, EventCallback(this, &CharacterAudioController::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame,
                                    EventCallback(this, &CharacterAudioController::OnContinueGame));
    EventDispatcher::RemoveListener(EventID::ChangeAudioFollowPopup,
                                    EventCallback(this, &CharacterAudioController::OnChangeAudioFollowPopup));
    listening_ = false;
}
