#pragma once
// The bazooka rocket: on any end (zombie, box or wall) it hides its body,
// shows its hit effect and detonates, hurting every zombie and box within
// `radius` on `detectLayermask` once more. A rocket that strikes a zombie
// therefore hurts it twice: the direct hit (with push and effect) and the
// blast. It plays "Explosion" and no hit sound.
#include "combat/BulletBase.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsLayers.h"

class RocketController : public BulletBase {
public:
    float radius = 3;
    engine::LayerMask detectLayermask = 0;
    engine::Ref<engine::GameObject> spriteObj;

    void SetStatusBullet() override;
    void DestroyBullet(TypeBulletTrigger kind) override;
    // The blast: "Explosion", then Hit(dame, isCritical) on every "Enemy"
    // zombie and Hit(dame) on every "WoodBoxBuff" / "DynamiteBox" box found
    // within `radius`, in the order the physics query returns them.
    void Detonate();
};
