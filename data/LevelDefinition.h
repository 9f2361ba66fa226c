#pragma once
// A level as data: the file "Levels/Level_<n>" (assets/Levels/Level_<n>.json)
// read into plain records, and the checks a level must pass before the game
// builds it (battle/LevelTemplate.h builds the object tree).
//
// The map is the rectangle (0, 0) to `size`; the level closes it with four
// border walls just outside. Positions are [x, y] pairs of world units.
// The file, with every optional field at its default left out:
//
//   { "levelType": "Normal",                 // Normal Dark Mission Rescue Boss Bonus
//     "size": [18, 30],
//     "camera": {"left": 0, "right": 18, "bottom": 0, "top": 30},
//     "rooms": [ { "maxZombieOnMapAtTime": 20,
//                  "bosses": [ {"bossType": "Boss_1", "levelBoss": 5} ],
//                  "waves": [ { "batch": [4, 6], "countdown": 1,
//                               "trigger": {"at": [9, 6], "size": [18, 8]},
//                               "spawnPoints": [[6, 12], [12, 12]],
//                               "entries": [ {"zombieType": "Normal", "levelZombie": 1,
//                                             "countZombieSpawn": 5} ] } ] } ],
//     "walls": [ {"at": [4, 15], "size": [3, 1]} ],           // optional "sprite"
//     "decor": [ {"sprite": "Sprites/Decor/Crack", "at": [3, 3], "size": [1, 1]} ],
//     "startPoints": [[10.25, 4]],
//     "gate": [9, 27],                                          // absent on a Bonus level
//     "teamatePoints": [], "smallCoinPoints": [], "bigCoinPoints": [], "airDropPoints": [],
//     "homeIdleZombies": [ {"zombieType": "Normal", "levelZombie": 1, "countZombieSpawn": 1} ],
//     "objects": [ {"kind": "Turret", "at": [5, 20], "variant": "Slow"},
//                  {"kind": "Mission", "at": [3, 9], "variant": "Rescue", "character": "Archer"},
//                  {"kind": "Mission", "at": [3, 9], "variant": "NormalFixer", "mission": "BookLabRoom"} ],
//     ...the director's timings and caps (see LevelDefinition below)... }
//
// A field the format does not know is an error (a misspelt key would
// otherwise be silently ignored), as are a missing required field, a value
// of the wrong kind and an unknown kind name. Errors read
// "Levels/Level_3: rooms[0].waves[1].entries[0].zombieType: unknown kind 'Tnak'".
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/GameTypes.h"
#include "engine/Math.h"
#include "framework/core/EnumTable.h"

namespace engine {
class Assets;
}

// The kinds of level, numbered as the level director's LevelType.
#define LEVEL_KIND_MEMBERS(X) \
    X(Normal, 0) \
    X(Dark, 1) \
    X(Mission, 2) \
    X(Rescue, 3) \
    X(Boss, 4) \
    X(Bonus, 5)
enum class LevelKind { LEVEL_KIND_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<LevelKind> {
    using Enum = LevelKind;
    static constexpr EnumEntry<Enum> entries[] = {LEVEL_KIND_MEMBERS(ENUM_TABLE_ENTRY)};
};

// Objects placed in a level whose behaviour comes with their own features;
// the level only places a named marker for each.
#define PLACED_OBJECT_KIND_MEMBERS(X) \
    X(Mission, 0) \
    X(Chest, 1) \
    X(AdChest, 2) \
    X(WoodBox, 3) \
    X(DynamiteBox, 4) \
    X(Bomb, 5) \
    X(BombTarget, 6) \
    X(Turret, 7) \
    X(Pickup, 8)
enum class PlacedObjectKind { PLACED_OBJECT_KIND_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<PlacedObjectKind> {
    using Enum = PlacedObjectKind;
    static constexpr EnumEntry<Enum> entries[] = {PLACED_OBJECT_KIND_MEMBERS(ENUM_TABLE_ENTRY)};
};

// An axis-aligned rectangle by centre and size.
struct LevelRect {
    engine::Vec2 at;
    engine::Vec2 size;
    float Left() const { return at.x - size.x / 2; }
    float Right() const { return at.x + size.x / 2; }
    float Bottom() const { return at.y - size.y / 2; }
    float Top() const { return at.y + size.y / 2; }
    // Borders count as inside.
    bool Contains(engine::Vec2 p) const;
    // Overlap of positive area (touching edges do not overlap).
    bool Overlaps(const LevelRect& other) const;
};

struct LevelZombieEntry {
    std::string nameZombie;  // a designer's label
    ZombieType zombieType = ZombieType::Normal;
    float levelZombie = 1;
    int countZombieSpawn = 1;
};

struct LevelBoss {
    BossType bossType = BossType::Boss_1;
    float levelBoss = 1;
};

struct LevelWave {
    engine::Vec2 batch{4, 6};  // smallest and largest batch
    float countdown = 1;       // seconds between two batch attempts
    std::optional<LevelRect> trigger;
    std::vector<engine::Vec2> spawnPoints;
    std::vector<LevelZombieEntry> entries;
};

struct LevelRoom {
    int maxZombieOnMapAtTime = 20;
    std::vector<LevelWave> waves;
    std::vector<LevelBoss> bosses;
};

struct LevelWall {
    LevelRect rect;
    std::string sprite;  // empty: the plain wall picture
};

struct LevelDecor {
    std::string sprite;
    engine::Vec2 at;
    engine::Vec2 size;  // (0, 0): the picture's own size
};

struct LevelPlacedObject {
    PlacedObjectKind kind = PlacedObjectKind::Mission;
    engine::Vec2 at;
    // What kind of that object, where the kind has variants: a mission's
    // MissionType (Rescue, Electronic, NormalFixer), a turret's type
    // (Normal, Slow, Flame), an ad chest's content (Item, Skin), a pickup's
    // ItemIngameType name. Empty for the rest.
    std::string variant;
    // Missions only (optional): the MissionIngameName of the object to
    // repair, and for a Rescue the CharacterNameType of the captive. Empty:
    // the first object of the table, and a generic captive.
    std::string mission;
    std::string character;
};

struct LevelCamera {
    float left = 0, right = 0, bottom = 0, top = 0;
};

struct LevelDefinition {
    std::string name;  // "Levels/Level_3": the resource the errors name
    LevelKind levelType = LevelKind::Normal;
    engine::Vec2 size;
    LevelCamera camera;

