/*
 * Opens a zombie's melee trigger for a short blow and passes a contact on as damage to the member
 * it touched.
 */
#include "combat/ZombieAttackCollider.h"

#include "combat/CharacterZombieBase.h"
#include "engine/DelayedCalls.h"
#include "engine/physics/Collider.h"

void ZombieAttackCollider::Strike() {
    if (striking_ || !gameObject().activeInHierarchy()) return;
    SetTrigger(true);
    engine::Invoke(*this, "EndStrike", strikeTime, [this] { SetTrigger(false); });
}

void ZombieAttackCollider::SetTrigger(bool on) {
    striking_ = on;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(on);
}

// Cancelling the pending switch-off and closing the trigger here keeps striking_ from staying set,
// which would make Strike refuse after reuse.
void ZombieAttackCollider::OnHide() {
    engine::CancelInvoke(*this, "EndStrike");
    SetTrigger(false);
}

void ZombieAttackCollider::OnContactBegin(engine::Collider& other) {
    engine::GameObject& target = other.gameObject();
    if (!target.CompareTag("Player")) return;
    if (auto* member = target.GetComponent<CharacterZombieBase>()) member->Hit(dame, nullptr);
}
