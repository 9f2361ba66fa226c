// A character's own sound source: named sounds of the sound manager, and
// the mute that follows pause, continue and the popups that mute the battle.
#include "combat/CharacterAudioController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "combat/ZombieModeManagerAudio.h"
#include "engine/Assets.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace {

// Drives one character's audio controller inside a test engine and reads the outcome from its
// AudioSource and from the headless recorder's list of started clips. Pause, continue and popup
// changes arrive through EventDispatcher, while named sounds are looked up in an AudioManager that
// a test adds only when it needs one. The dispatcher's listeners and the popup mute flag are
// static and outlive an engine, so both are reset before and after each test. A controller must
// run one frame before it reacts to events.
class CharacterAudioControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        ZombieModeManagerAudio::isMuteAudioShowPopup = false;
    }
    void TearDown() override {
        ZombieModeManagerAudio::isMuteAudioShowPopup = false;
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }
    // A squad member's sound object, past its first frame.
    CharacterAudioController* MakeCharacter() {
        auto* go = eng().world().CreateObject("CharacterAudioSource");
        source = go->AddComponent<engine::AudioSource>();
        // The source is added first so that SetAudioSource has one to hand to the controller. The
        // frame that follows subscribes the controller to the events; without it a posted event
        // would change nothing.
        auto* audio = go->AddComponent<CharacterAudioController>();
        audio->SetAudioSource();
        Frames(1);
        return audio;
    }
    void MakeSoundManager() {
        // The list is stored before the manager is created, so it is already there whenever the
        // manager loads it.
        eng().assets().Put("SoundList", nlohmann::json::parse(R"({
            "sounds": [ {"name": "Yeah", "clips": ["sfx/Yeah.wav"]},
                        {"name": "PowerUp", "clips": ["sfx/PowerUp.wav"]} ],
            "tracks": [] })"));
        eng().world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    static void Post(EventID id) { EventDispatcher::PostEvent(id, nullptr); }
    engine::HeadlessAudio& recorder() { return *eng().audio().headless(); }

    // Set by MakeCharacter or by the test itself. It belongs to the current engine's world, so it
    // has to be set again after MakeEngine.
    engine::AudioSource* source = nullptr;
};

TEST_F(CharacterAudioControllerTest, PauseAndContinueWinOutrightAndThePopupFlagIsReadOnEachChange) {
    struct Step {
        const char* what;
        bool popupFlag;  // the battle state's flag before the event
        EventID event;
        bool muted;
    };
    // One character goes through all the rows, so each starts from the mute the previous one left.
    // Rows 2 and 3 both have the flag true: continue unmutes regardless, then the next popup
    // change reads the flag and mutes again. In row 6 the flag is false, so a popup change lifts
    // even the mute of a pause.
    const std::vector<Step> steps = {
        {"a popup opens", true, EventID::ChangeAudioFollowPopup, true},
        {"continue while the popup is open", true, EventID::ContinueGame, false},
        {"the next popup change", true, EventID::ChangeAudioFollowPopup, true},
        {"the popups close", false, EventID::ChangeAudioFollowPopup, false},
        {"pause", false, EventID::PauseGame, true},
        {"a popup change while paused", false, EventID::ChangeAudioFollowPopup, false},
        {"pause again", false, EventID::PauseGame, true},
        {"continue", false, EventID::ContinueGame, false},
    };
    MakeCharacter();
    ASSERT_FALSE(source->mute());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Set before the post, because the popup handler reads the flag while the event is being
        // delivered.
        ZombieModeManagerAudio::isMuteAudioShowPopup = s.popupFlag;
        Post(s.event);
        EXPECT_EQ(source->mute(), s.muted);
    }
}

TEST_F(CharacterAudioControllerTest, TheFirstFrameTakesThePopupFlagAndListensUntilRemoval) {
    ZombieModeManagerAudio::isMuteAudioShowPopup = true;
    auto* go = eng().world().CreateObject("Turret");
    source = go->AddComponent<engine::AudioSource>();
    auto* audio = go->AddComponent<CharacterAudioController>();
    // The source is assigned directly here, so the checks below see what the first frame does
    // without SetAudioSource.
    audio->audioSource = source;
    EXPECT_FALSE(source->mute());  // nothing before the first frame
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::PauseGame), 0);
    Frames(1);
    EXPECT_TRUE(source->mute());
    for (EventID id : {EventID::PauseGame, EventID::ContinueGame, EventID::ChangeAudioFollowPopup})
        EXPECT_EQ(EventDispatcher::ListenerCount(id), 1);

    // Switched off in its pool, it still follows the flag.
    go->SetActive(false);
    // The flag is still true, so the source can only become unmuted if the continue event reached
    // the inactive object.
    Post(EventID::ContinueGame);
    EXPECT_FALSE(source->mute());

    eng().world().Destroy(go);
    // The listener counts are read a frame after Destroy, which leaves room for a removal that
    // waits for the end of the frame.
    Frames(1);
    for (EventID id : {EventID::PauseGame, EventID::ContinueGame, EventID::ChangeAudioFollowPopup})
        EXPECT_EQ(EventDispatcher::ListenerCount(id), 0);
}

TEST_F(CharacterAudioControllerTest, NamedSoundsPlayOnTheOwnSourceOrAsOneShotsOverIt) {
    MakeSoundManager();
    auto* audio = MakeCharacter();
    audio->ShotAudioClip("Yeah");
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name, "sfx/Yeah.wav");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(recorder().CountStarts("sfx/Yeah.wav"), 1);

    // Played as a one-shot, the second sound leaves the source's clip alone. The count is asserted
    // first so that back() has an entry to read.
    audio->ShotAudioClipNoAdd("PowerUp");
    EXPECT_EQ(source->clip()->name, "sfx/Yeah.wav");  // its own clip stays
    ASSERT_EQ(recorder().CountStarts("sfx/PowerUp.wav"), 1);
    EXPECT_TRUE(recorder().Starts().back().oneShot);

    // Again from the beginning: the clip restarts.
    audio->ShotAudioClip("Yeah");
    // No frame runs in between, so the count going from 1 to 2 means the call starts the clip over
    // instead of leaving the running one be.
    EXPECT_EQ(recorder().CountStarts("sfx/Yeah.wav"), 2);

    audio->SetLoop(true);
    EXPECT_TRUE(source->loop());
    audio->StopAudioClip();
    EXPECT_FALSE(source->isPlaying());
    // Play takes no name: it starts the clip the source kept through StopAudioClip.
    audio->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(CharacterAudioControllerTest, UnknownSoundsAndAMissingSoundManagerPlayNothing) {
    struct Case {
        const char* what;
        bool withManager;
        const char* sound;
    };
    const std::vector<Case> cases = {{"a name the manager lacks", true, "Roar"}, {"no sound manager", false, "Yeah"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own engine, since the first one creates a manager and the second
        // must find none. The listeners are static and have to be cleared separately.
        MakeEngine();
        EventDispatcher::ClearAllListener();
        if (c.withManager) MakeSoundManager();
        auto* audio = MakeCharacter();
        recorder().ClearStarts();
        audio->ShotAudioClip(c.sound);
        audio->ShotAudioClipNoAdd(c.sound);
        EXPECT_EQ(source->clip(), nullptr);
        EXPECT_TRUE(recorder().Starts().empty());
        EXPECT_EQ(AudioManager::Exists(), c.withManager);  // a sound call never makes a manager
    }
}

}  // namespace
