/*
 * Gives the whole squad a speed buff when one "Player" collider touches the pickup. Duration and
 * speed gain are read from the item config at creation, so they are set before a contact can use
 * them. The contact skips empty squad entries, buffs the rest one by one and then calls Collect
 * once.
 */
#include "battle/BuffSpeedItemController.h"

#include "battle/ZombieModeManager.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/physics/Collider.h"

void BuffSpeedItemController::OnCreate() {
    ItemIngameControllerBase::OnCreate();
    SetData(ItemIngameStatsConfig::SpeedTimeItemDuration, ItemIngameStatsConfig::SpeedTimeItemValueInscrease);
}

void BuffSpeedItemController::SetData(float newDuration, float newTickSpeed) {
    duration = newDuration;
    tickSpeed = newTickSpeed;
}

void BuffSpeedItemController::SetupStart() {
    SetColliderEnabled(true);
    hasCollect = false;
}

void BuffSpeedItemController::EffectMoveItem(engine::Vec2 charPos) {
    ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight);
}

void BuffSpeedItemController::OnContactBegin(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (ZombieModeManager::Exists()) {
        // A copy: applying a buff may change the squad's lists.
        const auto squad = ZombieModeManager::Instance()->listPlayer;
        for (const auto& entry : squad)
            if (CharacterZombieBase* member = entry.get()) CollectCharacter(member);
    }
    Collect();
}

void BuffSpeedItemController::CollectCharacter(CharacterZombieBase* member) {
    buff = std::make_shared<SpeedBuff>(duration, tickSpeed);
    // Each member gets its own clone, so no two members share one running buff.
    buff->Clone()->Apply(member, nullptr);
}
