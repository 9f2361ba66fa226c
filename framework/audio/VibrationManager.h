#pragma once
// The haptics gate: plays a haptic preset on the device while the player's
// vibration setting (`GameData::Vibrate`) is on, and nothing otherwise; no
// haptic call reaches the platform with the setting off, or with no progress
// owner in the scene to ask. Zombie deaths have their own entry, throttled on
// scaled game time so a wave of kills does not buzz without pause.
#include "engine/Haptics.h"
#include "framework/core/SingletonBehaviour.h"

enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class VibrationManager : public SingletonBehaviour<VibrationManager> {
public:
    float zombieDieVibrateInterval = 0.5f;          // seconds of game time
    float lastTimeZombieDieVibrateInterval = 0.0f;  // game time of the last zombie-death haptic

    // Plays the preset of `type` when vibration is on (values above 8 reach
    // the platform as preset 9, which plays nothing). At once.
    void Vibrate(HapticType type);
    // The same, but only when at least `zombieDieVibrateInterval` seconds of
    // scaled game time (since start) have passed since the last zombie-death
    // haptic; when it plays, that time is stamped. With the stamp starting at
    // 0, the first one can come once 0.5 s of game time have passed.
    void VibrateOnZombieDie(HapticType type);
    // The platform preset of a type: 0 to 8 unchanged, anything else 9.
    static engine::HapticPreset GetHapticType(HapticType hapticType);

private:
    static bool VibrationOn();
};
