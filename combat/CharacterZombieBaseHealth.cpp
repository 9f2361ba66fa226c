#include "combat/CharacterZombieBase.h"

void CharacterZombieBase::Hit(int64_t /*dame*/, engine::GameObject* /*targetToActive*/) {}  // PENDING
void CharacterZombieBase::Dead() {}  // PENDING
void CharacterZombieBase::DisableAllStatus() {}  // PENDING
void CharacterZombieBase::ActiveAllStatus() {}  // PENDING
void CharacterZombieBase::Win(engine::Transform* /*posNextMoveRoom*/) {}  // PENDING
void CharacterZombieBase::Lose() {}  // PENDING
void CharacterZombieBase::Revive() {}  // PENDING
void CharacterZombieBase::FollowNotDead() {}  // PENDING
void CharacterZombieBase::ReviveFullHealth() {}  // PENDING
void CharacterZombieBase::ActiveShieldTime(bool /*isRevive*/) {}  // PENDING
void CharacterZombieBase::DeativeShield() {}  // PENDING
void CharacterZombieBase::ActiveShield() {}  // PENDING
void CharacterZombieBase::DestroyShield() {}  // PENDING
void CharacterZombieBase::SetMaxHealth(int64_t /*v*/) {}  // PENDING
void CharacterZombieBase::InscreaseMaxHealth(int64_t /*v*/) {}  // PENDING
void CharacterZombieBase::InscreaseMaxHealthWithPercent(float /*p*/) {}  // PENDING
void CharacterZombieBase::InscreaseCurrentHealth(int /*v*/) {}  // PENDING
void CharacterZombieBase::InscreaseCurrentHealthWithPercent(float /*p*/) {}  // PENDING
void CharacterZombieBase::ApplyDebuff(std::shared_ptr<Debuff> /*debuff*/) {}  // PENDING
void CharacterZombieBase::RemoveDebuff(Debuff* /*debuff*/) {}  // PENDING
void CharacterZombieBase::ClearAllDebuff() {}  // PENDING
void CharacterZombieBase::ApplyBuff(std::shared_ptr<Buff> /*buff*/) {}  // PENDING
void CharacterZombieBase::RemoveBuff(Buff* /*buff*/) {}  // PENDING
void CharacterZombieBase::ClearAllBuff() {}  // PENDING
void CharacterZombieBase::HandleDebuffs() {}  // PENDING
void CharacterZombieBase::HandleBuffs() {}  // PENDING
void CharacterZombieBase::SetActiveVFXBuffDebuff(BuffDebuffType /*buffType*/, bool /*active*/) {}  // PENDING
void CharacterZombieBase::DisableAllVFX() {}  // PENDING
void CharacterZombieBase::ShowBuffDebuff(BuffDebuffType /*buffType*/, float /*seconds*/) {}  // PENDING
void CharacterZombieBase::ShowItemUI(ItemIngameType /*itemType*/, float /*seconds*/) {}  // PENDING
