#pragma once
// The drone's object templates, as code recipes (engine/Templates.h), and
// the pool entries of its pooled parts:
//   "Prefabs/Drone"                   the drone: a 1 x 0.6 sprite "Drone" on
//                                     the "AboveWall" sorting layer, a
//                                     kinematic body, the muzzle
//                                     "PosSpawnBullet", the lasers' centre
//                                     "RotateTrans", its sound source and a
//                                     glow that plays while the skill is on;
//                                     it searches the "Character" layer and
//                                     is blocked by the "Wall" layer
//   "Prefabs/Pool/LaserBeamDrone"     one orbiting laser (LaserDroneController),
//                                     drawn with the shots' laser line, cut
//                                     by walls
// The drone's bullets ("LaserDroneBullet") and flashes ("LaserDroneFlash")
// are in the shots' pools (ShotTemplates). Call Register once per Engine
// before the pools are built; add `PoolEntries()` to the pool list of a
// scene with a drone.
#include <string_view>
#include <vector>

#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace DroneTemplates {

inline constexpr std::string_view kDrone = "Prefabs/Drone";
inline constexpr std::string_view kLaserBeamDrone = "Prefabs/Pool/LaserBeamDrone";

void Register(engine::Templates& templates);

// The laser pool (three made up front, one drone's worth).
std::vector<PoolingInfo> PoolEntries();

}  // namespace DroneTemplates
