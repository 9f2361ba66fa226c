#pragma once
// What the zombies ask of the running battle: the squad members they may
// chase. The battle state lends it while it lives (ProviderSlot.h). Without
// one, a zombie looks for the living squad members of its world itself, so
// a zombie outside a battle (the home battlefield, a test) still finds them.
#include <vector>

#include "framework/core/ProviderSlot.h"

namespace engine {
class GameObject;
}

class IZombieBattleState : public ProviderSlot<IZombieBattleState> {
public:
    virtual ~IZombieBattleState() = default;
    // The objects of the living squad members, in the squad's joining order.
    virtual std::vector<engine::GameObject*> AliveMemberObjects() const = 0;
};
