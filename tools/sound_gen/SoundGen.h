#pragma once
// Stand-in sounds: a short synthesized clip for every clip file that the
// sound list asset ("SoundList": "sounds"[].clips and "tracks"[].track)
// names, so the game is never silent before real recordings exist.
//
// Each clip is 16-bit mono PCM WAV at kSampleRate, made from its name alone
// (the same name always gives the same samples): effects are short (0.08 to
// 0.6 s) tones, blips or noise bursts chosen by words in the name ("Coin",
// "Shot", "Hit", "Boom"...); music tracks are an 8-second loop of chords.
// A clip named with another extension ("music/BGMenu.ogg") is written as
// the same name with ".wav", where the desktop sound backend looks for it.
// Existing files are kept unless `overwrite` is set, so a real recording
// dropped in is never replaced.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soundgen {

inline constexpr int kSampleRate = 22050;

enum class ClipKind { Effect, Music };

struct ClipFile {
    std::string name;             // as the list gives it
    std::filesystem::path file;   // relative to the sound folder, always ".wav"
    ClipKind kind = ClipKind::Effect;
};

// Every clip the list names, once each, in list order (sounds, then tracks).
// Names that are empty, absolute or hold ".." are skipped.
std::vector<ClipFile> ClipsOf(const nlohmann::json& soundList);

// The clip's samples.
std::vector<int16_t> Synthesize(const ClipFile& clip);

// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);

struct Report {
    int written = 0;
    int kept = 0;    // already there
    int failed = 0;
    std::vector<std::string> errors;
};

// Writes the clips under `soundFolder` (folders made as needed).
Report WriteClips(const std::vector<ClipFile>& clips, const std::filesystem::path& soundFolder, bool overwrite);

}  // namespace soundgen
