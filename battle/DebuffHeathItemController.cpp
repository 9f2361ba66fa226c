/*
 * Builds a new poison debuff from the current numbers on each valid contact, so a changed
 * tickHealth affects later entries, and applies a clone to the member touched.
 */
#include "battle/DebuffHeathItemController.h"

#include "combat/Buff.h"
#include "combat/CharacterZombieBase.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

void DebuffHeathItemController::OnContactBegin(engine::Collider& other) {
    engine::GameObject& target = other.gameObject();
    if (!target.CompareTag("Player")) return;
    auto* member = target.GetComponent<CharacterZombieBase>();
    if (!member) return;
    debuff = std::make_shared<PoisonDebuff>(duration, totalTurn, tickHealth);
    debuff->Clone()->Apply(member, nullptr);
}
