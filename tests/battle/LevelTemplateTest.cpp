// The level recipes: a generated level file built headless into its object
// tree (the director's fields, one room with its waves, walls that block the
// path grid, the gate), a small level built from memory, and a level file
// that fails: nothing is built and the error names the level and the field.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "battle/ColliderRangeSpawnZombieController.h"
#include "battle/GateCompletedController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/LevelTemplate.h"
#include "battle/MissionInLevelController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "engine/Assets.h"
#include "engine/CameraBounds.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Builds levels through the engine's template registry and from definitions made in memory, then
// walks the resulting object tree. Expected values for the numbered levels are read from the same
// level file through LevelDefinitions, so most checks compare the tree with its data and survive
// an edit of the level. The helpers cover the three things the tests repeat: finding a named
// child, sampling the path grid at a world point and parsing a definition from text.
class LevelTemplateTest : public testsupport::EngineTest {
protected:
    // The base class sets up first, then the level recipes go into this engine's templates.
    // Without that registration, the "Levels/Level_N" names that the tests instantiate would have
    // no recipe to build them.
    void SetUp() override {
        EngineTest::SetUp();
        LevelTemplate::Register(eng().templates());
    }

    // Returns null for a null parent as well as for a missing child, so lookups can be nested:
    // Child(Child(level, "Walls"), "Wall 1") gives null when "Walls" itself is absent, and one
    // assertion on the result covers both steps.
    GameObject* Child(GameObject* parent, const std::string& name) {
        engine::Transform* t = parent ? parent->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    // The node of the level's grid under a world point.
    static bool Walkable(const engine::GridGraph& graph, Vec2 p) { return graph.IsWalkable(graph.NodeAt(p)); }

    // A level that does not parse marks the test as failed with the parser's message and yields an
    // empty definition, so the caller still has a value to work with. The text itself must be
    // well-formed JSON, because json::parse throws on a syntax error before the level parser sees
    // anything.
    LevelDefinition Definition(const std::string& text) {
        std::string error;
        auto level = LevelDefinitions::Parse(nlohmann::json::parse(text), "Levels/Level_Test", &error);
        EXPECT_TRUE(level) << error;
        return level.value_or(LevelDefinition{});
    }
};

// Loads the level twice by separate ways: as a plain definition to take the expected values from,
// and as a built tree through the templates. Each size is asserted before its list is indexed,
// since an ASSERT leaves the test at once while an EXPECT would go on into a bad index.
TEST_F(LevelTemplateTest, TheFirstLevelBuildsItsWholeTree) {
    std::string error;
    auto file = LevelDefinitions::Load(eng().assets(), 1, &error);
    ASSERT_TRUE(file) << error;

    GameObject* level = eng().templates().Instantiate("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level_1");
    auto* director = level->GetComponent<PhaseManager>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->levelType, LevelType::Normal);

    // The camera bounds and the path graph are the level's own.
    ASSERT_TRUE(director->cameraBounds);
    // Compares addresses, not values: the director has to point at the component on the level's
    // own root, and bounds with equal numbers on another object would not do.
    EXPECT_EQ(director->cameraBounds.get(), level->GetComponent<engine::CameraBounds>());
    EXPECT_FLOAT_EQ(director->cameraBounds->right, file->camera.right);
    EXPECT_FLOAT_EQ(director->cameraBounds->top, file->camera.top);
    ASSERT_TRUE(director->pathGraph);
    // The grid is counted in nodes, so the map's size is divided by the node size and the cast
    // cuts off any part of a node left at the edge.
    EXPECT_EQ(director->pathGraph->width(), static_cast<int>(file->size.x / LevelTemplate::kNodeSize));
    EXPECT_EQ(director->pathGraph->height(), static_cast<int>(file->size.y / LevelTemplate::kNodeSize));

