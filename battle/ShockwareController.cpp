/*
 * Holds one damage figure per showing, which OnContactBegin deals to what enters, while Active
 * only plays the sound and visuals.
 */
#include "battle/ShockwareController.h"

#include "battle/ItemEffectHit.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "framework/audio/AudioManager.h"

// Later changes in the squad's damage do not reach this wave, and a SetDame made before this call
// is overwritten.
void ShockwareController::OnShow() { dame = ItemEffectHit::SquadDamage(ItemIngameStatsConfig::ShockwareItemDamePercent); }

void ShockwareController::Active() {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("ShockwareImpact");
    if (engine::ParticleSystem* particle = mainParticle.get()) particle->Play(true);
    if (engine::Animator* anim = animator.get()) anim->Play("Active", 0, 0);
}

void ShockwareController::OnContactBegin(engine::Collider& other) {
    ItemEffectHit::HitTarget(other.gameObject(), dame, isCritical);
}
