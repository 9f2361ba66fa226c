#include "combat/CharacterZombieBase.h"

engine::SkeletonRenderer* CharacterZombieBase::mainSkeletonMesh() const { return {}; }  // PENDING
engine::SkeletonRenderer* CharacterZombieBase::deadSkeletonMesh() const { return {}; }  // PENDING
engine::SkeletonRenderer* CharacterZombieBase::shieldSkeletonMesh() const { return {}; }  // PENDING
void CharacterZombieBase::OnFirstFrame() {}  // PENDING
void CharacterZombieBase::SetSkin(int /*id*/) {}  // PENDING
void CharacterZombieBase::SetSkinForSkeletonDead(int /*skinId*/) {}  // PENDING
void CharacterZombieBase::OnRemove() {}  // PENDING
void CharacterZombieBase::Tick() {}  // PENDING
void CharacterZombieBase::PhysicsTick() {}  // PENDING
void CharacterZombieBase::OnVisible() {}  // PENDING
void CharacterZombieBase::OnInvisible() {}  // PENDING
void CharacterZombieBase::ActiveStatus() {}  // PENDING
void CharacterZombieBase::DisableStatus() {}  // PENDING
void CharacterZombieBase::CharacterCanMove(bool /*can*/) {}  // PENDING
void CharacterZombieBase::SetBot(bool /*bot*/) {}  // PENDING
void CharacterZombieBase::SetTargetMainPlayerBot() {}  // PENDING
void CharacterZombieBase::StopBotMoveCenter() {}  // PENDING
void CharacterZombieBase::SetBotMoveToPos(engine::Transform* /*gate*/) {}  // PENDING
void CharacterZombieBase::SetFollowMoveDoor(engine::Transform* /*target*/, float /*endDistance*/) {}  // PENDING
void CharacterZombieBase::SetSortingLayer(const std::string& /*layerName*/) {}  // PENDING
void CharacterZombieBase::SetTag(const std::string& /*tag*/) {}  // PENDING
void CharacterZombieBase::SetBodyType(engine::BodyType /*bodyType*/) {}  // PENDING
void CharacterZombieBase::SetSkinDefault() {}  // PENDING
void CharacterZombieBase::SetDefautNotGun() {}  // PENDING
void CharacterZombieBase::StartFindEnemy() {}  // PENDING
void CharacterZombieBase::SetupReference() {}  // PENDING
void CharacterZombieBase::SetDameShoot(int64_t /*v*/) {}  // PENDING
void CharacterZombieBase::SetPercentCriticalDamage(float /*v*/) {}  // PENDING
void CharacterZombieBase::SetShootSpeed(float /*v*/) {}  // PENDING
void CharacterZombieBase::SetRangeFindEnemy(float /*v*/) {}  // PENDING
void CharacterZombieBase::SetMoveSpeed(float /*v*/) {}  // PENDING
void CharacterZombieBase::ChangeDameShoot(float /*v*/) {}  // PENDING
void CharacterZombieBase::ChangeMoveSpeed(float /*v*/) {}  // PENDING
void CharacterZombieBase::InscreaseSpeed(float /*v*/) {}  // PENDING
void CharacterZombieBase::ResetSpeed() {}  // PENDING
void CharacterZombieBase::InscreaseMaxSpeedWithPercent(float /*p*/) {}  // PENDING
void CharacterZombieBase::InscreaseDameShootWithPercent(float /*p*/) {}  // PENDING
void CharacterZombieBase::InscreaseCurrentDameShootWithPercent(float /*p*/) {}  // PENDING
void CharacterZombieBase::UpdateCharacterStats() {}  // PENDING
void CharacterZombieBase::Pow() {}  // PENDING
void CharacterZombieBase::DePow() {}  // PENDING
int64_t CharacterZombieBase::RandomDame() const { return {}; }  // PENDING
bool CharacterZombieBase::IsBulletCritical() const { return {}; }  // PENDING
engine::Vec3 CharacterZombieBase::GetPosEnemyTarget() const { return {}; }  // PENDING
void CharacterZombieBase::UpdateSkin() {}  // PENDING
std::string CharacterZombieBase::NameSkinSkeletonDead(int /*skinId*/) { return {}; }  // PENDING
void CharacterZombieBase::FXUpgrade() {}  // PENDING
void CharacterZombieBase::Idle() {}  // PENDING
void CharacterZombieBase::IdleUpdate() {}  // PENDING
void CharacterZombieBase::StopWaitIdleEndAnimShooting() {}  // PENDING
void CharacterZombieBase::GetDirectionMoveJoystick() {}  // PENDING
void CharacterZombieBase::FindEnemy() {}  // PENDING
void CharacterZombieBase::Move() {}  // PENDING
void CharacterZombieBase::SetAnimationMove() {}  // PENDING
void CharacterZombieBase::SetScale(float /*posX*/) {}  // PENDING
void CharacterZombieBase::RotatePosShot() {}  // PENDING
void CharacterZombieBase::ShootEnemy() {}  // PENDING
void CharacterZombieBase::CheckMoveVelocity() {}  // PENDING
