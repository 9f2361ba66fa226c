/*
 * Turns the visible star with a looping tween while it flies and hides it when the shot ends.
 * BeforeLaunch starts the spin from the request's facing, DestroyBullet hides the star, and
 * SetStatusBullet shows it again for the next use. These steps share one tween reference, so the
 * old tween is killed before a new one is made.
 */
#include "combat/ShurikenController.h"

#include "engine/Transform.h"

void ShurikenController::SetDirectionRotate(bool isRight) {
    if (!canRotate) {
        if (shurikenDoAnimation) shurikenDoAnimation->Pause();
        return;
    }
    spinEnd_ = isRight ? -360.0f : 360.0f;
    if (shurikenDoAnimation) shurikenDoAnimation->Kill();
    shurikenDoAnimation.reset();
    engine::GameObject* star = childObject.get();
    if (!star) return;
    // The last spin may have been killed mid-turn, so a throw first goes back to upright.
    star->transform().SetLocalRotation(0);
    shurikenDoAnimation = engine::Tweens()
                              .LocalRotate(star->transform(), spinEnd_, spinSeconds)
                              ->SetEase(engine::Ease::Linear)
                              ->SetLoops(-1, engine::LoopType::Restart);
}

void ShurikenController::BeforeLaunch(const ShotRequest& request) { SetDirectionRotate(request.isRight); }

void ShurikenController::SetStatusBullet() {
    BulletBase::SetStatusBullet();
    if (childObject) childObject->SetActive(true);
}

void ShurikenController::DestroyBullet(TypeBulletTrigger kind) {
    StopBullet(kind);
    // Only the child is switched off here. Without the matching switch in SetStatusBullet, a
    // reused star would fly unseen.
    if (childObject) childObject->SetActive(false);
    SpawnHitEffect(NamePrefabPool::PistolBulletHit0);
    ReturnAfterHit();
}

void ShurikenController::SetAudioForBulletTrigger(TypeBulletTrigger kind) {
    CharacterAudioController* audio = characterAudioController.get();
    if (!audio) return;
    switch (kind) {
        case TypeBulletTrigger::Body: audio->ShotAudioClip("BulletHitBody"); break;
        case TypeBulletTrigger::Wall: audio->ShotAudioClip("BulletHitWall"); break;
        case TypeBulletTrigger::Decor: audio->ShotAudioClip("BulletImpactMetal"); break;
        case TypeBulletTrigger::None: break;
    }
}

void ShurikenController::OnHide() {
    BulletBase::OnHide();
    // The spin of a star back in its pool stops with it; the next throw makes its own.
    if (shurikenDoAnimation) shurikenDoAnimation->Kill();
    shurikenDoAnimation.reset();
}
