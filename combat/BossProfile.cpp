/*
 * Answers lookups from one fixed table of twelve rows: Of turns a boss type into its row, and
 * AttackSoundFor then picks one of that row's two attack sounds by animation name. The enum's
 * value is the row number, so a row out of place would hand a boss another one's names; the row's
 * own type field is not compared. The table is a compile-time constant, so a returned pointer
 * stays valid for the whole run and nobody has to free it.
 */
#include "combat/BossProfile.h"

#include <array>

namespace {

// Bosses 5 to 12 reuse the first four bosses' voices.
constexpr std::array<BossProfile, 12> kProfiles{{
    {BossType::Boss_1, "24", "Boss_1_Defeat", "Boss1ZombieDie", "Boss1ZombieAppear", "Boss1ZombieAttack1",
     "Boss1ZombieAttack2"},
    {BossType::Boss_2, "25", "Boss_2_Defeat", "Boss2ZombieDie", "Boss2ZombieAppear", "Boss2ZombieAttack1",
     "Boss2ZombieAttack2"},
    {BossType::Boss_3, "23", "Boss_3_Defeat", "Boss3ZombieDie", "Boss3ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_4, "22", "Boss_4_Defeat", "Boss4ZombieDie", "Boss4ZombieAppear", "Boss4ZombieAttack1",
     "Boss4ZombieAttack2"},
    {BossType::Boss_5, "26", "Boss_5_Defeat", "Boss1ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_6, "27", "Boss_6_Defeat", "Boss2ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_7, "28", "Boss_7_Defeat", "Boss3ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_8, "29", "Boss_8_Defeat", "Boss4ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_9, "30", "Boss_9_Defeat", "Boss3ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_10, "31", "Boss_10_Defeat", "Boss4ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
    {BossType::Boss_11, "32", "Boss_11_Defeat", "Boss4ZombieDie", "Boss1ZombieAppear", "Boss2ZombieAttack2",
     "Boss11ZombieAttack2"},
    {BossType::Boss_12, "33", "Boss_12_Defeat", "Boss4ZombieDie", "Boss1ZombieAppear", "Boss3ZombieAttack1",
     "Boss3ZombieAttack2"},
}};

}  // namespace

const BossProfile* BossProfile::Of(BossType type) {
    const int v = static_cast<int>(type);
    // Checked before indexing, so a value cast from bad data comes back as null: 11 gives the last
    // row, 12 and -1 give none.
    if (v < 0 || v >= static_cast<int>(kProfiles.size())) return nullptr;
    return &kProfiles[static_cast<size_t>(v)];
}

std::string_view BossProfile::AttackSoundFor(std::string_view animation) const {
    if (animation == "attack") return attackSound;
    // The match is exact. For Boss_5, "attack2" gives "Boss3ZombieAttack2", while any name but
    // these two falls through to an empty view.
    if (animation == "attack2") return attack2Sound;
    return {};
}
