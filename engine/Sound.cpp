/*
 * Plays sounds through a replaceable device and keeps their loudness in step with the mixer. A
 * source checks that it may play, describes the sound and starts a voice, then keeps the voice id
 * for later changes. Gain is the product of source volume, shot scale, mixer group and listener
 * volume, and a change to any level pushes new gains to live voices. Audio and its sources point
 * at each other, so each side clears the link when it goes away. The built-in device makes no
 * sound and just records voices.
 */
#include "engine/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// --- AudioMixer ---------------------------------------------------------------

AudioMixer::AudioMixer(std::function<void()> changed) : changed_(std::move(changed)) {
    // All parameters are created here at 0 dB, which is gain 1. SetFloat never adds one, so an
    // unknown name stays unknown.
    for (std::string_view name : {kMaster, kMusic, kSoundFX}) levels_.emplace(std::string(name), 0.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    auto it = levels_.find(name);
    // NaN is refused because clamp would let it through, and it would then spread into each gain.
    if (it == levels_.end() || std::isnan(dB)) return false;
    it->second = std::clamp(dB, kSilentDb, kMaxDb);
    // Runs after the level is stored, since the callback recomputes gains from it.
    if (changed_) changed_();
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = levels_.find(name);
    if (it == levels_.end()) return std::nullopt;
    return it->second;
}

float AudioMixer::DbToGain(float dB) {
    // At the floor the gain is exactly 0 rather than a tiny remainder. Above it, -20 dB gives 0.1
    // and 0 dB gives 1.
    if (dB <= kSilentDb) return 0;
    return std::pow(10.0f, dB / 20.0f);
}

// Master multiplies into the other groups: both at -20 dB give 0.1 * 0.1 = 0.01. A group without a
// level plays at the master gain. The master lookup needs no check, as the constructor put it
// there.
float AudioMixer::GroupGain(std::string_view group) const {
    const float master = DbToGain(levels_.find(kMaster)->second);
    if (group == kMaster) return master;
    auto it = levels_.find(group);
    return it == levels_.end() ? master : master * DbToGain(it->second);
}

std::vector<std::string> AudioMixer::Parameters() const {
    std::vector<std::string> out;
    for (auto& [name, level] : levels_) out.push_back(name);
    return out;
}

// --- HeadlessAudio --------------------------------------------------------------

AudioClipRef HeadlessAudio::LoadClip(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = lengths_.find(name);
    // Any nonempty name yields a clip; one without a set length gets the default.
    return std::make_shared<AudioClip>(AudioClip{std::string(name), it != lengths_.end() ? it->second : kDefaultClipLength});
}

// The log of starts keeps its entry after the voice is stopped, so CountStarts covers the past
// too. Without a clip the length is 0, and the voice counts as over at once unless it loops.
VoiceId HeadlessAudio::Start(const AudioClipRef& clip, const SoundStart& start) {
    VoiceId id = nextId_++;
    starts_.push_back(start);
    Live live;
    live.voice = Voice{id, start, start.gain, start.pitch, start.loop};
    live.length = clip ? clip->length : 0;
    voices_.emplace(id, std::move(live));
    return id;
}

void HeadlessAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudio::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.voice.gain = gain;
}

void HeadlessAudio::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.voice.pitch = pitch;
}

void HeadlessAudio::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.voice.loop = loop;
}

// A voice started at 10 with length 2 plays while now is below 12. Pitch does not change the
// length, and a looping voice plays until it is stopped.
bool HeadlessAudio::IsPlaying(VoiceId voice, double now) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Live& live = it->second;
    return live.voice.loop || now < live.voice.start.time + live.length;
}

int HeadlessAudio::CountStarts(std::string_view clip) const {
    return static_cast<int>(std::ranges::count_if(starts_, [clip](const SoundStart& s) { return s.clip == clip; }));
}

std::vector<HeadlessAudio::Voice> HeadlessAudio::Playing(double now) const {
    std::vector<Voice> out;
    for (auto& [id, live] : voices_)
        if (IsPlaying(id, now)) out.push_back(live.voice);
    return out;
}

const HeadlessAudio::Voice* HeadlessAudio::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.voice;
}

// --- AudioSource ----------------------------------------------------------------

AudioSource::~AudioSource() { Detach(); }

void AudioSource::OnCreate() {
    audio_ = &gameObject().world().engine().audio();
    audio_->Register(this);
}

void AudioSource::OnHide() { Stop(); }

void AudioSource::OnRemove() { Detach(); }

// Reached from both OnRemove and the destructor; the null check makes the second call do nothing.
// Voices are stopped first, as that still needs the link to Audio.
void AudioSource::Detach() {
    if (!audio_) return;
    StopVoices();
    audio_->Unregister(this);
    audio_ = nullptr;
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // A new clip ends the main voice, and playback waits for the next Play. One-shots go on, since
    // each was started with its own clip.
    if (main_ && audio_) audio_->device().Stop(main_);
    main_ = 0;
}

