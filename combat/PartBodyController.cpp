/*
 * Runs one throw as a timed sequence: clear the old motion, kick, wait, freeze the height, wait
 * again, switch off.
 */
#include "combat/PartBodyController.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsBody.h"

void PartBodyController::ForcePart() {
    // An inactive part starts no sequence.
    if (!gameObject().activeInHierarchy()) return;
    StartSequence("WaitForcePart", WaitForcePart());
}

engine::Sequence PartBodyController::WaitForcePart() {
    const float a = engine::Random::Range(5.0f, 10.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    const float c = engine::Random::Range(5.0f, 15.0f);
    const float spin = engine::Random::Range(-0.5f, 0.5f);
    if (myBody) {
        // A reused part: no motion or freeze left from its last flight.
        myBody->SetConstraints(myBody->constraints() & ~engine::BodyConstraints::FreezePositionY);
        myBody->SetVelocity({0, 0});
        myBody->SetAngularVelocity(0);
        // Sideways the product lies between -10 and 10, upwards the kick is 5 to 15: a = 8 with b
        // = -0.5 pushes 4 to the left.
        myBody->AddImpulse({a * b, c});
        myBody->AddAngularImpulse(spin);
    }
    co_await engine::Wait::Seconds(engine::Random::Range(0.5f, 0.8f));
    if (myBody) myBody->SetConstraints(myBody->constraints() | engine::BodyConstraints::FreezePositionY);
    co_await engine::Wait::Seconds(1.0);
    // Being inactive is what marks the part as free for PartBodyPool::Take.
    gameObject().SetActive(false);
}
