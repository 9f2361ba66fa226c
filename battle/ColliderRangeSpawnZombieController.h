#pragma once
// The trigger area of a wave: the first squad member ("Player") to enter it
// makes the level director start the wave it belongs to, and the trigger
// hides itself, so each wave starts once.
#include "engine/Component.h"

namespace engine {
class Collider;
}

class ColliderRangeSpawnZombieController : public engine::Component {
public:
    void OnContactBegin(engine::Collider& other) override;
};
