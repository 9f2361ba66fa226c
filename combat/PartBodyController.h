#pragma once
// One flying body part of a dead zombie: kicked up and sideways with a spin,
// it falls for a random 0.5 to 0.8 s, then its vertical motion is frozen and
// 1 s later the part switches itself off, free for the next death
// (PartBodyPool). Each throw starts from rest.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class PhysicsBody;
}

class PartBodyController : public engine::Component {
public:
    engine::Ref<engine::PhysicsBody> myBody;

    // Starts "WaitForcePart".
    void ForcePart();

private:
    engine::Sequence WaitForcePart();
};
