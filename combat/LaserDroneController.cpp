/*
 * Sweeps a drawn laser around a centre point. StartSpawnLaserBeam builds the beam hidden,
 * ActiveSkill shows it and starts the motion, and each Tick works out the end point, shortens it
 * at an obstacle, advances the motion and redraws. Without a rotation centre Tick does nothing, so
 * SetRotateCenter is needed before anything moves.
 */
#include "combat/LaserDroneController.h"

#include <cmath>

#include "combat/LaserBeam.h"
#include "combat/LightningRendererController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// The ellipse's centre lies this far below the rotation centre, and a hit
// this close below the laser's origin does not cut the beam.
constexpr float kDropBelowCentre = 4;
constexpr float kMinCutDepth = 1;
}  // namespace

void LaserDroneController::StartSpawnLaserBeam() {
    laserBeam = std::make_shared<LaserBeam>(0);
    laserBeam->Init(lineRendererPrefab, &transform());
    laserBeam->InitLineRenderer();
    // Follows InitLineRenderer so that the beam and its end object stay hidden until the skill
    // starts.
    laserBeam->Deactive();
    LightningRendererController* control = laserBeam->GetLightningRendererControl();
    engine::Transform* end = control ? control->EndLightningBeamObjectTrans() : nullptr;
    laserEndTrans = end ? &end->gameObject() : nullptr;
}

void LaserDroneController::SetRotateCenter(engine::Transform* t) { rotationCenter = t ? &t->gameObject() : nullptr; }

void LaserDroneController::ActiveSkill() {
    if (laserBeam) laserBeam->Activate();
    // Only the radius and its direction restart; angle is kept, so a value from SetAngle still
    // sets where the sweep begins.
    curentRotationRadius = 0;
    directionRotationRadius = 1;
    isRotate = true;
}

void LaserDroneController::DisableSkill() {
    if (laserBeam) laserBeam->Deactive();
    isRotate = false;
}

void LaserDroneController::Tick() {
    engine::GameObject* centre = rotationCenter.get();
    if (!isRotate || !centre) return;
    const engine::Vec3 c = centre->transform().position();
    // With the centre at (0, 0) and radius 8, angle 0 gives (8, -4) and a quarter turn gives (0,
    // 0), since 8 * 0.5 - 4 = 0.
    engine::Vec2 end{c.x + std::cos(angle) * curentRotationRadius,
                     c.y + std::sin(angle) * curentRotationRadius * 0.5f - kDropBelowCentre};
    const engine::Vec2 origin = transform().position().xy();
    const engine::Vec2 d{end.x - origin.x, end.y - origin.y};
    auto& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    // The ray ends at the planned end point, so colliders beyond it do not matter. From an origin
    // at y 5, a hit at y 4.5 is ignored and one at y 3 cuts the beam.
    if (auto hit = physics.Raycast(origin, d.Normalized(), d.Length(), detectLayer))
        if (origin.y - hit->point.y > kMinCutDepth) end = hit->point;

    const float dt = gameObject().world().engine().clock().deltaTime();
    angle += angularSpeed * dt;
    curentRotationRadius += speedChangeRotationRadius * static_cast<float>(directionRotationRadius) * dt;
    // The radius is not clamped, so it can pass a limit by one frame's step before turning. With
    // the defaults it takes 4 seconds from 0 to 8, then 2.5 seconds back to 3.
    if (curentRotationRadius <= minRotationRadius) directionRotationRadius = 1;
    if (curentRotationRadius >= rotationRadius) directionRotationRadius = -1;

    posX = end.x;
    posY = end.y;
    startPosLaserBeam = origin;
    endPosLaserBeam = end;
    if (laserBeam) laserBeam->DrawLightning(origin.x, origin.y, end.x, end.y);
}
