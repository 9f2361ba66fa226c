// The sound manager: the real-time window of effects, the music cross-fade
// and its same-track rule, mixer levels in decibels, and the settings stored
// in the progress record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "framework/audio/AudioManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::LogLevel;

// The repeated names pin two different lookup rules: the first CollectCoin is the one played, but
// for BGGameplay it is the last, so gameplay.ogg is heard and not old_gameplay.ogg. Silent is a
// known sound with no clips, which is not the same as an unknown name.
const char* kTestList = R"({
  "sounds": [
    {"name": "CollectCoin", "clips": ["coin.wav"]},
    {"name": "ButtonClick", "clips": ["click.wav"]},
    {"name": "ZombieDie", "clips": ["die_1.wav", "die_2.wav", "die_3.wav"]},
    {"name": "Silent", "clips": []},
    {"name": "CollectCoin", "clips": ["coin_shadowed.wav"]}
  ],
  "tracks": [
    {"name": "BGMenu", "track": "menu.ogg"},
    {"name": "BGGameplay", "track": "old_gameplay.ogg"},
    {"name": "BGGameplay", "track": "gameplay.ogg"}
  ]
})";

// Decibels for a linear volume, held to 0.0001 to 1 so that 0 gives -80 instead of minus infinity;
// 0.5 gives 20 * log10(0.5) = -6.02.
float ExpectedDb(float volume) { return 20.0f * std::log10(std::clamp(volume, 0.0001f, 1.0f)); }

class AudioManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The buffer is static and outlives a test's engine, so entries left by an earlier test
        // could hold back the first shot here.
        AudioManager::mixBuffer.clear();
        // Must come before MakeManager, since the manager reads the list as it is created.
        eng().assets().Put("SoundList", nlohmann::json::parse(kTestList));
    }
    GameData* MakeGameData() { return eng().world().CreateObject("GameData")->AddComponent<GameData>(); }
    AudioManager* MakeManager() { return eng().world().CreateObject("AudioManager")->AddComponent<AudioManager>(); }
    engine::HeadlessAudio& rec() { return *eng().audio().headless(); }
    float Db(const char* parameter) { return *eng().audio().mixer().GetFloat(parameter); }
    // Clip names of the voices playing now, in start order.
    std::vector<std::string> Playing() {
        std::vector<std::string> out;
        for (auto& v : rec().Playing(eng().audio().now())) out.push_back(v.start.clip);
        return out;
    }
};

// Ten shots of one name in a frame give one voice, as the later ones fall inside the 0.05 s window
// of the first. The window is kept per name, so ButtonClick still plays in the same frame.
TEST_F(AudioManagerTest, BurstInOneFramePlaysEachNameOnce) {
    AudioManager* audio = MakeManager();
    for (int i = 0; i < 10; ++i) audio->Shot("CollectCoin");
    for (int i = 0; i < 3; ++i) audio->Shot("ButtonClick");
    EXPECT_EQ(rec().CountStarts("coin.wav"), 1);
    EXPECT_EQ(rec().CountStarts("click.wav"), 1);
    EXPECT_EQ(rec().CountStarts("coin_shadowed.wav"), 0);  // the first sound of a name plays
    ASSERT_FALSE(rec().Starts().empty());
    EXPECT_EQ(rec().Starts()[0].source, "SoundFX");
    EXPECT_EQ(rec().Starts()[0].group, "SoundFX");
    EXPECT_TRUE(rec().Starts()[0].oneShot);
    Frames(1, 0.05f);
    audio->Shot("CollectCoin");
    EXPECT_EQ(rec().CountStarts("coin.wav"), 2);
}

