#pragma once
// Holds a reference to a zombie for the trigger colliders of its template;
// it does nothing by itself.
#include "engine/Component.h"
#include "engine/Object.h"

class ZombieBase;

class TriggerTargetPlayer : public engine::Component {
public:
    engine::Ref<ZombieBase> zombie;

    void SetupZombie(ZombieBase* value);
};