    // The director's timings and caps (optional in the file; these defaults).
    bool spawnZombieOnStart = true;
    int maxCountCharacterTeamate = 5;
    int countTeamateChangeTime = 5;
    float timeSpawnTeamateWithCountSmaller = 12;
    float timeSpawnTeamateWithCountBigger = 38;
    float delayTimeSpawnSmallCoin = 5;
    float delayTimeSpawnBigCoin = 5;
    float delayTimeSpawnAirDrop = 3;
    bool canSpawnSkin = false;
    float maxTimePlayLevelBonus = 30;
    int widthArea = 2;
    int heightArea = 3;

    std::vector<LevelRoom> rooms;
    std::vector<LevelWall> walls;
    std::vector<LevelDecor> decor;
    std::vector<engine::Vec2> startPoints;
    std::optional<engine::Vec2> gate;
    std::vector<engine::Vec2> teamatePoints;
    std::vector<engine::Vec2> smallCoinPoints;
    std::vector<engine::Vec2> bigCoinPoints;
    std::vector<engine::Vec2> airDropPoints;
    std::vector<LevelZombieEntry> homeIdleZombies;
    std::vector<LevelPlacedObject> objects;
};

// What the checks compare against: the stats tables' row counts and the
// display's boss icons.
struct LevelLimits {
    int zombieLevels = 100;  // rows of the zombie stats tables
    int bossLevels = 100;    // rows of the boss stats tables
    int bossIcons = 4;       // boss icons the battle display shows
};

namespace LevelDefinitions {

inline constexpr int kLevelCount = 100;
inline constexpr std::string_view kFolder = "Levels/";
// Room the squad's hero slots need around a start point: the slots span
// x0 - 5 .. x0 + 2.5 and y0 - 1 .. y0 + 3, the heroes stand 1.35 below
// their slots, and a body needs half a unit more on every side.
inline constexpr float kSlotLeft = 5.5f;
inline constexpr float kSlotRight = 3.0f;
inline constexpr float kSlotBelow = 2.85f;
inline constexpr float kSlotAbove = 3.5f;
// How far a point must stay from a wall to count as walkable.
inline constexpr float kWallClearance = 0.5f;

// "Levels/Level_<n>".
std::string ResourceName(int level);
// The free rectangle the slot grid needs around a start point.
LevelRect SlotArea(engine::Vec2 start);

// Reads a level; nullopt with the error ("<name>: <field>: <problem>") in
// `error` when the text is not a level.
std::optional<LevelDefinition> Parse(const nlohmann::json& json, std::string_view name, std::string* error);
// The limits of the tables in `assets`: the fewest rows of the zombie
// kinds' stats tables ("ZombieStats/<kind>") and of the bosses'
// ("BossStats/Boss_<n>"); a table that is missing or unreadable leaves
// the default.
LevelLimits LimitsFrom(engine::Assets& assets);
// Reads the asset `ResourceName(level)`; a missing file is an error too.
std::optional<LevelDefinition> Load(engine::Assets& assets, int level, std::string* error);

// Every problem of one level, each "<name>: <field>: <problem>"; none for
// a sound level.
std::vector<std::string> Validate(const LevelDefinition& level, const LevelLimits& limits = {});
// The set: every level 1 to kLevelCount present ("<name>: missing"), and
// every present one's own problems.
std::vector<std::string> ValidateSet(const std::map<int, LevelDefinition>& levels, const LevelLimits& limits = {});

}  // namespace LevelDefinitions
