#pragma once
// The sound backend of the desktop build: plays the engine's voices through
// SDL2_mixer. A clip named "sfx/CollectCoin.wav" is that file under the
// sound folder ("<assets>/sounds"); a name with another extension (the
// lists name "music/BGMenu.ogg") is looked for as given, then as the same
// name with ".wav", which is what tools/generate_sounds writes. A clip that
// cannot be found loads as null: the sound front logs the name once and
// nothing plays for it.
//
// Voices map to mixer channels (more are allocated when all are busy). The
// effective gain of a voice becomes the channel's volume (0..1 of full scale;
// gains above 1 are clipped). SDL2_mixer cannot re-pitch a channel: pitch
// is accepted and ignored (one information line). A voice that starts once
// and is then switched to looping runs to its end and is restarted looping
// by `Update`, so its first repeat may come up to a frame late; the other
// way round, a looping voice switched to once stops at the end of its
// current pass.
//
// Main thread only; `Update` is called once per frame by the window loop.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sound.h"

struct Mix_Chunk;

namespace engine::desktop {

class MixerAudio : public AudioDevice {
public:
    // Opens the audio output; null (and a warning) when there is none, in
    // which case the engine keeps its silent backend.
    static std::unique_ptr<MixerAudio> Open(std::filesystem::path soundFolder);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    AudioClipRef LoadClip(std::string_view name) override;
    VoiceId Start(const AudioClipRef& clip, const SoundStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice, double now) const override;

    // Forgets voices that ended and restarts those switched to looping.
    void Update();
    // The file a clip name is read from (empty when neither form exists).
    std::filesystem::path FileFor(std::string_view name) const;

private:
    explicit MixerAudio(std::filesystem::path soundFolder);
    struct Voice {
        int channel = -1;
        std::string clip;
        bool loop = false;
        float gain = 1;
        uint32_t startTicks = 0;  // SDL ticks at the last (re)start
        float length = 0;
    };
    int Play(Mix_Chunk* chunk, bool loop, float gain);
    bool Alive(VoiceId id, const Voice& v) const;

    std::filesystem::path folder_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    VoiceId nextId_ = 1;
    bool pitchNoted_ = false;
};

}  // namespace engine::desktop
