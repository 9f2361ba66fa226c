/*
 * Turns names into clips for the effects and music sources, and sends volumes to the mixer as
 * decibels. Shot checks a name against the shared mixBuffer, which the ClearMixBuffer sequence
 * empties, before it plays a clip. PlayMusic starts a CrossFade that moves the mixer's music
 * level, while FadeVolumnMusic moves the source's own volume. The Set methods write to the player
 * state, if there is one, and then to the mixer; the Change methods touch only the mixer. OnCreate
 * prepares the sources, lists and mixer front that the rest relies on.
 */
#include "framework/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/core/PlayerState.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/util/Utils.h"

namespace {

// Slack for comparing times in seconds: a sum that rounding leaves just short of its limit counts
// as having reached it, which saves waiting one more frame.
constexpr double kTimeEpsilon = 1e-6;

// The sound list asset as written; clip names are resolved after reading.
struct SoundListEntry {
    std::string name;
    std::vector<std::string> clips;
};
struct TrackListEntry {
    std::string name;
    std::string track;
};
struct SoundListAsset {
    std::vector<SoundListEntry> sounds;
    std::vector<TrackListEntry> tracks;
};

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of their types. A missing "name" throws, while missing "clips" leaves the list empty.
void from_json(const nlohmann::json& j, SoundListEntry& e) {
    j.at("name").get_to(e.name);
    if (auto it = j.find("clips"); it != j.end()) it->get_to(e.clips);
}
void from_json(const nlohmann::json& j, TrackListEntry& e) {
    j.at("name").get_to(e.name);
    j.at("track").get_to(e.track);
}
void from_json(const nlohmann::json& j, SoundListAsset& a) {
    if (auto it = j.find("sounds"); it != j.end()) it->get_to(a.sounds);
    if (auto it = j.find("tracks"); it != j.end()) it->get_to(a.tracks);
}

const engine::Clock& ClockOf(const engine::Component& c) { return c.gameObject().world().engine().clock(); }

}  // namespace

// --- MixerAudioManager ---------------------------------------------------------

void MixerAudioManager::OnCreate() {
    if (!masterMixer) masterMixer = &gameObject().world().engine().audio().mixer();
}

engine::AudioMixer& MixerAudioManager::Mixer() {
    // Resolved here as well as in OnCreate, so a volume call works before creation or after
    // masterMixer was set to null.
    if (!masterMixer) masterMixer = &gameObject().world().engine().audio().mixer();
    return *masterMixer;
}

float MixerAudioManager::ToDecibels(float value) {
    // std::clamp would let NaN through, because its comparisons with NaN are false.
    if (std::isnan(value)) value = 0;
    // The lower limit keeps log10 away from zero, where it is minus infinity; 0.0001 gives 20 * -4
    // = -80 dB.
    value = std::clamp(value, 0.0001f, 1.0f);
    return 20.0f * std::log10(value);
}

// Linear in decibels, so it does not undo ToDecibels: a volume of 0.5 becomes about -6 dB and
// reads back as about 0.925.
float MixerAudioManager::Remap(float value) { return (value + 80.0f) / 80.0f; }

void MixerAudioManager::ChangeMasterVolume(float value) { Mixer().SetFloat(masterMixerGroupName, ToDecibels(value)); }

void MixerAudioManager::ChangeMusicVolume(float value) { Mixer().SetFloat(musicMixerGroupName, ToDecibels(value)); }

void MixerAudioManager::ChangeSFXVolume(float value) { Mixer().SetFloat(soundFXMixerGroupName, ToDecibels(value)); }

float MixerAudioManager::ReadLevel(const std::string& parameter) {
    // A parameter that the mixer does not have reads as silent.
    const float dB = Mixer().GetFloat(parameter).value_or(engine::AudioMixer::kSilentDb);
    engine::Log::Info(fmt::format("{} level: {} dB", parameter, dB));
    return Remap(dB);
}

float MixerAudioManager::GetMusicVolumn() { return ReadLevel(musicMixerGroupName); }

float MixerAudioManager::GetSoundFXVolumn() { return ReadLevel(soundFXMixerGroupName); }

// --- AudioFade -------------------------------------------------------------------

float AudioFade::Linear(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

float AudioFade::SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curve is flat at both ends: t = 0.25 gives about 0.156 of the way, and t = 0.5 gives
    // exactly half.
    return from + (to - from) * (t * t * (3.0f - 2.0f * t));
}

engine::Sequence AudioFade::FadeOut(engine::Ref<engine::AudioSource> audioSource, float fadingTime,
                                    Interpolate interpolate) {
    return Fade(std::move(audioSource), fadingTime, std::move(interpolate), 0.0f);
}

engine::Sequence AudioFade::FadeIn(engine::Ref<engine::AudioSource> audioSource, float fadingTime,
                                   Interpolate interpolate) {
    return Fade(std::move(audioSource), fadingTime, std::move(interpolate), 1.0f);
}

