/*
 * Turns a level's data into a tree of game objects and wires that tree into the level director on
 * its root. Register stores one recipe per level number; a recipe runs FromFile, which loads and
 * validates the definition and hands it to Build. Build runs the part builders in turn, and they
 * share the director: BuildRoom appends the room that BuildObjects later fetches to attach
 * missions, so that order must stay. Failures travel as exceptions, and the part builders leave
 * the cleanup to Build. Positions are in map units, with the map's lower left corner at (0, 0).
 */
#include "battle/LevelTemplate.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/ColliderRangeSpawnZombieController.h"
#include "battle/GateCompletedController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/LevelType.h"
#include "battle/MissionInLevelController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "engine/CameraBounds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/pathfinding/GridGraph.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "engine/skeleton/SkeletonAnimation.h"

// The data layer numbers the kinds of level as the director does.
#define LEVEL_KIND_SAME(name, value) \
    static_assert(static_cast<int>(LevelKind::name) == static_cast<int>(LevelType::name) && (value) >= 0);
// Each member is compared at compile time, so a kind renumbered in one enum alone stops the build.
// SetDirectorFields depends on this, because it converts the level's kind through int without a
// lookup.
LEVEL_KIND_MEMBERS(LEVEL_KIND_SAME)
#undef LEVEL_KIND_SAME

