#pragma once
// The keys of the object pools. Every pooled kind of object (bullets, hits,
// muzzle flashes, blood, explosions, zombies, bosses, coins, item effects,
// reward icons...) has one key; the pool list asset names its pools by these
// keys. The integer values are part of that asset and of other subsystems'
// data, so members are only ever appended, never moved. The misspellings
// (`Shockware`, `AxitFire`, `Teamate`, `Posion`, `Missle`) are the keys' names.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "framework/core/EnumTable.h"

// The one list of the keys: name and value side by side (see EnumTable.h).
#define NAME_PREFAB_POOL_MEMBERS(X) \
    X(None, 0) \
    X(Blood, 1) \
    X(Blood0, 2) \
    X(Blood1, 3) \
    X(Blood2, 4) \
    X(BloodGreen, 5) \
    X(BloodGreen0, 6) \
    X(BloodGreen1, 7) \
    X(BloodGreen2, 8) \
    X(CoinIngame, 9) \
    X(Dynamite, 10) \
    X(BuffHealthItem, 11) \
    X(BuffSpeedItem, 12) \
    X(Explosion, 13) \
    X(AxitFire, 14) \
    X(ShieldBreak, 15) \
    X(Shockware, 16) \
    X(RocketIngame, 17) \
    X(Fireball, 18) \
    X(FireballExplosion, 19) \
    X(ZombieBoom, 20) \
    X(ZombieCoin, 21) \
    X(ZombieItem, 22) \
    X(ZombieJump, 23) \
    X(ZombieNormal, 24) \
    X(ZombieSpeed, 25) \
    X(ZombieTank, 26) \
    X(ZombiePosion, 27) \
    X(LightningMissleTrigger, 28) \
    X(BuffHealthVFX, 29) \
    X(PoisonDebuffVFX, 30) \
    X(Boss1, 31) \
    X(Boss2, 32) \
    X(Boss3, 33) \
    X(Boss4, 34) \
    X(Boss5, 35) \
    X(ChestInGame, 36) \
    X(LaserDroneBullet, 37) \
    X(LaserDroneImpact, 38) \
    X(LaserDroneFlash, 39) \
    X(LaserBeamDrone, 40) \
    X(BlackHole, 41) \
    X(BlackHoleBall, 42) \
    X(BlackHoleExplosion, 43) \
    X(FreezeAreaItem, 44) \
    X(FreezeAreaBall, 45) \
    X(FreezeAreaExplosion, 46) \
    X(CoinPrefab, 47) \
    X(DiamondPrefabs, 48) \
    X(BuffHealthOnceVFX, 49) \
    X(TeamateIngame, 50) \
    X(DustDirtySmoke, 51) \
    X(ExplosionFire, 52) \
    X(UpgradeZone, 53) \
    X(LightningChain, 54) \
    X(Arrow0, 55) \
    X(Arrow1, 56) \
    X(Arrow2, 57) \
    X(Arrow3, 58) \
    X(Plane, 59) \
    X(BuffPowOnceVFX, 60) \
    X(ItemRewardUIShow, 61) \
    X(SmallCoin, 62) \
    X(BigCoin, 63) \
    X(Airdrop, 64) \
    X(BlackHoleIngame, 65) \
    X(FreezeAreaIngame, 66) \
    X(RocketRainIngame, 67) \
    X(ShieldIngame, 68) \
    X(ShockwareIngame, 69) \
    X(HealIngame, 70) \
    X(Boss6, 71) \
    X(Boss7, 72) \
    X(Boss8, 73) \
    X(Boss9, 74) \
    X(Boss10, 75) \
    X(SmokePuffFlash, 76) \
    X(Shuriken0, 77) \
    X(Shuriken1, 78) \
    X(Shuriken2, 79) \
    X(Shuriken3, 80) \
    X(PistolBullet0, 81) \
    X(PistolBullet1, 82) \
    X(PistolBullet2, 83) \
    X(PistolBullet3, 84) \
    X(PistolBulletHit0, 85) \
    X(PistolBulletHit1, 86) \
    X(PistolBulletHit2, 87) \
    X(PistolBulletHit3, 88) \
    X(PistolBulletMuzzleFlash0, 89) \
    X(PistolBulletMuzzleFlash1, 90) \
    X(PistolBulletMuzzleFlash2, 91) \
    X(PistolBulletMuzzleFlash3, 92) \
    X(AKBullet0, 93) \
    X(AKBullet1, 94) \
    X(AKBullet2, 95) \
    X(AKBullet3, 96) \
    X(AKBulletHit0, 97) \
    X(AKBulletHit1, 98) \
    X(AKBulletHit2, 99) \
    X(AKBulletHit3, 100) \
    X(AKBulletMuzzleFlash0, 101) \
    X(AKBulletMuzzleFlash1, 102) \
    X(AKBulletMuzzleFlash2, 103) \
    X(AKBulletMuzzleFlash3, 104) \
    X(GatlingBullet0, 105) \
    X(GatlingBullet1, 106) \
    X(GatlingBullet2, 107) \
    X(GatlingBullet3, 108) \
    X(GatlingBulletHit0, 109) \
    X(GatlingBulletHit1, 110) \
    X(GatlingBulletHit2, 111) \
    X(GatlingBulletHit3, 112) \
    X(GatlingBulletMuzzleFlash0, 113) \
    X(GatlingBulletMuzzleFlash1, 114) \
    X(GatlingBulletMuzzleFlash2, 115) \
    X(GatlingBulletMuzzleFlash3, 116) \
    X(ShotgunBullet0, 117) \
    X(ShotgunBullet1, 118) \
    X(ShotgunBullet2, 119) \
    X(ShotgunBullet3, 120) \
    X(ShotgunBulletHit0, 121) \
    X(ShotgunBulletHit1, 122) \
    X(ShotgunBulletHit2, 123) \
    X(ShotgunBulletHit3, 124) \
    X(ShotgunBulletMuzzleFlash0, 125) \
    X(ShotgunBulletMuzzleFlash1, 126) \
    X(ShotgunBulletMuzzleFlash2, 127) \
    X(ShotgunBulletMuzzleFlash3, 128) \
    X(TwoPistolBullet0, 129) \
    X(TwoPistolBullet1, 130) \
    X(TwoPistolBullet2, 131) \
    X(TwoPistolBullet3, 132) \
    X(TwoPistolBulletHit0, 133) \
    X(TwoPistolBulletHit1, 134) \
    X(TwoPistolBulletHit2, 135) \
    X(TwoPistolBulletHit3, 136) \
    X(TwoPistolBulletMuzzleFlash0, 137) \
    X(TwoPistolBulletMuzzleFlash1, 138) \
    X(TwoPistolBulletMuzzleFlash2, 139) \
    X(TwoPistolBulletMuzzleFlash3, 140) \
    X(BazookaRocketBullet0, 141) \
    X(BazookaRocketBullet1, 142) \
    X(BazookaRocketBullet2, 143) \
    X(BazookaRocketBullet3, 144) \
    X(BazookaRocketBulletHit0, 145) \
    X(BazookaRocketBulletHit1, 146) \
    X(BazookaRocketBulletHit2, 147) \
    X(BazookaRocketBulletHit3, 148) \
    X(BazookaRocketBulletMuzzleFlash0, 149) \
    X(BazookaRocketBulletMuzzleFlash1, 150) \
    X(BazookaRocketBulletMuzzleFlash2, 151) \
    X(BazookaRocketBulletMuzzleFlash3, 152) \
    X(FlameThrowerBullet0, 153) \
    X(FlameThrowerBullet1, 154) \
    X(FlameThrowerBullet2, 155) \
    X(FlameThrowerBullet3, 156) \
    X(BossCoinIngame, 157) \
    X(SkinItemIngame, 158) \
    X(Boss11, 159) \
    X(Boss12, 160) \
    X(BossHitGreen, 161) \
    X(CoinBlast, 162) \
    X(TurretBulletNormal, 163) \
    X(TurretBulletNormalMuzzleFlash, 164) \
    X(TurretBulletNormalHit, 165) \
    X(TurretBulletSlow, 166) \
    X(TurretBulletSlowMuzzleFlash, 167) \
    X(TurretBulletSlowHit, 168) \
    X(TurretBulletFlame, 169) \
    X(TurretBulletFlameMuzzleFlash, 170) \
    X(TurretBulletFlameHit, 171) \
    X(FlameDebuffVFX, 172) \
    X(SlotSpawnCharacter, 173) \
    X(CharacterTeleportVFX, 174) \
    X(BossDeadVFX, 175) \
    X(StarExplosionVFX, 176)

