#pragma once
// A zombie's melee hitbox: a trigger collider on its own child of the
// zombie's object template, reaching out in front of the zombie. A squad
// member it touches (tag "Player", a CharacterZombieBase on the collider's
// object) takes one hit of `dame`; the member's own state (shield, death,
// not aimable) decides whether the hit counts. The zombie keeps `dame` equal
// to its own damage (ZombieBase::SetDame).
//
// The trigger is off between blows: each melee attack's "attack" event
// strikes (`Strike`), switching it on for `strikeTime` seconds, so a member
// standing in reach takes one hit per blow rather than one per approach.
#include <cstdint>

#include "engine/Component.h"

class ZombieAttackCollider : public engine::Component {
public:
    int64_t dame = 10;
    float strikeTime = 0.1f;

    void SetDame(int64_t value) { dame = value; }
    // The trigger on for `strikeTime` seconds (a strike under way goes on).
    void Strike();
    bool striking() const { return striking_; }

    void OnContactBegin(engine::Collider& other) override;
    void OnHide() override;

private:
    void SetTrigger(bool on);
    bool striking_ = false;
};
