#pragma once
// The acid zombie's flask (the `AxitFire` pool's object). It flies as the
// flask; when it lands (`Boom`) the flask hides, a burst plays and the acid
// pool (DebuffHeathItemController) opens with the thrower's damage as its
// tick damage. `delayHide` seconds later the pool dries up and the flask
// object goes back to its pool 2 s after that.
//
// `Build` adds the burst, the pool and this component to a flask object
// whose flying sprite is the child "FireBallMissile": the factory the
// zombie templates take (ZombieTemplates::SetAxitFireFactory).
#include <cstdint>

#include "combat/AxitFireBase.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class DebuffHeathItemController;

class AxitFireController : public AxitFireBase {
public:
    static constexpr float kPoolRadius = 1.0f;
    static constexpr float kReturnDelay = 2.0f;

    engine::Ref<engine::GameObject> fireBallMissile;  // the flying flask
    engine::Ref<engine::GameObject> exploxion;        // the burst at landing
    engine::Ref<engine::GameObject> axit;             // the pool
    engine::Ref<engine::ParticleSystem> axitParticle;
    float delayHide = 4;
    engine::Ref<DebuffHeathItemController> debuffHeathItemController;

    // The flask in flight: visible; burst, pool and its particles off.
    void OnShow() override;
    void Boom(int64_t dame) override;
    // The pool dries up; the flask object is returned 2 s later.
    void DelayHide();

    static AxitFireBase* Build(engine::GameObject& flask);
};
