// The battle state's in-level items: the use of one item and the single
// effects it runs.
#include <string>

#include "battle/BlackHoleItemController.h"
#include "battle/CameraController.h"
#include "battle/FreezeAreaItemController.h"
#include "battle/RocketItemIngameController.h"
#include "battle/ShockwareController.h"
#include "battle/ZombieModeManager.h"
#include "data/GameData.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"

namespace {

// A pooled object placed at `at`; nullptr without pools (the pool logs a
// key it does not hold).
engine::GameObject* Spawn(NamePrefabPool key, engine::Vec3 at) {
    if (!PoolingManager::Exists()) {
        engine::Log::Warning("ZombieModeManager: no pools for " + std::string(EnumName(key)));
        return nullptr;
    }
    return PoolingManager::Instance()->GetObject(key, at);
}

// A null object is ignored, so callers can pass the result of Spawn straight in.
void ReturnAfter(engine::GameObject* obj, double seconds) {
    if (obj && PoolingManager::Exists()) PoolingManager::Instance()->DisableObject(obj, static_cast<float>(seconds));
}

}  // namespace

void ZombieModeManager::UseItemIngame(ItemIngameType type) {
    // Counts every call, even one with a kind that has no effect. The stock is not touched here;
    // TakeItemFromStock does that separately.
    ++usedItemCount;
    switch (type) {
        case ItemIngameType::Heal:
            HealItem();
            // The slot keeps its booster.
            return;
        case ItemIngameType::RocketRain:
            SpawnRocketRain();
            // Returning here skips the reset at the end, so slot 3 keeps its content after a
            // rocket rain as it does after a heal. The cases that break out of the switch empty
            // it.
            return;
        case ItemIngameType::Shockware:
            SpawnShockWare();
            break;
        case ItemIngameType::BlackHole:
            SpawnBlackHole();
            break;
        case ItemIngameType::FreezeArea:
            SpawnFreezeArea();
            break;
        case ItemIngameType::Shield:
            ActiveShieldCharacter();
            break;
        default:
            engine::Log::Warning("UseItemIngame: " + std::string(ToString(type)) + " is no item to use");
            break;
    }
    // Slot 3 is free for the next booster.
    itemCollectTypeSlot3 = ItemIngameType::None;
}

bool ZombieModeManager::TakeItemFromStock(ItemIngameType type) {
    GameData* data = GameData::I();
    if (!data || data->AmountItemIngame(type) <= 0) return false;
    // The second argument is a change, not a new total: -1 takes one item, just as the item popup
    // passes 1 to add one. The event follows the write so that listeners read the reduced amount.
    data->SetAmountItemIngame(type, -1);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateItem);
    return true;
}

// Each living member gets the same percentage and an effect of its own one unit above it. The
// sound is played once for the whole squad.
void ZombieModeManager::HealItem() {
    for (const auto& ref : listPlayerAlive) {
        CharacterZombieBase* member = ref.get();
        if (!member) continue;
        member->InscreaseCurrentHealthWithPercent(ItemIngameStatsConfig::HealNormalItemPercent);
        const engine::Vec3 at = member->transform().position();
        ReturnAfter(Spawn(NamePrefabPool::BuffHealthOnceVFX, {at.x, at.y + 1, at.z}), kItemEffectLifetime);
    }
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("HealItem");
}

void ZombieModeManager::SpawnShockWare() {
    const engine::Vec2 centre = PosCentralCharacter();
    if (engine::GameObject* wave = Spawn(NamePrefabPool::Shockware, {centre.x, centre.y + 1, 0})) {
        if (auto* shockwave = wave->GetComponent<ShockwareController>()) shockwave->Active();
        ReturnAfter(wave, kItemEffectLifetime);
    }
    // The shake and the vibration do not depend on the wave, so they happen even when the pool
    // gave no object.
    if (CameraController::Exists()) CameraController::Instance()->ShakeCamera();
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

// Run as a sequence because the rockets are spread over time; this call does not wait for the last
// one.
void ZombieModeManager::SpawnRocketRain() { StartSequence("WaitSpawnRocketRain", WaitSpawnRocketRain()); }

engine::Sequence ZombieModeManager::WaitSpawnRocketRain() {
    for (int i = 0; i < ItemIngameStatsConfig::TotalRocketOneTime; ++i) {
        // Aimed anew each time: the rain follows the nearest zombie.
        engine::Vec3 aim;
        if (engine::GameObject* zombie = EnemyFinded(kItemFindRange)) {
            aim = zombie->transform().position();
        } else {
            const engine::Vec2 centre = PosCentralCharacter();
            const engine::Vec3 offset = engine::Random::InsideUnitSphere();
            // The random point lies inside a unit sphere and its z is dropped, so a rocket without
            // a target lands at most kRocketMissRadius from the follow point. An offset of (0.5,
            // -0.5) with a radius of 4 would shift it by 2 right and 2 down.
            aim = {centre.x + offset.x * kRocketMissRadius, centre.y + offset.y * kRocketMissRadius, 0};
        }
        if (engine::GameObject* rocket = Spawn(NamePrefabPool::RocketIngame, {aim.x, aim.y, 0})) {
            if (auto* controller = rocket->GetComponent<RocketItemIngameController>()) controller->Active();
            ReturnAfter(rocket, kItemEffectLifetime);
        }
        // The wait also follows the last rocket, so the sequence lasts about TotalRocketOneTime
        // times kRocketInterval.
        co_await engine::Wait::Seconds(kRocketInterval);
    }
}

void ZombieModeManager::SpawnBlackHole() {
    engine::Vec3 at;
    // The nearest zombie within kItemFindRange decides the place once, at the moment of use. With
    // none in range the hole opens one unit below the follow point.
    if (engine::GameObject* zombie = EnemyFinded(kItemFindRange)) {
        at = zombie->transform().position();
    } else {
        const engine::Vec2 centre = PosCentralCharacter();
        at = {centre.x, centre.y - 1, 0};
    }
    // Unlike the wave and the rockets, the hole gets no ReturnAfter here, so kItemEffectLifetime
    // does not limit it.
    if (engine::GameObject* hole = Spawn(NamePrefabPool::BlackHole, at))
        if (auto* controller = hole->GetComponent<BlackHoleItemController>()) controller->ActiveBlackHole();
}

void ZombieModeManager::SpawnFreezeArea() {
    engine::Vec3 at;
    // Uses the same search as the black hole, but falls back to the follow point itself, without
    // an offset.
    if (engine::GameObject* zombie = EnemyFinded(kItemFindRange)) {
        at = zombie->transform().position();
    } else {
        const engine::Vec2 centre = PosCentralCharacter();
        at = {centre.x, centre.y, 0};
    }
    if (engine::GameObject* area = Spawn(NamePrefabPool::FreezeAreaItem, at))
        if (auto* controller = area->GetComponent<FreezeAreaItemController>()) controller->ActiveFreeze();
}

void ZombieModeManager::ActiveShieldCharacter() {
    // This walks listPlayer, whereas HealItem walks listPlayerAlive, so the shield call is not
    // limited to the members in the living list.
    for (const auto& ref : listPlayer)
        if (CharacterZombieBase* member = ref.get()) member->ActiveShieldTime(false);
}
