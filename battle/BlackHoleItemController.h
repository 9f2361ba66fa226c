#pragma once
// The black hole of the black hole item (pool key BlackHole; ball
// BlackHoleBall, burst BlackHoleExplosion). While open, every zombie that
// enters it - bosses too - is pulled towards a point within 0.5 of its
// centre with `magnetForce` each physics step, and let go when it leaves or
// the area closes. Force and time come from ItemIngameStatsConfig when the
// object is created.
#include "battle/ItemAreaControllerBase.h"

class BlackHoleItemController : public ItemAreaControllerBase {
public:
    static constexpr float kPullPointSpread = 0.5f;

    engine::Ref<engine::ParticleSystem> blackHoleVFX;
    float magnetForce = 50;
    float timeActiveBlackHole = 5;

    void OnCreate() override;

    // The throw; the area opens when the ball lands.
    void ActiveBlackHole() { Throw(); }
    void SetData(float force, float seconds) {
        magnetForce = force;
        timeActiveBlackHole = seconds;
    }
    // While open: adds to the velocity of every body of `detectLayerMask`
    // within `radius` its offset from the centre times magnetForce times the
    // frame time. Nothing calls it.
    void ForceEnemy();

protected:
    NamePrefabPool BallKey() const override { return NamePrefabPool::BlackHoleBall; }
    NamePrefabPool BurstKey() const override { return NamePrefabPool::BlackHoleExplosion; }
    std::string_view ActiveSound() const override { return "BlackHoleActive"; }
    float TimeActive() const override { return timeActiveBlackHole; }
    engine::ParticleSystem* Effect() const override { return blackHoleVFX.get(); }
    void ZombieEnter(ZombieBase& zombie) override;
    void ZombieStay(ZombieBase& zombie) override;
    void ZombieLeave(ZombieBase& zombie) override;
};
