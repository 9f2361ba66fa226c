#pragma once
// The plain zombie kinds: normal, speed, tank, dog, item and the boom
// zombie, told apart by `type`. A melee attack plays the kind's animation
// and sound and resumes the chase 0.2 s after it ends; the boom zombie
// instead blows itself up with a dynamite that hurts every squad member
// within its radius and dies. A normal zombie wears one of two skeletons,
// drawn again at each spawn.
#include <memory>
#include <vector>

#include "combat/ZombieBase.h"

namespace engine {
class SkeletonData;
}

class ZombieController : public ZombieBase {
public:
    // The skeletons a normal zombie draws from (index 0 and 1).
    std::vector<std::shared_ptr<const engine::SkeletonData>> skeletonDataAssets;

    void InitZombie() override;
    void SetSkeletonDataPrivate() override;
    void Attack() override;
    void ActionDeadPrivate() override;

private:
    void BlowUp();
};
