/*
 * Plays engine voices on SDL2_mixer channels and keeps its own record of which voice holds which
 * channel. Open must succeed before anything else runs, since it starts the audio output that the
 * destructor later closes. LoadClip caches decoded chunks by name; Start takes a chunk, obtains a
 * channel through Play and records the pair in voices_ and channelOwner_. Because the mixer reuses
 * channels that have ended, later calls go through Alive before they touch a channel. Update
 * reconciles the records with what the mixer is really playing.
 */
#include "engine/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Gain 0.5 gives 64 on the mixer's scale of 0 to 128; gains outside 0..1 are clamped first.
int ToVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Keeps lookups below the sound folder: joining a path that starts with '/' would replace the
// folder altogether. The ".." test covers the whole name, so "a..b.wav" is refused too.
bool SafeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::filesystem::path soundFolder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: SDL audio unavailable (") + SDL_GetError() + ")");
        return nullptr;
    }
    // On failure the audio subsystem started above is shut down again, because no object exists
    // whose destructor would do it.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        Log::Warning(std::string("No sound: cannot open the audio output (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kInitialChannels);
    // The constructor is private, so std::make_unique cannot be used here. Its owner table starts
    // with the same 32 entries as the channels just allocated.
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundFolder)));
}

MixerAudio::MixerAudio(std::filesystem::path soundFolder)
    : folder_(std::move(soundFolder)), channelOwner_(kInitialChannels, 0) {}

MixerAudio::~MixerAudio() {
    // The order matters: channels stop before their chunks are freed, and chunks are freed while
    // the mixer is still open. Names that failed to load hold null and are skipped.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerAudio::FileFor(std::string_view name) const {
    if (!SafeName(name)) return {};
    // With the error code overload, a missing folder or unreadable entry counts as "no file"
    // instead of throwing.
    std::error_code ec;
    std::filesystem::path file = folder_ / std::string(name);
    if (std::filesystem::is_regular_file(file, ec)) return file;
    if (file.extension() != ".wav") {
        file.replace_extension(".wav");
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

AudioClipRef MixerAudio::LoadClip(std::string_view name) {
    auto it = chunks_.find(name);
    // A failed load is cached as null, so a missing or broken file is searched for and warned
    // about once, not at each request.
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = nullptr;
        if (auto file = FileFor(name); !file.empty()) {
            chunk = Mix_LoadWAV(file.c_str());
            if (!chunk) Log::Warning("Sound file '" + file.string() + "' does not decode: " + Mix_GetError());
        }
        it = chunks_.emplace(std::string(name), chunk).first;
    }
    Mix_Chunk* chunk = it->second;
    if (!chunk) return nullptr;
    // The output may have opened with a different format than requested, and chunks are converted
    // to it on loading, so the length uses the actual format. At 44100 Hz, stereo, 16 bit, a
    // second takes 176400 bytes; a chunk of 88200 bytes lasts 0.5 s.
    int frequency = kFrequency, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const float length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
    return std::make_shared<AudioClip>(AudioClip{std::string(name), length});
}

// Returns the channel, or -1 when none is free at the limit. It does not record an owner; the
// caller must write channelOwner_ itself.
int MixerAudio::Play(Mix_Chunk* chunk, bool loop, float gain) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
        // Doubles the channels, 32 to 64 to 128 to 256, then tries once more. The owner table
        // grows in step, with 0 meaning no owner.
        const int more = std::min(kMaxChannels, static_cast<int>(channelOwner_.size()) * 2);
        Mix_AllocateChannels(more);
        channelOwner_.resize(static_cast<size_t>(more), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel >= 0) {
        // A channel's volume outlasts the sound on it, so without this the new voice would inherit
        // the previous one's gain.
        Mix_Volume(channel, ToVolume(gain));
        if (static_cast<size_t>(channel) >= channelOwner_.size()) channelOwner_.resize(static_cast<size_t>(channel) + 1, 0);
    }
    return channel;
}

