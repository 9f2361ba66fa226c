/*
 * Turns one touch by a "Player" collider into a separate healing buff for each squad member below
 * full health. The numbers come from the item config at creation; a contact then walks a snapshot
 * of the squad and ends with Collect, whether or not anyone was healed. SetupStart switches the
 * collider on and clears the collected flag, so the same object can be taken again.
 */
#include "battle/BuffHealthItemController.h"

#include <algorithm>

#include "battle/ZombieModeManager.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/physics/Collider.h"

void BuffHealthItemController::OnCreate() {
    ItemIngameControllerBase::OnCreate();
    SetData(ItemIngameStatsConfig::HealTimeItemDuration, ItemIngameStatsConfig::HealTimeItemTotalTurn,
            ItemIngameStatsConfig::HealTimeItemPercentHealth);
}

void BuffHealthItemController::SetData(float newDuration, int newTotalTurn, float newPercentHealth) {
    duration = newDuration;
    totalTurn = newTotalTurn;
    percentHealth = newPercentHealth;
}

void BuffHealthItemController::SetupStart() {
    SetColliderEnabled(true);
    hasCollect = false;
}

void BuffHealthItemController::EffectMoveItem(engine::Vec2 charPos) {
    ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight);
}

void BuffHealthItemController::OnContactBegin(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (ZombieModeManager::Exists()) {
        // A copy: applying a buff may change the squad's lists.
        const auto squad = ZombieModeManager::Instance()->listPlayer;
        for (const auto& entry : squad) {
            CharacterZombieBase* member = entry.get();
            if (member && !member->IsFullHealth()) CollectWithCharacter(member, nullptr);
        }
    }
    Collect();
}

void BuffHealthItemController::CollectWithCharacter(CharacterZombieBase* member, ZombieBase* zombie) {
    // A turn count below 1 heals everything in one turn instead of dividing by zero.
    const int turns = std::max(totalTurn, 1);
    // Each turn heals an equal share: 10 percent over 4 turns gives 2.5 percent a turn.
    tickHealthPercent = percentHealth / static_cast<float>(turns);
    buff = std::make_shared<HealthBuff>(duration, turns, tickHealthPercent);
    // The buff in the field is only a template; the clone is what gets applied.
    buff->Clone()->Apply(member, zombie);
}
