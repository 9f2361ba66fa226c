// Level files: reading one (defaults, every field), the errors a broken file
// gives (naming the level and the field), and the checks a level must pass,
// one broken level per rule.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LevelDefinition.h"

namespace {

using nlohmann::json;

// A small sound level: a 20 x 30 map, one wave, a gate, one wall clear of
// everything.
json SoundLevel() {
    // The tests below change this level one spot at a time, so its numbers are part of their
    // expected errors. Taking a wall's "at" as its centre, the wall covers x 1 to 5 and y 19.5 to
    // 20.5. That is why (2, 20) lies inside it, and (5.3, 20), only 0.3 past its right edge, still
    // counts as touching. Moving the wall, the gate or a point here changes those cases too.
    return json::parse(R"({
        "levelType": "Normal",
        "size": [20, 30],
        "camera": {"left": 0, "right": 20, "bottom": 0, "top": 30},
        "rooms": [{
            "waves": [{
                "trigger": {"at": [10, 5], "size": [20, 10]},
                "spawnPoints": [[6, 14], [14, 14]],
                "entries": [{"zombieType": "Normal", "levelZombie": 1, "countZombieSpawn": 3},
                            {"zombieType": "SpeedZombie", "levelZombie": 2, "countZombieSpawn": 2}]
            }]
        }],
        "walls": [{"at": [3, 20], "size": [4, 1]}],
        "startPoints": [[11, 4]],
        "gate": [10, 27],
        "teamatePoints": [[5, 10]],
        "objects": [{"kind": "Turret", "at": [16, 20], "variant": "Slow"}]
    })");
}

// Joins both stages into one list: a level that cannot be read gives exactly one entry, the parse
// error, and one that can be read gives the errors of its rules. A failed parse therefore never
// looks like an empty, sound result. Validate runs here with its default limits.
std::vector<std::string> ErrorsOf(const json& j, std::string* parseError = nullptr) {
    std::string error;
    auto level = LevelDefinitions::Parse(j, "Levels/Level_3", &error);
    if (parseError) *parseError = error;
    if (!level) return {error};
    return LevelDefinitions::Validate(*level);
}

TEST(LevelDefinition, ReadsEveryFieldAndTheDefaults) {
    json j = SoundLevel();
    j["delayTimeSpawnAirDrop"] = 7.5;
    j["canSpawnSkin"] = true;
    // The outer braces make the list and the next pair makes its single boss object, built from
    // two name and value pairs. Dropping a level of braces would give an object where a list is
    // needed.
    j["rooms"][0]["bosses"] = {{{"bossType", "Boss_7"}, {"levelBoss", 12}}};
    std::string error;
    auto level = LevelDefinitions::Parse(j, "Levels/Level_3", &error);
    // The parse error is printed here, and the test stops before the level is dereferenced.
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Levels/Level_3");
    EXPECT_EQ(level->levelType, LevelKind::Normal);
    EXPECT_FLOAT_EQ(level->delayTimeSpawnAirDrop, 7.5f);
    EXPECT_TRUE(level->canSpawnSkin);
    EXPECT_FLOAT_EQ(level->timeSpawnTeamateWithCountBigger, 38);  // default
    ASSERT_EQ(level->rooms.size(), 1u);
    // at(0) throws on an empty list, which fails the test, where [0] would read past the end.
    const LevelWave& wave = level->rooms[0].waves.at(0);
    // x is the smallest batch and y the largest; the sound level sets neither.
    EXPECT_FLOAT_EQ(wave.batch.x, 4);  // default batch (4, 6)
    EXPECT_FLOAT_EQ(wave.batch.y, 6);
    ASSERT_TRUE(wave.trigger);
    EXPECT_FLOAT_EQ(wave.trigger->size.x, 20);
    ASSERT_EQ(wave.entries.size(), 2u);
    EXPECT_EQ(wave.entries[1].zombieType, ZombieType::SpeedZombie);
    EXPECT_EQ(wave.entries[1].countZombieSpawn, 2);
    EXPECT_EQ(level->rooms[0].bosses.at(0).bossType, BossType::Boss_7);
    // This is a default too, since the room in the sound level gives no such field.
    EXPECT_EQ(level->rooms[0].maxZombieOnMapAtTime, 20);
    ASSERT_TRUE(level->gate);
    EXPECT_FLOAT_EQ(level->gate->y, 27);
    EXPECT_EQ(level->objects.at(0).kind, PlacedObjectKind::Turret);
    EXPECT_EQ(level->objects.at(0).variant, "Slow");
    // A Normal level may have a boss: with Boss_7 added no rule objects. Only the reverse, a Boss
    // level without one, is refused.
    EXPECT_TRUE(LevelDefinitions::Validate(*level).empty());
}