// Shoots on each frame for 0.2 s and checks which shots got through. A start needs at least 0.05 s
// since the last one: with 20 ms frames the shot at 0.04 s is too early and the one at 0.06 s
// plays, giving 0, 0.06, 0.12, 0.18. Time scales of 0 and 0.5 change nothing.
TEST_F(AudioManagerTest, WindowRunsOnRealTime) {
    struct Case {
        const char* what;
        float dt;
        float timeScale;
        std::vector<double> starts;  // seconds after the first, while shooting every frame for 0.2 s
    };
    const std::vector<Case> cases = {
        {"10 ms frames", 0.01f, 1, {0, 0.05, 0.10, 0.15, 0.20}},
        {"10 ms frames, paused", 0.01f, 0, {0, 0.05, 0.10, 0.15, 0.20}},
        {"10 ms frames, slow motion", 0.01f, 0.5f, {0, 0.05, 0.10, 0.15, 0.20}},
        {"20 ms frames, paused", 0.02f, 0, {0, 0.06, 0.12, 0.18}},
        {"60 ms frames", 0.06f, 1, {0, 0.06, 0.12, 0.18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioManager::mixBuffer.clear();
        eng().clock().SetTimeScale(c.timeScale);
        AudioManager* audio = MakeManager();
        rec().ClearStarts();
        // Rounds to whole frames: 0.2 / 0.06 = 3.33 gives 3, and with the shot at time 0 that
        // makes four shots.
        const int frames = static_cast<int>(std::lround(0.2 / c.dt));
        for (int i = 0; i <= frames; ++i) {
            audio->Shot("CollectCoin");
            Frames(1, c.dt);
        }
        ASSERT_EQ(rec().Starts().size(), c.starts.size());
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_NEAR(rec().Starts()[i].time - rec().Starts()[0].time, c.starts[i], 1e-4) << "start " << i;
        eng().world().Destroy(&audio->gameObject());
        Frames(1, c.dt);
    }
}

// Scripted random values make the choice exact. The results fit an index of the value times 3, cut
// to a whole number: 0.0 gives 0, 0.5 gives 1.5 and so 1, 0.999 gives 2.997 and so 2.
TEST_F(AudioManagerTest, EachShotPicksOneClipAtRandom) {
    AudioManager* audio = MakeManager();
    engine::Random::Script({0.0, 0.5, 0.999});
    for (int i = 0; i < 3; ++i) {
        audio->Shot("ZombieDie");
        // Lets the repeat window pass, or the second and third shots would be dropped.
        Frames(1, 0.05f);
    }
    ASSERT_EQ(rec().Starts().size(), 3u);
    EXPECT_EQ(rec().Starts()[0].clip, "die_1.wav");
    EXPECT_EQ(rec().Starts()[1].clip, "die_2.wav");
    EXPECT_EQ(rec().Starts()[2].clip, "die_3.wav");
    engine::Random::Script({0.7});
    ASSERT_NE(audio->GetAudioClip("ZombieDie"), nullptr);
    // Scripted again because the lookup above has already drawn a value.
    engine::Random::Script({0.7});
    EXPECT_EQ(audio->GetAudioClip("ZombieDie")->name, "die_3.wav");
}

// A known name with an empty clip list is a valid way to be silent: no warning, no voice, and no
// entry in the mix buffer.
TEST_F(AudioManagerTest, SoundWithoutClipsPlaysNothingSilently) {
    AudioManager* audio = MakeManager();
    engine::LogCapture log;
    audio->Shot("Silent");
    EXPECT_EQ(audio->GetAudioClip("Silent"), nullptr);
    ASSERT_NE(audio->GetSoundByName("Silent"), nullptr);
    EXPECT_TRUE(audio->GetSoundByName("Silent")->clips.empty());
    EXPECT_TRUE(rec().Starts().empty());
    EXPECT_TRUE(AudioManager::mixBuffer.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// The name has its words swapped, so it is in no list. Four shots and two lookups together log one
// warning, and a good name still plays afterwards.
TEST_F(AudioManagerTest, MissingSoundIsReportedOnceAndPlaysNothing) {
    AudioManager* audio = MakeManager();
    engine::LogCapture log;
    for (int i = 0; i < 4; ++i) {
        audio->Shot("CoinCollect");
        Frames(1, 0.05f);
    }
    EXPECT_EQ(audio->GetAudioClip("CoinCollect"), nullptr);
    EXPECT_EQ(audio->GetSoundByName("CoinCollect"), nullptr);
    EXPECT_TRUE(rec().Starts().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound 'CoinCollect' is not in the sound lists"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    audio->Shot("CollectCoin");
    EXPECT_EQ(rec().CountStarts("coin.wav"), 1);
}

// The only entry has no name, so the whole list is given up: one error, no sounds. The 1.5 s of
// frames afterwards outlast a full cross-fade, so a late music start would be caught.
TEST_F(AudioManagerTest, MalformedSoundListLeavesTheListsEmpty) {
    eng().assets().Put("SoundList", nlohmann::json::parse(R"({"sounds": [{"clips": ["a.wav"]}]})"));
    engine::LogCapture log;
    AudioManager* audio = MakeManager();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'SoundList'"), 1);
    EXPECT_TRUE(audio->sounds.empty());
    audio->Shot("CollectCoin");
    audio->PlayMusic("BGMenu");
    Frames(30, 0.05f);
    EXPECT_TRUE(rec().Starts().empty());
}

TEST_F(AudioManagerTest, StopShotLeavesTheMusicPlaying) {
    AudioManager* audio = MakeManager();
    audio->PlayMusic("BGMenu");
    audio->Shot("CollectCoin");
    audio->Shot("ButtonClick");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"menu.ogg", "coin.wav", "click.wav"}));
    audio->StopShot();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"menu.ogg"}));
}

