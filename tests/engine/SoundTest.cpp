// The sound layer: decibels and gains, what a start records, how sources
// start and stop voices, and the listener kept apart from the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioMixer;
using engine::AudioSource;
using engine::HeadlessAudio;

class SoundTest : public testsupport::EngineTest {
protected:
    engine::Audio& audio() { return eng().audio(); }
    // Looked up on each call, so after SetDevice it reads the new backend. The result is
    // dereferenced unchecked, so the current device has to be a headless one.
    HeadlessAudio& rec() { return *audio().headless(); }
    AudioSource* MakeSource(const std::string& name, const std::string& group = "SoundFX") {
        auto* source = eng().world().CreateObject(name)->AddComponent<AudioSource>();
        source->SetOutputGroup(group);
        return source;
    }
    // A voice that is not found gives -1, which no expected gain equals, so a vanished voice
    // cannot pass for a silent one at 0.
    float GainOf(engine::VoiceId voice) {
        const HeadlessAudio::Voice* v = rec().Find(voice);
        return v ? v->gain : -1.0f;
    }
};

TEST(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float dB;
        float gain;
    };
    // Gain is 10^(dB/20): -6.0206 dB gives 10^-0.30103 = 0.5, and -79.9 dB gives 10^-3.995 =
    // 1.0116e-4. From -80 dB down the expected gain is 0 instead of the formula's value.
    const std::vector<Case> cases = {
        {0, 1},           {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {6.0206f, 2},
        {-79.9f, 1.0116e-4f}, {-80, 0},     {-120, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dB);
        // The tolerance is 1e-4 for gains up to 1 and grows with larger ones, so gain 2 is allowed
        // 2e-4.
        EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4f * std::max(1.0f, c.gain));
    }
}

