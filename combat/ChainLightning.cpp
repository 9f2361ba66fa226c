/*
 * Turns a list of linked objects into bolts, an edge collider and a sound position. SearchChain
 * alone changes the list, on every tick; BuildChain reads it at most once per refresh interval and
 * lays bolts and collider from the same points, so that what is drawn and what hurts agree.
 * StartLightning and EndLightning switch the collider, the trigger's stay damage and the audio,
 * but leave the list alone. Clear leaves it too, so an enabled component draws the chain again at
 * its next refresh.
 */
#include "combat/ChainLightning.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include "combat/ZombieBase.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

ZombieBase* ZombieOf(const engine::GameObject& go) { return go.GetComponent<ZombieBase>(); }

}  // namespace

void ChainLightning::SetStartPosTrans(engine::Transform* start, engine::Transform* end) {
    startPos = start ? &start->gameObject() : nullptr;
    end1Pos = end ? &end->gameObject() : nullptr;
}

// The damage is held by the trigger, not here: without a trigger the call has no effect, so the
// trigger must be assigned first.
void ChainLightning::SetDame(int64_t damage, bool critical, CharacterZombieBase* member) {
    if (triggerDamageEnemyController) triggerDamageEnemyController->SetDame(damage, critical, member);
}

void ChainLightning::SetStartTriger(bool on) {
    if (TriggerDamageEnemyController* trigger = triggerDamageEnemyController.get()) {
        trigger->SetCanHit(on);
        trigger->SetCanHitStay(on);
    }
    // Switching on only sets the flag; the collider itself waits for StartLightning. Switching off
    // has to disable the collider here, because EndLightning skips it once the flag is false.
    isEnableCollider = on;
    if (!on && edgeCollider) edgeCollider->SetEnabled(false);
}

void ChainLightning::StartLightning() {
    if (isEnableCollider && edgeCollider) edgeCollider->SetEnabled(true);
    if (triggerDamageEnemyController) triggerDamageEnemyController->StartHitStay();
    if (isEnableAudio && characterAudioController) characterAudioController->gameObject().SetActive(true);
}

// Tests the same flags as StartLightning, so they should not change in between: with isEnableAudio
// cleared during firing, the audio object would stay active.
void ChainLightning::EndLightning() {
    if (isEnableCollider && edgeCollider) edgeCollider->SetEnabled(false);
    if (triggerDamageEnemyController) triggerDamageEnemyController->EndHitStay();
    if (isEnableAudio && characterAudioController) characterAudioController->gameObject().SetActive(false);
}

void ChainLightning::Clear() {
    if (edgeCollider) edgeCollider->Reset();
    for (LightningBolt& bolt : LightningBolts) bolt.Deactive();
}

std::vector<engine::GameObject*> ChainLightning::Links() const {
    std::vector<engine::GameObject*> out;
    for (const auto& link : listEnemyTargetLaser)
        if (engine::GameObject* go = link.get()) out.push_back(go);
    return out;
}

engine::Vec2 ChainLightning::PointOf(const engine::Transform& t) {
    engine::Vec2 p = t.position().xy();
    if (ZombieOf(t.gameObject())) p.y += 1;
    return p;
}

bool ChainLightning::IsLink(const engine::GameObject* o) const {
    for (const auto& link : listEnemyTargetLaser)
        if (link.get() == o) return true;
    return false;
}

void ChainLightning::Tick() {
    SearchChain();
    const double now = gameObject().world().engine().clock().time();
    // Game time stands still at time scale 0, so this test then stays false after a refresh and
    // the last drawing remains.
    if (now > nextRefresh) {
        BuildChain();
        nextRefresh = now + kRefreshInterval;
    }
}

