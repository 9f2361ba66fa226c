/*
 * Turns the clip names of a parsed sound list into WAV files on disk. ClipsOf filters the names
 * and pairs each with a relative path and a kind; WriteClips takes that list and, for each file it
 * has to write, runs Synthesize and then EncodeWav. Nothing is shared between clips: a hash of the
 * name sets the pitch and seeds the noise, while words found in the name choose the effect shape
 * or the chord set. Waves are computed as doubles and become 16-bit in ToSample.
 */
#include "tools/sound_gen/SoundGen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed hash rather than std::hash, whose values may differ between libraries; changing it would
// change the sound of each name. The multiplication wraps modulo 2^32 by design.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Only the name is lowered, so the words must be given in lower case. Matches are plain
// substrings, not whole words: "die" is also found in "Soldier".
bool Has(const std::string& name, std::initializer_list<const char*> words) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// Joining an absolute path to the sound folder would discard the folder, and ".." could climb out
// of it. The test is on the text, so "a..b" is refused too.
bool SafeName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}

// A small deterministic noise source (xorshift), seeded from the name.
struct Noise {
    // Must not be zero: xorshift would then stay at zero and Next would return -1 forever.
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Low byte first, as RIFF requires: 0x1234 in 2 bytes gives 34 12. At most 4 bytes, since a shift
// by 32 is undefined.
void Append(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The clamp comes before rounding so the cast cannot overflow; -1 maps to -32767, not -32768.
int16_t ToSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

std::vector<int16_t> Effect(const std::string& name) {
    const uint32_t h = Hash(name);
    // Setting the lowest bit keeps the seed nonzero.
    Noise noise{h | 1u};
    const double rate = kSampleRate;
    // Shape by what the name says the sound is.
    enum { Tone, Blip, Burst, Boom, Click } shape = Tone;
    // The first matching list wins, so order matters: "RocketFire" is a Burst because "fire" is
    // tested before "rocket".
    if (Has(name, {"coin", "diamond", "collect", "reward", "success", "unlock", "upgrade", "victory", "yeah", "cheer"}))
        shape = Blip;
    else if (Has(name, {"shot", "gun", "fire", "flame", "laser", "plasma"})) shape = Burst;
    else if (Has(name, {"boom", "explo", "rocket", "bomb", "dead", "die"})) shape = Boom;
    else if (Has(name, {"button", "click", "flip", "tap"})) shape = Click;
    else if (Has(name, {"hit", "impact", "punch"})) shape = Burst;

    // The remainder counts semitones above 220 Hz: 12 gives 440 Hz and 23 about 831 Hz.
    const double base = 220.0 * std::pow(2.0, (h % 24u) / 12.0);  // 220..880 Hz by name
    const double length = shape == Click ? 0.08 : shape == Burst ? 0.18 : shape == Blip ? 0.3 : shape == Boom ? 0.6 : 0.25;
    // Truncates: a Tone of 0.25 s gives 5512 samples.
    const auto n = static_cast<size_t>(length * rate);
    std::vector<int16_t> out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / length;                        // 0..1 through the clip
        const double attack = std::min(1.0, t / 0.005);     // no click at the start
        double v = 0;
        switch (shape) {
            case Tone: {
                // The phase is summed step by step because the frequency moves; computing it as
                // frequency times t would distort the sweep, here from base to 1.5 times base.
                phase += 2 * kPi * base * (1.0 + 0.5 * u) / rate;  // rising sweep
                v = std::sin(phase) * (1 - u);
                break;
            }
            case Blip: {
                const double f = u < 0.4 ? base * 2 : base * 3;    // two notes up
                phase += 2 * kPi * f / rate;
                // fmod restarts the decay at u = 0.4 and again at 0.8, so the upper note is struck
                // twice. The 0.7 keeps the sum of both sines (up to 1.3) below 1.
                v = (std::sin(phase) + 0.3 * std::sin(2 * phase)) * 0.7 * std::exp(-4 * std::fmod(u, 0.4) / 0.4) * (1 - u);
                break;
            }
            case Burst:
                phase += 2 * kPi * base * 0.5 * (1 - 0.6 * u) / rate;
                v = (0.7 * noise.Next() + 0.3 * std::sin(phase)) * std::exp(-8 * u);
                break;
            case Boom:
                // Falls from 60 to 30 Hz whatever the name; only the noise differs between booms.
                phase += 2 * kPi * 60 * (1 - 0.5 * u) / rate;
                v = (0.6 * noise.Next() + 0.5 * std::sin(phase)) * std::exp(-5 * u);
                break;
            case Click:
                phase += 2 * kPi * base * 2 / rate;
                v = std::sin(phase) * std::exp(-30 * u);
                break;
        }
        const double release = std::min(1.0, (length - t) / 0.01);  // nor at the end
        // The 0.6 leaves headroom: even Boom, whose mix can reach 1.1, peaks at 0.66 and is never
        // clipped.
        out[i] = ToSample(0.6 * v * attack * release);
    }
    return out;
}

std::vector<int16_t> Music(const std::string& name) {
    const uint32_t h = Hash(name);
    const double rate = kSampleRate;
    const double seconds = 8.0;  // two bars of four chords, one every second, repeated
    const auto n = static_cast<size_t>(seconds * rate);
    // Chord roots in semitones over a root chosen by name; minor-ish for
    // the battle, major for the menus.
    const bool battle = Has(name, {"gameplay", "battle", "boss", "fight"});
    static constexpr int kMajor[4] = {0, 7, 9, 5};
    static constexpr int kMinor[4] = {0, 8, 3, 10};
    const int* roots = battle ? kMinor : kMajor;
    const double root = 110.0 * std::pow(2.0, (h % 7u) / 12.0);
    const int third = battle ? 3 : 4;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const int beat = static_cast<int>(t);
        const double inBeat = t - beat;
        // The root changes each second and repeats after four. The same third is used on each
        // chord, so battle chords are all minor and the others all major.
        const double chord = root * std::pow(2.0, roots[beat % 4] / 12.0);
        const double notes[3] = {chord, chord * std::pow(2.0, third / 12.0), chord * std::pow(2.0, 7 / 12.0)};
        double v = 0;
        for (double f : notes) v += std::sin(2 * kPi * f * t);
        v /= 3;
        // An arpeggio note on each eighth over the pad.
        const int eighth = static_cast<int>(t * 4) % 3;
        // Plays one chord note an octave up per quarter second. Three notes against four steps
        // shift the pattern: 0 1 2 0, then 1 2 0 1.
        const double arp = std::sin(2 * kPi * notes[eighth] * 2 * t) * std::exp(-6 * std::fmod(t * 4, 1.0) / 4);
        const double pad = 0.5 * (0.6 + 0.4 * std::exp(-3 * inBeat));
        // Pad and arpeggio each reach at most 0.5, so the peak stays within 0.35.
        out[i] = ToSample(0.35 * (pad * v + 0.5 * arp));
    }
    // Whole cycles of every note end at a whole second, so the loop joins
    // smoothly; fade the last few milliseconds anyway.
    for (size_t i = 0; i < 64 && i < n; ++i) out[n - 1 - i] = static_cast<int16_t>(out[n - 1 - i] * (static_cast<double>(i) / 64));
    return out;
}

}  // namespace

