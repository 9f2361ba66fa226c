#pragma once
// Buffs and debuffs: small timed objects that change a squad member or a
// zombie while they last. A buff raises a member's shot damage, heals it
// over time or makes it faster; a debuff burns a member or a zombie, or
// poisons a member.
//
// Life of one object: a creator (a pickup, a chest booster, the acid pool,
// a flame projectile) builds one with its settings and applies a `Clone()`
// of it to every holder. `Apply` binds the clone, turns the holder's effect
// on and hands it to the holder's lists, which may refuse it (a dead, won or
// lost member). The holder calls `Update` once per frame while it is alive
// and in play, with the frame's scaled time: the first call applies the
// start (`SetBuff`), later ones tick, and the expiry check ends the object
// with `Remove` once `Duration` has passed. A holder that clears its lists
// (death, win, lose) or retires an object for a newer one of the same
// `Name` drops it without running `Remove`, so what it changed stays.
//
// Objects live in `std::shared_ptr` (the holders' lists hold them and
// compare them by identity); `Apply` needs the object to be owned by one,
// and refuses with an error line otherwise. A bound holder that has been
// destroyed counts as absent. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "combat/BuffDebuffType.h"
#include "combat/ZombieBase.h"
#include "engine/Object.h"

class CharacterZombieBase;

// A change of a squad member. A zombie given to `Apply` is ignored.
class Buff : public std::enable_shared_from_this<Buff> {
public:
    virtual ~Buff() = default;

    float Duration = 0;    // lifetime in seconds of scaled time
    float ProcChance = 0;  // carried; nothing reads it
    float Elapsed = 0;     // since the start; reset by Remove
    engine::Ref<CharacterZombieBase> character;

    virtual BuffDebuffType Type() const = 0;
    // A holder retires an active object of the same name when a new one arrives.
    virtual std::string Name() const = 0;
    // Binds `character` (when given), turns its effect for `Type` on and
    // hands this object to its `ApplyBuff`.
    virtual void Apply(CharacterZombieBase* character, ZombieBase* zombie);
    // Ends the object: the member's effect off, queued to end, `Elapsed` 0.
    virtual void Remove();
    // A new object of the same class with every field copied.
    virtual std::shared_ptr<Buff> Clone() const = 0;
    // The expiry check; every class runs its own step first.
    virtual void Update();

protected:
    Buff() = default;
    Buff(const Buff&) = default;
    Buff& operator=(const Buff&) = default;
};

// A change of a squad member, a zombie, or both at once.
class Debuff : public std::enable_shared_from_this<Debuff> {
public:
    virtual ~Debuff() = default;

    float Duration = 0;
    float ProcChance = 0;
    float Elapsed = 0;
    engine::Ref<CharacterZombieBase> character;
    engine::Ref<ZombieBase> zombie;

    virtual BuffDebuffType Type() const = 0;
    virtual std::string Name() const = 0;
    // Binds each holder given, turns its effect on and hands this object to
    // its `ApplyDebuff`. With neither, nothing happens.
    virtual void Apply(CharacterZombieBase* character, ZombieBase* zombie);
    // Ends the object for each bound holder (effect off, queued to end),
    // then `Elapsed` 0.
    virtual void Remove();
    virtual std::shared_ptr<Debuff> Clone() const = 0;
    virtual void Update();

protected:
    Debuff() = default;
    Debuff(const Debuff&) = default;
    Debuff& operator=(const Debuff&) = default;
};

// Shot damage in use = base x (1 + TickDamage) for `Duration`, then the base.
class DamageBuff : public Buff {
public:
    DamageBuff(float duration, float tickDamage);

    float TickDamage = 0;  // the increase as a fraction
    float Elapsedd = 0;    // since the start
    bool SetBuff = false;  // the start has been applied

    BuffDebuffType Type() const override { return BuffDebuffType::DamageBuff; }
    std::string Name() const override { return "Damage"; }
    void Remove() override;
    std::shared_ptr<Buff> Clone() const override { return std::make_shared<DamageBuff>(*this); }
    void Update() override;
};

// Heals TickHealthPercent % of the maximum at once and then every
// TimeToHealth seconds (Duration / totalTurn), the heal due at the expiry
// frame included.
class HealthBuff : public Buff {
public:
    HealthBuff(float duration, int totalTurn, float tickHealthPercent);

    float TickHealthPercent = 0;
    bool SetBuff = false;
    float Elapsedd = 0;      // since the last heal
    float TimeToHealth = 0;  // seconds between heals

    BuffDebuffType Type() const override { return BuffDebuffType::HealthBuff; }
    std::string Name() const override { return "Health"; }
    void Remove() override;
    std::shared_ptr<Buff> Clone() const override { return std::make_shared<HealthBuff>(*this); }
    void Update() override;
};

// Move speed = base + TickSpeed for `Duration`, then the base.
class SpeedBuff : public Buff {
public:
    SpeedBuff(float duration, float tickSpeed);

    float TickSpeed = 0;
    float Elapsedd = 0;
    bool SetBuff = false;

    BuffDebuffType Type() const override { return BuffDebuffType::SpeedBuff; }
    std::string Name() const override { return "Speed"; }
    void Remove() override;
    std::shared_ptr<Buff> Clone() const override { return std::make_shared<SpeedBuff>(*this); }
    void Update() override;
};

// A hit of TickDamage at once and every TimeToDamage seconds on the bound
// member (through its shields) and the bound zombie (never critical).
class FlameDebuff : public Debuff {
public:
    FlameDebuff(float duration, int totalTurn, int64_t tickDame);

    int64_t TickDamage = 0;
    bool SetBuff = false;
    float Elapsedd = 0;
    float TimeToDamage = 0;

    BuffDebuffType Type() const override { return BuffDebuffType::FlameDebuff; }
    std::string Name() const override { return "Flame"; }
    void Remove() override;
    std::shared_ptr<Debuff> Clone() const override { return std::make_shared<FlameDebuff>(*this); }
    void Update() override;

private:
    void HitHolders(bool first);
};

// The same ticks as the flame, on a squad member only, with its status slot.
class PoisonDebuff : public Debuff {
public:
    PoisonDebuff(float duration, int totalTurn, int64_t tickDame);

    int64_t TickDamage = 0;
    bool SetBuff = false;
    float Elapsedd = 0;
    float TimeToDamage = 0;

    BuffDebuffType Type() const override { return BuffDebuffType::PoisonDebuff; }
    std::string Name() const override { return "Poison"; }
    void Remove() override;
    std::shared_ptr<Debuff> Clone() const override { return std::make_shared<PoisonDebuff>(*this); }
    void Update() override;
};
