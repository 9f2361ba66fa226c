/*
 * Rebuilds a chain of targets from scratch on every Tick. A small probe at the end point finds the
 * first target, further ones are searched from the last one found, and the line and its markers
 * are then laid over the result. Markers come from the pool once, stay in the list and are reused
 * by index, hidden when not needed. Damage values are only passed on to the trigger component.
 */
#include "combat/LightningController.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/pool/PoolingManager.h"

namespace {

// Small on purpose of the probe: a target's collider must practically touch the end point to start
// a chain.
constexpr float kProbeRadius = 0.1f;

// One unit above the object's position with z flattened; serves both as a line point and as the
// centre of the next search.
engine::Vec3 Raised(const engine::GameObject& go) {
    const engine::Vec3 p = go.transform().position();
    return {p.x, p.y + 1, 0};
}

}  // namespace

// A null start makes Tick begin the line at this object; a null end leaves the chain without a
// first target.
void LightningController::SetStartPosTrans(engine::Transform* start, engine::Transform* end1) {
    startPos = start ? &start->gameObject() : nullptr;
    end1Pos = end1 ? &end1->gameObject() : nullptr;
}

void LightningController::SetDame(int damage, bool critical, CharacterZombieBase* member) {
    if (triggerDamageEnemyController) triggerDamageEnemyController->SetDame(static_cast<int64_t>(damage), critical, member);
}

// Lasts only until the next Tick, which sets the points again.
void LightningController::ClearLine() {
    if (laserLinerender) laserLinerender->SetPositionCount(0);
    for (auto& marker : listLightningTriggerVfx)
        if (marker) marker->SetActive(false);
}

void LightningController::Tick() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    engine::GameObject* end = end1Pos.get();
    engine::Collider* probe = end ? physics.OverlapCircle(end->transform().position().xy(), kProbeRadius, characterLayerMask)
                                  : nullptr;
    listEnemyTargetLaser.clear();
    if (probe) {
        listEnemyTargetLaser.emplace_back(&probe->gameObject());
        // The first target is not part of this count, so 5 passes can give a list of six.
        for (int pass = 0; pass < countTargetEnemy; ++pass) {
            engine::GameObject* last = listEnemyTargetLaser.back().get();
            if (!last) break;
            engine::Collider* found = physics.OverlapCircle(Raised(*last).xy(), radiusBetweenEnemy, characterLayerMask);
            // A pass without a new target adds no link, and the next one searches from the same
            // last target.
            if (!found) continue;
            bool listed = false;
            for (const auto& t : listEnemyTargetLaser) listed = listed || t.get() == &found->gameObject();
            if (!listed) listEnemyTargetLaser.emplace_back(&found->gameObject());
        }
    }

    std::vector<engine::Vec3> points;
    const engine::Transform& start = startPos ? startPos->transform() : transform();
    points.push_back(start.position());
    // Keeps the line at two points or more; without an end object both lie at the start.
    points.push_back(end ? end->transform().position() : start.position());
    for (const auto& t : listEnemyTargetLaser)
        if (engine::GameObject* go = t.get()) points.push_back(Raised(*go));
    if (laserLinerender) laserLinerender->SetPositions(points);

    // With no target the line from start to end stays drawn, but without markers.
    if (listEnemyTargetLaser.empty()) {
        for (auto& marker : listLightningTriggerVfx)
            if (marker) marker->SetActive(false);
        return;
    }
    size_t used = 0;
    // Point 0 is the start and gets no marker. Start, end and two targets make four points, so
    // markers 0 to 2 go on points 1 to 3.
    for (size_t i = 1; i < points.size(); ++i, ++used) {
        if (used < listLightningTriggerVfx.size() && listLightningTriggerVfx[used]) {
            engine::GameObject* marker = listLightningTriggerVfx[used].get();
            marker->transform().SetPosition(points[i]);
            marker->SetActive(true);
            continue;
        }
        PoolingManager* pools = PoolingManager::Instance();
        engine::GameObject* marker = pools ? pools->GetObject(NamePrefabPool::LightningMissleTrigger, points[i]) : nullptr;
        // Without a marker from the pool the remaining points go unmarked this frame.
        if (!marker) break;
        if (used < listLightningTriggerVfx.size()) {
            listLightningTriggerVfx[used] = marker;  // a lost marker is replaced in place
        } else {
            listLightningTriggerVfx.emplace_back(marker);
        }
    }
    // Hides leftovers of a longer chain: if five markers were shown and three are used now,
    // indices 3 and 4 are switched off.
    for (size_t i = used; i < listLightningTriggerVfx.size(); ++i)
        if (listLightningTriggerVfx[i]) listLightningTriggerVfx[i]->SetActive(false);
}