engine::Sequence AudioFade::Fade(engine::Ref<engine::AudioSource> source, float fadingTime, Interpolate interpolate,
                                 float to) {
    if (!source) co_return;
    const float start = source->volume();
    // The target also tells the direction: a fade up has nothing to do at 1 or above, a fade down
    // at 0 or below.
    if (to >= 1.0f ? start >= 1.0f : start <= 0.0f) co_return;
    const float frameTime = ClockOf(*source).deltaTime();
    // A missing curve also jumps straight to the end volume, since calling an empty std::function
    // throws.
    if (frameTime <= 0.0f || !interpolate) {
        source->SetVolume(to);
        co_return;
    }
    // The frame time is read once, so the number of steps is fixed at the start, and later changes
    // in frame rate stretch or shorten the fade. One second at 0.25 s per frame gives 4, so t runs
    // through 0, 0.25, 0.5, 0.75 and 1.
    const float frameCount = fadingTime / frameTime;
    for (int passed = 0; static_cast<float>(passed) <= frameCount; ++passed) {
        source->SetVolume(interpolate(start, to, static_cast<float>(passed) / frameCount));
        co_await engine::Wait::NextFrame();
        // The source may be gone after the wait, so the reference is tested before each further
        // use.
        if (!source) co_return;
    }
    // Needed when the count is not whole: 1 s at 0.3 s per frame gives 3.33 and the last step
    // stops at t = 0.9.
    source->SetVolume(to);
}

// --- AudioManager -----------------------------------------------------------------

void AudioManager::OnCreate() {
    // A manager that fails the singleton check stops here, so it makes no sources and starts no
    // second clearing sequence.
    if (!CheckInstance()) return;
    if (!mixerAudioManager) {
        mixerAudioManager = GetComponent<MixerAudioManager>();
        if (!mixerAudioManager) mixerAudioManager = gameObject().AddComponent<MixerAudioManager>();
    }
    if (!music) music = MakeSource("Music", engine::AudioMixer::kMusic);
    if (!sfx) sfx = MakeSource("SoundFX", engine::AudioMixer::kSoundFX);
    // Filling either list in the scene is enough to keep the asset from being loaded.
    if (sounds.empty() && tracks.empty()) LoadSoundList(kSoundListAsset);
    StartSequence("ClearMixBuffer", ClearMixBuffer());
}

engine::Ref<engine::AudioSource> AudioManager::MakeSource(const char* name, std::string_view group) {
    engine::GameObject* child = gameObject().world().CreateObject(name, &transform());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->SetOutputGroup(std::string(group));
    return source;
}

bool AudioManager::LoadSoundList(std::string_view asset) {
    engine::Engine& engine = gameObject().world().engine();
    auto list = engine.assets().Load<SoundListAsset>(asset);
    // Checked before the lists are cleared, so a failed load leaves the old ones in place.
    if (!list) return false;
    engine::Audio& audio = engine.audio();
    sounds.clear();
    tracks.clear();
    for (const auto& entry : list->sounds) {
        Sound sound{entry.name, {}};
        // A sound that loses all its clips is still listed, so its name counts as known and Shot
        // stays silent without a warning.
        for (const auto& clipName : entry.clips)
            if (auto clip = audio.Clip(clipName)) sound.clips.push_back(std::move(clip));
        sounds.push_back(std::move(sound));
    }
    // A track whose clip did not load is kept with a null clip; PlayMusic then finds the name and
    // fades to silence.
    for (const auto& entry : list->tracks) tracks.push_back({entry.name, audio.Clip(entry.track)});
    return true;
}

engine::Sequence AudioManager::ClearMixBuffer() {
    const engine::Clock& clock = ClockOf(*this);
    double counter = 0;
    for (;;) {
        co_await engine::Wait::NextFrame();
        counter += clock.unscaledDeltaTime();
        // At 60 frames a second, three frames add up to 0.05 s, and the slack lets the third one
        // clear the buffer. The windows run on from creation rather than from each shot, so a name
        // played late in one may play again soon after.
        if (counter + kTimeEpsilon >= mixBufferClearDelay) {
            mixBuffer.clear();
            // Time beyond the delay is dropped, not carried over, so a window is not shortened by
            // a slow frame before it.
            counter = 0;
        }
    }
}

void AudioManager::ReportMissing(std::string_view kind, std::string_view name) {
    // The key is the name without its kind, so a sound and a track missing under one name share a
    // single warning.
    if (reported_.contains(name)) return;
    reported_.emplace(name);
    engine::Log::Warning(fmt::format("{} '{}' is not in the sound lists", kind, name));
}

const Sound* AudioManager::GetSoundByName(std::string_view name) const {
    auto it = std::ranges::find_if(sounds, [name](const Sound& s) { return s.name == name; });
    return it == sounds.end() ? nullptr : &*it;
}

engine::AudioClipRef AudioManager::GetAudioClip(std::string_view name) {
    const Sound* sound = GetSoundByName(name);
    if (!sound) {
        ReportMissing("Sound", name);
        return nullptr;
    }
    return Utils::GetRandom(sound->clips);
}