    // One room, its waves as the file has them, each with its trigger and spawn points.
    ASSERT_EQ(director->listRoomOfMap.size(), 1u);
    RoomController* room = director->listRoomOfMap[0].get();
    ASSERT_NE(room, nullptr);
    const LevelRoom& fileRoom = file->rooms.at(0);
    ASSERT_EQ(room->listWaveInfo.size(), fileRoom.waves.size());
    ASSERT_EQ(director->listRangeSpawnZombie.size(), fileRoom.waves.size());
    // zombieEndWave is the number of zombies a wave spawns, summed over its entries. The total
    // here runs over the waves of the whole room and is compared with wave 0, so the check holds
    // as long as the first wave carries all of the room's zombies.
    int zombies = 0;
    for (const LevelWave& w : fileRoom.waves)
        for (const LevelZombieEntry& e : w.entries) zombies += e.countZombieSpawn;
    EXPECT_EQ(room->listWaveInfo[0].zombieEndWave, zombies);
    EXPECT_EQ(room->listWaveInfo[0].listZombieInfo.at(0).zombieType, ZombieType::Normal);
    EXPECT_EQ(room->maxZombieOnMapAtTime, fileRoom.maxZombieOnMapAtTime);
    const RangeSpawnZombieInfo& range = director->listRangeSpawnZombie[0];
    ASSERT_TRUE(range.colliderRangeSpawn);
    // The spawn range has to be a trigger: it reports who enters it, while a solid box of that
    // size would stand in the squad's way.
    auto* trigger = range.colliderRangeSpawn->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_NE(range.colliderRangeSpawn->GetComponent<ColliderRangeSpawnZombieController>(), nullptr);
    ASSERT_EQ(range.listPosSpawnZombieOfPart.size(), fileRoom.waves[0].spawnPoints.size());
    ASSERT_TRUE(range.listPosSpawnZombieOfPart[0]);
    EXPECT_FLOAT_EQ(range.listPosSpawnZombieOfPart[0]->transform().position().y, fileRoom.waves[0].spawnPoints[0].y);
    EXPECT_TRUE(range.listPosSpawnZombieOfPart[0]->mainSkeleton);

    // The squad's start, and the points of the later features.
    ASSERT_EQ(director->listPosSpawPlayer.size(), file->startPoints.size());
    EXPECT_FLOAT_EQ(director->listPosSpawPlayer[0]->transform().position().x, file->startPoints[0].x);
    // For these lists only the counts are compared; an empty list in the file is matched by an
    // empty list on the director.
    EXPECT_EQ(director->listPosSpawnTeamate.size(), file->teamatePoints.size());
    EXPECT_EQ(director->listPosSpawnSmallCoin.size(), file->smallCoinPoints.size());
    EXPECT_EQ(director->listPosSpawnBigCoin.size(), file->bigCoinPoints.size());
    EXPECT_EQ(director->listPosSpawnAirdrop.size(), file->airDropPoints.size());
    EXPECT_EQ(director->listZombieInfoHomeIdle.size(), file->homeIdleZombies.size());

