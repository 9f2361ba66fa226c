/*
 * Switches a flame's particles, collider object, sound and damage trigger on and off together.
 * Each part is optional and skipped when unset.
 */
#include "combat/FlameThrowerBulletController.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include "engine/Sound.h"

// Nothing is stored here, so values given while the trigger is unset are lost.
void FlameThrowerBulletController::SetDame(int64_t damage, bool critical, CharacterZombieBase* member) {
    if (flameTriggerDame) flameTriggerDame->SetDame(damage, critical, member);
}

void FlameThrowerBulletController::OnFirstFrame() {
    if (flameTriggerDame) flameTriggerDame->SetCanHitStay(true);
}

void FlameThrowerBulletController::EnableFlame() {
    if (flameThrowerParticle) flameThrowerParticle->Play(true);
    if (colliderFlame) colliderFlame->SetActive(true);
    if (flameAudioSource) flameAudioSource->Play();
    // Comes after the collider object is switched on; DisableFlame ends the cycle again.
    if (flameTriggerDame) flameTriggerDame->StartHitStay();
}

void FlameThrowerBulletController::DisableFlame() {
    if (flameThrowerParticle) flameThrowerParticle->Stop(true);
    if (colliderFlame) colliderFlame->SetActive(false);
    if (flameAudioSource) flameAudioSource->StopAudioClip();
    if (flameTriggerDame) flameTriggerDame->EndHitStay();
}
