/*
 * Turns trigger contacts into damage. Begin and stay contacts are gated by separate flags and meet
 * in HitOther, which chooses the target by its tag and rolls the damage for that hit. StartHitStay
 * runs a sequence that keeps closing and reopening the stay flag, and EndHitStay stops it with the
 * flag open.
 */
#include "combat/TriggerDamageEnemyController.h"

#include "engine/World.h"

#include <string>

#include "combat/CharacterZombieBase.h"
#include "combat/DecorHitTarget.h"
#include "combat/ZombieBase.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace {

engine::Sequence StayCycle(TriggerDamageEnemyController* self) {
    for (;;) {
        // With 0.05 seconds blocked and a frame of about 0.017 seconds, one cycle takes roughly
        // 0.067 seconds, or about 15 open windows a second.
        self->canHitStay = false;
        co_await engine::Wait::Seconds(self->timeCanHitStay);
        self->canHitStay = true;
        // The open window lasts as long as the last frame did, so the stay
        // hits of one frame's physics steps get through.
        co_await engine::Wait::Seconds(self->gameObject().world().engine().clock().deltaTime());
    }
}

}  // namespace

void TriggerDamageEnemyController::SetDame(int64_t damage, bool critical, CharacterZombieBase* member) {
    // A negative amount is stored as 0. The value counts only while no member is bound, since
    // RollDame asks the member first.
    dame = damage < 0 ? 0 : damage;
    isCritical = critical;
    charBase = member;
}

void TriggerDamageEnemyController::StartHitStay() {
    if (!canHitStay) return;
    StopSequence(kStayCycle);
    StartSequence(std::string(kStayCycle), StayCycle(this));
}

void TriggerDamageEnemyController::EndHitStay() {
    if (canHitStay) return;
    StopSequence(kStayCycle);
    canHitStay = true;
}

void TriggerDamageEnemyController::OnContactBegin(engine::Collider& other) {
    if (canHit) HitOther(other);
}

void TriggerDamageEnemyController::OnContactStay(engine::Collider& other) {
    if (canHitStay) HitOther(other);
}

int64_t TriggerDamageEnemyController::RollDame() const {
    if (const CharacterZombieBase* member = charBase.get()) return member->RandomDame();
    return dame;
}

void TriggerDamageEnemyController::HitOther(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag("Enemy")) {
        if (auto* zombie = go.GetComponent<ZombieBase>()) zombie->Hit(RollDame(), isCritical);
    }
    if (go.CompareTag("DynamiteBox")) {
        if (auto* box = go.GetComponent<DecorHitTarget>()) box->Hit(RollDame());
    }
}