// Each setter both sets the level and stores the volume, while its Change counterpart only sets
// the level. The level is clamped: 2 gives 0 dB like 1, and -1 or 0.00001 give -80 dB like 0.0001;
// between them 0.001 gives 20 * -3 = -60 dB.
TEST_F(AudioManagerTest, VolumesBecomeDecibelsAndAreStored) {
    struct Setter {
        const char* parameter;
        std::function<void(AudioManager&, float)> set;
        std::function<void(AudioManager&, float)> change;  // level only
        std::function<float(const GameData&)> stored;
    };
    const std::vector<Setter> setters = {
        {"Music", &AudioManager::SetMusicVolume, &AudioManager::ChangeMusicVolume, &GameData::MusicVolume},
        {"SoundFX", &AudioManager::SetSoundFXVolume, &AudioManager::ChangeSFXVolume, &GameData::SoundFXVolume},
        {"Master", &AudioManager::SetMasterWithVolume, &AudioManager::ChangeMasterVolume, &GameData::MasterVolume},
    };
    struct Case {
        float volume;
        float dB;
    };
    const std::vector<Case> cases = {
        {0, -80}, {0.5f, -6.0206f}, {1, 0}, {2, 0}, {-1, -80}, {0.001f, -60}, {0.0001f, -80}, {0.00001f, -80},
    };
    GameData* data = MakeGameData();
    AudioManager* audio = MakeManager();
    // Lets the progress hand its stored levels to the mixer now, so that it cannot overwrite the
    // ones set below.
    Frames(1);
    for (const auto& s : setters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(s.parameter) + " " + std::to_string(c.volume));
            s.set(*audio, c.volume);
            EXPECT_NEAR(Db(s.parameter), c.dB, 1e-3f);
            if (c.volume >= 0 && c.volume <= 1) {
                EXPECT_FLOAT_EQ(s.stored(*data), c.volume);
            }
            // A known stored volume, different from each case's, shows whether the change below
            // leaked into the record.
            s.set(*audio, 0.25f);
            s.change(*audio, c.volume);
            EXPECT_NEAR(Db(s.parameter), c.dB, 1e-3f);
            EXPECT_FLOAT_EQ(s.stored(*data), 0.25f);  // a change is not stored
        }
    }
}

// A switch moves three things together: the flag, the stored volume and the mixer level. Off means
// volume 0 and -80 dB, on means volume 1 and 0 dB. MuteAll runs the other way round, true being
// the silent state.
TEST_F(AudioManagerTest, SettingsSwitchFlagsVolumesAndLevels) {
    struct Case {
        const char* what;
        std::function<void(AudioManager&)> call;
        std::function<bool(const GameData&)> flag;
        bool flagAfter;
        std::function<float(const GameData&)> volume;
        float volumeAfter;
        const char* parameter;
        float dB;
    };
    const std::vector<Case> cases = {
        {"mute", [](AudioManager& a) { a.Mute(true); }, &GameData::MuteAll, true, &GameData::MasterVolume, 0,
         "Master", -80},
        {"unmute", [](AudioManager& a) { a.Mute(false); }, &GameData::MuteAll, false, &GameData::MasterVolume, 1,
         "Master", 0},
        {"music off", [](AudioManager& a) { a.SetMusic(false); }, &GameData::Music, false, &GameData::MusicVolume, 0,
         "Music", -80},
        {"music on", [](AudioManager& a) { a.SetMusic(true); }, &GameData::Music, true, &GameData::MusicVolume, 1,
         "Music", 0},
        {"effects off", [](AudioManager& a) { a.SetSoundFX(false); }, &GameData::SoundFX, false,
         &GameData::SoundFXVolume, 0, "SoundFX", -80},
        {"effects on", [](AudioManager& a) { a.SetSoundFX(true); }, &GameData::SoundFX, true,
         &GameData::SoundFXVolume, 1, "SoundFX", 0},
    };
    GameData* data = MakeGameData();
    AudioManager* audio = MakeManager();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(*audio);
        EXPECT_EQ(c.flag(*data), c.flagAfter);
        EXPECT_FLOAT_EQ(c.volume(*data), c.volumeAfter);
        EXPECT_NEAR(Db(c.parameter), c.dB, 1e-4f);
    }
}