void AudioManager::Shot(std::string_view clip) {
    const Sound* sound = GetSoundByName(clip);
    if (!sound) {
        ReportMissing("Sound", clip);
        return;
    }
    // The clip test comes before the name is recorded, so a sound without clips takes no place in
    // the buffer.
    if (sound->clips.empty() || std::ranges::find(mixBuffer, clip) != mixBuffer.end()) return;
    mixBuffer.emplace_back(clip);
    if (sfx) sfx->PlayOneShot(Utils::GetRandom(sound->clips));
}

void AudioManager::StopShot() {
    if (sfx) sfx->Stop();
}

float AudioManager::StoredMusicVolume() const {
    const IPlayerState* data = IPlayerState::Current();
    return data ? data->MusicVolume() : 1.0f;
}

void AudioManager::PlayMusic(const std::string& trackName) {
    if (trackName == currentTrack) return;
    if (!trackName.empty()) currentTrack = trackName;
    engine::AudioClipRef clip;
    bool found = false;
    for (const auto& track : tracks)
        if (track.name == trackName) {
            clip = track.track;
            found = true;
        }
    if (!found && !trackName.empty()) ReportMissing("Music track", trackName);
    StartSequence("CrossFade", CrossFade(std::move(clip)));
}

engine::Sequence AudioManager::CrossFade(engine::AudioClipRef clip) {
    const engine::Clock& clock = ClockOf(*this);
    if (!music) co_return;
    if (music->clip()) {
        const double start = clock.unscaledTime();
        // Progress is measured from the real clock, not counted in frames. With a stored volume of
        // 0.8, the level at 0.15 s is 0.5 * 0.8 = 0.4. The loop ends without writing an exact 0;
        // when a new clip follows, the first pass of the fade-in does that in the same frame.
        for (double elapsed = 0; elapsed + kTimeEpsilon < kCrossFadeTime; elapsed = clock.unscaledTime() - start) {
            ChangeMusicVolume(static_cast<float>((kCrossFadeTime - elapsed) / kCrossFadeTime) * StoredMusicVolume());
            co_await engine::Wait::NextFrame();
        }
    }
    // The source is tested again because it may have gone during the waits above.
    if (!music) co_return;
    music->SetClip(clip);
    if (!clip) {
        music->Stop();
        co_return;
    }
    if (!music->isPlaying()) music->Play();
    const double start = clock.unscaledTime();
    for (double elapsed = 0; elapsed + kTimeEpsilon < kCrossFadeTime; elapsed = clock.unscaledTime() - start) {
        ChangeMusicVolume(static_cast<float>(elapsed / kCrossFadeTime) * StoredMusicVolume());
        co_await engine::Wait::NextFrame();
    }
    // The loop stops before the fraction reaches 1, so the full level is written here.
    ChangeMusicVolume(StoredMusicVolume());
    if (music) music->SetLoop(true);
}

void AudioManager::FadeVolumnMusic(bool isEnable) {
    // These fades count frames by scaled time, unlike the cross-fade, and leave the mixer level
    // and the stored volume as they are.
    StartSequence("FadeVolumnMusic", isEnable ? AudioFade::FadeIn(music, 1.0f, AudioFade::SmoothStep)
                                              : AudioFade::FadeOut(music, 1.0f, AudioFade::SmoothStep));
}

void AudioManager::SetMusic(bool value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetMusic(value);
    // This overwrites the stored volume too: after a level of 0.4, switching off and on again ends
    // at 1.
    SetMusicVolume(value ? 1.0f : 0.0f);
}

void AudioManager::SetMusicVolume(float value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetMusicVolume(value);
    ChangeMusicVolume(value);
}

void AudioManager::ChangeMusicVolume(float value) {
    // Without a mixer front the level change is dropped, though a calling Set method has already
    // stored its value.
    if (mixerAudioManager) mixerAudioManager->ChangeMusicVolume(value);
}

void AudioManager::SetSoundFX(bool value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetSoundFX(value);
    SetSoundFXVolume(value ? 1.0f : 0.0f);
}

void AudioManager::SetSoundFXVolume(float value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetSoundFXVolume(value);
    ChangeSFXVolume(value);
}

void AudioManager::ChangeSFXVolume(float value) {
    if (mixerAudioManager) mixerAudioManager->ChangeSFXVolume(value);
}

void AudioManager::Mute(bool value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetMuteAll(value);
    // Only the master level moves, so the music and effects volumes are still there when the mute
    // ends.
    SetMasterWithVolume(value ? 0.0f : 1.0f);
}

void AudioManager::SetMasterWithVolume(float value) {
    if (IPlayerState* data = IPlayerState::Current()) data->SetMasterVolume(value);
    ChangeMasterVolume(value);
}

void AudioManager::ChangeMasterVolume(float value) {
    if (mixerAudioManager) mixerAudioManager->ChangeMasterVolume(value);
}
