#pragma once
// A pickup as the enemies see it when they drop one: zombies take coins and
// buff pickups from the pools at their death and set them off. The pickups
// of the level (coins, buffs, items) derive from it.
#include "engine/Component.h"
#include "engine/Math.h"

class DroppedPickup : public engine::Component {
public:
    // The hop from the drop point `charPos`.
    virtual void EffectMoveItem(engine::Vec2 charPos) = 0;
    // Flies to the nearest living squad member (coins); other pickups stay.
    virtual void SetFollow() {}
};
