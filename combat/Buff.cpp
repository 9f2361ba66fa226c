/*
 * Runs timed effects on team members and zombies: Apply puts an effect on its holder, Update adds
 * one frame's time and ends the effect once Duration is reached, and Remove takes it off again.
 * The derived effects do their first-use work in the first Update, guarded by SetBuff, and call
 * the base Update last, because that call may remove the effect. Elapsed measures the whole run;
 * Elapsedd measures the time to the next tick, or for damage and speed the run again.
 */
#include "combat/Buff.h"

#include <string>

#include "combat/CharacterZombieBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

float FrameTime() { return engine::Engine::Current().clock().deltaTime(); }

// Seconds between ticks. A count of turns below 1 is bad data: one turn,
// with a line naming the object.
float TickPeriod(const char* what, float duration, int totalTurn) {
    if (totalTurn < 1) {
        engine::Log::Warning(std::string(what) + ": " + std::to_string(totalTurn) + " turns, one used");
        totalTurn = 1;
    }
    // The floor of one turn keeps the divisor from being 0 or negative. A duration of 6 with 3
    // turns gives a tick every 2 seconds; with 0 turns it gives one every 6.
    return duration / static_cast<float>(totalTurn);
}

}  // namespace

// --- Buff ---------------------------------------------------------------

void Buff::Apply(CharacterZombieBase* target, ZombieBase* /*zombie*/) {
    if (!target) return;
    // The holder is handed a shared pointer, so this object must already be owned by one. The weak
    // pointer's lock gives null for an object that is not, where shared_from_this would throw.
    std::shared_ptr<Buff> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("Buff " + Name() + ": applied without a shared owner, ignored");
        return;
    }
    // Set before ApplyBuff, so that a Remove called from inside it already finds its holder.
    character = target;
    // The effect goes on before the member decides whether to take the buff.
    target->SetActiveVFXBuffDebuff(Type(), true);
    target->ApplyBuff(std::move(self));
}

void Buff::Remove() {
    // Without a holder there is nothing to take off, and only the timer is reset.
    if (CharacterZombieBase* member = character.get()) {
        member->SetActiveVFXBuffDebuff(Type(), false);
        member->RemoveBuff(this);
    }
    Elapsed = 0;
}

void Buff::Update() {
    Elapsed += FrameTime();
    // Reaching Duration exactly counts as over, so an effect with a duration of 0 ends in its
    // first Update.
    if (Duration <= Elapsed) Remove();
}

// --- Debuff -------------------------------------------------------------

void Debuff::Apply(CharacterZombieBase* target, ZombieBase* targetZombie) {
    // Either holder may be null, but not both. When both are given they share this one object, and
    // with it one timer, and Remove takes it off both.
    if (!target && !targetZombie) return;
    std::shared_ptr<Debuff> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("Debuff " + Name() + ": applied without a shared owner, ignored");
        return;
    }
    if (target) {
        character = target;
        target->SetActiveVFXBuffDebuff(Type(), true);
        // Copied here, not moved as in Buff::Apply, because the zombie below may need the same
        // pointer.
        target->ApplyDebuff(self);
    }
    if (targetZombie) {
        zombie = targetZombie;
        targetZombie->SetActiveVFXBuffDebuff(Type(), true);
        targetZombie->ApplyDebuff(self);
    }
}

void Debuff::Remove() {
    if (CharacterZombieBase* member = character.get()) {
        member->SetActiveVFXBuffDebuff(Type(), false);
        member->RemoveDebuff(this);
    }
    if (ZombieBase* z = zombie.get()) {
        z->SetActiveVFXBuffDebuff(Type(), false);
        z->RemoveDebuff(this);
    }
    Elapsed = 0;
}

void Debuff::Update() {
    Elapsed += FrameTime();
    if (Duration <= Elapsed) Remove();
}

// --- DamageBuff ---------------------------------------------------------

DamageBuff::DamageBuff(float duration, float tickDamage) : TickDamage(tickDamage) { Duration = duration; }

void DamageBuff::Update() {
    CharacterZombieBase* member = character.get();
    // The boost is given in the first Update, not in Apply, so a buff that the member does not
    // take and therefore does not update leaves its damage alone.
    if (!SetBuff) {
        SetBuff = true;
        if (member) {
            member->InscreaseCurrentDameShootWithPercent(TickDamage);
            member->ShowBuffDebuff(Type(), Duration);
        }
    }
    Elapsedd += FrameTime();
    // This timer and the base class's add the same frame time, so when they start together they
    // run out in the same frame: the damage is reset here, and then Buff::Update removes the buff.
    if (Duration <= Elapsedd) {
        if (member) member->ResetDamage();
        Elapsedd = 0;
    }
    Buff::Update();
}

void DamageBuff::Remove() {
    Buff::Remove();
    SetBuff = false;
    Elapsedd = 0;
    // The amount goes as well, so the object is good for one run: applied again, it would raise
    // the damage by 0.
    TickDamage = 0;
}

// --- HealthBuff ---------------------------------------------------------

