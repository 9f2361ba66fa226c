// The haptics gate: the player's setting, the preset mapping, the zombie-death
// throttle on game time; and the switchable log front.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/core/DebugManager.h"
#include "framework/audio/VibrationManager.h"
#include "support/EngineFixture.h"

namespace vibrationtest {

using engine::HapticPreset;

class VibrationManagerTest : public testsupport::EngineTest {
protected:
    // A scene with the progress owner (vibration set as given) and the manager.
    VibrationManager* MakeScene(std::optional<bool> vibrate) {
        // Without a value no progress owner is made at all, which is a different case from an
        // owner whose setting is off.
        if (vibrate) {
            GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
            data->SetVibrate(*vibrate);
        }
        return eng().world().CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    }
    // Steps frames until the scaled game time reaches `t`.
    void AdvanceTo(double t) {
        // The small tolerance stops a rounding remainder from costing an extra frame.
        while (eng().clock().time() + 1e-9 < t) {
            const double left = t - eng().clock().time();
            const double scale = eng().clock().timeScale();
            // Steps are at most 0.05 s of real time, and the last one is cut to land on t: from
            // 1.0 to 1.03 it is a single step of 0.03 s. Dividing by the scale turns game time
            // into frame time, so at half speed 0.02 s left takes a 0.04 s frame. Set a scale
            // above 0 before asking for a later time, since game time stands still at 0.
            eng().step(static_cast<float>(scale > 0 ? std::min(0.05, left / scale) : 0.05));
        }
    }
    // Plain numbers let the result be compared with the tables, where 9 stands for None.
    std::vector<int> Presets(const engine::HapticsCapture& capture) const {
        std::vector<int> out;
        for (const auto& p : capture.Played()) out.push_back(static_cast<int>(p.preset));
        return out;
    }
};

// The setting decides first: when it is off, or has no owner, not even None is sent. When it is
// on, a number outside 0 to 8 is sent as 9, so 12 and -1 both arrive as 9.
TEST_F(VibrationManagerTest, VibrateReachesThePlatformOnlyWhenTheSettingIsOn) {
    struct Case {
        const char* name;
        std::optional<bool> vibrate;  // nullopt: no progress owner in the scene
        int type;
        std::vector<int> played;
    };
    const std::vector<Case> cases = {
        {"on: medium impact", true, 5, {5}},
        {"on: selection", true, 0, {0}},
        {"on: soft impact, the last real preset", true, 8, {8}},
        {"on: None reaches the platform as 9", true, 9, {9}},
        {"on: above 9 becomes 9", true, 12, {9}},
        {"on: below 0 becomes 9", true, -1, {9}},
        {"off: nothing", false, 5, {}},
        {"off: not even None", false, 9, {}},
        {"no progress owner: nothing", std::nullopt, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps an earlier case's progress owner out of the one that must
        // have none.
        MakeEngine();
        engine::HapticsCapture capture;
        VibrationManager* vm = MakeScene(c.vibrate);
        vm->Vibrate(static_cast<HapticType>(c.type));
        EXPECT_EQ(Presets(capture), c.played);
    }
}

TEST_F(VibrationManagerTest, GetHapticTypeKeepsZeroToEightAndMapsTheRestToNone) {
    for (int v = -2; v <= 12; ++v) {
        SCOPED_TRACE(v);
        const int expected = v >= 0 && v <= 8 ? v : 9;
        EXPECT_EQ(static_cast<int>(VibrationManager::GetHapticType(static_cast<HapticType>(v))), expected);
    }
}

// A call plays if at least 0.5 s of game time has passed since the stamp, and only a call that
// plays moves the stamp. The stamp starts at 0, so 0.3 is too early and 0.5 is not. For 1.0, 1.3,
// 1.55 the last is 0.55 after the first and plays; had the blocked 1.3 been stamped, it would be
// only 0.25 later and blocked.
TEST_F(VibrationManagerTest, ZombieDeathHapticsAreThrottledOnGameTime) {
    struct Case {
        const char* name;
        std::vector<double> callTimes;  // game time of each call, ascending
        float timeScaleAfterFirst;       // time scale from the first call on
        int played;
    };
    const std::vector<Case> cases = {
        {"ten calls within 0.3 s: one", {1.0, 1.03, 1.06, 1.1, 1.13, 1.16, 1.2, 1.23, 1.26, 1.3}, 1, 1},
        {"two calls 0.6 s apart: two", {1.0, 1.6}, 1, 2},
        {"two calls 0.4 s apart: one", {1.0, 1.4}, 1, 1},
        {"exactly the interval apart: two", {1.0, 1.5}, 1, 2},
        {"before 0.5 s of game time since start: none", {0.3}, 1, 0},
        {"at 0.5 s since start: the first may come", {0.5}, 1, 1},
        {"blocked calls do not move the stamp", {1.0, 1.3, 1.55}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        engine::HapticsCapture capture;
        VibrationManager* vm = MakeScene(true);
        for (double t : c.callTimes) {
            AdvanceTo(t);
            vm->VibrateOnZombieDie(HapticType::MediumImpact);
        }
        EXPECT_EQ(static_cast<int>(capture.Size()), c.played);
        EXPECT_EQ(capture.Count(HapticPreset::MediumImpact), c.played);
    }
}

TEST_F(VibrationManagerTest, ZombieDeathThrottleStandsStillAtTimeScaleZero) {
    engine::HapticsCapture capture;
    VibrationManager* vm = MakeScene(true);
    AdvanceTo(1.0);
    vm->VibrateOnZombieDie(HapticType::MediumImpact);
    eng().clock().SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {  // 3 s of real time, no game time
        Frames(1, 0.1f);
        vm->VibrateOnZombieDie(HapticType::MediumImpact);
    }
    EXPECT_EQ(capture.Size(), 1u);
    eng().clock().SetTimeScale(1);
    // Exactly 0.5 s of game time after the stamp at 1.0: the paused 3 s have not counted.
    AdvanceTo(1.5);
    vm->VibrateOnZombieDie(HapticType::MediumImpact);
    EXPECT_EQ(capture.Size(), 2u);
    EXPECT_NEAR(vm->lastTimeZombieDieVibrateInterval, 1.5f, 1e-4);
}

TEST_F(VibrationManagerTest, ZombieDeathHapticsFollowTheSettingWithoutStamping) {
    engine::HapticsCapture capture;
    VibrationManager* vm = MakeScene(false);
    AdvanceTo(1.0);
    vm->VibrateOnZombieDie(HapticType::MediumImpact);
    EXPECT_EQ(capture.Size(), 0u);
    EXPECT_EQ(vm->lastTimeZombieDieVibrateInterval, 0.0f);
    GameData::I()->SetVibrate(true);
    AdvanceTo(1.1);
    vm->VibrateOnZombieDie(HapticType::MediumImpact);  // not held back by the gated call
    EXPECT_EQ(capture.Size(), 1u);
}

// Backends nest: the capture takes over from outer and gives way to it again when its scope ends,
// so outer hears Success but not the HeavyImpact played inside.
TEST(HapticsTest, CaptureRecordsWhileItLivesAndPutsThePreviousBackendBack) {
    engine::HeadlessHaptics outer;
    engine::HapticsBackend* before = engine::Haptics::SetBackend(&outer);
    {
        engine::HapticsCapture capture;
        engine::Haptics::Play(HapticPreset::HeavyImpact);
        engine::Haptics::Play(static_cast<HapticPreset>(42));  // not a preset: played as None
        ASSERT_EQ(capture.Size(), 2u);
        EXPECT_EQ(capture.Played()[0].preset, HapticPreset::HeavyImpact);
        EXPECT_EQ(capture.Played()[1].preset, HapticPreset::None);
    }
    engine::Haptics::Play(HapticPreset::Success);
    EXPECT_EQ(outer.Count(HapticPreset::Success), 1);
    EXPECT_EQ(outer.Count(HapticPreset::HeavyImpact), 0);
    // outer is a local, so the backend from before must be back in place before it goes out of
    // scope.
    engine::Haptics::SetBackend(before);
}

// --- the log front ----------------------------------------------------------

class DebugManagerTest : public testsupport::EngineTest {};

// One flag gates both calls. While it is set, Log arrives at Info level and LogError at Error
// level, and each case also checks that the other level stays empty.
TEST_F(DebugManagerTest, PassesMessagesOnOnlyWhileDebugIsSet) {
    struct Case {
        const char* name;
        bool debug;
        bool error;
        int infoLines;
        int errorLines;
    };
    const std::vector<Case> cases = {
        {"debug on, log", true, false, 1, 0},
        {"debug on, error", true, true, 0, 1},
        {"debug off, log", false, false, 0, 0},
        {"debug off, error", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        auto* dm = eng().world().CreateObject("Debug")->AddComponent<DebugManager>();
        dm->DEBUG = c.debug;
        engine::LogCapture log;
        if (c.error)
            dm->LogError("boss spawned");
        else
            dm->Log("boss spawned");
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "boss spawned"), c.infoLines);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "boss spawned"), c.errorLines);
    }
}

}  // namespace vibrationtest