TEST_F(AudioManagerTest, MutedGameStartsEffectsSilentAndStaysMutedAfterARestart) {
    MakeGameData();
    AudioManager* audio = MakeManager();
    Frames(1);
    audio->Mute(true);
    audio->Shot("CollectCoin");
    ASSERT_EQ(rec().Starts().size(), 1u);
    // The voice is still started, but at a gain of exactly 0, not the 0.0001 that -80 dB works out
    // to.
    EXPECT_EQ(rec().Starts()[0].gain, 0.0f);

    MakeEngine();  // restart: the levels come back from the save
    // SetUp's steps are repeated for the new engine: the static buffer survives the restart, and
    // the test list was put into the old engine's assets.
    AudioManager::mixBuffer.clear();
    eng().assets().Put("SoundList", nlohmann::json::parse(kTestList));
    GameData* data = MakeGameData();
    audio = MakeManager();
    EXPECT_EQ(Db("Master"), 0.0f);  // a fresh mixer, until the progress hands its levels over
    Frames(1);
    EXPECT_TRUE(data->MuteAll());
    EXPECT_EQ(Db("Master"), -80.0f);
    audio->Mute(false);
    audio->Shot("CollectCoin");
    ASSERT_EQ(rec().Starts().size(), 1u);
    EXPECT_NEAR(rec().Starts()[0].gain, 1.0f, 1e-6f);
}

// With a stored volume of 0.5 and frames of 50 ms, each half of the fade takes six frames, 0.3 s.
// Fading in, frame k stands at 0.5 * k / 6, so frame 1 is 0.0833 or -21.6 dB; fading out runs the
// same steps downwards. The game clock must read the same at the end as when it was paused.
TEST_F(AudioManagerTest, CrossFadeRunsOnRealTimeWhilePaused) {
    GameData* data = MakeGameData();
    AudioManager* audio = MakeManager();
    Frames(1);
    data->SetMusicVolume(0.5f);
    eng().clock().SetTimeScale(0);
    const double scaledAtPause = eng().clock().time();

    // First track: nothing to fade out, so it starts at once from level 0.
    audio->PlayMusic("BGMenu");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"menu.ogg"}));
    EXPECT_EQ(Db("Music"), -80.0f);
    for (int k = 1; k <= 6; ++k) {
        Frames(1, 0.05f);
        EXPECT_NEAR(Db("Music"), ExpectedDb(0.5f * k / 6), 1e-3f) << "up, frame " << k;
    }
    EXPECT_TRUE(audio->music->loop());

    struct Step {
        int frame;        // 50 ms frames after PlayMusic("BGGameplay")
        float level;      // fraction of the stored music volume
        const char* clip; // the music playing
    };
    // Frame 6 is the turn: the level is at the bottom and the clip is swapped there. Up to frame 5
    // menu.ogg is still going down, and from frame 7 gameplay.ogg is coming up.
    const std::vector<Step> steps = {
        {0, 1, "menu.ogg"},           {1, 5.0f / 6, "menu.ogg"},     {3, 0.5f, "menu.ogg"},
        {5, 1.0f / 6, "menu.ogg"},    {6, 0, "gameplay.ogg"},        {7, 1.0f / 6, "gameplay.ogg"},
        {9, 0.5f, "gameplay.ogg"},    {11, 5.0f / 6, "gameplay.ogg"}, {12, 1, "gameplay.ogg"},
    };
    rec().ClearStarts();
    const double asked = eng().audio().now();
    audio->PlayMusic("BGGameplay");
    int frame = 0;
    for (const auto& s : steps) {
        while (frame < s.frame) {
            Frames(1, 0.05f);
            ++frame;
        }
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        EXPECT_NEAR(Db("Music"), ExpectedDb(0.5f * s.level), 1e-3f);
        EXPECT_EQ(Playing(), (std::vector<std::string>{s.clip}));
    }
    ASSERT_EQ(rec().Starts().size(), 1u);
    EXPECT_NEAR(rec().Starts()[0].time - asked, 0.3, 1e-4);
    EXPECT_EQ(audio->RunningSequences("CrossFade"), 0);
    EXPECT_TRUE(audio->music->loop());
    EXPECT_EQ(eng().clock().time(), scaledAtPause);
}