    // The gate and its parts.
    ASSERT_TRUE(director->gateCompletedController);
    GateCompletedController* gate = director->gateCompletedController.get();
    // Reading file->gate relies on this level having one, which holds for a Normal level because
    // only a Bonus level may go without.
    EXPECT_FLOAT_EQ(gate->transform().position().y, file->gate->y);
    ASSERT_TRUE(gate->colliderWinObj);
    EXPECT_NE(gate->colliderWinObj->GetComponent<ColliderCompletedGate>(), nullptr);
    EXPECT_TRUE(gate->colliderWinObj->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(gate->arrowObj);
    EXPECT_TRUE(gate->infoMissionText);
    ASSERT_TRUE(gate->waypoint);
    EXPECT_NE(gate->waypoint->GetComponent<engine::WaypointMarker>(), nullptr);
    ASSERT_TRUE(gate->mainSkeleton);
    EXPECT_TRUE(gate->mainSkeleton->valid());

    // The border walls close the map: the path grid is blocked along it and
    // open at the start.
    director->pathGraph->Scan();
    // Walkability is read after the Scan, which takes the colliders into the grid; the nodes say
    // nothing about the walls before that.
    const engine::GridGraph& graph = *director->pathGraph;
    EXPECT_TRUE(Walkable(graph, file->startPoints[0]));
    // The two blocked points lie 0.1 inside the left and the top edge, halfway along each side, so
    // they are still on the map but in the nodes that the border walls cover.
    EXPECT_FALSE(Walkable(graph, {0.1f, file->size.y / 2}));
    EXPECT_FALSE(Walkable(graph, {file->size.x / 2, file->size.y - 0.1f}));
    GameObject* border = Child(Child(level, "Walls"), "Wall Left");
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->tag(), "Wall");
    // "Wall" is used for three separate settings: the tag, the physics layer, which is looked up
    // by name to get its number, and the sorting layer of the sprite. Each is checked on its own
    // because setting one does not set the others.
    EXPECT_EQ(border->layer(), engine::PhysicsWorld::Of(eng()).layers().NameToLayer("Wall"));
    ASSERT_NE(border->GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(border->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Wall");
}

TEST_F(LevelTemplateTest, EveryCommittedLevelBuilds) {
    // One capture spans the whole loop, so the check after it covers the errors of all the builds
    // together.
    engine::LogCapture log;
    for (int n = 1; n <= LevelDefinitions::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        GameObject* level = eng().templates().Instantiate(LevelDefinitions::ResourceName(n));
        // An ASSERT ends the whole test, so the first level that fails to build stops the loop;
        // the trace above gives its number.
        ASSERT_NE(level, nullptr);
        auto* director = level->GetComponent<PhaseManager>();
        ASSERT_NE(director, nullptr);
        // Both sides are booleans, so this checks two directions at once: a Bonus level must have
        // no gate, and a level of another type must have one.
        EXPECT_EQ(director->gateCompletedController.get() == nullptr, director->levelType == LevelType::Bonus);
        EXPECT_EQ(director->listRoomOfMap.size(), 1u);
        // Destroyed objects go at the end of a frame, so the frame after this call clears the
        // level away before the next one is built.
        eng().world().Destroy(level);
        Frames(1);
    }
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Levels/"), 0);
}

TEST_F(LevelTemplateTest, ASmallLevelFromMemoryWithItsWallsAndObjects) {
    // Covers what the first level does not need to have: a boss, two waves, an inner wall, decor
    // and placed objects of mixed kinds. The second wave leaves out "batch" and "countdown", which
    // are optional, and a Bonus level is valid without a "gate".
    const LevelDefinition def = Definition(R"({
        "levelType": "Bonus", "size": [20, 24], "maxTimePlayLevelBonus": 45, "delayTimeSpawnBigCoin": 8,
        "camera": {"left": 0, "right": 20, "bottom": 0, "top": 24},
        "rooms": [{"maxZombieOnMapAtTime": 12,
                   "bosses": [{"bossType": "Boss_3", "levelBoss": 4}],
                   "waves": [
                     {"batch": [2, 3], "countdown": 2, "trigger": {"at": [10, 5], "size": [20, 10]},
                      "spawnPoints": [[5, 12]], "entries": [{"zombieType": "CoinZombie", "levelZombie": 2, "countZombieSpawn": 4}]},
                     {"trigger": {"at": [10, 16], "size": [20, 6]}, "spawnPoints": [[5, 20], [15, 20]],
                      "entries": [{"zombieType": "Normal", "levelZombie": 2, "countZombieSpawn": 2},
                                  {"zombieType": "TankZombie", "levelZombie": 3, "countZombieSpawn": 1}]}]}],
        "walls": [{"at": [10, 14], "size": [6, 1]}],
        "decor": [{"sprite": "Sprites/Decor/Crack", "at": [2, 2]}],
        "startPoints": [[11, 4]],
        "objects": [{"kind": "Mission", "at": [3, 18], "variant": "Rescue", "character": "Archer"},
                    {"kind": "WoodBox", "at": [17, 18]}, {"kind": "WoodBox", "at": [17, 10]},
                    {"kind": "Mission", "at": [3, 8], "variant": "Electronic", "mission": "CameraSecurityRoom"}]
    })");
    // Build is called directly on the definition here, so the checks that a level file goes
    // through on its way in are run by hand first. Validate returns the problems it finds, and an
    // empty result means there are none.
    ASSERT_TRUE(LevelDefinitions::Validate(def).empty());
    GameObject* level = LevelTemplate::Build(eng().world(), def);
    ASSERT_NE(level, nullptr);
    auto* director = level->GetComponent<PhaseManager>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->levelType, LevelType::Bonus);
    EXPECT_FLOAT_EQ(director->maxTimePlayLevelBonus, 45);
    EXPECT_FLOAT_EQ(director->delayTimeSpawnBigCoin, 8);
    EXPECT_FALSE(director->gateCompletedController);  // a bonus level has no gate
    EXPECT_EQ(Child(level, "Gate"), nullptr);

