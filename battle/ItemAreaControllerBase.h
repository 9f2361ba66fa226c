#pragma once
// What the black hole and the freeze area share: a pooled area that is
// thrown in as a ball falling from 20 units above (30 units a second,
// linear) and, once the ball lands, opens a trigger circle of `radius` for
// its active time; then it closes, goes quiet 0.5 s later and returns to its
// pool after 3 more seconds. Its trigger reacts only while `isMagnet` is
// set. Closed on creation and at the start of every throw.
//
// The derived area names its ball, burst, sounds and effect and says what
// a zombie entering, staying in and leaving the open area gets.
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/pool/NamePrefabPool.h"

namespace engine {
class CircleCollider;
class ParticleSystem;
}  // namespace engine
class CharacterAudioController;
class ZombieBase;

class ItemAreaControllerBase : public engine::Component {
public:
    static constexpr float kThrowHeight = 20;
    static constexpr float kThrowSpread = 10;  // x offset of the ball's start, either side
    static constexpr float kThrowSpeed = 30;   // units a second
    static constexpr float kBurstTime = 2;     // s the landing burst stays out
    static constexpr double kCloseTime = 0.5;  // s from closing to quiet
    static constexpr float kReturnTime = 3;    // s from quiet to the pool

    engine::LayerMask detectLayerMask = 0;
    engine::Ref<engine::CircleCollider> myCollider;
    engine::Ref<CharacterAudioController> characterAudioController;
    bool isMagnet = false;
    float radius = 3;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnContactBegin(engine::Collider& other) override;
    void OnContactStay(engine::Collider& other) override;
    void OnContactEnd(engine::Collider& other) override;

protected:
    // Closes the area and throws the ball at it.
    void Throw();
    // The ball is down: the area opens.
    void Land();
    engine::Sequence EndArea();
    void SetOpen(bool open);

    virtual NamePrefabPool BallKey() const = 0;
    virtual NamePrefabPool BurstKey() const = 0;
    virtual std::string_view ActiveSound() const = 0;  // looped while open
    virtual float TimeActive() const = 0;
    virtual engine::ParticleSystem* Effect() const = 0;
    // Before the area opens (a sound of its own).
    virtual void OnLanding() {}
    virtual void ZombieEnter(ZombieBase& zombie) = 0;
    virtual void ZombieStay(ZombieBase&) {}
    virtual void ZombieLeave(ZombieBase& zombie) = 0;

private:
    ZombieBase* ZombieOf(engine::Collider& other) const;
    engine::Ref<engine::GameObject> ball_;
};
