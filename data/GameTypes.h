#pragma once
// The kinds every subsystem names: characters, in-level items, rewards,
// zombies and bosses. Their integer values are part of the save, the remote
// records and the configuration assets (JSON holds them as integers), so
// they never change.
#include <array>
#include <optional>
#include <string_view>

#include "framework/core/EnumTable.h"

// Each kind is one list of (name, value) pairs, expanded into the enum and
// into its name table (see EnumTable.h).

// A character's weapon kind; a character's id is the value of its kind.
#define CHARACTER_NAME_TYPE_MEMBERS(X) \
    X(Pistol, 0) \
    X(Ak47, 1) \
    X(TwoPistol, 2) \
    X(Archer, 3) \
    X(Bazoka, 4) \
    X(Gatling, 5) \
    X(Flamethrower, 6) \
    X(Shotgun, 7) \
    X(Shuriken, 8) \
    X(Witch, 9)
enum class CharacterNameType { CHARACTER_NAME_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<CharacterNameType> {
    using Enum = CharacterNameType;
    static constexpr EnumEntry<Enum> entries[] = {CHARACTER_NAME_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<CharacterNameType>() && EnumIsUnique<CharacterNameType>());
inline constexpr int kCharacterNameTypeCount = static_cast<int>(EnumCount<CharacterNameType>());

// Items used inside a level (and the pickups that share the numbering).
#define ITEM_INGAME_TYPE_MEMBERS(X) \
    X(None, 0) \
    X(Heal, 1) \
    X(Shockware, 2) \
    X(RocketRain, 3) \
    X(Coin, 4) \
    X(BuffHeal, 5) \
    X(BuffSpeed, 6) \
    X(BlackHole, 7) \
    X(FreezeArea, 8) \
    X(Shield, 9) \
    X(SmallCoin, 10) \
    X(BigCoin, 11)
enum class ItemIngameType { ITEM_INGAME_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<ItemIngameType> {
    using Enum = ItemIngameType;
    static constexpr EnumEntry<Enum> entries[] = {ITEM_INGAME_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<ItemIngameType>() && EnumIsUnique<ItemIngameType>());

// Every kind of reward the game names and pictures.
#define ITEM_RESOURCE_TYPE_MEMBERS(X) \
    X(None, 0) \
    X(Coin, 1) \
    X(Diamond, 2) \
    X(Heal, 3) \
    X(Shockware, 4) \
    X(BlackHole, 5) \
    X(FreezeArea, 6) \
    X(Shield, 7) \
    X(RocketRain, 8) \
    X(BigPowerUp, 9) \
    X(BigHpUp, 10) \
    X(ExtraIncome, 11) \
    X(BigSpeedUp, 12) \
    X(PowerUpTime, 13) \
    X(SpeedUpTime, 14)
enum class ItemResourceType { ITEM_RESOURCE_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<ItemResourceType> {
    using Enum = ItemResourceType;
    static constexpr EnumEntry<Enum> entries[] = {ITEM_RESOURCE_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<ItemResourceType>() && EnumIsUnique<ItemResourceType>());
inline constexpr int kItemResourceTypeLast = static_cast<int>(EnumCount<ItemResourceType>()) - 1;

// The kind of a zombie object; `Boss` marks a boss's stats table.
#define ZOMBIE_TYPE_MEMBERS(X) \
    X(Normal, 0) \
    X(Boss, 1) \
    X(SpeedZombie, 2) \
    X(BoomZombie, 3) \
    X(TankZombie, 4) \
    X(JumpZombie, 5) \
    X(DogZombie, 6) \
    X(CoinZombie, 7) \
    X(ItemZombie, 8) \
    X(AxitZombie, 9)
enum class ZombieType { ZOMBIE_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<ZombieType> {
    using Enum = ZombieType;
    static constexpr EnumEntry<Enum> entries[] = {ZOMBIE_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<ZombieType>() && EnumIsUnique<ZombieType>());
inline constexpr int kZombieTypeCount = static_cast<int>(EnumCount<ZombieType>());

#define BOSS_TYPE_MEMBERS(X) \
    X(Boss_1, 0) \
    X(Boss_2, 1) \
    X(Boss_3, 2) \
    X(Boss_4, 3) \
    X(Boss_5, 4) \
    X(Boss_6, 5) \
    X(Boss_7, 6) \
    X(Boss_8, 7) \
    X(Boss_9, 8) \
    X(Boss_10, 9) \
    X(Boss_11, 10) \
    X(Boss_12, 11)
enum class BossType { BOSS_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<BossType> {
    using Enum = BossType;
    static constexpr EnumEntry<Enum> entries[] = {BOSS_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<BossType>() && EnumIsUnique<BossType>());
inline constexpr int kBossTypeCount = static_cast<int>(EnumCount<BossType>());

// Names as the game writes them (analytics item names, asset checks), from
// the lists above; an out-of-range value gives "". `EnumFromName<E>` reads a
// name back.
std::string_view ToString(CharacterNameType type);
std::string_view ToString(ItemIngameType type);
std::string_view ToString(ItemResourceType type);
std::string_view ToString(ZombieType type);
std::string_view ToString(BossType type);