void ChainLightning::SearchChain() {
    engine::GameObject* end = end1Pos.get();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    engine::Collider* probe = end ? physics.OverlapCircle(end->transform().position().xy(), kProbeRadius, characterLayerMask)
                                  : nullptr;
    if (!probe) {
        // Only the list is emptied here; bolts and collider points go at the next BuildChain,
        // through Clear.
        listEnemyTargetLaser.clear();
        return;
    }

    // Pruning, last link first: dead (or destroyed) zombies go; so does a
    // zombie link still within reach of the one before it, which the growth
    // below then looks for again. Links that drifted apart stay.
    for (size_t i = listEnemyTargetLaser.size(); i-- > 0;) {
        engine::GameObject* link = listEnemyTargetLaser[i].get();
        if (!link) {
            listEnemyTargetLaser.erase(listEnemyTargetLaser.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ZombieBase* zombie = ZombieOf(*link);
        // A link that is not a zombie has neither a death nor a distance test: it stays until its
        // object is gone or the chain restarts.
        if (!zombie) continue;
        bool remove = zombie->isDead;
        if (!remove && i > 0) {
            if (engine::GameObject* before = listEnemyTargetLaser[i - 1].get()) {
                // Going backwards, the link before is still in the list even if it is removed
                // next. With reach 5 and zombies at x = 0, 3 and 9 on one height, the last stays
                // (distance 6), the middle goes (distance 3), and growth continues from the one at
                // 9.
                const float d = engine::Vec2::Distance(link->transform().position().xy(),
                                                       before->transform().position().xy());
                remove = d < radiusBetweenEnemy;
            }
        }
        if (remove) listEnemyTargetLaser.erase(listEnemyTargetLaser.begin() + static_cast<std::ptrdiff_t>(i));
    }

    engine::GameObject* probed = &probe->gameObject();
    // The pruning above may just have removed the probed zombie as a near link; the chain then
    // starts again from it alone.
    if (!IsLink(probed)) {
        listEnemyTargetLaser.clear();
        listEnemyTargetLaser.emplace_back(probed);
    }

    for (int attempt = 0; attempt < countTargetEnemy; ++attempt) {
        engine::GameObject* last = listEnemyTargetLaser.empty() ? nullptr : listEnemyTargetLaser.back().get();
        if (!last) break;
        const engine::Vec2 from = PointOf(last->transform());
        // The circle is centred on the last link's raised point, so it may return that link's own
        // collider; the IsLink test refuses it, and the attempt is spent.
        engine::Collider* found = physics.OverlapCircle(from, radiusBetweenEnemy, characterLayerMask);
        if (!found) continue;
        engine::GameObject* candidate = &found->gameObject();
        if (IsLink(candidate)) continue;
        const engine::Vec2 to = PointOf(candidate->transform());
        // With an empty wall mask nothing hides a target, and the line test is skipped.
        if (wallLayermask != 0 && physics.LineBlocked(from, to, wallLayermask)) continue;
        listEnemyTargetLaser.emplace_back(candidate);
    }
}

void ChainLightning::BuildChain() {
    std::vector<engine::GameObject*> links = Links();
    if (links.empty()) {
        Clear();
        return;
    }
    engine::Transform& start = startPos ? startPos->transform() : transform();
    const engine::Vec2 origin = start.position().xy();
    // The sound follows the chain's start. The points are 2D, so z is taken from the start
    // transform.
    if (characterAudioController)
        characterAudioController->transform().SetPosition({origin.x, origin.y, start.position().z});

    // Holds one point more than there are links: for links A and B it becomes origin, A, B, giving
    // bolt 0 from origin to A, bolt 1 from A to B, and an edge of three points.
    std::vector<engine::Vec2> points{origin};
    for (size_t i = 0; i < links.size(); ++i) {
        if (i >= LightningBolts.size()) {
            LightningBolt bolt(segmentLength, static_cast<int>(i));
            // The bolt count, prefabs and segment length are passed on only when a bolt is
            // created; bolts already in the pool are not given later changes.
            bolt.Init(lightnings, lineRendererPrefab, lightRendererPrefab, &transform());
            bolt.InitLineRenderer();
            LightningBolts.push_back(std::move(bolt));
        }
        // Taken after the push_back above, which may reallocate the vector and would leave an
        // earlier reference dangling.
        LightningBolt& bolt = LightningBolts[i];
        bolt.Activate();
        const engine::Vec2 source = points.back();
        const engine::Vec2 target = PointOf(links[i]->transform());
        bolt.DrawLightning(source.x, source.y, target.x, target.y);
        points.push_back(target);
    }
    // Bolts beyond the current links are switched off but kept, so a chain that grows again needs
    // no new ones.
    for (size_t i = links.size(); i < LightningBolts.size(); ++i) LightningBolts[i].Deactive();

    if (engine::EdgeCollider* edge = edgeCollider.get()) {
        // The edge's points live in its object's space; the chain's are world points.
        std::vector<engine::Vec2> local;
        local.reserve(points.size());
        for (engine::Vec2 p : points) local.push_back(edge->transform().InverseTransformPoint({p.x, p.y, 0}).xy());
        edge->SetPoints(std::move(local));
    }
}