namespace LevelTemplate {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::World;

// Stands in for a wall whose own sprite name is empty, which includes the four borders.
constexpr const char* kWallSprite = "Sprites/Level/Wall";
constexpr const char* kFloorSprite = "Sprites/Level/Floor";
// Below every other sprite of the "Default" layer.
constexpr int kFloorOrder = -1000;
constexpr const char* kArrowSprite = "Sprites/Level/GateArrow";
constexpr Vec2 kGateTriggerSize{3.0f, 1.5f};
constexpr float kArrowHeight = 2.6f;
constexpr float kTextHeight = 1.8f;
constexpr float kSpawnHoleScale = 0.6f;
// A mission object's layout: the zone and the arrow sit higher over a
// rescue (the cage is tall), the repaired object stands on the spot.
constexpr Vec2 kFixerZoneOffset{0, 1.5f};
// Each radius is used twice: for the trigger circle and, doubled, for the side of the mark drawn
// under it. 1.2 gives a mark of 2.4 by 2.4 and the rescue's 2.2 one of 4.4 by 4.4, so the picture
// follows a change made here.
constexpr float kFixerZoneRadius = 1.2f;
constexpr Vec2 kRescueZoneOffset{0, 2.5f};
constexpr float kRescueZoneRadius = 2.2f;
constexpr Vec2 kFixerObjectOffset{0, 1.2f};
constexpr float kFixerArrowHeight = 4.2f;
constexpr float kRescueArrowHeight = 4.5f;
constexpr float kProgressHeight = 3.2f;
constexpr const char* kMissionZoneSprite = "Sprites/Level/MissionZone";
constexpr const char* kMissionProgressSprite = "Sprites/Level/MissionProgress";
constexpr const char* kMissionOffSprite = "Sprites/Level/MissionOff";
constexpr const char* kCageSprite = "Sprites/Level/Cage";

// Every mission object looks the same in these levels: off, broken while
// active, repaired once done.
std::shared_ptr<const MissionIngameData> MissionData() {
    // Built on the first call and then shared by every mission of every level. It is const because
    // a change made through one mission would show in all the others. There is one entry per name
    // in the enum's table, so a new mission name gets its pictures without an edit here.
    static const std::shared_ptr<const MissionIngameData> data = [] {
        auto d = std::make_shared<MissionIngameData>();
        for (const EnumEntry<MissionIngameName>& e : EnumTable<MissionIngameName>::entries)
            d->missionIngameInfo.push_back(MissionIngameInfo{std::string(e.name), e.value, kMissionOffSprite,
                                                             "Sprites/Level/MissionBroken", "Sprites/Level/MissionFixed",
                                                             false, nullptr});
        return d;
    }();
    return data;
}

// Throws on an unknown name instead of returning the negative number, because the result is also
// used as a shift count for the path grid's obstacle mask, where a negative value is undefined
// behaviour. Called from the part builders, the exception reaches Build, which drops the
// unfinished tree.
int LayerNamed(World& world, std::string_view name) {
    const int layer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
    if (layer < 0) throw std::runtime_error("no physics layer '" + std::string(name) + "'");
    return layer;
}

// The position is local to the parent, so a part placed under a gate or mission is given as an
// offset from it and moves with it. Z is set to 0.
GameObject* Marker(World& world, const std::string& name, engine::Transform& parent, Vec2 at) {
    GameObject* go = world.CreateObject(name, &parent);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    return go;
}

// Takes a zero-based index and writes a one-based name: ("Wall", 0) gives "Wall 1".
std::string Numbered(const std::string& kind, size_t i) { return kind + " " + std::to_string(i + 1); }

ZombieInfo InfoOf(const LevelZombieEntry& e) {
    ZombieInfo info;
    info.nameZombie = e.nameZombie;
    info.zombieType = e.zombieType;
    info.levelZombie = e.levelZombie;
    info.countZombieSpawn = e.countZombieSpawn;
    return info;
}

std::shared_ptr<const engine::SkeletonData> SkeletonNamed(World& world, const std::string& name) {
    return world.engine().Extension<engine::SkeletonSystem>().Data(name);
}

// The component is added and keeps the requested name even when no data is found under it; only
// the data assignment is skipped. The caller therefore gets a component to wire in either case.
// BuildRoom checks for the data first because it wants no object at all without it.
engine::SkeletonAnimation* AddSkeleton(World& world, GameObject& go, const std::string& name, const char* layer) {
    auto* skeleton = go.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataName = name;
    if (auto data = SkeletonNamed(world, name)) skeleton->SetSkeletonData(data, "default");
    skeleton->renderer.sortingLayer = layer;
    return skeleton;
}

// The rectangle's position is its centre, and the collider and the picture take the same size, so
// what is drawn is what blocks. The layer is passed in so that BuildWalls looks it up once for all
// walls. It must be the layer SetMapComponents puts in the obstacle mask, or the path grid would
// ignore the wall.
GameObject* MakeWall(World& world, engine::Transform& parent, const std::string& name, const LevelRect& rect,
                     const std::string& sprite, int layer) {
    GameObject* wall = Marker(world, name, parent, rect.at);
    wall->SetTag("Wall");
    wall->SetLayer(layer);
    wall->AddComponent<engine::BoxCollider>()->SetSize(rect.size);
    auto* picture = wall->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(sprite.empty() ? kWallSprite : sprite);
    picture->SetSize(rect.size);
    picture->SetSortingLayerName("Wall");
    return wall;
}

void BuildWalls(World& world, GameObject& root, const LevelDefinition& level) {
    const int layer = LayerNamed(world, "Wall");
    GameObject* walls = world.CreateObject("Walls", &root.transform());
    const float w = level.size.x, h = level.size.y, t = kBorderThickness;
    // The borders lie just outside the map, with their inner faces on its edges. For a 20 by 30
    // map and thickness 1, the left wall is centred at (-0.5, 15) with size 1 by 32, so it covers
    // x from -1 to 0 and y from -1 to 31. The extra 2 * t of length makes neighbouring walls
    // overlap at the corners and leaves no gap there.
    const LevelRect borders[] = {
        {{-t / 2, h / 2}, {t, h + 2 * t}},
        {{w + t / 2, h / 2}, {t, h + 2 * t}},
        {{w / 2, -t / 2}, {w + 2 * t, t}},
        {{w / 2, h + t / 2}, {w + 2 * t, t}},
    };
    // In the same order as the rectangles above; the two arrays are read with one index.
    const char* names[] = {"Wall Left", "Wall Right", "Wall Bottom", "Wall Top"};
    for (int i = 0; i < 4; ++i) MakeWall(world, walls->transform(), names[i], borders[i], "", layer);
    for (size_t i = 0; i < level.walls.size(); ++i)
        MakeWall(world, walls->transform(), Numbered("Wall", i), level.walls[i].rect, level.walls[i].sprite, layer);
}

void BuildDecor(World& world, GameObject& root, const LevelDefinition& level) {
    // The ground under everything else, the size of the map.
    auto* floor = Marker(world, "Floor", root.transform(), level.size * 0.5f)->AddComponent<engine::SpriteRenderer>();
    floor->SetSprite(kFloorSprite);
    floor->SetSize(level.size);
    floor->SetSortingLayerName("Default");
    floor->SetSortingOrder(kFloorOrder);
    GameObject* decor = world.CreateObject("Decor", &root.transform());
    for (size_t i = 0; i < level.decor.size(); ++i) {
        const LevelDecor& d = level.decor[i];
        auto* sprite = Marker(world, Numbered("Decor", i), decor->transform(), d.at)->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(d.sprite);
        sprite->SetSize(d.size);
        sprite->SetSortingLayerName("Decor");
    }
}

// The result keeps the order of the level's list. An empty list still creates the holder object
// and gives an empty vector.
std::vector<engine::Ref<GameObject>> Points(World& world, GameObject& root, const char* group, const char* kind,
                                            const std::vector<Vec2>& points) {
    GameObject* holder = world.CreateObject(group, &root.transform());
    std::vector<engine::Ref<GameObject>> out;
    for (size_t i = 0; i < points.size(); ++i)
        out.emplace_back(Marker(world, Numbered(kind, i), holder->transform(), points[i]));
    return out;
}

// Takes the first room without a check of its own, because Build has already refused a level with
// no rooms. Each wave is written to two lists in step: its counts and zombies go to the room, its
// trigger and spawn points to the director.
void BuildRoom(World& world, GameObject& root, const LevelDefinition& level, PhaseManager& director) {
    const LevelRoom& data = level.rooms.front();
    GameObject* roomObject = world.CreateObject("Room", &root.transform());
    auto* room = roomObject->AddComponent<RoomController>();
    room->maxZombieOnMapAtTime = data.maxZombieOnMapAtTime;
    for (const LevelBoss& b : data.bosses) room->listBossInfor.push_back(BossInfor{b.bossType, b.levelBoss});
    director.listRoomOfMap.emplace_back(room);

    GameObject* waves = world.CreateObject("Waves", &root.transform());
    for (size_t w = 0; w < data.waves.size(); ++w) {
        const LevelWave& wave = data.waves[w];
        WaveInfo info;
        info.zombiePerWaveCount = wave.batch;
        info.countdownTimeNextSpawn = wave.countdown;
        // The wave's total is the sum over its entries: entries of 5 and 7 zombies give 12. It is
        // derived here, so it cannot disagree with the list pushed beside it.
        info.zombieEndWave = 0;
        for (const LevelZombieEntry& e : wave.entries) {
            info.listZombieInfo.push_back(InfoOf(e));
            info.zombieEndWave += e.countZombieSpawn;
        }
        room->listWaveInfo.push_back(std::move(info));

        RangeSpawnZombieInfo range;
        // Zero-based, matching the wave's position in the room's listWaveInfo, while the object
        // names count from 1: index 0 belongs to "Wave 1".
        range.waveSpawnIndex = static_cast<int>(w);
        // A wave may come without a trigger; its range then keeps the default colliderRangeSpawn
        // and still gets its spawn points.
        if (wave.trigger) {
            GameObject* trigger = Marker(world, Numbered("Wave", w), waves->transform(), wave.trigger->at);
            auto* box = trigger->AddComponent<engine::BoxCollider>();
            box->SetSize(wave.trigger->size);
            box->SetIsTrigger(true);
            trigger->AddComponent<ColliderRangeSpawnZombieController>();
            range.colliderRangeSpawn = trigger;
        }
        for (size_t p = 0; p < wave.spawnPoints.size(); ++p) {
            GameObject* point = Marker(world, Numbered("Wave", w) + " Spawn " + std::to_string(p + 1),
                                       waves->transform(), wave.spawnPoints[p]);
            auto* spawn = point->AddComponent<GroundPosSpawnZombieController>();
            // Without the skeleton's data the spawn point is still created and listed, but it has
            // no child object and its mainSkeleton stays as the controller initialised it.
            if (SkeletonNamed(world, kSpawnHoleSkeleton)) {
                GameObject* hole = world.CreateObject("MainSkeleton", &point->transform());
                hole->transform().SetLocalScale({kSpawnHoleScale, kSpawnHoleScale, 1});
                spawn->mainSkeleton = AddSkeleton(world, *hole, kSpawnHoleSkeleton, "Decor");
            }
            range.listPosSpawnZombieOfPart.emplace_back(spawn);
        }
        director.listRangeSpawnZombie.push_back(std::move(range));
    }
}

// Builds the gate's parts as children of one object, so their offsets are relative to the gate.
// The trigger box sits on its own child together with ColliderCompletedGate, and the gate's
// controller keeps a reference to that child. The director is given the controller at the end,
// once its parts are wired.
void BuildGate(World& world, GameObject& root, Vec2 at, PhaseManager& director) {
    GameObject* gateObject = Marker(world, "Gate", root.transform(), at);
    auto* gate = gateObject->AddComponent<GateCompletedController>();

    GameObject* main = world.CreateObject("MainSkeleton", &gateObject->transform());
    gate->mainSkeleton = AddSkeleton(world, *main, kGateSkeleton, "Wall");

    GameObject* win = world.CreateObject("ColliderWin", &gateObject->transform());
    auto* box = win->AddComponent<engine::BoxCollider>();
    box->SetSize(kGateTriggerSize);
    box->SetIsTrigger(true);
    win->AddComponent<ColliderCompletedGate>();
    gate->colliderWinObj = win;

    GameObject* arrow = Marker(world, "Arrow", gateObject->transform(), {0, kArrowHeight});
    auto* arrowSprite = arrow->AddComponent<engine::SpriteRenderer>();
    arrowSprite->SetSprite(kArrowSprite);
    arrowSprite->SetSize({1, 1});
    arrowSprite->SetSortingLayerName("AboveWall");
    gate->arrowObj = arrow;

    GameObject* textObject = Marker(world, "InfoText", gateObject->transform(), {0, kTextHeight});
    auto* text = textObject->AddComponent<engine::WorldText>();
    text->characterSize = 0.45f;
    text->SetSortingLayerName("AboveWall");
    gate->infoMissionText = text;

    GameObject* waypoint = world.CreateObject("Waypoint", &gateObject->transform());
    waypoint->AddComponent<engine::WaypointMarker>();
    gate->waypoint = waypoint;

    director.gateCompletedController = gate;
}

engine::SpriteRenderer* AddSprite(GameObject& go, const char* sprite, Vec2 size, const char* layer) {
    auto* picture = go.AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(sprite);
    picture->SetSize(size);
    picture->SetSortingLayerName(layer);
    return picture;
}

// A mission object: its zone (a trigger on the object itself, so its
// contacts reach the controller), the zone's mark, the rescue group or the
// object to fix, the arrow, the progress bar and the waypoint.
void BuildMission(World& world, GameObject& go, const LevelPlacedObject& o, RoomController* room) {
    // An unknown variant name does not fail here: it becomes a NormalFixer, and the zone, the
    // arrow height and the mission type all follow from that. The mission name below falls back in
    // the same way, to GlassBathRoom.
    const MissionType type = EnumFromName<MissionType>(o.variant).value_or(MissionType::NormalFixer);
    const bool rescue = type == MissionType::Rescue;
    go.SetLayer(LayerNamed(world, "Item"));
    go.SetActive(false);  // the parts are wired before the controller's first callbacks
    auto* zone = go.AddComponent<engine::CircleCollider>();
    const Vec2 zoneAt = rescue ? kRescueZoneOffset : kFixerZoneOffset;
    const float radius = rescue ? kRescueZoneRadius : kFixerZoneRadius;
    zone->SetOffset(zoneAt);
    zone->SetRadius(radius);
    zone->SetIsTrigger(true);
    auto* mission = go.AddComponent<MissionInLevelController>();
    mission->colliderTriggerCharacter = zone;
    mission->missionType = type;
    mission->missionIngameName = EnumFromName<MissionIngameName>(o.mission).value_or(MissionIngameName::GlassBathRoom);
    mission->missionIngameData = MissionData();
    // An unrecognised or absent character name leaves the controller's own default in place.
    if (const auto character = EnumFromName<CharacterNameType>(o.character)) mission->characterNameType = *character;

    GameObject* mark = Marker(world, "Zone", go.transform(), zoneAt);
    mission->displayRangeCharacterTriggerMissionSpriterender =
        AddSprite(*mark, kMissionZoneSprite, {2 * radius, 2 * radius}, "Decor");
    // Placed at the centre of the trigger circle, not at the object's origin: (0, 2.5) for a
    // rescue and (0, 1.5) otherwise.
    mission->centerPoint = Marker(world, "CenterPoint", go.transform(), zoneAt);

    // Both the rescue group and the object to fix are built whatever the mission type, and both
    // are handed over in missionObjects, the rescue group first. Keep that order when adding
    // parts, since the list carries no other label.
    GameObject* group = Marker(world, "Rescue", go.transform(), {0, 0});
    GameObject* captive = Marker(world, "Captive", group->transform(), {0, 0});
    auto* captiveSkeleton = captive->AddComponent<engine::SkeletonAnimation>();
    captiveSkeleton->renderer.sortingLayer = "Character";
    mission->characterSkeleton = captiveSkeleton;
    AddSprite(*Marker(world, "Cage", group->transform(), {0, 0.8f}), kCageSprite, {1.6f, 2.1f}, "Character");
    // The bot's skeleton comes from the Pistol character's configuration, whatever character the
    // mission names. When there is no GameData or no such configuration, the field is left
    // untouched and the mission is still built.
    if (const auto* config = GameData::I() ? GameData::I()->GetConfigCharacterByType(CharacterNameType::Pistol) : nullptr)
        mission->botSkeletonDataAsset = SkeletonNamed(world, config->skeletonDataAsset);
    GameObject* fix = Marker(world, "Object", go.transform(), kFixerObjectOffset);
    mission->missionDisplaySpriteRender = AddSprite(*fix, kMissionOffSprite, {1.8f, 1.8f}, "Character");
    GameObject* fixSkeleton = world.CreateObject("DisplaySkeleton", &fix->transform());
    mission->missionDisplaySkeleton = fixSkeleton->AddComponent<engine::SkeletonAnimation>();
    // Starts inactive, so the sprite set above is the initial picture of the object.
    fixSkeleton->SetActive(false);
    mission->missionObjects = {group, fix};

    GameObject* arrow = Marker(world, "Arrow", go.transform(), {0, rescue ? kRescueArrowHeight : kFixerArrowHeight});
    AddSprite(*arrow, kArrowSprite, {1, 1}, "AboveWall");
    mission->arrowObj = arrow;
    GameObject* progress = Marker(world, "Progress", go.transform(), {0, kProgressHeight});
    GameObject* fill = Marker(world, "Fill", progress->transform(), {0, 0});
    mission->fillProgressDoingMissionImage = AddSprite(*fill, kMissionProgressSprite, {2, 0.3f}, "AboveWall");
    mission->progressObj = progress;
    progress->SetActive(false);
    GameObject* waypoint = world.CreateObject("Waypoint", &go.transform());
    waypoint->AddComponent<engine::WaypointMarker>();
    mission->waypoint = waypoint;
    // Matches the SetActive(false) near the top. Anything the controller needs when it becomes
    // active has to be assigned before this line.
    go.SetActive(true);
    // Without a room the mission stays a complete object in the tree, but it is not listed and its
    // completion activates nothing further.
    if (!room) return;
    room->listMissionInRoom.emplace_back(mission);
    // The room's missions are done one after the other: each completion
    // activates the next one the room lists (the play start activates the
    // first).
    engine::Ref<RoomController> owner = room;
    // The callback holds an engine reference and tests it when it runs, because a raw pointer
    // would dangle if the room were destroyed before the mission completed.
    mission->AddCompletedEvent([owner] {
        if (RoomController* r = owner.get()) r->ActiveNextMission();
    });
}

// Creates a marker for each placed object in file order and adds parts only to missions. Missions
// join the room's list in that same order, so the order in the level file sets the order of the
// list.
void BuildObjects(World& world, GameObject& root, const LevelDefinition& level, PhaseManager& director) {
    GameObject* holder = world.CreateObject("Objects", &root.transform());
    RoomController* room = director.listRoomOfMap.empty() ? nullptr : director.listRoomOfMap.front().get();
    std::map<PlacedObjectKind, size_t> counts;
    for (const LevelPlacedObject& o : level.objects) {
        // The count starts at 0 for a kind not met before and grows per kind, so a mission, a
        // turret and another mission get the indexes 0, 0 and 1.
        const size_t n = counts[o.kind]++;
        GameObject* go = Marker(world, Numbered(std::string(EnumName(o.kind)), n), holder->transform(), o.at);
        if (o.kind == PlacedObjectKind::Mission) BuildMission(world, *go, o, room);
    }
}

void SetDirectorFields(PhaseManager& d, const LevelDefinition& level) {
    d.levelType = static_cast<LevelType>(static_cast<int>(level.levelType));
    d.spawnZombieOnStart = level.spawnZombieOnStart;
    d.maxCountCharacterTeamate = level.maxCountCharacterTeamate;
    d.countTeamateChangeTime = level.countTeamateChangeTime;
    d.timeSpawnTeamateWithCountSmaller = level.timeSpawnTeamateWithCountSmaller;
    d.timeSpawnTeamateWithCountBigger = level.timeSpawnTeamateWithCountBigger;
    d.delayTimeSpawnSmallCoin = level.delayTimeSpawnSmallCoin;
    d.delayTimeSpawnBigCoin = level.delayTimeSpawnBigCoin;
    d.delayTimeSpawnAirDrop = level.delayTimeSpawnAirDrop;
    d.canSpawnSkin = level.canSpawnSkin;
    d.maxTimePlayLevelBonus = level.maxTimePlayLevelBonus;
    // The running time starts at the full bonus time, so both fields must come from the same
    // value.
    d.currentTimePlayLevelBonus = level.maxTimePlayLevelBonus;
    d.widthArea = level.widthArea;
    d.heightArea = level.heightArea;
    for (const LevelZombieEntry& e : level.homeIdleZombies) d.listZombieInfoHomeIdle.push_back(InfoOf(e));
}

void SetMapComponents(World& world, GameObject& root, const LevelDefinition& level, PhaseManager& d) {
    auto* bounds = root.AddComponent<engine::CameraBounds>();
    bounds->left = level.camera.left;
    bounds->right = level.camera.right;
    bounds->bottom = level.camera.bottom;
    bounds->top = level.camera.top;
    d.cameraBounds = bounds;

    auto* graph = root.AddComponent<engine::GridGraph>();
    engine::GridGraphSettings s;
    s.origin = {0, 0};
    // Rounded up so that a map that is not a whole number of nodes is still covered to its edge: a
    // width of 20.3 gives 40.6, hence 41 nodes. Rounding down would leave a strip with no nodes.
    s.width = static_cast<int>(std::ceil(level.size.x / kNodeSize));
    s.height = static_cast<int>(std::ceil(level.size.y / kNodeSize));
    s.nodeSize = kNodeSize;
    // The mask has one bit per layer: if "Wall" were layer 8, the mask would be 256.
    s.obstacleMask = 1u << LayerNamed(world, "Wall");
    s.collisionRadius = kCollisionRadius;
    s.diagonals = true;
    graph->SetSettings(s);
    d.pathGraph = graph;
}

// What the recipes share per engine: the stats tables' sizes, read once.
struct Shared {
    // Empty until the first recipe runs. Later calls return the stored limits and do not look at
    // the assets they are given, so one Shared must serve one engine. If reading throws, nothing
    // is stored and the next call tries again.
    std::optional<LevelLimits> limits;
    const LevelLimits& Limits(engine::Assets& assets) {
        if (!limits) limits = LevelDefinitions::LimitsFrom(assets);
        return *limits;
    }
};

// Loads, validates and builds, and throws at the first of these steps that fails. Validation
// problems are gathered into one message joined by "; ", so a level with several mistakes reports
// them together. Nothing is created in the world until both checks have passed.
GameObject* FromFile(World& world, int number, Shared& shared) {
    std::string error;
    std::optional<LevelDefinition> level = LevelDefinitions::Load(world.engine().assets(), number, &error);
    if (!level) throw std::runtime_error(error);
    const std::vector<std::string> errors = LevelDefinitions::Validate(*level, shared.Limits(world.engine().assets()));
    if (!errors.empty()) {
        std::string all;
        for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
        throw std::runtime_error(all);
    }
    return Build(world, *level);
}

}  // namespace

