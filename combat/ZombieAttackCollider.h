#pragma once
// A zombie's melee hitbox: a trigger collider on the zombie's object
// template. A squad member it touches (tag "Player", a CharacterZombieBase
// on the collider's object) takes one hit of `dame`; the member's own state
// (shield, death, not aimable) decides whether the hit counts. The zombie
// keeps `dame` equal to its own damage (ZombieBase::SetDame). Which frames
// of an attack the hitbox is on is the template's choice: no code switches
// it.
#include <cstdint>

#include "engine/Component.h"

class ZombieAttackCollider : public engine::Component {
public:
    int64_t dame = 10;

    void SetDame(int64_t value) { dame = value; }
    void OnContactBegin(engine::Collider& other) override;
};
