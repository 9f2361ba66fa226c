/*
 * Runs a coin from set-up through its hop or flight to being collected or lost. SetupStart clears
 * the state of the previous use, then either the hop or SetFollow switches the collider on. Tick
 * moves the coin only while canFollowCoin is set, towards the target SetFollow chose. The flags
 * isEffectMoving and hasCollect decide whether a wall ends the coin and whether the time-up event
 * still concerns it.
 */
#include "battle/CoinIngameController.h"

#include <limits>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"

namespace {
constexpr const char* kCollectSound = "CollectCoin";
}

void CoinIngameController::OnFirstFrame() {
    // Registered once for the coin's whole life, across its pool reuses.
    if (listening_) return;
    listening_ = true;
    EventDispatcher::RegisterListener(EventID::LevelBonusTimeup,
                                      EventCallback(this, &CoinIngameController::OnLevelBonusTimeup));
}

void CoinIngameController::OnRemove() {
    if (listening_)
        EventDispatcher::RemoveListener(EventID::LevelBonusTimeup,
                                        EventCallback(this, &CoinIngameController::OnLevelBonusTimeup));
    listening_ = false;
}

void CoinIngameController::OnLevelBonusTimeup(engine::Component*, const std::any&) {
    // A coin resting in its pool is set off by its set-up when it is used.
    if (gameObject().activeInHierarchy() && !hasCollect) SetFollow();
}

void CoinIngameController::SetupStart() {
    ActiveDisplayValueText(false);
    hasCollect = false;
    canFollowCoin = false;
    isEffectMoving = false;
    followTrans.Reset();
    listCharacterTarget.clear();
    SetColliderEnabled(false);
    SetOrderLayer(kLayerInLevel);
    // This must come after the resets above, which would otherwise cancel the flight and switch
    // the collider off again.
    if (PhaseManager::Exists() && PhaseManager::Instance()->isLevelBonusTimeup) SetFollow();
    if (setValueItem) LevelCoinValue(valueCollect);
}

void CoinIngameController::EffectMoveItem(engine::Vec2 charPos) {
    SetColliderEnabled(true);
    // A coin that set-up has already sent flying keeps its flight; a hop would move it at the same
    // time.
    if (canFollowCoin) return;
    isEffectMoving = true;
    // The hop may outlive the coin, so its end callback holds a checked reference instead of a
    // bare pointer.
    const engine::Ref<CoinIngameController> self(this);
    Hop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight, [self] {
        if (CoinIngameController* coin = self.get()) coin->isEffectMoving = false;
    });
}

void CoinIngameController::OnContactBegin(engine::Collider& other) {
    // Only a hopping coin is lost to a wall. SetFollow clears isEffectMoving, so a coin in flight
    // passes through.
    if (isEffectMoving && !hasCollect && other.gameObject().CompareTag("Wall")) {
        LoseHop();
        return;
    }
    SpritePickup::OnContactBegin(other);
}

void CoinIngameController::LoseHop() {
    // Marking the coin as collected keeps a second wall contact or the time-up event from acting
    // on it again.
    hasCollect = true;
    canFollowCoin = false;
    isEffectMoving = false;
    StopTweens();
    ReturnToPool();
}

void CoinIngameController::CollectBy(CharacterZombieBase&) {
    canFollowCoin = false;
    isEffectMoving = false;
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(kCollectSound);
    Collect();
}

void CoinIngameController::CollectPrivate() {
    // Coins that carry no set value, or that are taken without a battle manager, pay nothing.
    if (setValueItem && ZombieModeManager::Exists()) ZombieModeManager::Instance()->CollectCoin(valueCollect);
}

void CoinIngameController::SetFollow() {
    // The hop's tween must stop first, or it would go on writing the position against the flight.
    StopTweens();
    isEffectMoving = false;
    listCharacterTarget.clear();
    if (ZombieModeManager::Exists()) listCharacterTarget = ZombieModeManager::Instance()->listCharacterAliveTrans;
    if (engine::GameObject* nearest = GetClosestEnemy(listCharacterTarget)) {
        followTrans = nearest;
        canFollowCoin = true;
    }
    SetColliderEnabled(true);
}

engine::GameObject* CoinIngameController::GetClosestEnemy(
    const std::vector<engine::Ref<engine::GameObject>>& transforms) const {
    engine::GameObject* best = nullptr;
    // Starting at infinity lets the first valid entry win; squared lengths rank the same as
    // lengths and spare the root.
    float bestSqr = std::numeric_limits<float>::infinity();
    const engine::Vec3 here = transform().position();
    for (const auto& entry : transforms) {
        engine::GameObject* go = entry.get();
        if (!go) continue;
        const float sqr = (go->transform().position() - here).SqrLength();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = go;
        }
    }
    return best;
}

void CoinIngameController::Tick() {
    if (canFollowCoin) FollowTrans();
}

void CoinIngameController::FollowTrans() {
    engine::GameObject* target = followTrans.get();
    if (!canFollowCoin || !target) return;
    engine::Transform& t = transform();
    const engine::Vec2 from = t.position().xy();
    const engine::Vec2 to = target->transform().position().xy();
    const float step = followSpeed * gameObject().world().engine().clock().deltaTime();
    const engine::Vec2 delta = to - from;
    const float distance = delta.Length();
    // The last step lands exactly on the target instead of overshooting. At speed 50 and a frame
    // of 0.02 seconds the step is 1: a coin 4 units away covers a quarter of the gap, one 0.5 away
    // arrives.
    const engine::Vec2 next = distance <= step || distance <= 0 ? to : from + delta * (step / distance);
    t.SetPosition({next.x, next.y, 0});
}
