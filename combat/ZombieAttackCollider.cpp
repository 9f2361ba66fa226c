#include "combat/ZombieAttackCollider.h"

#include "combat/CharacterZombieBase.h"
#include "engine/physics/Collider.h"

void ZombieAttackCollider::OnContactBegin(engine::Collider& other) {
    engine::GameObject& target = other.gameObject();
    if (!target.CompareTag("Player")) return;
    if (auto* member = target.GetComponent<CharacterZombieBase>()) member->Hit(dame, nullptr);
}