    RoomController* room = director->listRoomOfMap.at(0).get();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->maxZombieOnMapAtTime, 12);
    ASSERT_EQ(room->listBossInfor.size(), 1u);
    EXPECT_EQ(room->listBossInfor[0].bossType, BossType::Boss_3);
    ASSERT_EQ(room->listWaveInfo.size(), 2u);
    // The pair [2, 3] of "batch" lands in a vector, with the second number in y.
    EXPECT_FLOAT_EQ(room->listWaveInfo[0].zombiePerWaveCount.y, 3);
    EXPECT_FLOAT_EQ(room->listWaveInfo[0].countdownTimeNextSpawn, 2);
    // The sum of the second wave's entries, 2 Normal and 1 TankZombie; the 4 zombies of the first
    // wave are not counted in.
    EXPECT_EQ(room->listWaveInfo[1].zombieEndWave, 3);
    EXPECT_EQ(room->listWaveInfo[1].listZombieInfo.at(1).zombieType, ZombieType::TankZombie);
    // Wave indices start at 0, so the second range belongs to wave 1.
    EXPECT_EQ(director->listRangeSpawnZombie.at(1).waveSpawnIndex, 1);
    EXPECT_EQ(director->listRangeSpawnZombie.at(1).listPosSpawnZombieOfPart.size(), 2u);

    // The wall blocks the grid where it stands, not beside it.
    director->pathGraph->Scan();
    EXPECT_FALSE(Walkable(*director->pathGraph, {10, 14}));
    // The wall is 6 wide around x = 10 and so spans 7 to 13. 12.8 is just inside its right end,
    // while the open points below are well clear: 16 is 3 past that end, and y = 16 is 1.5 above
    // the top edge at 14.5.
    EXPECT_FALSE(Walkable(*director->pathGraph, {12.8f, 14}));
    EXPECT_TRUE(Walkable(*director->pathGraph, {10, 16}));
    EXPECT_TRUE(Walkable(*director->pathGraph, {16, 14}));
    // Walls from the file are named from 1 upwards in this group, the same one that holds the
    // border walls of a level.
    GameObject* wall = Child(Child(level, "Walls"), "Wall 1");
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->GetComponent<engine::BoxCollider>()->size().x, 6);

    // Placed objects are named markers, numbered per kind.
    GameObject* objects = Child(level, "Objects");
    ASSERT_NE(Child(objects, "Mission 1"), nullptr);
    // Missions are built whole and listed in the room, in file order.
    ASSERT_EQ(room->listMissionInRoom.size(), 2u);
    // The two missions stand first and last in "objects" with the boxes between them, so their
    // places in this list show that other kinds are left out without disturbing the order.
    MissionInLevelController* rescue = room->listMissionInRoom[0].get();
    MissionInLevelController* device = room->listMissionInRoom[1].get();
    ASSERT_TRUE(rescue && device);
    // The room's entry and the named marker must be the same object, not two objects built for one
    // mission.
    EXPECT_EQ(&rescue->gameObject(), Child(objects, "Mission 1"));
    EXPECT_EQ(rescue->missionType, MissionType::Rescue);
    EXPECT_EQ(rescue->characterNameType, CharacterNameType::Archer);
    EXPECT_EQ(device->missionType, MissionType::Electronic);
    EXPECT_EQ(device->missionIngameName, MissionIngameName::CameraSecurityRoom);
    // Both mission types must come out with the same full set of parts, so one loop checks them
    // alike.
    for (MissionInLevelController* m : {rescue, device}) {
        ASSERT_TRUE(m->colliderTriggerCharacter);
        EXPECT_TRUE(m->colliderTriggerCharacter->isTrigger());
        EXPECT_EQ(&m->colliderTriggerCharacter->gameObject(), &m->gameObject());  // its contacts reach the mission
        EXPECT_EQ(m->missionObjects.size(), 2u);
        EXPECT_TRUE(m->waypoint && m->arrowObj && m->progressObj && m->fillProgressDoingMissionImage &&
                    m->displayRangeCharacterTriggerMissionSpriterender && m->characterSkeleton);
        // Looks the mission up by its own name in the data it was given; getting the same name
        // back shows that the data has an entry for it.
        EXPECT_EQ(m->missionIngameData->Find(m->missionIngameName).missionIngameName, m->missionIngameName);
    }
    ASSERT_NE(Child(objects, "WoodBox 2"), nullptr);
    // The second box in file order is the one at y = 10; the first is at 18. The missions around
    // them do not use up numbers.
    EXPECT_FLOAT_EQ(Child(objects, "WoodBox 2")->transform().position().y, 10);
    EXPECT_NE(Child(Child(level, "Decor"), "Decor 1"), nullptr);
}