HealthBuff::HealthBuff(float duration, int totalTurn, float tickHealthPercent)
    : TickHealthPercent(tickHealthPercent),
      TimeToHealth(TickPeriod("HealthBuff", duration, totalTurn)) {
    Duration = duration;
}

void HealthBuff::Update() {
    // The first heal comes at once, on top of the timed ones. With a duration of 6, 3 turns and
    // frames of half a second, the member is healed in the first frame and at 2, 4 and 6 seconds,
    // four times in all.
    if (!SetBuff) {
        SetBuff = true;
        if (CharacterZombieBase* member = character.get()) {
            member->InscreaseCurrentHealthWithPercent(TickHealthPercent);
            member->ShowBuffDebuff(Type(), Duration);
        }
    }
    Elapsedd += FrameTime();
    if (TimeToHealth <= Elapsedd) {
        // The tick comes before the expiry check, so the heal due in the
        // last frame still happens; time beyond the period is dropped.
        if (CharacterZombieBase* member = character.get()) member->InscreaseCurrentHealthWithPercent(TickHealthPercent);
        Elapsedd = 0;
    }
    Buff::Update();
}

void HealthBuff::Remove() {
    Buff::Remove();
    SetBuff = false;
    Elapsedd = 0;
    TimeToHealth = 0;
}

// --- SpeedBuff ----------------------------------------------------------

SpeedBuff::SpeedBuff(float duration, float tickSpeed) : TickSpeed(tickSpeed) { Duration = duration; }

// Follows DamageBuff's pattern: raised once, then reset when the time is up. The buff keeps no
// earlier speed; the member's own ResetSpeed has to know what to go back to.
void SpeedBuff::Update() {
    CharacterZombieBase* member = character.get();
    if (!SetBuff) {
        SetBuff = true;
        if (member) {
            member->InscreaseSpeed(TickSpeed);
            member->ShowBuffDebuff(Type(), Duration);
        }
    }
    Elapsedd += FrameTime();
    if (Duration <= Elapsedd) {
        if (member) member->ResetSpeed();
        Elapsedd = 0;
    }
    Buff::Update();
}

void SpeedBuff::Remove() {
    Buff::Remove();
    SetBuff = false;
    Elapsedd = 0;
    TickSpeed = 0;
}

// --- FlameDebuff --------------------------------------------------------

FlameDebuff::FlameDebuff(float duration, int totalTurn, int64_t tickDame)
    : TickDamage(tickDame), TimeToDamage(TickPeriod("FlameDebuff", duration, totalTurn)) {
    Duration = duration;
}

// Serves the opening hit and the timed ones alike. The holders are read anew at each hit, so one
// that has gone in the meantime is skipped while the other still burns.
void FlameDebuff::HitHolders(bool first) {
    if (CharacterZombieBase* member = character.get()) {
        // Members show no flame slot; the holder decides what to show.
        if (first) member->ShowBuffDebuff(Type(), Duration);
        member->Hit(TickDamage, nullptr);
    }
    if (ZombieBase* z = zombie.get()) z->Hit(TickDamage, false);
}

void FlameDebuff::Update() {
    if (!SetBuff) {
        SetBuff = true;
        HitHolders(true);
    }
    Elapsedd += FrameTime();
    // Timed hits come on top of the opening one: 10 damage over 3 seconds in 3 turns, with frames
    // of half a second, hits at once and at 1, 2 and 3 seconds, 40 damage before any shield or
    // armour.
    if (TimeToDamage <= Elapsedd) {
        HitHolders(false);
        Elapsedd = 0;
    }
    Debuff::Update();
}

void FlameDebuff::Remove() {
    Debuff::Remove();
    SetBuff = false;
    Elapsedd = 0;
    TimeToDamage = 0;
}

// --- PoisonDebuff -------------------------------------------------------

PoisonDebuff::PoisonDebuff(float duration, int totalTurn, int64_t tickDame)
    : TickDamage(tickDame), TimeToDamage(TickPeriod("PoisonDebuff", duration, totalTurn)) {
    Duration = duration;
}

void PoisonDebuff::Update() {
    if (!SetBuff) {
        SetBuff = true;
        if (CharacterZombieBase* member = character.get()) {
            // The slot is asked before the first tick meets a shield, so
            // poison taken while shielded never shows its slot.
            member->ShowBuffDebuff(Type(), Duration);
            member->Hit(TickDamage, nullptr);
        }
    }
    Elapsedd += FrameTime();
    // Unlike flame, the poison tick looks at the member alone. It runs before Debuff::Update, so a
    // tick due in the frame that ends the poison still lands.
    if (TimeToDamage <= Elapsedd) {
        if (CharacterZombieBase* member = character.get()) member->Hit(TickDamage, nullptr);
        Elapsedd = 0;
    }
    Debuff::Update();
}

void PoisonDebuff::Remove() {
    Debuff::Remove();
    // Cleared so that the first-use step, slot and opening hit, would run again if this object
    // were applied once more.
    SetBuff = false;
    Elapsedd = 0;
    TimeToDamage = 0;
}