TEST(AudioMixerTest, LevelsAreSetClampedAndReadBack) {
    struct Case {
        const char* name;
        float set;
        bool accepted;
        float readBack;  // of the parameter afterwards
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case gets a new mixer, so the 0 read back after the refused value is the level a
    // parameter starts with.
    const std::vector<Case> cases = {
        {"Music", -6.0206f, true, -6.0206f},
        {"Master", -80, true, -80},
        {"SoundFX", -200, true, -80},  // below silence: clamped
        {"Music", 35, true, 20},       // above the top: clamped
        {"Music", nan, false, 0},      // not a number: refused, level kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.set));
        int changes = 0;
        // The callback counts change reports: a clamped value is still accepted and reported once,
        // a refused one is not reported.
        AudioMixer mixer([&] { ++changes; });
        EXPECT_EQ(mixer.SetFloat(c.name, c.set), c.accepted);
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(mixer.GetFloat(c.name).has_value());
        EXPECT_NEAR(*mixer.GetFloat(c.name), c.readBack, 1e-5f);
        EXPECT_EQ(changes, c.accepted ? 1 : 0);
    }
    // An unknown name is refused and does not become a parameter: the list still holds the three
    // names afterwards.
    AudioMixer mixer;
    EXPECT_FALSE(mixer.SetFloat("Voice", -3));
    EXPECT_FALSE(mixer.GetFloat("Voice").has_value());
    EXPECT_EQ(mixer.Parameters(), (std::vector<std::string>{"Master", "Music", "SoundFX"}));
}

TEST(AudioMixerTest, MasterMultipliesEveryGroup) {
    struct Case {
        float master, music, sfx;
        const char* group;
        float gain;
    };
    // The group's gain is multiplied by the master's: two levels of -6.0206 dB give 0.5 * 0.5 =
    // 0.25.
    const std::vector<Case> cases = {
        {0, 0, 0, "Music", 1},
        {-6.0206f, 0, 0, "Music", 0.5f},
        {-6.0206f, -6.0206f, 0, "Music", 0.25f},
        {-6.0206f, -6.0206f, 0, "SoundFX", 0.5f},  // another group's level does not leak
        {-80, 0, 0, "SoundFX", 0},                 // master silent silences all
        {0, -80, 0, "Music", 0},
        {-6.0206f, -80, -80, "", 0.5f},            // no group: master alone
        {-6.0206f, -80, -80, "Master", 0.5f},
        {-6.0206f, -80, -80, "Voices", 0.5f},      // not a parameter: master alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " master " + std::to_string(c.master));
        AudioMixer mixer;
        mixer.SetFloat("Master", c.master);
        mixer.SetFloat("Music", c.music);
        mixer.SetFloat("SoundFX", c.sfx);
        EXPECT_NEAR(mixer.GroupGain(c.group), c.gain, 1e-4f);
    }
}

TEST_F(SoundTest, StartRecordsItsEffectiveGain) {
    struct Case {
        const char* what;
        float master, music;
        float listener;
        float volume;
        bool mute;
        float oneShotScale;  // < 0: the main clip
        float gain;
    };
    // The recorded gain is the product of master, group, listener, source volume and, for a
    // one-shot, its scale; mute makes it 0. In the scaled one-shot case that is 0.5 * 0.5 = 0.25
    // with the rest at 1.
    const std::vector<Case> cases = {
        {"all at full", 0, 0, 1, 1, false, -1, 1},
        {"source half, group half", 0, -6.0206f, 1, 0.5f, false, -1, 0.25f},
        {"master half", -6.0206f, 0, 1, 1, false, -1, 0.5f},
        {"listener half", 0, 0, 0.5f, 1, false, -1, 0.5f},
        {"muted source", 0, 0, 1, 1, true, -1, 0},
        {"one-shot scaled", 0, 0, 1, 0.5f, false, 0.5f, 0.25f},
        {"group silent", 0, -80, 1, 1, false, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine, so both levels and the listener volume are set every time;
        // otherwise a case would inherit them from the one before.
        audio().mixer().SetFloat("Master", c.master);
        audio().mixer().SetFloat("Music", c.music);
        audio().SetListenerVolume(c.listener);
        AudioSource* source = MakeSource("Speaker", "Music");
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        // Dropping earlier entries makes index 0 below this case's own start.
        rec().ClearStarts();
        if (c.oneShotScale < 0) {
            source->SetClip(audio().Clip("music/Theme.ogg"));
            source->Play();
        } else {
            source->PlayOneShot(audio().Clip("sfx/Hit.wav"), c.oneShotScale);
        }
        ASSERT_EQ(rec().Starts().size(), 1u);
        EXPECT_NEAR(rec().Starts()[0].gain, c.gain, 1e-4f);
        // Destruction takes effect at the end of a frame, so one is run before the next case makes
        // its source.
        eng().world().Destroy(&source->gameObject());
        Frames(1);
    }
}

TEST_F(SoundTest, StartRecordsWhenWhereAndWhat) {
    // With the scale at 0, three frames of 0.1 s leave scaled time standing while real time
    // reaches 0.3 s, which tells the two clocks apart in the recorded time.
    eng().clock().SetTimeScale(0);
    Frames(3, 0.1f);
    AudioSource* music = MakeSource("Music", "Music");
    music->SetClip(audio().Clip("music/BGMenu.ogg"));
    music->SetLoop(true);
    music->SetPitch(1.5f);
    music->Play();
    AudioSource* sfx = MakeSource("SoundFX");
    sfx->PlayOneShot(audio().Clip("sfx/CollectCoin.wav"));

    ASSERT_EQ(rec().Starts().size(), 2u);
    const engine::SoundStart& m = rec().Starts()[0];
    EXPECT_NEAR(m.time, 0.3, 1e-6);  // real time, though the scale is 0
    EXPECT_EQ(m.frame, 3u);
    EXPECT_EQ(m.source, "Music");
    EXPECT_EQ(m.sourceId, music->InstanceId());
    EXPECT_EQ(m.clip, "music/BGMenu.ogg");
    EXPECT_TRUE(m.loop);
    EXPECT_FALSE(m.oneShot);
    EXPECT_EQ(m.group, "Music");
    EXPECT_FLOAT_EQ(m.pitch, 1.5f);
    const engine::SoundStart& s = rec().Starts()[1];
    EXPECT_EQ(s.source, "SoundFX");
    EXPECT_EQ(s.clip, "sfx/CollectCoin.wav");
    EXPECT_FALSE(s.loop);
    EXPECT_TRUE(s.oneShot);
    EXPECT_EQ(s.group, "SoundFX");
    EXPECT_EQ(music->clip()->name, "music/BGMenu.ogg");
    EXPECT_EQ(sfx->clip(), nullptr);  // a one-shot leaves the source's clip alone
}

TEST_F(SoundTest, PlayingVoicesFollowTheMixerAndTheListener) {
    AudioSource* music = MakeSource("Music", "Music");
    music->SetClip(audio().Clip("music/BGMenu.ogg"));
    music->SetLoop(true);
    music->Play();
    AudioSource* sfx = MakeSource("SoundFX");
    sfx->SetClip(audio().Clip("sfx/Engine.wav"));
    sfx->SetLoop(true);
    sfx->Play();
    // The ids are taken once and used to the end, so the gains below belong to voices already
    // playing and not to restarted ones.
    const engine::VoiceId m = music->mainVoice(), s = sfx->mainVoice();

    audio().mixer().SetFloat("Music", -6.0206f);
    EXPECT_NEAR(GainOf(m), 0.5f, 1e-4f);
    EXPECT_NEAR(GainOf(s), 1.0f, 1e-4f);
    // Master now halves both voices: music is at 0.5 * 0.5 = 0.25, and the effect, whose group is
    // still at 0 dB, at 0.5.
    audio().mixer().SetFloat("Master", -6.0206f);
    EXPECT_NEAR(GainOf(m), 0.25f, 1e-4f);
    EXPECT_NEAR(GainOf(s), 0.5f, 1e-4f);
    audio().SetListenerVolume(0);
    EXPECT_EQ(GainOf(m), 0.0f);
    EXPECT_EQ(GainOf(s), 0.0f);
    // Restoring the listener brings back the mixer's 0.5, so silencing it did not overwrite the
    // levels.
    audio().SetListenerVolume(1);
    EXPECT_NEAR(GainOf(s), 0.5f, 1e-4f);
    // Master, group and source volume each contribute a half: 0.5 * 0.5 * 0.5 = 0.125.
    music->SetVolume(0.5f);
    EXPECT_NEAR(GainOf(m), 0.125f, 1e-4f);
    music->SetMute(true);
    EXPECT_EQ(GainOf(m), 0.0f);
    EXPECT_TRUE(music->isPlaying());  // muted, not stopped
    // The new group is at 0 dB, so after unmuting only master and the source's own volume count:
    // 0.5 * 0.5 = 0.25. The volume set earlier survived the mute.
    music->SetOutputGroup("SoundFX");
    music->SetMute(false);
    EXPECT_NEAR(GainOf(m), 0.25f, 1e-4f);
}

TEST_F(SoundTest, ListenerNeverUndoesAMutedMixer) {
    // An ad silences the listener and restores it; the player's mute stays.
    audio().mixer().SetFloat("Master", -80);
    audio().SetListenerVolume(0);
    // The listener is a factor of its own. Setting it back to 1 leaves Master at -80, so the
    // one-shot below still starts with gain 0.
    audio().SetListenerVolume(1);
    EXPECT_EQ(*audio().mixer().GetFloat("Master"), -80.0f);
    AudioSource* sfx = MakeSource("SoundFX");
    sfx->PlayOneShot(audio().Clip("sfx/Hit.wav"));
    EXPECT_EQ(rec().Starts().back().gain, 0.0f);
}

TEST_F(SoundTest, SourceStartsAndStopsItsVoices) {
    AudioSource* source = MakeSource("Speaker");
    auto a = audio().Clip("a.wav");
    auto b = audio().Clip("b.wav");
    source->SetClip(a);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(b);
    source->PlayOneShot(b);
    // One looping main voice and two one-shots. No frame is stepped in this test, so no voice ends
    // just by running out.
    EXPECT_EQ(rec().Playing(audio().now()).size(), 3u);

    source->Play();  // restarts the main clip; one-shots play on
    EXPECT_EQ(rec().CountStarts("a.wav"), 2);
    // The count stays at 3 because the restart replaces the old main voice instead of adding a
    // fourth.
    EXPECT_EQ(rec().Playing(audio().now()).size(), 3u);

    source->SetClip(a);  // the same clip: nothing happens
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(b);  // another clip stops the main voice only
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(rec().Playing(audio().now()).size(), 2u);

    // Puts a main voice next to the two one-shots again, so that Stop has both kinds to end.
    source->Play();
    source->Stop();  // everything
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(rec().Playing(audio().now()).empty());
}

TEST_F(SoundTest, HiddenOrDestroyedSourcesFallSilent) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*silence)(engine::World&, AudioSource*);
    };
    const std::vector<Case> cases = {
        {"object deactivated", [](engine::World&, AudioSource* s) { s->gameObject().SetActive(false); }},
        {"component disabled", [](engine::World&, AudioSource* s) { s->SetEnabled(false); }},
        {"object destroyed", [](engine::World& w, AudioSource* s) { w.Destroy(&s->gameObject()); }},
        {"component destroyed", [](engine::World& w, AudioSource* s) { w.Destroy(s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = MakeSource("Speaker");
        source->SetClip(audio().Clip("loop.wav"));
        source->SetLoop(true);
        source->Play();
        source->PlayOneShot(audio().Clip("shot.wav"));
        // In the last two cases the source is gone after the next frame, so from there on only the
        // recorder is read, not the source pointer.
        c.silence(eng().world(), source);
        Frames(1);  // destruction ends at the end of the frame
        EXPECT_TRUE(rec().Playing(audio().now()).empty());
        for (auto* s : eng().world().FindObjectsOfType<AudioSource>()) eng().world().Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(SoundTest, InactiveSourceDoesNotPlay) {
    AudioSource* source = MakeSource("Speaker");
    source->SetClip(audio().Clip("a.wav"));
    source->gameObject().SetActive(false);
    engine::LogCapture log;
    source->Play();
    source->PlayOneShot(audio().Clip("b.wav"));
    EXPECT_TRUE(rec().Starts().empty());
    // Two warnings, one for Play and one for PlayOneShot; each refused call reports for itself.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cannot play a disabled audio source on 'Speaker'"), 2);
}

TEST_F(SoundTest, OnceVoicesEndOnRealTimeLoopsDoNot) {
    // The length is set before the clip is first asked for. At 0.1 s a frame, 0.2 s is still
    // inside the 0.25 s clip and 0.3 s is past it.
    rec().SetClipLength("short.wav", 0.25f);
    eng().clock().SetTimeScale(0);  // sound keeps real time
    AudioSource* once = MakeSource("Once");
    once->SetClip(audio().Clip("short.wav"));
    once->Play();
    AudioSource* looped = MakeSource("Looped");
    looped->SetClip(audio().Clip("short.wav"));
    looped->SetLoop(true);
    looped->Play();
    Frames(2, 0.1f);
    EXPECT_TRUE(once->isPlaying());
    Frames(1, 0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // By now 0.3 s have passed on a 0.25 s clip, so without the loop the voice counts as finished
    // at once, with no further frame.
    looped->SetLoop(false);  // applies to the voice already playing
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(SoundTest, ClipsAreLoadedOnceByName) {
    engine::LogCapture log;
    auto a = audio().Clip("sfx/Coin.wav");
    EXPECT_EQ(audio().Clip("sfx/Coin.wav"), a);
    EXPECT_EQ(a->name, "sfx/Coin.wav");
    // No length was set for this name, so the headless default applies.
    EXPECT_FLOAT_EQ(a->length, HeadlessAudio::kDefaultClipLength);
    EXPECT_EQ(audio().Clip(""), nullptr);
    // The capture was opened first, so this also covers the empty name: it gives null without a
    // warning, unlike a clip that fails to load.
    EXPECT_TRUE(log.Lines().empty());
}

// A backend that no one can load clips from.
class DeafDevice : public HeadlessAudio {
public:
    // Fails for every name, while the rest of the headless behaviour is inherited.
    engine::AudioClipRef LoadClip(std::string_view) override { return nullptr; }
};

TEST_F(SoundTest, UnloadableClipIsReportedOnce) {
    audio().SetDevice(std::make_unique<DeafDevice>());
    engine::LogCapture log;
    EXPECT_EQ(audio().Clip("sfx/Gone.wav"), nullptr);
    // Asking again still gives null but adds no second warning.
    EXPECT_EQ(audio().Clip("sfx/Gone.wav"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Audio clip 'sfx/Gone.wav' could not be loaded"), 1);
}

TEST_F(SoundTest, SwappedBackendNeverSeesTheOldVoices) {
    AudioSource* music = MakeSource("Music", "Music");
    music->SetClip(audio().Clip("music/BGMenu.ogg"));
    music->SetLoop(true);
    music->Play();
    // Replacing the device ends the source's hold on its voice: the id goes back to 0, which
    // stands for no voice.
    audio().SetDevice(std::make_unique<HeadlessAudio>());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->mainVoice(), 0u);

    AudioSource* sfx = MakeSource("SoundFX");
    sfx->SetClip(audio().Clip("sfx/Engine.wav"));
    sfx->SetLoop(true);
    sfx->Play();  // may reuse the old voice's number on the new backend
    // Had music kept its old voice number, these two calls could silence or stop the effect's
    // voice on the new backend. The checks below show it still playing at full gain.
    music->SetVolume(0);
    music->Stop();
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_NEAR(GainOf(sfx->mainVoice()), 1.0f, 1e-6f);
    music->Play();  // its clip came from the old backend; found again by name
    // The recorder belongs to the new backend, so the start made before the swap is not in this
    // count.
    EXPECT_EQ(rec().CountStarts("music/BGMenu.ogg"), 1);
}

}  // namespace
