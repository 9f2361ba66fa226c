#include "framework/audio/VibrationManager.h"

#include "framework/core/PlayerState.h"
#include "engine/Engine.h"

bool VibrationManager::VibrationOn() {
    const IPlayerState* data = IPlayerState::Current();
    return data && data->Vibrate();
}

engine::HapticPreset VibrationManager::GetHapticType(HapticType hapticType) {
    const int value = static_cast<int>(hapticType);
    return value >= 0 && value <= 8 ? static_cast<engine::HapticPreset>(value) : engine::HapticPreset::None;
}

void VibrationManager::Vibrate(HapticType type) {
    if (!VibrationOn()) return;
    engine::Haptics::Play(GetHapticType(type));
}

void VibrationManager::VibrateOnZombieDie(HapticType type) {
    if (!VibrationOn()) return;
    const double now = engine::Engine::Current().clock().time();
    // The stamp is a float; a hair of tolerance keeps "exactly the interval
    // later" on the playing side whatever the rounding of the two clocks.
    constexpr double kTolerance = 1e-5;
    if (now - lastTimeZombieDieVibrateInterval + kTolerance < zombieDieVibrateInterval) return;
    engine::Haptics::Play(GetHapticType(type));
    lastTimeZombieDieVibrateInterval = static_cast<float>(now);
}
