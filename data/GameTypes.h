#pragma once
// The kinds every subsystem names: characters, in-level items, rewards,
// zombies and bosses. Their integer values are part of the save, the remote
// records and the configuration assets (JSON holds them as integers), so
// they never change.
#include <array>
#include <string_view>

// A character's weapon kind; a character's id is the value of its kind.
enum class CharacterNameType {
    Pistol = 0,
    Ak47 = 1,
    TwoPistol = 2,
    Archer = 3,
    Bazoka = 4,
    Gatling = 5,
    Flamethrower = 6,
    Shotgun = 7,
    Shuriken = 8,
    Witch = 9,
};
inline constexpr int kCharacterNameTypeCount = 10;

// Items used inside a level (and the pickups that share the numbering).
enum class ItemIngameType {
    None = 0,
    Heal = 1,
    Shockware = 2,
    RocketRain = 3,
    Coin = 4,
    BuffHeal = 5,
    BuffSpeed = 6,
    BlackHole = 7,
    FreezeArea = 8,
    Shield = 9,
    SmallCoin = 10,
    BigCoin = 11,
};

// Every kind of reward the game names and pictures.
enum class ItemResourceType {
    None = 0,
    Coin = 1,
    Diamond = 2,
    Heal = 3,
    Shockware = 4,
    BlackHole = 5,
    FreezeArea = 6,
    Shield = 7,
    RocketRain = 8,
    BigPowerUp = 9,
    BigHpUp = 10,
    ExtraIncome = 11,
    BigSpeedUp = 12,
    PowerUpTime = 13,
    SpeedUpTime = 14,
};
inline constexpr int kItemResourceTypeLast = 14;

// The kind of a zombie object; `Boss` marks a boss's stats table.
enum class ZombieType {
    Normal = 0,
    Boss = 1,
    SpeedZombie = 2,
    BoomZombie = 3,
    TankZombie = 4,
    JumpZombie = 5,
    DogZombie = 6,
    CoinZombie = 7,
    ItemZombie = 8,
    AxitZombie = 9,
};
inline constexpr int kZombieTypeCount = 10;

enum class BossType {
    Boss_1 = 0,
    Boss_2 = 1,
    Boss_3 = 2,
    Boss_4 = 3,
    Boss_5 = 4,
    Boss_6 = 5,
    Boss_7 = 6,
    Boss_8 = 7,
    Boss_9 = 8,
    Boss_10 = 9,
    Boss_11 = 10,
    Boss_12 = 11,
};
inline constexpr int kBossTypeCount = 12;

// Names as the game writes them (analytics item names, asset checks); an
// out-of-range value gives "".
std::string_view ToString(CharacterNameType type);
std::string_view ToString(ItemIngameType type);
std::string_view ToString(ItemResourceType type);
std::string_view ToString(ZombieType type);
std::string_view ToString(BossType type);