enum class NamePrefabPool : int { NAME_PREFAB_POOL_MEMBERS(ENUM_TABLE_MEMBER) };

template <>
struct EnumTable<NamePrefabPool> {
    using Enum = NamePrefabPool;
    static constexpr EnumEntry<Enum> entries[] = {NAME_PREFAB_POOL_MEMBERS(ENUM_TABLE_ENTRY)};
};

inline constexpr int kNamePrefabPoolCount = static_cast<int>(EnumCount<NamePrefabPool>());
// The keys are numbered 0, 1, 2... without gaps: the pool list reads its
// entries by index, and the name table below is indexed by value.
static_assert(EnumIsDenseFromZero<NamePrefabPool>() && EnumIsUnique<NamePrefabPool>());

// The member names in value order (index = value), made from the list above.
inline constexpr std::array<std::string_view, kNamePrefabPoolCount> kNamePrefabPoolNames = [] {
    std::array<std::string_view, kNamePrefabPoolCount> names{};
    for (const auto& e : EnumTable<NamePrefabPool>::entries) names[static_cast<size_t>(e.value)] = e.name;
    return names;
}();

// The key's member name ("ZombieNormal"); "" for a value outside the enumeration.
constexpr std::string_view ToString(NamePrefabPool key) {
    const int v = static_cast<int>(key);
    return v >= 0 && v < kNamePrefabPoolCount ? kNamePrefabPoolNames[static_cast<size_t>(v)] : std::string_view{};
}

// The key with this exact member name, or nullopt.
constexpr std::optional<NamePrefabPool> NamePrefabPoolFromName(std::string_view name) {
    return EnumFromName<NamePrefabPool>(name);
}

// The key of this integer value, or nullopt outside 0..176.
constexpr std::optional<NamePrefabPool> NamePrefabPoolFromValue(int value) {
    if (value < 0 || value >= kNamePrefabPoolCount) return std::nullopt;
    return static_cast<NamePrefabPool>(value);
}

static_assert(static_cast<int>(NamePrefabPool::StarExplosionVFX) == kNamePrefabPoolCount - 1);
static_assert(ToString(NamePrefabPool::Shockware) == "Shockware");
