#pragma once
// What a shot or a contact trigger hurts on a box of the level: the wood
// box ("WoodBoxBuff") and the dynamite box ("DynamiteBox") carry a component
// that implements this (the boxes are built with the level, above this
// layer). The tag on the box's object says which kind it is; the damage
// rules differ by tag, not by class.
#include <cstdint>

class DecorHitTarget {
public:
    virtual ~DecorHitTarget() = default;
    // One hit of `dame` on the box.
    virtual void Hit(int64_t dame) = 0;
};
