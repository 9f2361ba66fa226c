/*
 * Ends a bullet in a fixed order: StopBullet halts it and plays the sound for what it struck, then
 * the hit effect appears at its position, then the delayed return is booked.
 */
#include "combat/BulletController.h"

void BulletController::DestroyBullet(TypeBulletTrigger kind) {
    StopBullet(kind);
    SpawnHitEffect(nameHit);
    ReturnAfterHit();
}

void BulletController::SetAudioForBulletTrigger(TypeBulletTrigger kind) {
    CharacterAudioController* audio = characterAudioController.get();
    if (!audio) return;
    switch (kind) {
        case TypeBulletTrigger::Body: audio->ShotAudioClip("BulletHitBody"); break;
        case TypeBulletTrigger::Wall: audio->ShotAudioClip("BulletHitWall"); break;
        case TypeBulletTrigger::Decor: audio->ShotAudioClip("BulletImpactMetal"); break;
        case TypeBulletTrigger::None: break;
    }
}