VoiceId MixerAudio::Start(const AudioClipRef& clip, const SoundStart& start) {
    if (!clip) return 0;
    auto it = chunks_.find(clip->name);
    // A clip whose name is not cached yet is loaded now; one that cannot be loaded yields voice 0,
    // which is no voice because ids start at 1.
    if (it == chunks_.end()) {
        LoadClip(clip->name);
        it = chunks_.find(clip->name);
    }
    if (it == chunks_.end() || !it->second) return 0;
    // Runs first so that ended voices are dropped and those waiting to loop get a channel before
    // the new sound takes one.
    Update();
    const int channel = Play(it->second, start.loop, start.gain);
    if (channel < 0) {
        Log::Warning("Sound '" + clip->name + "' dropped: every mixer channel is busy");
        return 0;
    }
    const VoiceId id = nextId_++;
    channelOwner_[static_cast<size_t>(channel)] = id;
    voices_[id] = Voice{channel, clip->name, start.loop, start.gain, SDL_GetTicks(), clip->length};
    if (start.pitch != 1) SetPitch(id, start.pitch);
    return id;
}

// Mix_Playing alone is not enough: after a voice ends, its channel may be playing a newer voice.
// The owner entry tells the two apart.
bool MixerAudio::Alive(VoiceId id, const Voice& v) const {
    return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id && Mix_Playing(v.channel);
}

void MixerAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (Alive(voice, it->second)) Mix_HaltChannel(it->second.channel);
    // Ownership is released only if still held, since the channel may have passed to another
    // voice.
    if (it->second.channel >= 0 && channelOwner_[static_cast<size_t>(it->second.channel)] == voice)
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    voices_.erase(it);
}

void MixerAudio::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The gain is stored even when the voice is not sounding, because Update uses it for a looping
    // restart.
    it->second.gain = gain;
    if (Alive(voice, it->second)) Mix_Volume(it->second.channel, ToVolume(gain));
}

void MixerAudio::SetPitch(VoiceId, float pitch) {
    if (pitch != 1 && !pitchNoted_) {
        pitchNoted_ = true;
        Log::Info("Sound pitch is not supported by the desktop mixer; voices play at their own pitch");
    }
}

void MixerAudio::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.loop == loop) return;
    Voice& v = it->second;
    v.loop = loop;
    if (!Alive(voice, v)) return;
    // A voice started once keeps its single pass here; the stored flag makes Update restart it
    // after that pass.
    if (loop) {
        Mix_ExpireChannel(v.channel, -1);  // cancels an end set by an earlier switch to once
        return;
    }
    // Stop at the end of the current pass.
    const double elapsed = (SDL_GetTicks() - v.startTicks) / 1000.0;
    // For a 2 s clip at 5 s elapsed, fmod gives 1, leaving 1 s, so the channel expires in 1000 ms.
    // The minimum of 1 ms below matters because a time of zero would set no expiry.
    const double pass = v.length > 0 ? v.length - std::fmod(elapsed, double(v.length)) : 0;
    Mix_ExpireChannel(v.channel, std::max(1, static_cast<int>(pass * 1000.0)));
}

bool MixerAudio::IsPlaying(VoiceId voice, double) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A voice waiting for its looping restart counts as playing.
    return Alive(voice, it->second) || it->second.loop;
}

void MixerAudio::Update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (Alive(it->first, v)) {
            ++it;
            continue;
        }
        if (v.loop) {
            auto chunk = chunks_.find(v.clip);
            // Play may take a channel still recorded for an ended voice further on in the map.
            // Overwriting the owner is harmless then: that voice fails the owner checks when its
            // turn comes.
            const int channel = chunk != chunks_.end() && chunk->second ? Play(chunk->second, true, v.gain) : -1;
            if (channel >= 0) {
                // The old entry is cleared before the new one is written, as both may be the same
                // channel.
                if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == it->first)
                    channelOwner_[static_cast<size_t>(v.channel)] = 0;
                v.channel = channel;
                v.startTicks = SDL_GetTicks();
                channelOwner_[static_cast<size_t>(channel)] = it->first;
                ++it;
                continue;
            }
        }
        // Reached by voices that ended and by looping ones that got no channel; the latter are
        // forgotten too, not retried next frame.
        if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == it->first)
            channelOwner_[static_cast<size_t>(v.channel)] = 0;
        it = voices_.erase(it);
    }
}

}  // namespace engine::desktop
