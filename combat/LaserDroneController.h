#pragma once
// One orbiting laser of the drone's skill: drawn from its own object to an
// end point that runs on an ellipse twice as wide as high, 4 units below
// `rotationCenter`, at `angularSpeed` radians a second, while the ellipse's
// radius grows from 0 to `rotationRadius` and then swings between
// `minRotationRadius` and it. A `detectLayer` collider met on the way cuts
// the beam there, unless it lies within 1 unit below the laser's origin.
//
// The beam is only drawn: the damage values it is given are kept and read
// by nothing.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class LaserBeam;

class LaserDroneController : public engine::Component {
public:
    std::string lineRendererPrefab;  // template of the laser line
    engine::Ref<engine::GameObject> rotationCenter;
    float rotationRadius = 8;
    float angularSpeed = 5;  // radians per second
    float angle = 0;         // radians
    float posX = 0, posY = 0;
    float minRotationRadius = 3;
    float curentRotationRadius = 0;
    float speedChangeRotationRadius = 2;
    int directionRotationRadius = 1;
    bool isRotate = false;
    engine::LayerMask detectLayer = 0;
    engine::Ref<engine::GameObject> laserEndTrans;
    std::shared_ptr<LaserBeam> laserBeam;
    engine::Vec2 startPosLaserBeam, endPosLaserBeam;
    int dame = 5;
    bool isCrit = false;

    void Tick() override;
    void StartSpawnLaserBeam();
    void SetDame(int damage, bool critical) {
        dame = damage;
        isCrit = critical;
    }
    void SetRotateCenter(engine::Transform* t);
    void SetRotate(bool rotate) { isRotate = rotate; }
    void SetAngle(float radians) { angle = radians; }
    void ActiveSkill();
    void DisableSkill();
};
