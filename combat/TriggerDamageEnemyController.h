#pragma once
// Contact damage of weapons without projectiles (the flame, the chain
// lightning): a component beside a trigger collider that hurts a zombie
// ("Enemy") or a dynamite box ("DynamiteBox") it touches. Wood boxes are
// not hurt by contact damage; it is never critical by itself (the flag
// passed is `isCritical` as set).
//
// Damage of a hit: the bound member's RandomDame() when one is bound (a new
// roll per hit), `dame` otherwise.
//
// Contact-begin hits while `canHit`; contact-stay hits while `canHitStay`.
// The stay cycle (timed sequence "WaitCanHitStay") closes the stay window
// for `timeCanHitStay` seconds, opens it for one frame, and repeats, so a
// zombie standing in the trigger is hit on the physics steps of one open
// frame after every blocked window. It runs from StartHitStay until
// EndHitStay or the object's deactivation.
#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"

class CharacterZombieBase;

class TriggerDamageEnemyController : public engine::Component {
public:
    static constexpr std::string_view kStayCycle = "WaitCanHitStay";

    bool canHit = true;
    bool canHitStay = false;
    int64_t dame = 5;
    bool isCritical = false;
    engine::Ref<CharacterZombieBase> charBase;
    float timeCanHitStay = 0.05f;

    void SetDame(int64_t damage, bool critical, CharacterZombieBase* member);
    void SetCanHit(bool on) { canHit = on; }
    void SetCanHitStay(bool on) { canHitStay = on; }
    void SetTimeCanHitStay(float seconds) { timeCanHitStay = seconds; }
    // Only while the stay window is open: restarts the cycle with a blocked window.
    void StartHitStay();
    // Only while the window is blocked: stops the cycle and opens the window.
    void EndHitStay();

    void OnContactBegin(engine::Collider& other) override;
    void OnContactStay(engine::Collider& other) override;

private:
    void HitOther(engine::Collider& other);
    int64_t RollDame() const;
};
