/*
 * Keeps a list of linked objects from frame to frame and draws one straight beam per link. Tick
 * updates the list on each call, then lets Rebuild redraw at most once per 0.02 s of game time, so
 * the beams can trail the list briefly. Rebuild only reads the list and reuses its beams by index.
 * The search begins at the end object, so no link appears until SetStartPosTrans has supplied one.
 */
#include "combat/ChainLaserBeam.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include "combat/ZombieBase.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kProbeRadius = 0.1f;
constexpr float kRefreshInterval = 0.02f;

engine::Vec2 Raised(const engine::GameObject& go) {
    engine::Vec2 p = go.transform().position().xy();
    p.y += 1;
    return p;
}

// Compares object identity. Callers pass a live object, so a link whose object is gone (null)
// never matches.
bool Contains(const std::vector<engine::Ref<engine::GameObject>>& links, const engine::GameObject* o) {
    for (const auto& link : links)
        if (link.get() == o) return true;
    return false;
}

}  // namespace

// With a null start, Rebuild draws from this component's own position; with a null end, Tick has
// no probe and empties the chain.
void ChainLaserBeam::SetStartPosTrans(engine::Transform* start, engine::Transform* end) {
    startPos = start ? &start->gameObject() : nullptr;
    end1Pos = end ? &end->gameObject() : nullptr;
}

void ChainLaserBeam::SetDame(int damage, bool critical, CharacterZombieBase* member) {
    dame = damage;
    isCrit = critical;
    charBase = member;
}

void ChainLaserBeam::Tick() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    engine::GameObject* end = end1Pos.get();
    engine::Collider* probe = end ? physics.OverlapCircle(end->transform().position().xy(), kProbeRadius, characterLayerMask)
                                  : nullptr;
    if (probe) {
        // Runs from the back because erase shifts later elements down: removing index 2 leaves 0
        // and 1, still to be visited, in place.
        for (size_t i = listEnemyTargetLaser.size(); i-- > 0;) {
            engine::GameObject* link = listEnemyTargetLaser[i].get();
            ZombieBase* zombie = link ? link->GetComponent<ZombieBase>() : nullptr;
            if (!link || (zombie && zombie->isDead))
                listEnemyTargetLaser.erase(listEnemyTargetLaser.begin() + static_cast<std::ptrdiff_t>(i));
        }
        engine::GameObject* probed = &probe->gameObject();
        // The probed object may sit anywhere in the chain for it to be kept. Either way the list
        // now holds at least that object, which `back()` below relies on.
        if (!Contains(listEnemyTargetLaser, probed)) {
            listEnemyTargetLaser.clear();
            listEnemyTargetLaser.emplace_back(probed);
        }
        // Bounds the attempts of one tick, not the chain's length: a refused find uses up an
        // attempt too, so 5 attempts add at most 5 links.
        for (int attempt = 0; attempt < countTargetEnemy; ++attempt) {
            engine::GameObject* last = listEnemyTargetLaser.back().get();
            if (!last) break;
            const engine::Vec2 from = Raised(*last);
            engine::Collider* found = physics.OverlapCircle(from, radiusBetweenEnemy, characterLayerMask);
            if (!found || Contains(listEnemyTargetLaser, &found->gameObject())) continue;
            const engine::Vec2 to = Raised(found->gameObject());
            if (wallLayermask != 0 && physics.LineBlocked(from, to, wallLayermask)) continue;
            listEnemyTargetLaser.emplace_back(&found->gameObject());
        }
    } else {
        listEnemyTargetLaser.clear();
    }

    const double now = gameObject().world().engine().clock().time();
    if (now > nextRefresh) {
        Rebuild();
        nextRefresh = now + kRefreshInterval;
    }
}

void ChainLaserBeam::Rebuild() {
    std::vector<engine::GameObject*> links;
    for (const auto& link : listEnemyTargetLaser)
        if (engine::GameObject* go = link.get()) links.push_back(go);
    engine::Transform& start = startPos ? startPos->transform() : transform();
    engine::Vec2 source = start.position().xy();
    for (size_t i = 0; i < links.size(); ++i) {
        // Beams are created on demand and kept. Going from 1 link to 3 creates beams 1 and 2; back
        // at 1 link, the last loop switches those two off for later reuse.
        if (i >= listLaserBeam.size()) {
            LaserBeam laser(static_cast<int>(i));
            laser.Init(lineRendererPrefab, &transform());
            laser.InitLineRenderer();
            listLaserBeam.push_back(std::move(laser));
        }
        LaserBeam& laser = listLaserBeam[i];
        laser.Activate();
        const engine::Vec2 target = Raised(*links[i]);
        laser.DrawLightning(source.x, source.y, target.x, target.y);
        source = target;
    }
    for (size_t i = links.size(); i < listLaserBeam.size(); ++i) listLaserBeam[i].Deactive();
}