// The fade scales by the stored volume on each step and does not keep the value from its start.
// Halfway, 3 / 6 of 1 is 0.5; after the drop to 0.2 the fourth step gives 0.2 * 4 / 6 = 0.133, and
// the sixth ends at 0.2.
TEST_F(AudioManagerTest, FadeReadsTheStoredVolumeAtEachStep) {
    GameData* data = MakeGameData();
    AudioManager* audio = MakeManager();
    Frames(1);
    data->SetMusicVolume(1);
    audio->PlayMusic("BGMenu");
    Frames(3, 0.05f);
    EXPECT_NEAR(Db("Music"), ExpectedDb(0.5f), 1e-3f);
    data->SetMusicVolume(0.2f);
    Frames(1, 0.05f);
    EXPECT_NEAR(Db("Music"), ExpectedDb(0.2f * 4 / 6), 1e-3f);
    Frames(2, 0.05f);
    EXPECT_NEAR(Db("Music"), ExpectedDb(0.2f), 1e-3f);
}

// Asking for the name already in currentTrack does nothing, whether or not music is playing. An
// unknown name is stored and fades the old music out to silence. The empty name also fades out but
// leaves currentTrack alone, which is why a later ask for the stopped track is ignored: BGMenu,
// empty, BGMenu ends in silence.
TEST_F(AudioManagerTest, SameTrackRule) {
    struct Case {
        const char* what;
        std::vector<std::string> asks;  // in order, 1 s apart (fades done)
        std::string lastAsk;            // then asked right away
        int startsOfLastAsk;            // voices started by the last ask
        int fadesOfLastAsk;             // fades the last ask started
        bool playingAfter;              // music playing once every fade is done
        std::string currentTrack;
    };
    const std::vector<Case> cases = {
        {"the same name twice in a row", {"BGMenu"}, "BGMenu", 0, 0, true, "BGMenu"},
        {"the empty name at start", {}, "", 0, 0, false, ""},
        {"another name", {"BGMenu"}, "BGGameplay", 1, 1, true, "BGGameplay"},
        {"a name without a track", {"BGMenu"}, "BGBoss", 0, 1, false, "BGBoss"},
        {"a name without a track, again", {"BGMenu", "BGBoss"}, "BGBoss", 0, 0, false, "BGBoss"},
        {"the empty name stops but is not stored", {"BGMenu"}, "", 0, 1, false, "BGMenu"},
        {"so the stopped track is not restarted", {"BGMenu", ""}, "BGMenu", 0, 0, false, "BGMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioManager* audio = MakeManager();
        for (const auto& ask : c.asks) {
            audio->PlayMusic(ask);
            Frames(10, 0.1f);
        }
        rec().ClearStarts();
        audio->PlayMusic(c.lastAsk);
        // Counted before any frame runs, while a fade the ask started is still alive; the voices
        // are counted later because a switch starts its clip only after the fade-out.
        EXPECT_EQ(audio->RunningSequences("CrossFade"), c.fadesOfLastAsk);
        Frames(10, 0.1f);
        EXPECT_EQ(static_cast<int>(rec().Starts().size()), c.startsOfLastAsk);
        EXPECT_EQ(audio->music->isPlaying(), c.playingAfter);
        EXPECT_EQ(audio->currentTrack, c.currentTrack);
        eng().world().Destroy(&audio->gameObject());
        Frames(1);
    }
}

// The name counts as current while its fade is still under way, so a second ask 0.1 s in adds
// neither a fade nor a start.
TEST_F(AudioManagerTest, SameNameDuringItsOwnFadeDoesNothing) {
    AudioManager* audio = MakeManager();
    audio->PlayMusic("BGMenu");
    Frames(2, 0.05f);
    audio->PlayMusic("BGMenu");
    EXPECT_EQ(audio->RunningSequences("CrossFade"), 1);
    Frames(10, 0.05f);
    EXPECT_EQ(rec().CountStarts("menu.ogg"), 1);
}

// Going by way of BGMenu makes the second BGBoss ask a real change and not a repeat, so only the
// report is held back.
TEST_F(AudioManagerTest, MissingTrackIsReportedOnce) {
    AudioManager* audio = MakeManager();
    engine::LogCapture log;
    audio->PlayMusic("BGBoss");
    audio->PlayMusic("BGMenu");
    audio->PlayMusic("BGBoss");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Music track 'BGBoss' is not in the sound lists"), 1);
    audio->PlayMusic("");  // stopping music is no fault
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A later fade does not cancel an earlier one; each swaps the clip 0.3 s after its own ask.
// gameplay.ogg starts at 0.3 s and menu.ogg, asked 0.1 s later, replaces it at 0.4 s. The last ask
// therefore wins, and its fade-in ends at 0.7 s, within the time stepped below.
TEST_F(AudioManagerTest, SwitchAskedLastPutsTheFinalClip) {
    AudioManager* audio = MakeManager();
    audio->PlayMusic("BGMenu");
    Frames(10, 0.05f);
    rec().ClearStarts();
    audio->PlayMusic("BGGameplay");
    Frames(2, 0.05f);
    audio->PlayMusic("BGMenu");  // during the first fade: both run
    EXPECT_EQ(audio->RunningSequences("CrossFade"), 2);
    Frames(20, 0.05f);
    EXPECT_EQ(audio->RunningSequences("CrossFade"), 0);
    ASSERT_EQ(rec().Starts().size(), 2u);
    EXPECT_EQ(rec().Starts()[0].clip, "gameplay.ogg");
    EXPECT_EQ(rec().Starts()[1].clip, "menu.ogg");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"menu.ogg"}));
    EXPECT_EQ(Db("Music"), 0.0f);
    EXPECT_TRUE(audio->music->loop());
}

