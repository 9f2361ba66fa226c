#pragma once
// A straight-laser twin of the chain lightning built from LaserBeam links.
// It deals no damage itself (its damage fields are stored, never used) and
// no part of the game sets it up; a template may carry it. Unlike the chain
// lightning it prunes only dead zombies, raises every point by 1 on y, and
// has no collider.
#include <string>
#include <vector>

#include "combat/LaserBeam.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"

class CharacterZombieBase;

class ChainLaserBeam : public engine::Component {
public:
    std::string lineRendererPrefab;
    double nextRefresh = 0;
    std::vector<LaserBeam> listLaserBeam;
    engine::LayerMask characterLayerMask = 0;
    engine::LayerMask wallLayermask = 0;
    float radiusBetweenEnemy = 5;
    int countTargetEnemy = 5;
    std::vector<engine::Ref<engine::GameObject>> listEnemyTargetLaser;  // the links' objects
    engine::Ref<engine::GameObject> startPos;
    engine::Ref<engine::GameObject> end1Pos;
    int dame = 0;
    bool isCrit = false;
    engine::Ref<CharacterZombieBase> charBase;

    void SetStartPosTrans(engine::Transform* start, engine::Transform* end);
    void SetDame(int damage, bool critical, CharacterZombieBase* member);
    void Tick() override;

private:
    void Rebuild();
};
