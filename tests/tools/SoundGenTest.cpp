/*
 * Checks sound generation from the list of names to the files on disk. ClipsOf turns the JSON list
 * into clip entries, Synthesize makes samples from one entry, EncodeWav puts a WAV header before
 * them, and WriteClips saves the result under a folder. Synthesis gives the same samples for the
 * same entry, which lets the writing test compare a file with freshly made bytes. The tests share
 * no state, and only the last one touches the disk, in a temporary folder it removes.
 */
#include "tools/sound_gen/SoundGen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/EngineFixture.h"

namespace {

// Reads an unsigned little-endian number of up to four bytes: 22050 is stored as 22 56 00 00 in
// hex, and 0x22 + (0x56 << 8) gives it back. The index is not checked, so callers need to know the
// size first. Signed samples have to be cast to int16_t by the caller.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

TEST(SoundGenTest, EveryClipAndTrackOfTheListOnceAsWav) {
    // Coin.wav is listed twice and must come out once. Paths that climb out of the folder,
    // absolute or empty paths and values that are not texts are skipped, and so are entries
    // without "clips" or "track", all without an error.
    const auto list = nlohmann::json::parse(R"({
        "sounds": [
            {"name": "Coin", "clips": ["sfx/Coin.wav", "sfx/Coin_2.wav"]},
            {"name": "CoinAgain", "clips": ["sfx/Coin.wav"]},
            {"name": "Empty", "clips": []},
            {"name": "Bad", "clips": ["../outside.wav", "/abs.wav", "", 7]},
            {"name": "NoClips"}
        ],
        "tracks": [{"name": "BGMenu", "track": "music/BGMenu.ogg"}, {"name": "Broken"}]
    })");
    struct Expect {
        const char* name;
        const char* file;
        soundgen::ClipKind kind;
    };
    // Effects come first in list order, then music. `name` keeps the path as listed, while `file`
    // is what gets written, so an .ogg track ends in .wav there.
    const std::vector<Expect> expected = {
        {"sfx/Coin.wav", "sfx/Coin.wav", soundgen::ClipKind::Effect},
        {"sfx/Coin_2.wav", "sfx/Coin_2.wav", soundgen::ClipKind::Effect},
        {"music/BGMenu.ogg", "music/BGMenu.wav", soundgen::ClipKind::Music},
    };
    const auto clips = soundgen::ClipsOf(list);
    ASSERT_EQ(clips.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(clips[i].name, expected[i].name);
        EXPECT_EQ(clips[i].file, expected[i].file);
        EXPECT_EQ(clips[i].kind, expected[i].kind);
    }
    EXPECT_TRUE(soundgen::ClipsOf(nlohmann::json::array()).empty());
}

TEST(SoundGenTest, ClipsAreShortAudibleAndTheSameForTheSameName) {
    struct Case {
        soundgen::ClipFile clip;
        double minSeconds, maxSeconds;
    };
    const std::vector<Case> cases = {
        {{"sfx/ButtonClick.wav", "sfx/ButtonClick.wav", soundgen::ClipKind::Effect}, 0.05, 0.7},
        {{"sfx/CollectCoin.wav", "sfx/CollectCoin.wav", soundgen::ClipKind::Effect}, 0.05, 0.7},
        {{"sfx/Ak47GunShot.wav", "sfx/Ak47GunShot.wav", soundgen::ClipKind::Effect}, 0.05, 0.7},
        {{"sfx/Something.wav", "sfx/Something.wav", soundgen::ClipKind::Effect}, 0.05, 0.7},
        {{"music/BGMenu.ogg", "music/BGMenu.wav", soundgen::ClipKind::Music}, 4, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip.name);
        const auto samples = soundgen::Synthesize(c.clip);
        // One sample per moment, as the clips are mono, so the count divided by the rate is the
        // length in seconds.
        const double seconds = static_cast<double>(samples.size()) / soundgen::kSampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000);    // clearly audible
        EXPECT_LT(peak, 32767);   // not clipped
        // A second synthesis has to match sample for sample, so generating the clips again does
        // not change the files.
        EXPECT_EQ(samples, soundgen::Synthesize(c.clip));
    }
    const auto a = soundgen::Synthesize({"sfx/A.wav", "sfx/A.wav", soundgen::ClipKind::Effect});
    const auto b = soundgen::Synthesize({"sfx/B.wav", "sfx/B.wav", soundgen::ClipKind::Effect});
    EXPECT_NE(a, b);  // names tell apart by ear
}

TEST(SoundGenTest, WavHeaderDescribes16BitMonoPcm) {
    // Both 16-bit extremes are included, so a wrong sign or byte order in the encoder shows up.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const auto wav = soundgen::EncodeWav(samples, 22050);
    // A 44-byte header and two bytes a sample, 54 in all here. It stops the test first because Le
    // reads without checking the index.
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 54 - 8 = 46.
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 20, 2), 1u);       // PCM
    EXPECT_EQ(Le(wav, 22, 2), 1u);       // mono
    EXPECT_EQ(Le(wav, 24, 4), 22050u);   // sample rate
    EXPECT_EQ(Le(wav, 28, 4), 44100u);   // bytes a second
    EXPECT_EQ(Le(wav, 34, 2), 16u);      // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Le(wav, 40, 4), samples.size() * 2);
    // Sample 3 starts at 44 + 3 * 2 = 50.
    EXPECT_EQ(static_cast<int16_t>(Le(wav, 44 + 3 * 2, 2)), 32767);
    EXPECT_EQ(static_cast<int16_t>(Le(wav, 44 + 4 * 2, 2)), -32768);
}

TEST(SoundGenTest, WritingKeepsExistingFilesUnlessAskedToOverwrite) {
    const auto folder = testsupport::MakeTempFolder("soundgen");
    const std::vector<soundgen::ClipFile> clips = {
        {"sfx/New.wav", "sfx/New.wav", soundgen::ClipKind::Effect},
        {"sfx/Real.wav", "sfx/Real.wav", soundgen::ClipKind::Effect},
    };
    std::filesystem::create_directories(folder / "sfx");
    // Sixteen bytes that are no WAV at all, so the size alone tells later whether the file was
    // kept or replaced.
    std::ofstream(folder / "sfx" / "Real.wav") << "a real recording";

    auto report = soundgen::WriteClips(clips, folder, false);
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(report.kept, 1);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "sfx" / "Real.wav"), 16u);
    std::ifstream written(folder / "sfx" / "New.wav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, soundgen::EncodeWav(soundgen::Synthesize(clips[0])));

    // Each run returns a fresh report: with overwriting on, both files count as written, including
    // the New.wav made a moment ago.
    report = soundgen::WriteClips(clips, folder, true);
    EXPECT_EQ(report.written, 2);
    EXPECT_GT(std::filesystem::file_size(folder / "sfx" / "Real.wav"), 44u);

    // A folder that cannot be made fails the clip, not the run.
    std::ofstream(folder / "blocked") << "a file where a folder should be";
    // "blocked" is a plain file, so no folder of that name can be made for x.wav. The failure is
    // counted and described in the report instead of being thrown.
    report = soundgen::WriteClips({{"blocked/x.wav", "blocked/x.wav", soundgen::ClipKind::Effect}}, folder, false);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.errors.size(), 1u);
    std::filesystem::remove_all(folder);
}

}  // namespace
