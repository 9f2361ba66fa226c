#pragma once
// A self-contained chain laser: every frame it links up to `countTargetEnemy`
// enemies from the one under its end point, draws the line through them and
// puts a marker (pool key LightningMissleTrigger) on every line point after
// the first. No part of the game sets it up; a template may carry it.
#include <string>
#include <vector>

#include "combat/TriggerDamageEnemyController.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"

class CharacterZombieBase;

class LightningController : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> laserLinerender;
    engine::LayerMask characterLayerMask = 0;
    engine::Ref<TriggerDamageEnemyController> triggerDamageEnemyController;
    std::vector<engine::Ref<engine::GameObject>> listLightningTriggerVfx;
    float radiusBetweenEnemy = 5;
    int countTargetEnemy = 5;
    std::vector<engine::Ref<engine::GameObject>> listEnemyTargetLaser;  // the links' objects
    engine::Ref<engine::GameObject> startPos;
    engine::Ref<engine::GameObject> end1Pos;

    void SetStartPosTrans(engine::Transform* start, engine::Transform* end1);
    void SetDame(int damage, bool critical, CharacterZombieBase* member);
    // No line points, every marker hidden.
    void ClearLine();
    void Tick() override;
};
