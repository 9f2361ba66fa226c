#pragma once
// Loading and checking the configuration assets: the roster, the stats
// tables, the boss and zombie rosters, the level economy table and the
// item-resource catalogue.
//
// A load reads the JSON (engine::Assets), reads it into the record field by
// field, resolves the references to other assets (the roster's stats
// tables) and runs the asset's checks. Any failure - a missing or malformed
// file, a missing field or one of the wrong kind, a duplicate id, a table
// shorter than its readers index, a value outside its range - logs one error
// line per problem, "Asset '<name>': <field>: <problem>", and gives nullptr:
// the game never runs on a half-read table or a silent zero.
//
// Loads run on the main thread; each call reads again (the JSON text itself
// is cached by engine::Assets).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/BossConfig.h"
#include "data/CharacterConfig.h"
#include "data/CharacterStatsBaseData.h"
#include "data/ItemIngameData.h"
#include "data/ItemResourceData.h"
#include "data/ZombieConfig.h"
#include "data/ZombieLevelData.h"
#include "data/ZombieStatsBaseData.h"

namespace engine {
class Assets;
}

namespace ConfigAssets {

// Asset names of the tables GameData holds.
inline constexpr std::string_view kCharacterConfig = "CharacterConfig";
inline constexpr std::string_view kBossConfig = "BossConfig";
inline constexpr std::string_view kZombieConfig = "ZombieConfig";
inline constexpr std::string_view kZombieLevelData = "ZombieLevelData";
inline constexpr std::string_view kItemResourceData = "ItemResourceData";
inline constexpr std::string_view kItemIngameData = "ItemIngameData";

// The checks of each asset: every problem as "<field>: <problem>", none
// when the record is sound. References must already be resolved.
//
// Stats tables: at least one row, rows numbered 1, 2, 3... by `level`,
//   health and damage that never fall from one row to the next, every
//   character's health at least 100, speeds and ranges above 0, chances
//   within 0-100, growth coefficients of at least 1.
// Roster: one entry per CharacterNameType with `id` equal to its type, no
//   duplicate id, at least one skin, a skin name per skin, the selected and
//   ad skins within the skin count, the unlock level within the game's
//   levels, the stats table present.
// Boss roster: twelve entries in BossType order, no duplicate id, boss
//   stats tables of type Boss.
// Zombie roster: one entry per zombie kind (every ZombieType but Boss), no
//   duplicate id, tables of the entry's kind.
// Level table: at least one row, no negative amount.
// Item catalogue: exactly one entry for each ItemResourceType 1 to 14.
// In-level item records: exactly one record for each usable item (Heal,
//   Shockware, RocketRain, BlackHole, FreezeArea, Shield), no other kind, a
//   cooldown of 0 or more.
std::vector<std::string> Validate(const CharacterStatsBaseData& table);
std::vector<std::string> Validate(const ZombieStatsBaseData& table);
std::vector<std::string> Validate(const CharacterConfig& roster);
std::vector<std::string> Validate(const BossConfig& roster);
std::vector<std::string> Validate(const ZombieConfig& roster);
std::vector<std::string> Validate(const ZombieLevelData& table);
std::vector<std::string> Validate(const ItemResourceData& catalogue);
std::vector<std::string> Validate(const ItemIngameData& items);

std::shared_ptr<const CharacterStatsBaseData> LoadCharacterStats(engine::Assets& assets, std::string_view name);
std::shared_ptr<const ZombieStatsBaseData> LoadZombieStats(engine::Assets& assets, std::string_view name);
std::shared_ptr<const CharacterConfig> LoadCharacterConfig(engine::Assets& assets,
                                                           std::string_view name = kCharacterConfig);
std::shared_ptr<const BossConfig> LoadBossConfig(engine::Assets& assets, std::string_view name = kBossConfig);
std::shared_ptr<const ZombieConfig> LoadZombieConfig(engine::Assets& assets, std::string_view name = kZombieConfig);
std::shared_ptr<const ZombieLevelData> LoadZombieLevelData(engine::Assets& assets,
                                                           std::string_view name = kZombieLevelData);
std::shared_ptr<const ItemResourceData> LoadItemResourceData(engine::Assets& assets,
                                                             std::string_view name = kItemResourceData);
std::shared_ptr<const ItemIngameData> LoadItemIngameData(engine::Assets& assets,
                                                         std::string_view name = kItemIngameData);

}  // namespace ConfigAssets
