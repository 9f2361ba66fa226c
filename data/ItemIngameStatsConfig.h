#pragma once
// The fixed numbers of the in-level items, boosters and shields. Class-wide
// constants: the heal item, the timed pickups and chests, the shockwave and
// rocket damage factors, the black hole and freeze area, the two shield
// lengths and the boosters' team fractions.
#include <cstdint>

struct ItemIngameStatsConfig {
    static constexpr float HealNormalItemPercent = 50;
    static constexpr float HealTimeItemPercentHealth = 50;
    static constexpr float HealTimeItemDuration = 2;
    static constexpr int32_t HealTimeItemTotalTurn = 4;
    static constexpr float SpeedTimeItemDuration = 10;
    static constexpr float SpeedTimeItemValueInscrease = 0.15f;
    static constexpr float DamageTimeItemDuration = 10;
    static constexpr float DamageTimeItemValueInscrease = 0.25f;
    static constexpr float ShockwareItemDamePercent = 10;
    static constexpr int32_t TotalRocketOneTime = 20;
    static constexpr float RocketItemDamePercent = 2;
    static constexpr float BlackHoleItemMagnetForce = 50;
    static constexpr float BlackHoleItemTimeActive = 5;
    static constexpr float FreezeAreaItemFreezeForcePecent = 80;
    static constexpr float FreezeAreaItemTimeActive = 5;
    static constexpr float ShieldNormalTimeActive = 3;
    static constexpr float ShieldReviveTimeActive = 2;
    static constexpr float PercentIncreaseCoinEndgame = 0.3f;
    static constexpr float PercentIncreaseTotalDamageTeamate = 0.35f;
    static constexpr float PercentIncreaseHPTeamate = 0.35f;
    static constexpr float PercentIncreaseSpeedTeamate = 0.25f;
};
