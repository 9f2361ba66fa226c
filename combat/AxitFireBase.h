#pragma once
// A poison flask as its thrower sees it: the `AxitFire` pool's object. The
// thrower flies it to the spot it aimed at and, when it lands, calls `Boom`
// with its own damage; the flask then becomes an acid pool whose tick damage
// is that value, and gives itself back to its pool when it is done. The
// acid pool of the battle derives from it.
#include <cstdint>

#include "engine/Component.h"

class AxitFireBase : public engine::Component {
public:
    virtual void Boom(int64_t dame) = 0;
};
