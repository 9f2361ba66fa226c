#pragma once
// The own sound source of a squad member, zombie, boss, turret or battle
// effect: plays named sounds of the sound manager (AudioManager) on that
// source, and mutes it while the game is paused or a popup mutes the battle.
//
// Mute rules, from the first frame on: `PauseGame` mutes the source and
// `ContinueGame` unmutes it outright (whatever a popup asked);
// `ChangeAudioFollowPopup` and the first frame set the mute flag to
// `isMuteAudioShowPopup` of the battle state. The three bus listeners live
// from the first frame to removal, so a pooled object that is switched off
// keeps them (and keeps its mute flag in step).
//
// Without a sound manager, or for a name it has no clip for, the sound
// operations do nothing. Sound plays on real time.
#include <any>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sound.h"

class CharacterAudioController : public engine::Component {
public:
    // The sound source on the same object (editor-set, or bound by SetAudioSource).
    engine::Ref<engine::AudioSource> audioSource;

    // A clip of the named sound (one at random when it has several) becomes
    // the source's clip and plays from its beginning.
    void ShotAudioClip(std::string_view soundName);
    // A clip of the named sound plays once over whatever the source plays;
    // the source's own clip stays.
    void ShotAudioClipNoAdd(std::string_view soundName);
    void SetLoop(bool loop);
    // Starts the source's current clip.
    void Play();
    void StopAudioClip();
    // Binds the sound source found on this object.
    void SetAudioSource();
    // The source's mute flag follows the battle's popup mute.
    void CheckStartAudio();

    void OnFirstFrame() override;
    void OnRemove() override;

private:
    engine::AudioClipRef ClipOf(std::string_view soundName) const;
    void OnPauseGame(engine::Component* sender, const std::any& param);
    void OnContinueGame(engine::Component* sender, const std::any& param);
    void OnChangeAudioFollowPopup(engine::Component* sender, const std::any& param);
    void SetMute(bool mute);

    bool listening_ = false;
};