// These faults stop the reading itself, so Parse returns nothing and gives one message: the
// level's name, the path to the field with list indexes from 0, then the reason.
TEST(LevelDefinition, ABrokenFileNamesTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* error;
    };
    // Reading is strict. A field differing only in the case of one letter, delayTimeSpawnAirdrop,
    // is refused, because ignoring it would quietly leave the default in force. The text "3" is
    // not turned into the number 3, and Boss_13 is unknown because the kinds end at Boss_12.
    const Case cases[] = {
        {"unknown zombie kind", [](json& j) { j["rooms"][0]["waves"][0]["entries"][1]["zombieType"] = "Tnak"; },
         "Levels/Level_3: rooms[0].waves[0].entries[1].zombieType: unknown kind 'Tnak'"},
        {"unknown boss kind", [](json& j) { j["rooms"][0]["bosses"] = {{{"bossType", "Boss_13"}, {"levelBoss", 1}}}; },
         "Levels/Level_3: rooms[0].bosses[0].bossType: unknown kind 'Boss_13'"},
        {"unknown level kind", [](json& j) { j["levelType"] = "Secret"; },
         "Levels/Level_3: levelType: unknown kind 'Secret'"},
        {"misspelt field", [](json& j) { j["delayTimeSpawnAirdrop"] = 3; },
         "Levels/Level_3: delayTimeSpawnAirdrop: unknown field"},
        {"missing size", [](json& j) { j.erase("size"); }, "Levels/Level_3: size: missing"},
        {"missing rooms", [](json& j) { j.erase("rooms"); }, "Levels/Level_3: rooms: missing"},
        {"point of one number", [](json& j) { j["startPoints"][0] = {11}; },
         "Levels/Level_3: startPoints[0]: expected a point [x, y]"},
        {"text for a count", [](json& j) { j["rooms"][0]["waves"][0]["entries"][0]["countZombieSpawn"] = "3"; },
         "Levels/Level_3: rooms[0].waves[0].entries[0].countZombieSpawn: expected a whole number, found text"},
        {"trigger without size", [](json& j) { j["rooms"][0]["waves"][0]["trigger"].erase("size"); },
         "Levels/Level_3: rooms[0].waves[0].trigger.size: missing"},
        {"unknown placed kind", [](json& j) { j["objects"][0]["kind"] = "Cannon"; },
         "Levels/Level_3: objects[0].kind: unknown kind 'Cannon'"},
        {"not an object", [](json& j) { j = json::array(); }, "Levels/Level_3: expected an object, found a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level for each case keeps one break from hiding behind an earlier one.
        json j = SoundLevel();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(LevelDefinitions::Parse(j, "Levels/Level_3", &error));
        // The whole text is compared, so rewording a message or changing how a path is written
        // means updating this table.
        EXPECT_EQ(error, c.error);
    }
}

