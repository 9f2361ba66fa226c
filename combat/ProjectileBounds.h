#pragma once
// The area a projectile may fly in: the level's camera bounds. A projectile
// that leaves them without having hit anything goes back to its pool (and so
// does one that flies for `kMaxFlightSeconds`). The level's bounds live with
// the battle's camera, above this layer, so whoever holds them lends them
// here (`Lend`), and a shooter may also hand a projectile its own bounds.
// A bounds object that has been destroyed no longer limits; a side switched
// off on the bounds does not limit either.
#include "engine/CameraBounds.h"
#include "engine/Math.h"
#include "engine/Object.h"

class ProjectileBounds {
public:
    // Longest flight of a projectile that hits nothing, seconds of scaled time.
    static constexpr float kMaxFlightSeconds = 5;

    // The level's bounds for every projectile without bounds of its own;
    // null withdraws them.
    static void Lend(engine::CameraBounds* bounds) { lent_ = bounds; }
    static engine::CameraBounds* Current() { return lent_.get(); }

    // Whether `point` lies outside `bounds` on a side that is in use; false
    // without bounds.
    static bool Outside(const engine::CameraBounds* bounds, engine::Vec2 point) {
        if (!bounds) return false;
        return (bounds->useLeft && point.x < bounds->left) || (bounds->useRight && point.x > bounds->right) ||
               (bounds->useBottom && point.y < bounds->bottom) || (bounds->useTop && point.y > bounds->top);
    }

private:
    static inline engine::Ref<engine::CameraBounds> lent_;
};
