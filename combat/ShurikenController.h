#pragma once
// The spinning throwing star: its visible star (`childObject`) turns about z
// while it flies, one way or the other by the thrower's facing. Its end
// always shows PistolBulletHit0, whatever hit key it was given.
#include "combat/BulletBase.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

class ShurikenController : public BulletBase {
public:
    // The spin of `childObject`: one full turn per `spinSeconds`, looping.
    engine::TweenRef shurikenDoAnimation;
    float spinSeconds = 0.3f;
    engine::Ref<engine::GameObject> childObject;
    bool canRotate = true;

    // Between SetDame and MoveBullet: spins towards -360 degrees when
    // `isRight`, +360 otherwise, from upright; without `canRotate` the spin
    // is paused.
    void SetDirectionRotate(bool isRight);
    // The end rotation the spin runs to (0 before the first throw).
    float spinEndRotation() const { return spinEnd_; }

    void SetStatusBullet() override;
    void DestroyBullet(TypeBulletTrigger kind) override;
    void SetAudioForBulletTrigger(TypeBulletTrigger kind) override;
    void OnHide() override;

protected:
    void BeforeLaunch(const ShotRequest& request) override;

private:
    float spinEnd_ = 0;
};