// Every level here can still be read; it is Validate that refuses it. The full list of errors is
// compared, in order, so a break that trips a second rule, or a rule that reports twice, fails its
// case.
TEST(LevelDefinition, EachRuleRejectsItsBrokenLevel) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        std::vector<std::string> errors;
    };
    // The return type must be spelled out as a reference: a plain lambda would return a copy, and
    // the edits would be lost. The cases that use it capture it by reference, so it has to be
    // declared before them and outlive them.
    auto wave = [](json& j) -> json& { return j["rooms"][0]["waves"][0]; };
    const std::string L = "Levels/Level_3: ";
    // Some breaks are chosen to trip one rule only. The gate at (10, 31) is above both the map and
    // the camera, whose tops are 30, yet only the map error is expected. A camera top of 26 cuts
    // off just the gate at y 27, as the other points reach no higher than 20. With left 20 and
    // right 0 no x fits between them, so every point is reported. The start point (4, 4) is on the
    // map itself, but the hero slots around it need room as well.
    const std::vector<Case> cases = {
        {"no gate", [](json& j) { j.erase("gate"); }, {L + "gate: missing; only a Bonus level has none"}},
        {"a bonus level with a gate", [](json& j) { j["levelType"] = "Bonus"; },
         {L + "gate: a Bonus level is won without a gate"}},
        {"two rooms", [](json& j) { j["rooms"].push_back(j["rooms"][0]); },
         {L + "rooms: 2 rooms; a level has exactly one"}},
        {"no room", [](json& j) { j["rooms"] = json::array(); }, {L + "rooms: 0 rooms; a level has exactly one"}},
        {"a room without waves", [](json& j) { j["rooms"][0]["waves"] = json::array(); },
         {L + "rooms[0].waves: a room needs at least one wave"}},
        {"a wave without trigger", [&](json& j) { wave(j).erase("trigger"); },
         {L + "rooms[0].waves[0].trigger: missing; nothing would start the wave"}},
        {"a wave without entries", [&](json& j) { wave(j)["entries"] = json::array(); },
         {L + "rooms[0].waves[0].entries: a wave needs at least one entry"}},
        {"a wave without spawn points", [&](json& j) { wave(j)["spawnPoints"] = json::array(); },
         {L + "rooms[0].waves[0].spawnPoints: a wave needs at least one spawn point"}},
        {"a boss as a wave zombie", [&](json& j) { wave(j)["entries"][0]["zombieType"] = "Boss"; },
         {L + "rooms[0].waves[0].entries[0].zombieType: 'Boss' is no wave zombie (bosses go in the room's bosses)"}},
        {"two bosses",
         [](json& j) {
             // Two bosses break the limit of one but still fit the 4 boss icons, so a single error
             // is expected.
             j["rooms"][0]["bosses"] = {{{"bossType", "Boss_1"}, {"levelBoss", 3}},
                                        {{"bossType", "Boss_2"}, {"levelBoss", 3}}};
         },
         {L + "rooms[0].bosses: 2 bosses; a room announces only one"}},
        {"more bosses than boss icons",
         [](json& j) {
             // Five is the first number above the 4 icons, so the icon rule reports as well, after
             // the rule of one boss.
             j["rooms"][0]["bosses"] = json::array();
             for (int i = 0; i < 5; ++i) j["rooms"][0]["bosses"].push_back({{"bossType", "Boss_1"}, {"levelBoss", 3}});
         },
         {L + "rooms[0].bosses: 5 bosses; a room announces only one",
          L + "rooms[0].bosses: 5 bosses but the display has 4 boss icons"}},
        {"a boss level without its boss", [](json& j) { j["levelType"] = "Boss"; },
         {L + "rooms[0].bosses: a Boss level needs its boss"}},
        {"a zombie level past the stats table", [&](json& j) { wave(j)["entries"][1]["levelZombie"] = 101; },
         {L + "rooms[0].waves[0].entries[1].levelZombie: 101 is outside the stats table's levels 1 to 100"}},
        {"a level-0 zombie", [&](json& j) { wave(j)["entries"][0]["levelZombie"] = 0; },
         {L + "rooms[0].waves[0].entries[0].levelZombie: 0 is outside the stats table's levels 1 to 100"}},
        {"an empty entry", [&](json& j) { wave(j)["entries"][0]["countZombieSpawn"] = 0; },
         {L + "rooms[0].waves[0].entries[0].countZombieSpawn: must be at least 1"}},
        {"a batch upside down", [&](json& j) { wave(j)["batch"] = {5, 3}; },
         {L + "rooms[0].waves[0].batch: needs 1 <= smallest <= largest, found (5, 3)"}},
        {"no start point", [](json& j) { j["startPoints"] = json::array(); },
         {L + "startPoints: the squad needs a start point"}},
        {"a wall where the hero slots go", [](json& j) { j["walls"].push_back({{"at", {7, 6}}, {"size", {1, 1}}}); },
         {L + "startPoints[0]: walls[1] stands where the hero slots around (11, 4) go"}},
        {"hero slots off the map", [](json& j) { j["startPoints"][0] = {4, 4}; },
         {L + "startPoints[0]: the hero slots around (4, 4) leave the map"}},
        {"a spawn point in a wall", [&](json& j) { wave(j)["spawnPoints"][1] = {3.2, 20.3}; },
         {L + "rooms[0].waves[0].spawnPoints[1]: (3.2, 20.3) is inside walls[0]"}},
        {"a spawn point touching a wall", [&](json& j) { wave(j)["spawnPoints"][1] = {5.3, 20}; },
         {L + "rooms[0].waves[0].spawnPoints[1]: (5.3, 20) is inside walls[0]"}},
        {"the gate off the map", [](json& j) { j["gate"] = {10, 31}; },
         {L + "gate: (10, 31) is outside the map (0, 0) to (20, 30)"}},
        {"a point outside the camera bounds",
         [](json& j) { j["camera"] = {{"left", 0}, {"right", 20}, {"bottom", 0}, {"top", 26}}; },
         {L + "gate: (10, 27) is outside the camera bounds"}},
        {"camera bounds upside down",
         [](json& j) { j["camera"] = {{"left", 20}, {"right", 0}, {"bottom", 0}, {"top", 30}}; },
         {L + "camera: left must be below right and bottom below top",
          // and then nothing lies inside them
          L + "rooms[0].waves[0].trigger.at: (10, 5) is outside the camera bounds",
          L + "rooms[0].waves[0].spawnPoints[0]: (6, 14) is outside the camera bounds",
          L + "rooms[0].waves[0].spawnPoints[1]: (14, 14) is outside the camera bounds",
          L + "startPoints[0]: (11, 4) is outside the camera bounds", L + "gate: (10, 27) is outside the camera bounds",
          L + "teamatePoints[0]: (5, 10) is outside the camera bounds",
          L + "objects[0]: (16, 20) is outside the camera bounds"}},
        {"a placed object in a wall", [](json& j) { j["objects"][0]["at"] = {2, 20}; },
         {L + "objects[0]: (2, 20) is inside walls[0]"}},
        {"a turret of no known type", [](json& j) { j["objects"][0]["variant"] = "Laser"; },
         {L + "objects[0].variant: 'Laser' is no Turret variant"}},
        {"a mission object that does not exist",
         [](json& j) {
             // The whole object is replaced, not just its kind, because the old variant "Slow"
             // belongs to a Turret and would add an error of its own.
             j["objects"][0] = {{"kind", "Mission"}, {"at", {16, 20}}, {"variant", "NormalFixer"}, {"mission", "Sofa"}};
         },
         {L + "objects[0].mission: 'Sofa' is no mission object"}},
        {"a turret with a mission object", [](json& j) { j["objects"][0]["mission"] = "BookLabRoom"; },
         {L + "objects[0].mission: 'BookLabRoom' is no mission object (missions only)"}},
        {"a captive on a repair mission",
         [](json& j) {
             // The variant decides here: on an Electronic mission a character is refused whatever
             // its name, and the message says that only Rescue missions take one.
             j["objects"][0] = {{"kind", "Mission"}, {"at", {16, 20}}, {"variant", "Electronic"}, {"character", "Archer"}};
         },
         {L + "objects[0].character: 'Archer' is no character (Rescue missions only)"}},
        {"a captive who is no character",
         [](json& j) {
             // With the Rescue variant a character is allowed, so the name itself is what fails.
             j["objects"][0] = {{"kind", "Mission"}, {"at", {16, 20}}, {"variant", "Rescue"}, {"character", "Bob"}};
         },
         {L + "objects[0].character: 'Bob' is no character"}},
        {"a wall without size", [](json& j) { j["walls"][0]["size"] = {0, 1}; },
         {L + "walls[0]: a wall needs a size above 0"}},
        {"a bonus level without time",
         [](json& j) {
             j["levelType"] = "Bonus";
             // A Bonus level must have no gate, so it goes too; otherwise the gate error would
             // join the expected one. The earlier Bonus case, which sets no time, reports only its
             // gate, so the default time passes this rule.
             j.erase("gate");
             j["maxTimePlayLevelBonus"] = 0;
         },
         {L + "maxTimePlayLevelBonus: a Bonus level needs a time above 0"}},
    };
    // The unbroken level must give no errors, or its own faults would turn up in every case below.
    ASSERT_TRUE(ErrorsOf(SoundLevel()).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = SoundLevel();
        c.breakIt(j);
        // If a break makes the level unreadable, the parse error comes back as the only entry and
        // the comparison fails.
        EXPECT_EQ(ErrorsOf(j), c.errors);
    }
}