// Each broken document is put in the place of level 2 and instantiated. The two cases stop at
// different stages: the first has a value that cannot be parsed, the second parses but fails the
// check for a gate.
TEST_F(LevelTemplateTest, ABrokenFileBuildsNothingAndNamesTheField) {
    struct Case {
        const char* what;
        nlohmann::json file;
        const char* error;
    };
    // The broken documents start as the real first level with one thing changed, so the error can
    // only come from that change. The edit is made on a local json value, not on the stored asset.
    nlohmann::json unknownKind = *eng().assets().LoadJson("Levels/Level_1");
    unknownKind["rooms"][0]["waves"][0]["entries"][0]["zombieType"] = "Tnak";
    nlohmann::json noGate = *eng().assets().LoadJson("Levels/Level_1");
    noGate.erase("gate");
    // The errors speak of Level_2 although the content is that of level 1: the name comes from the
    // path the level is loaded by. The rest of the text is the path of the field, with an index
    // for each list on the way.
    const Case cases[] = {
        {"unknown kind", unknownKind, "Levels/Level_2: rooms[0].waves[0].entries[0].zombieType: unknown kind 'Tnak'"},
        {"fails a check", noGate, "Levels/Level_2: gate: missing; only a Bonus level has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng().assets().Put("Levels/Level_2", c.file);
        // A new capture for each case keeps the count at exactly one error; a shared one would
        // also hold the messages of the case before.
        engine::LogCapture log;
        // The number of directors is compared before and after, with a frame in between so that
        // anything destroyed by the failed build is gone when it is counted again.
        const size_t before = eng().world().FindObjectsOfType<PhaseManager>().size();
        EXPECT_EQ(eng().templates().Instantiate("Levels/Level_2"), nullptr);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.error), 1);
        Frames(1);
        EXPECT_EQ(eng().world().FindObjectsOfType<PhaseManager>().size(), before);
    }
}

}  // namespace
