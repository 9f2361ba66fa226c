#pragma once
// Every sound of the game is played by name through `AudioManager`, the
// scene's sound manager, with two sound sources: one for the music, one for
// the effects.
//
// Effects: a named sound holds one or more clips, of which one at random
// (`Utils::GetRandom`) plays per `Shot`. A name plays at most once per
// window of `mixBufferClearDelay` (0.05 s) of real time, so that a burst of
// hits or coins in one frame makes one sound, also while the time scale is 0.
//
// Music: named tracks, switched by `PlayMusic` with a cross-fade of the
// mixer's music level over 0.3 s + 0.3 s of real time.
//
// Loudness: the mixer groups "Master", "Music" and "SoundFX" through
// `MixerAudioManager`, which turns a 0-to-1 volume into decibels. The on/off
// flags and the volumes are stored in `GameData`, which applies them at start.
//
// The sound lists ("sounds" and "tracks") come from the configuration asset
// "SoundList" when the scene did not fill them before the manager was
// created. Its form:
//   {"sounds": [{"name": "CollectCoin", "clips": ["sfx/CollectCoin.wav"]}],
//    "tracks": [{"name": "BGMenu", "track": "music/BGMenu.ogg"}]}
// Clip names are file names for the desktop backend; a clip that cannot be
// loaded is left out of its sound.
//
// A sound or track name that the lists do not have is logged as a warning,
// once per name for the life of the manager: silent misses hide typos in
// content, and a hit loop must not flood the log. Nothing plays for it.
//
// Main thread only.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Sound.h"
#include "framework/core/SingletonBehaviour.h"

// A named effect and its clips (empty at construction).
struct Sound {
    std::string name;
    std::vector<engine::AudioClipRef> clips;
};

// A named music track.
struct MusicTrack {
    std::string name;
    engine::AudioClipRef track;
};

// The mixer front: sets and reads the exposed level parameters, turning a
// 0-to-1 volume into decibels.
class MixerAudioManager : public engine::Component {
public:
    // The mixer; the engine's own when left unset.
    engine::AudioMixer* masterMixer = nullptr;
    std::string masterMixerGroupName = "Master";
    std::string musicMixerGroupName = "Music";
    std::string soundFXMixerGroupName = "SoundFX";

    // Each sets its group's parameter to ToDecibels(value).
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);
    // The level read back, logged (in dB) as an information line, Remap-ped.
    float GetMusicVolumn();
    float GetSoundFXVolumn();

    // (value + 80) / 80: -80 dB gives 0, 0 dB gives 1.
    static float Remap(float value);
    // 20 log10 of the volume clamped to 0.0001..1 (NaN counts as 0), so 1
    // gives 0 dB and 0 or less gives -80 dB.
    static float ToDecibels(float value);

    void OnCreate() override;

private:
    engine::AudioMixer& Mixer();
    float ReadLevel(const std::string& parameter);
};

// Fades of a sound source's own volume, as timed sequences to start on an
// owner (`StartSequence("Fade", AudioFade::FadeIn(source, 1, AudioFade::SmoothStep))`).
// A fade lasts fadingTime / (scaled duration of the frame it starts in)
// frames. Starting in a frame of zero duration (time scale 0) it sets its end
// volume at once, since no frame count can be made from it.
class AudioFade {
public:
    using Interpolate = std::function<float(float from, float to, float t)>;

    // To 0; ends at once when the volume is already 0 or less.
    static engine::Sequence FadeOut(engine::Ref<engine::AudioSource> audioSource, float fadingTime,
                                    Interpolate interpolate);
    // To 1; ends at once when the volume is already 1 or more.
    static engine::Sequence FadeIn(engine::Ref<engine::AudioSource> audioSource, float fadingTime,
                                   Interpolate interpolate);

    static float Linear(float from, float to, float t);
    // from + (to - from) (3t^2 - 2t^3), t clamped to 0..1.
    static float SmoothStep(float from, float to, float t);

private:
    static engine::Sequence Fade(engine::Ref<engine::AudioSource> source, float fadingTime, Interpolate interpolate,
                                 float to);
};

class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    static constexpr std::string_view kSoundListAsset = "SoundList";
    static constexpr float kCrossFadeTime = 0.3f;  // each half of a music switch, real seconds

    engine::Ref<MixerAudioManager> mixerAudioManager;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    // The effect names played in the current window. Static: it outlives the
    // manager, so a scene change does not reopen the window early.
    static inline std::vector<std::string> mixBuffer;
    static inline float mixBufferClearDelay = 0.05f;  // real seconds
    // The name last asked of PlayMusic (never set to the empty name).
    std::string currentTrack;

    // After the singleton's own step: fills in what the scene left unset
    // (mixer front, a "Music" and a "SoundFX" child source on their mixer
    // groups, the sound lists from "SoundList"), then starts the window that
    // empties `mixBuffer` every 0.05 s of real time, for the manager's life.
    void OnCreate() override;

    // Plays one random clip of the named sound once on the effects source,
    // over whatever it plays. Nothing when no sound has the name, it has no
    // clips, or the name already played in the current window.
    void Shot(std::string_view clip);
    // Stops everything the effects source plays.
    void StopShot();
    // A random clip of the named sound; null when no sound has the name or it
    // has no clips (for components that play through their own sources).
    engine::AudioClipRef GetAudioClip(std::string_view name);
    // The first sound of that name, or null. Valid until `sounds` changes.
    const Sound* GetSoundByName(std::string_view name) const;

    // Switches the music: nothing when `trackName` is `currentTrack`;
    // otherwise it becomes `currentTrack` (unless empty) and a cross-fade to
    // the clip of the last track of that name starts (no such track: the
    // music fades out and stops). Fades are not cancelled by later ones; they
    // run alongside and the switch asked for last puts the final clip on.
    // Cross-fade, on real time, V = GameData's MusicVolume read at each step
    // (1 without a GameData): with a clip on the source, the music level goes
    // from V down to 0 over 0.3 s; the new clip goes on (none: stop, end);
    // the source plays; the level goes from 0 up to V over 0.3 s; then V, and
    // the source loops.
    void PlayMusic(const std::string& trackName);
    // Fades the music source's own volume to 1 (true) or 0 over 1 s, smooth-step.
    void FadeVolumnMusic(bool isEnable);

    // Stores GameData's Music flag, then SetMusicVolume(1 or 0).
    void SetMusic(bool value);
    // Stores GameData's MusicVolume and sets the music level.
    void SetMusicVolume(float value);
    // Sets the music level only.
    void ChangeMusicVolume(float value);
    void SetSoundFX(bool value);
    void SetSoundFXVolume(float value);
    void ChangeSFXVolume(float value);
    // Stores GameData's MuteAll flag, then SetMasterWithVolume(0 muted, else 1).
    void Mute(bool value);
    void SetMasterWithVolume(float value);
    void ChangeMasterVolume(float value);

    // Replaces the sound lists with the asset's; false (lists unchanged, the
    // asset's error logged) when it is missing or malformed.
    bool LoadSoundList(std::string_view asset);

private:
    engine::Sequence ClearMixBuffer();
    engine::Sequence CrossFade(engine::AudioClipRef clip);
    engine::Ref<engine::AudioSource> MakeSource(const char* name, std::string_view group);
    void ReportMissing(std::string_view kind, std::string_view name);
    float StoredMusicVolume() const;

    std::set<std::string, std::less<>> reported_;
};
