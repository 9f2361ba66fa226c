#pragma once
// The freeze area of the freeze item (pool key FreezeAreaItem; ball
// FreezeAreaBall, burst FreezeAreaExplosion). While open, every zombie that
// enters it - bosses too - is marked frozen and loses `freezeForcePecent`
// percent of its path speed; leaving, or the area closing, gives it its base
// speed back. Percent and time come from ItemIngameStatsConfig when the
// object is created.
#include "battle/ItemAreaControllerBase.h"

class FreezeAreaItemController : public ItemAreaControllerBase {
public:
    engine::Ref<engine::ParticleSystem> iceVFX;
    float freezeForcePecent = 80;
    float timeActiveIce = 5;

    void OnCreate() override;

    void ActiveFreeze() { Throw(); }
    void SetData(float percent, float seconds) {
        freezeForcePecent = percent;
        timeActiveIce = seconds;
    }

protected:
    NamePrefabPool BallKey() const override { return NamePrefabPool::FreezeAreaBall; }
    NamePrefabPool BurstKey() const override { return NamePrefabPool::FreezeAreaExplosion; }
    std::string_view ActiveSound() const override { return "FreezeAreaActive"; }
    float TimeActive() const override { return timeActiveIce; }
    engine::ParticleSystem* Effect() const override { return iceVFX.get(); }
    void OnLanding() override;
    void ZombieEnter(ZombieBase& zombie) override;
    void ZombieLeave(ZombieBase& zombie) override;
};