// The stats tables set the highest level, and the caller can pass their sizes in. Zombies and
// bosses have separate limits.
TEST(LevelDefinition, LimitsComeFromTheCaller) {
    json j = SoundLevel();
    // Level 40 equals the zombie limit set below and must pass, so the limit is inclusive. Boss
    // level 31 is one above its limit of 30 and gives the only error.
    j["rooms"][0]["waves"][0]["entries"][1]["levelZombie"] = 40;
    j["rooms"][0]["bosses"] = {{{"bossType", "Boss_1"}, {"levelBoss", 31}}};
    // The error text is optional: a caller that does not want it passes null.
    auto level = LevelDefinitions::Parse(j, "Levels/Level_3", nullptr);
    ASSERT_TRUE(level);
    LevelLimits limits;
    limits.zombieLevels = 40;
    limits.bossLevels = 30;
    EXPECT_EQ(LevelDefinitions::Validate(*level, limits),
              (std::vector<std::string>{"Levels/Level_3: rooms[0].bosses[0].levelBoss: 31 is outside the stats "
                                        "table's levels 1 to 30"}));
}

// Checks the set as a whole: the map's key is the level number, and every number from 1 to
// kLevelCount must be there with none beyond.
TEST(LevelDefinition, TheSetNeedsEveryLevelOnce) {
    auto level = LevelDefinitions::Parse(SoundLevel(), "Levels/Level_3", nullptr);
    ASSERT_TRUE(level);
    std::map<int, LevelDefinition> set;
    for (int n = 1; n <= LevelDefinitions::kLevelCount; ++n) {
        // One gap in the middle and one at the very end, so a check that stops a level early would
        // miss 100.
        if (n == 7 || n == 100) continue;
        set[n] = *level;
        // Each copy still carries the name Levels/Level_3, so it is renamed to fit its key.
        set[n].name = LevelDefinitions::ResourceName(n);
    }
    // 98 levels are in the set by now. This one is sound in itself, and only its number is out of
    // range.
    set[101] = *level;
    set[101].name = "Levels/Level_101";
    // The missing levels come first in rising order, then the number that does not belong. The
    // comparison depends on that order.
    EXPECT_EQ(LevelDefinitions::ValidateSet(set),
              (std::vector<std::string>{"Levels/Level_7: missing", "Levels/Level_100: missing",
                                        "Levels/Level_101: no level 101 (levels are 1 to 100)"}));
}

}  // namespace
