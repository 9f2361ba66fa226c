#pragma once
// The base of every enemy of a battle: the zombie kinds and the bosses.
//
// Here so far: what the squad side needs of an enemy. A squad member aims at
// it (SquadTarget), the lock-on marker sits higher over a boss (`type`), and
// the flame debuff binds to it, hurts it and shows its effect. The zombie's
// spawning, chase, attacks, death and drops come with the enemy classes,
// which fill these operations.
#include <cstdint>
#include <memory>

#include "combat/BuffDebuffType.h"
#include "combat/SquadTarget.h"
#include "engine/Math.h"
#include "data/GameTypes.h"

class Debuff;

class ZombieBase : public SquadTarget {
public:
    ZombieType type = ZombieType::Normal;
    bool isDead = false;

    Kind TargetKind() const override { return Kind::Zombie; }

    // One hit of `dame` (critical or not); the zombie's own rules decide
    // whether it counts.
    virtual void Hit(int64_t dame, bool isCritical) = 0;
    // Pushed back along `direction` by a shot; slowed to `percent` of its speed.
    virtual void PushHit(engine::Vec2 /*direction*/) {}
    void Slowdown(float /*percent*/) {}
    // The zombie's debuff lists: a new debuff queued, an ending one queued.
    virtual void ApplyDebuff(std::shared_ptr<Debuff> debuff) = 0;
    virtual void RemoveDebuff(Debuff* debuff) = 0;
    // The effect shown on the zombie for a debuff kind.
    virtual void SetActiveVFXBuffDebuff(BuffDebuffType type, bool active) = 0;
};
