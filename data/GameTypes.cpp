#include "data/GameTypes.h"

namespace {

template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int value) {
    if (value < 0 || value >= static_cast<int>(N)) return {};
    return names[static_cast<size_t>(value)];
}

}  // namespace

std::string_view ToString(CharacterNameType type) {
    static constexpr std::array<std::string_view, 10> kNames{
        "Pistol", "Ak47", "TwoPistol", "Archer", "Bazoka", "Gatling", "Flamethrower", "Shotgun", "Shuriken", "Witch"};
    return Pick(kNames, static_cast<int>(type));
}

std::string_view ToString(ItemIngameType type) {
    static constexpr std::array<std::string_view, 12> kNames{
        "None",      "Heal",       "Shockware", "RocketRain", "Coin",     "BuffHeal",
        "BuffSpeed", "BlackHole",  "FreezeArea", "Shield",    "SmallCoin", "BigCoin"};
    return Pick(kNames, static_cast<int>(type));
}

std::string_view ToString(ItemResourceType type) {
    static constexpr std::array<std::string_view, 15> kNames{
        "None",       "Coin",     "Diamond",     "Heal",       "Shockware",   "BlackHole",   "FreezeArea", "Shield",
        "RocketRain", "BigPowerUp", "BigHpUp", "ExtraIncome", "BigSpeedUp", "PowerUpTime", "SpeedUpTime"};
    return Pick(kNames, static_cast<int>(type));
}

std::string_view ToString(ZombieType type) {
    static constexpr std::array<std::string_view, 10> kNames{
        "Normal",     "Boss",      "SpeedZombie", "BoomZombie", "TankZombie",
        "JumpZombie", "DogZombie", "CoinZombie",  "ItemZombie", "AxitZombie"};
    return Pick(kNames, static_cast<int>(type));
}

std::string_view ToString(BossType type) {
    static constexpr std::array<std::string_view, 12> kNames{
        "Boss_1", "Boss_2", "Boss_3", "Boss_4", "Boss_5", "Boss_6",
        "Boss_7", "Boss_8", "Boss_9", "Boss_10", "Boss_11", "Boss_12"};
    return Pick(kNames, static_cast<int>(type));
}
