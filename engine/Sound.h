#pragma once
// Sound: clips by name, sound sources, the mixer and the listener, over a
// backend that makes the noise.
//
//   AudioClip      a loaded clip (name, length), shared and immutable. Found
//                  by name through `Audio::Clip`; for the desktop backend the
//                  name is the clip's file name under the sound folder.
//   AudioSource    a component that plays clips: a main clip (Play, Stop,
//                  loop, volume, pitch, mute, output group) and one-shots
//                  over whatever it plays (PlayOneShot). The game's music and
//                  effects sources and every object's own source are these.
//   AudioMixer     the exposed level parameters "Master", "Music" and
//                  "SoundFX", in decibels; a source's output group names the
//                  parameter it goes through.
//   Audio          the front, owned by the Engine (`Engine::audio()`): the
//                  mixer, the listener volume, the clip cache and the backend.
//   AudioDevice    the backend interface: loads clips, starts, stops and
//                  re-levels voices. The Engine starts with HeadlessAudio;
//                  the desktop build plugs its own in with `Audio::SetDevice`.
//   HeadlessAudio  silent backend that records every start, for tests.
//
// Loudness of a voice ("effective gain"), pushed to the backend whenever any
// factor changes:
//   source volume x one-shot scale x (0 while the source is muted)
//     x gain(output group) x gain("Master") x listener volume,
//   gain(dB) = 10^(dB / 20), and exactly 0 at -80 dB or below.
// The listener volume is separate from the mixer so that a full-screen ad,
// which silences the listener, never undoes a player's own mute.
//
// Sound plays on real time: the time scale neither slows nor stops a voice.
// Main thread only; nothing here is thread-safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Clock;
class Audio;

struct AudioClip {
    std::string name;
    float length = 0;  // seconds of one play at pitch 1
};
// Empty (null) means "no clip", as a clip field left unset does.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// One start of a voice, as handed to the backend and kept by HeadlessAudio.
struct SoundStart {
    double time = 0;        // real seconds since the engine started
    uint64_t frame = 0;     // the engine's frame count at the start
    std::string source;     // name of the source's object
    uint64_t sourceId = 0;  // instance id of the source component
    std::string clip;       // clip name
    bool loop = false;
    bool oneShot = false;   // a PlayOneShot over the source's own clip
    std::string group;      // output group; empty goes straight to "Master"
    float gain = 0;         // effective gain at the start
    float pitch = 1;
};

// The exposed level parameters of the mixer. Every parameter starts at 0 dB;
// a value set is clamped to -80..20 dB and reads back clamped.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80;
    static constexpr float kMaxDb = 20;
    static constexpr std::string_view kMaster = "Master";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kSoundFX = "SoundFX";

    // `changed` runs after every change of a level (the front re-levels voices).
    explicit AudioMixer(std::function<void()> changed = {});

    // Sets an exposed parameter; false (nothing changed) for a name the mixer
    // does not expose or a value that is not a number.
    bool SetFloat(std::string_view name, float dB);
    // The parameter's level in dB; empty for a name the mixer does not expose.
    std::optional<float> GetFloat(std::string_view name) const;
    // Gain of an output group: its own gain times the master's. "Master",
    // an empty name or a name that is not a parameter give the master's alone.
    float GroupGain(std::string_view group) const;
    std::vector<std::string> Parameters() const;

    static float DbToGain(float dB);

private:
    std::map<std::string, float, std::less<>> levels_;
    std::function<void()> changed_;
};

using VoiceId = uint64_t;  // 0 is no voice

// A backend. Voices are started with their full description and then only
// re-levelled, re-pitched, switched between loop and once, or stopped.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The clip of that name, or null when the backend cannot load it.
    virtual AudioClipRef LoadClip(std::string_view name) = 0;
    virtual VoiceId Start(const AudioClipRef& clip, const SoundStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Started, not stopped and (unless looping) not yet at its end; `now` is
    // real seconds since the engine started.
    virtual bool IsPlaying(VoiceId voice, double now) const = 0;
};