GameObject* Build(World& world, const LevelDefinition& level, engine::Transform* parent) {
    // Checked before staging begins, so this failure has nothing to undo.
    if (level.rooms.empty()) throw std::runtime_error(level.name + ": rooms: a level has exactly one");
    world.BeginStaging();
    std::string rootName = level.name;
    // Keeps what follows the last slash: "Levels/Level_7" gives a root named "Level_7". A name
    // that ends in a slash leaves nothing, and the root is then called "Level".
    if (const size_t slash = rootName.rfind('/'); slash != std::string::npos) rootName = rootName.substr(slash + 1);
    GameObject* root = world.CreateObject(rootName.empty() ? "Level" : rootName, parent);
    try {
        // The director comes first because the steps below write into it.
        auto* director = root->AddComponent<PhaseManager>();
        SetDirectorFields(*director, level);
        SetMapComponents(world, *root, level, *director);
        BuildWalls(world, *root, level);
        BuildDecor(world, *root, level);
        BuildRoom(world, *root, level, *director);
        if (level.gate) BuildGate(world, *root, *level.gate, *director);
        director->listPosSpawPlayer = Points(world, *root, "StartPoints", "Start", level.startPoints);
        director->listPosSpawnTeamate = Points(world, *root, "TeamatePoints", "Teamate", level.teamatePoints);
        director->listPosSpawnSmallCoin = Points(world, *root, "SmallCoinPoints", "SmallCoin", level.smallCoinPoints);
        director->listPosSpawnBigCoin = Points(world, *root, "BigCoinPoints", "BigCoin", level.bigCoinPoints);
        director->listPosSpawnAirdrop = Points(world, *root, "AirDropPoints", "AirDrop", level.airDropPoints);
        BuildObjects(world, *root, level, *director);
    } catch (...) {
        // The partial tree is destroyed while staging is still open; then staging is closed and
        // the same exception goes on to the caller.
        world.Destroy(root);
        world.EndStaging();
        throw;
    }
    world.EndStaging();
    return root;
}

// The recipes run after this function has returned, so each holds a shared_ptr that keeps the
// common limits alive, and its own copy of the number. Registering reads no level file.
void Register(engine::Templates& templates) {
    auto shared = std::make_shared<Shared>();
    for (int n = 1; n <= LevelDefinitions::kLevelCount; ++n)
        templates.Register(LevelDefinitions::ResourceName(n),
                           [shared, n](World& world) { return FromFile(world, n, *shared); });
}

}  // namespace LevelTemplate
