#pragma once
// The level templates "Levels/Level_1" .. "Levels/Level_100" as code
// recipes (engine/Templates.h): each reads its level file through the
// engine's assets (data/LevelDefinition.h), checks it, and builds the
// level's object tree. A file that is missing, cannot be read or fails its
// checks makes the recipe fail with the error lines (the loader then falls
// back to level 1).
//
// The tree, under a root "Level_<n>" that carries the level director
// (PhaseManager, every field set from the file), the camera bounds and the
// path graph (0.5-unit nodes over the map; walls block it):
//   "Walls"          "Wall <i>": static box collider, tag and physics layer
//                    "Wall", a sprite on the sorting layer "Wall"; the four
//                    border walls "Wall Left/Right/Bottom/Top" close the map
//   "Floor"          the ground: a sprite the size of the map, lowest of the
//                    sorting layer "Default"
//   "Decor"          "Decor <i>": a sprite on the sorting layer "Decor"
//   "Room"           the RoomController (waves, bosses, alive cap)
//   "Waves"          "Wave <w>": the wave's trigger (a trigger box collider
//                    with ColliderRangeSpawnZombieController) and its spawn
//                    points "Wave <w> Spawn <i>" (GroundPosSpawnZombieController
//                    with a small "spawn" skeleton)
//   "Gate"           GateCompletedController with "MainSkeleton", "ColliderWin"
//                    (a trigger with ColliderCompletedGate), "Arrow",
//                    "InfoText" and "Waypoint" (absent on a Bonus level)
//   "StartPoints", "TeamatePoints", "SmallCoinPoints", "BigCoinPoints",
//   "AirDropPoints"  plain marker objects "<kind> <i>"
//   "Objects"        a named marker per placed object ("Mission 1",
//                    "Turret 2", ...; numbered per kind), no behaviour yet
// Numbers in names count from 1.
#include <string>

#include "data/LevelDefinition.h"

namespace engine {
class GameObject;
class Templates;
class Transform;
class World;
}  // namespace engine

namespace LevelTemplate {

inline constexpr float kNodeSize = 0.5f;        // path grid step
inline constexpr float kCollisionRadius = 0.4f;  // path grid clearance around walls
inline constexpr float kBorderThickness = 1.0f;
inline constexpr const char* kGateSkeleton = "Level/Gate";
inline constexpr const char* kSpawnHoleSkeleton = "Level/SpawnHole";

// Registers the hundred level recipes.
void Register(engine::Templates& templates);

// Builds a level's tree as a child of `parent` (a root when null). The
// definition is used as given: callers check it first (the recipes do).
engine::GameObject* Build(engine::World& world, const LevelDefinition& level, engine::Transform* parent = nullptr);

}  // namespace LevelTemplate