// Silent backend that keeps a record of every start. A clip is known by any
// non-empty name; its length is the one given with SetClipLength before the
// clip is first loaded, else kDefaultClipLength. A voice that does not loop
// ends once its clip's length of real time has passed.
class HeadlessAudio : public AudioDevice {
public:
    static constexpr float kDefaultClipLength = 1.0f;

    struct Voice {
        VoiceId id = 0;
        SoundStart start;
        float gain = 0;  // current effective gain
        float pitch = 1;
        bool loop = false;
    };

    AudioClipRef LoadClip(std::string_view name) override;
    VoiceId Start(const AudioClipRef& clip, const SoundStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice, double now) const override;

    void SetClipLength(std::string name, float seconds) { lengths_[std::move(name)] = seconds; }

    // Every start since the last ClearStarts, in order.
    const std::vector<SoundStart>& Starts() const { return starts_; }
    // Starts of the clip with that name.
    int CountStarts(std::string_view clip) const;
    void ClearStarts() { starts_.clear(); }
    // The voices playing at `now`, in start order.
    std::vector<Voice> Playing(double now) const;
    // The voice, while it is known (stopped voices are forgotten).
    const Voice* Find(VoiceId voice) const;

private:
    struct Live {
        Voice voice;
        float length = 0;
    };
    std::map<std::string, float, std::less<>> lengths_;
    std::map<VoiceId, Live> voices_;
    std::vector<SoundStart> starts_;
    VoiceId nextId_ = 1;
};

// A sound source on an object. Stops every voice when hidden (deactivated,
// disabled, destroyed); playing needs the source active and enabled.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the main voice (one-shots play on).
    void SetClip(AudioClipRef clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);  // applies to the main voice now playing too
    bool mute() const { return mute_; }
    void SetMute(bool mute);  // keeps voices running, at gain 0
    const std::string& outputGroup() const { return group_; }
    void SetOutputGroup(std::string group);

    // Starts the main clip from its beginning (restarting it when it plays).
    // Nothing without a clip; a warning and nothing when the source is not
    // active and enabled.
    void Play();
    // Plays `clip` once over whatever the source plays, without touching its
    // own clip; `volumeScale` multiplies the source volume. Same conditions as Play.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);
    // Stops the main voice and every one-shot.
    void Stop();
    // The main clip is playing (one-shots do not count).
    bool isPlaying() const;
    // The backend voice of the main clip (0 when none), for tests.
    VoiceId mainVoice() const { return main_; }

    void OnCreate() override;
    void OnHide() override;
    void OnRemove() override;

private:
    friend class Audio;
    struct OneShot {
        VoiceId id;
        float scale;
    };
    float GainFor(float scale) const;
    void Relevel();
    void StopVoices();
    void Detach();
    bool CanPlay() const;
    SoundStart Describe(const AudioClip& clip, bool oneShot, float gain) const;

    Audio* audio_ = nullptr;  // set while registered
    AudioClipRef clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    std::string group_;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
};

// The Engine's sound front (`Engine::audio()`). Lives as long as its Engine,
// past every scene; the mixer levels and the listener volume therefore
// survive scene loads, as a platform mixer does.
class Audio {
public:
    explicit Audio(const Clock& clock);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    float listenerVolume() const { return listener_; }
    void SetListenerVolume(float volume);  // clamped to 0..1

    // The clip of that name, loaded once and cached. Null for an empty name
    // and for a clip the backend cannot load (a warning, once per name).
    AudioClipRef Clip(std::string_view name);

    AudioDevice& device() { return *device_; }
    // The recorder when the headless backend is in use, else null.
    HeadlessAudio* headless();
    // Swaps the backend (the desktop build does it at start-up): every voice
    // on the old one is stopped and the clip cache emptied. Clips that
    // sources still hold came from the old backend; a backend finds its data
    // by the clip's name, so they play on the new one too.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // Mixer gain of a group times the listener volume.
    float OutputGain(std::string_view group) const;
    double now() const;

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Relevel();

    const Clock& clock_;
    AudioMixer mixer_;
    float listener_ = 1;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