// The getters return the level's place on the -80 to 0 dB range, (dB + 80) / 80, and not the
// volume that was set: 0.1 is -20 dB and reads back as 0.75, 0.01 is -40 dB and reads back as 0.5.
TEST_F(AudioManagerTest, MixerReadsBackRemapped) {
    struct Case {
        float volume;
        float remapped;
    };
    const std::vector<Case> cases = {{1, 1}, {0, 0}, {0.1f, 0.75f}, {0.01f, 0.5f}};
    AudioManager* audio = MakeManager();
    MixerAudioManager& mixer = *audio->mixerAudioManager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        engine::LogCapture log;
        mixer.ChangeMusicVolume(c.volume);
        mixer.ChangeSFXVolume(c.volume);
        EXPECT_NEAR(mixer.GetMusicVolumn(), c.remapped, 1e-5f);
        EXPECT_NEAR(mixer.GetSoundFXVolumn(), c.remapped, 1e-5f);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "Music level: "), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "SoundFX level: "), 1);
    }
}

// The volume follows a smooth curve, 1 - (3t^2 - 2t^3) with t = frame / 10: t = 0.1 gives 1 -
// 0.028 = 0.972 and t = 0.5 gives 0.5.
TEST_F(AudioManagerTest, MusicSourceFadesItsOwnVolumeSmoothly) {
    AudioManager* audio = MakeManager();
    Frames(1, 0.1f);  // the fade counts frames of the length of the one it starts in
    audio->FadeVolumnMusic(false);
    struct Step {
        int frame;
        float volume;
    };
    const std::vector<Step> steps = {{0, 1}, {1, 0.972f}, {5, 0.5f}, {9, 0.028f}, {11, 0}};
    int frame = 0;
    for (const auto& s : steps) {
        while (frame < s.frame) {
            Frames(1, 0.1f);
            ++frame;
        }
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(audio->music->volume(), s.volume, 1e-3f);
    }
    EXPECT_EQ(audio->RunningSequences("FadeVolumnMusic"), 0);
    EXPECT_EQ(Db("Music"), 0.0f);  // the source's own volume, not the mixer's

    eng().clock().SetTimeScale(0);
    Frames(1, 0.1f);
    audio->FadeVolumnMusic(true);  // a frame of no scaled time: straight to the end
    EXPECT_EQ(audio->music->volume(), 1.0f);
    EXPECT_EQ(audio->RunningSequences("FadeVolumnMusic"), 0);
}

TEST_F(AudioManagerTest, ShippedListHoldsTheNamesTheGameCalls) {
    // Drops the list SetUp put in, so the manager loads the shipped one.
    eng().assets().ClearCache();
    AudioManager* audio = MakeManager();
    for (const char* name : {"ButtonClick", "button", "CollectCoin", "CollectDiamond", "ZombieDie", "Yeah"}) {
        SCOPED_TRACE(name);
        const Sound* sound = audio->GetSoundByName(name);
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->clips.empty());
    }
    engine::LogCapture log;
    audio->PlayMusic("BGMenu");
    audio->PlayMusic("BGGameplay");
    EXPECT_TRUE(log.Lines().empty());
    // Only the first track has started: the second waits for the fade-out, and no frame runs here.
    EXPECT_EQ(rec().Starts().size(), 1u);
}

}  // namespace