void AudioSource::SetVolume(float volume) {
    // NaN becomes silence, because clamp would return it unchanged.
    volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    Relevel();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (!audio_) return;
    if (main_) audio_->device().SetPitch(main_, pitch_);
    for (auto& shot : oneShots_) audio_->device().SetPitch(shot.id, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_ && audio_) audio_->device().SetLoop(main_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Relevel();
}

void AudioSource::SetOutputGroup(std::string group) {
    group_ = std::move(group);
    Relevel();
}

bool AudioSource::CanPlay() const {
    if (audio_ && isActiveAndEnabled()) return true;
    Log::Warning("Cannot play a disabled audio source on '" + (IsAlive() ? name() : std::string("?")) + "'");
    return false;
}

float AudioSource::GainFor(float scale) const {
    // With no Audio attached there is no group level to read, so the gain is 0, just as when
    // muted.
    if (mute_ || !audio_) return 0;
    return volume_ * scale * audio_->OutputGain(group_);
}

// Uses the Audio link without a check, so callers must have passed CanPlay first.
SoundStart AudioSource::Describe(const AudioClip& clip, bool oneShot, float gain) const {
    SoundStart s;
    s.time = audio_->now();
    s.frame = audio_->clock_.frameCount();
    s.source = name();
    s.sourceId = InstanceId();
    s.clip = clip.name;
    // A one-shot ignores the loop setting; looping, it would never count as finished and never
    // leave the list.
    s.loop = oneShot ? false : loop_;
    s.oneShot = oneShot;
    s.group = group_;
    s.gain = gain;
    s.pitch = pitch_;
    return s;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    AudioDevice& device = audio_->device();
    // Playing again restarts: the old voice is stopped first, or its id would be lost while it
    // still sounded.
    if (main_) device.Stop(main_);
    main_ = device.Start(clip_, Describe(*clip_, false, GainFor(1)));
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot without a clip on '" + name() + "'");
        return;
    }
    if (!CanPlay()) return;
    AudioDevice& device = audio_->device();
    const double now = audio_->now();
    // Drops finished shots on each new one, so the list does not grow with each sound ever played.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.id, now); });
    // Negative scales become 0, and so does NaN, given this argument order. The scale is stored
    // beside the id so that Relevel can work out the shot's gain again.
    const float scale = std::max(0.0f, volumeScale);
    oneShots_.push_back({device.Start(clip, Describe(*clip, true, GainFor(scale))), scale});
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::StopVoices() {
    if (!audio_) return;
    AudioDevice& device = audio_->device();
    if (main_) device.Stop(main_);
    for (auto& shot : oneShots_) device.Stop(shot.id);
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return main_ && audio_ && audio_->device().IsPlaying(main_, audio_->now()); }

// Recomputes from the stored parts instead of adjusting the old gain: volume 0.5 and shot scale
// 0.5 at output gain 1 give 0.25, however often it runs.
void AudioSource::Relevel() {
    if (!audio_) return;
    AudioDevice& device = audio_->device();
    if (main_) device.SetGain(main_, GainFor(1));
    for (auto& shot : oneShots_) device.SetGain(shot.id, GainFor(shot.scale));
}

// --- Audio ------------------------------------------------------------------------

Audio::Audio(const Clock& clock)
    : clock_(clock), mixer_([this] { Relevel(); }), device_(std::make_unique<HeadlessAudio>()) {}

Audio::~Audio() {
    // Sources may outlive Audio; with the link cleared, their later Detach returns at once instead
    // of calling into a destroyed object.
    for (AudioSource* s : sources_) s->audio_ = nullptr;
}

void Audio::SetListenerVolume(float volume) {
    listener_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    Relevel();
}

AudioClipRef Audio::Clip(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipRef clip = device_->LoadClip(name);
    if (!clip) Log::Warning("Audio clip '" + std::string(name) + "' could not be loaded");
    // A failed load is cached as null too, so the warning appears once per name and the device is
    // not asked again until it is replaced.
    clips_.emplace(std::string(name), clip);
    return clip;
}

// Null when the current device is of another kind, so callers must check the result.
HeadlessAudio* Audio::headless() { return dynamic_cast<HeadlessAudio*>(device_.get()); }

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    // Voice ids belong to the old device, so they are stopped and forgotten before it is replaced.
    // Cached clips go as well, so later lookups load from the new one.
    for (AudioSource* s : sources_) s->StopVoices();
    clips_.clear();
    device_ = std::move(device);
}

float Audio::OutputGain(std::string_view group) const { return mixer_.GroupGain(group) * listener_; }

// Real time, so the length of a sound is not stretched by the time scale.
double Audio::now() const { return clock_.unscaledTime(); }

void Audio::Register(AudioSource* source) {
    // Registering twice keeps a single entry, so a source is not releveled twice.
    if (std::ranges::find(sources_, source) == sources_.end()) sources_.push_back(source);
}

void Audio::Unregister(AudioSource* source) { std::erase(sources_, source); }

void Audio::Relevel() {
    for (AudioSource* s : sources_) s->Relevel();
}

}  // namespace engine