std::vector<ClipFile> ClipsOf(const nlohmann::json& soundList) {
    std::vector<ClipFile> out;
    std::set<std::string> seen;
    auto add = [&](const nlohmann::json& name, ClipKind kind) {
        if (!name.is_string()) return;
        const std::string s = name.get<std::string>();
        if (!SafeName(s) || !seen.insert(s).second) return;
        std::filesystem::path file(s);
        // Only the path changes; the name keeps its extension and is what gets hashed. "Hit"
        // becomes "Hit.wav".
        file.replace_extension(".wav");
        out.push_back({s, file, kind});
    };
    // find returns end() on anything but an object, so a list of another shape yields no clips
    // instead of throwing.
    if (auto it = soundList.find("sounds"); it != soundList.end() && it->is_array())
        for (const auto& sound : *it)
            if (auto clips = sound.find("clips"); sound.is_object() && clips != sound.end() && clips->is_array())
                for (const auto& clip : *clips) add(clip, ClipKind::Effect);
    // Read second, so a name already taken as an effect stays one.
    if (auto it = soundList.find("tracks"); it != soundList.end() && it->is_array())
        for (const auto& track : *it)
            if (track.is_object() && track.contains("track")) add(track["track"], ClipKind::Music);
    return out;
}

std::vector<int16_t> Synthesize(const ClipFile& clip) {
    return clip.kind == ClipKind::Music ? Music(clip.name) : Effect(clip.name);
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The size excludes the tag and itself: 44 header bytes less 8.
    Append(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    Append(out, 16, 4);                                  // format chunk size
    Append(out, 1, 2);                                   // PCM
    Append(out, 1, 2);                                   // mono
    Append(out, static_cast<uint32_t>(sampleRate), 4);
    Append(out, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
    Append(out, 2, 2);                                   // bytes per frame
    Append(out, 16, 2);                                  // bits per sample
    tag("data");
    Append(out, dataBytes, 4);
    for (int16_t s : samples) Append(out, static_cast<uint16_t>(s), 2);
    return out;
}

Report WriteClips(const std::vector<ClipFile>& clips, const std::filesystem::path& soundFolder, bool overwrite) {
    Report report;
    for (const ClipFile& clip : clips) {
        const std::filesystem::path target = soundFolder / clip.file;
        // Passing an error code keeps the filesystem calls from throwing; a folder that could not
        // be made shows up as a failed write below.
        std::error_code ec;
        if (!overwrite && std::filesystem::exists(target, ec)) {
            ++report.kept;
            continue;
        }
        std::filesystem::create_directories(target.parent_path(), ec);
        const std::vector<uint8_t> bytes = EncodeWav(Synthesize(clip));
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check must follow it to catch errors such as a full
        // disk. A failure is recorded and the next clip still runs.
        file.close();
        if (!file) {
            ++report.failed;
            report.errors.push_back("cannot write " + target.string());
            continue;
        }
        ++report.written;
    }
    return report;
}

}  // namespace soundgen
