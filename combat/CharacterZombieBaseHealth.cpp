// The squad member's survival: hits and the two shields, heals and health
// bonuses, the buff and debuff lists with the effects and status slots shown
// for them, death with the corpse, the end of a level and the revive.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "combat/Buff.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterZombieBase.h"
#include "combat/SquadBattleState.h"
#include "data/AchievementTriggers.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"

namespace {

// Takes a squad member through hits, timed effects, death, the end of a level and the return to
// play. A hit passes canAim, then the timed shield, then the one-hit shield, and only then costs
// health; reaching 0 leads to Dead. Dead, Win and Lose stop the member through DisableAllStatus,
// and ActiveAllStatus puts it back into play. Buffs and debuffs are only queued when applied or
// removed, and the next HandleBuffs or HandleDebuffs merges the queues. The strings registered
// here are the names that Invoke and CancelInvoke use below, so both places must spell them alike.
const bool kRegistered = [] {
    engine::Operations::Register<CharacterZombieBase>("ClearAllDebuff", &CharacterZombieBase::ClearAllDebuff);
    engine::Operations::Register<CharacterZombieBase>("ClearAllBuff", &CharacterZombieBase::ClearAllBuff);
    engine::Operations::Register<CharacterZombieBase>("DeativeShield", &CharacterZombieBase::DeativeShield);
    return true;
}();

constexpr float kAbsorbedHitUnhittable = 0.2f;  // seconds after the one-hit shield takes a hit
constexpr float kClearListsDelay = 0.5f;
constexpr float kShieldBreakLife = 2.0f;
constexpr float kBloodLife = 3.0f;
constexpr float kShadowShiftAtDeath = 0.5f;
constexpr double kSwitchedOffTarget = 1.0;  // real seconds

// Float to 32-bit integer, truncated toward zero, saturating at the range
// (NaN counts as 0).
int32_t TruncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    // The bound is 2^31, which a float holds exactly, while the largest int32_t would round up to
    // it. Values from there on are caught first because casting them would be undefined behaviour.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Works like TruncateToInt32 with 2^63 as the bound, for health amounts that may not fit 32 bits.
int64_t TruncateToInt64(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    // A sum overflows only when both values have the same sign, so the sign of `b` alone tells
    // which end of the range was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

// A pooled effect at `position`, handed back after `seconds`.
void PooledEffect(NamePrefabPool key, engine::Vec3 position, float seconds) {
    // Effects are decoration here: without a pool, or when it hands out nothing, the caller
    // carries on with no effect.
    if (!PoolingManager::Exists()) return;
    PoolingManager* pools = PoolingManager::Instance();
    if (engine::GameObject* obj = pools->GetObject(key, position)) pools->DisableObject(obj, seconds);
}

// The list step shared by buffs and debuffs: update the active entries, take
// the arriving ones in, drop the ending ones (first occurrence, by identity).
template <class T, class InPlay>
void HandleList(std::vector<std::shared_ptr<T>>& active, std::vector<std::shared_ptr<T>>& arriving,
                std::vector<std::shared_ptr<T>>& ending, InPlay inPlay) {
    if (!active.empty()) {
        // An update may queue entries (its own end, a replacement) and may
        // end the member: the walk goes over this frame's entries, and once
        // the member is out of play (a poison tick killed it) the rest wait,
        // so a corpse is never healed in its dying frame.
        const std::vector<std::shared_ptr<T>> snapshot = active;
        // The copy shares ownership, so an entry outlives its own Update even if that update
        // empties the member's lists.
        for (const auto& entry : snapshot) {
            if (!inPlay()) break;
            entry->Update();
        }
    }
    // Merging after the walk means an arriving entry gets its first Update in the next call.
    // Arrivals go in before the endings come out, so an entry that is in both queues is added and
    // then removed, without having been updated.
    active.insert(active.end(), arriving.begin(), arriving.end());
    arriving.clear();
    for (const auto& entry : ending) {
        // An entry queued twice for its end is erased once; the second search finds nothing and is
        // skipped.
        auto it = std::find(active.begin(), active.end(), entry);
        if (it != active.end()) active.erase(it);
    }
    ending.clear();
}

// Replaces by name in two queued halves, so that both happen in one merge: with an active A and a
// second A applied, the next HandleList appends the new one and erases the old one, and the
// updates in between still go to the old one.
template <class T>
void ApplyToList(std::shared_ptr<T> entry, std::vector<std::shared_ptr<T>>& active,
                 std::vector<std::shared_ptr<T>>& arriving, std::vector<std::shared_ptr<T>>& ending) {
    const std::string name = entry->Name();
    // The older one of the same name ends without its own end step, so what
    // it changed on the member stays until the newer one's end restores it.
    for (const auto& old : active)
        if (old->Name() == name) {
            ending.push_back(old);
            break;
        }
    arriving.push_back(std::move(entry));
}

// Turns the raw pointer, which an entry can pass as its own `this`, into a shared one. The ending
// queue then keeps the entry alive until the merge compares it by address. Null is ignored.
template <class T>
void QueueEnding(T* entry, std::vector<std::shared_ptr<T>>& active, std::vector<std::shared_ptr<T>>& ending) {
    if (!entry) return;
    for (const auto& e : active)
        if (e.get() == entry) {
            ending.push_back(e);
            return;
        }
    // Not active (yet): an arriving entry that ends before its first update
    // is found by identity all the same when the lists are merged.
    if (std::shared_ptr<T> owned = entry->weak_from_this().lock()) ending.push_back(std::move(owned));
}

}  // namespace

// --- Hits and shields -------------------------------------------------------

void CharacterZombieBase::Hit(int64_t dame, engine::GameObject* targetToActive) {
    // Comes before the checks below, so the object is switched off even when the member itself
    // ignores the hit.
    if (targetToActive && targetToActive->IsAlive()) SwitchOffForAWhile(*targetToActive);
    // canAim also decides whether the member can be hurt: it is false during the pause after an
    // absorbed hit and after DisableAllStatus, so a dead member takes no more hits.
    if (!canAim) return;
    // Tested before the one-hit shield, so that hits during the timed shield do not use the other
    // one up.
    if (isTimeShield) {
        const engine::Vec3 p = transform().position();
        PooledEffect(NamePrefabPool::ShieldBreak, {p.x, p.y + 1, 0}, kShieldBreakLife);
        if (CharacterAudioController* audio = characterAudioControl.get()) audio->ShotAudioClip("DodgeHit");
        return;
    }
    if (shieldActivated) {
        // The shield swallows one hit whatever its size, then the member is unhittable for 0.2
        // seconds, so a second hit in the same moment does not reach its health. The named
        // sequence is stopped first to keep a single countdown.
        shieldActivated = false;
        StopSequence("DelayCanAim");
        StartSequence("DelayCanAim", DelayCanAim(kAbsorbedHitUnhittable));
        return;
    }
    // Damage below 0 counts as 0: a hit never heals.
    const int64_t damage = std::max<int64_t>(dame, 0);
    // Health stops at 0, which the test below relies on: 30 health and a hit of 50 give -20,
    // stored as 0, and the member dies.
    currentHealth = currentHealth - damage > 0 ? currentHealth - damage : 0;
    RefreshHealthBar();
    if (currentHealth == 0) {
        if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
        Dead();
    }
}

void CharacterZombieBase::SwitchOffForAWhile(engine::GameObject& target) {
    target.SetActive(false);
    // Real time, and not one of the member's own sequences: the object comes
    // back even when this hit ends the member and its sequences are stopped.
    engine::Ref<engine::GameObject> ref(&target);
    // The call holds a Ref instead of a raw pointer, so an object destroyed within that second is
    // skipped rather than touched.
    engine::Tweens()
        .DelayedCall(static_cast<float>(kSwitchedOffTarget),
                     [ref] {
                         if (engine::GameObject* obj = ref.get()) obj->SetActive(true);
                     })
        ->SetUpdate(true);
}

// Stopping this during the wait leaves canAim false. Code that stops the member's sequences must
// therefore set canAim itself, as DisableAllStatus and ActiveAllStatus do.
engine::Sequence CharacterZombieBase::DelayCanAim(float seconds) {
    canAim = false;
    co_await engine::Wait::Seconds(seconds);
    canAim = true;
}

void CharacterZombieBase::ActiveShieldTime(bool isRevive) {
    shieldActivated = true;
    isTimeShield = true;
    // Hiding works although both shield flags are already set, because SetActiveVFXBuffDebuff
    // refuses only to show poison on a shielded member.
    SetActiveVFXBuffDebuff(BuffDebuffType::PoisonDebuff, false);
    ActiveShield();
    // Drops the pending end of an earlier shield. Otherwise a shield renewed one second before its
    // end would be gone after that second instead of lasting the full `t`.
    engine::CancelInvoke(*this, "DeativeShield");
    const float t = isRevive ? ItemIngameStatsConfig::ShieldReviveTimeActive : ItemIngameStatsConfig::ShieldNormalTimeActive;
    ShowItemUI(ItemIngameType::Shield, t);
    engine::Invoke(*this, "DeativeShield", t);
}

void CharacterZombieBase::DeativeShield() {
    DestroyShield();
    isTimeShield = false;  // the one-hit shield stays for the next hit
}

void CharacterZombieBase::ActiveShield() {
    engine::SkeletonAnimation* bubble = skeletonShield.get();
    // A bubble already on screen is left alone, so renewing the shield replays neither the spawn
    // animation nor the sound.
    if (!bubble || bubble->gameObject().activeSelf()) return;
    bubble->gameObject().SetActive(true);
    bubble->renderer.enabled = true;
    // The looping idle is queued behind the spawn on the same track, and only if the spawn could
    // be set.
    if (bubble->state.SetAnimation(0, "spawn", false)) bubble->state.AddAnimation(0, "idle", true, 0);
    if (CharacterAudioController* audio = characterAudioControl.get()) audio->ShotAudioClip("ShieldBattle");
}

void CharacterZombieBase::DestroyShield() {
    engine::SkeletonAnimation* bubble = skeletonShield.get();
    // Without a visible bubble there is no burst and no sound, so a repeated call has no effect.
    if (!bubble || !bubble->gameObject().activeSelf()) return;
    bubble->gameObject().SetActive(false);
    const engine::Vec3 p = transform().position();
    PooledEffect(NamePrefabPool::ShieldBreak, {p.x, p.y + 1, 0}, kShieldBreakLife);
    if (CharacterAudioController* audio = characterAudioControl.get()) audio->ShotAudioClip("DestroyShield");
}

// --- Death, statuses, end of level --------------------------------------------

void CharacterZombieBase::Dead() {
    // The flag goes up before any other step, so a further call, even one made while this one
    // runs, returns here and the death is announced once.
    if (isDead) return;
    isDead = true;
    DisableAllStatus();
    if (engine::CapsuleCollider* body = charCollider.get()) body->SetEnabled(false);

    engine::SkeletonAnimation* living = mainSkeleton.get();
    engine::SkeletonAnimation* corpse = deadSkeleton.get();
    if (living) living->renderer.enabled = false;
    if (corpse) {
        // The sign of the x scale holds the facing, so copying the scale makes the corpse lie the
        // way the member was looking.
        if (living) corpse->transform().SetLocalScale(living->transform().localScale());
        // Templates may keep the corpse switched off or only undrawn: both go.
        corpse->gameObject().SetActive(true);
        corpse->renderer.enabled = true;
    }
    if (CanvasCharacterController* bar = canvasCharacterController.get()) bar->gameObject().SetActive(false);
    if (corpse) corpse->state.SetAnimation(0, "die_red", false);

    const engine::Vec3 p = transform().position();
    static constexpr NamePrefabPool kBlood[] = {NamePrefabPool::Blood, NamePrefabPool::Blood0, NamePrefabPool::Blood1};
    // Range leaves out its upper bound, so the index is 0, 1 or 2; another entry in kBlood needs a
    // higher bound here.
    if (PoolingManager::Exists()) PooledEffect(kBlood[engine::Random::Range(0, 3)], {p.x, p.y + 2, 0}, kBloodLife);
    if (AudioManager::Exists()) {
        AudioManager::Instance()->Shot("Blood");
        AudioManager::Instance()->Shot("Die");
    }

    if (engine::SpriteRenderer* shadow = shadowFakeSpriteRender.get()) {
        const engine::Vec3 local = shadow->transform().localPosition();
        // Kept for Revive, which puts the shadow back. The shift follows the facing: a local x of
        // 0.1 becomes 0.6 facing right and -0.4 facing left.
        posShadowFakeSaved = {local.x, local.y};
        const bool facesRight = !living || living->transform().localScale().x >= 0;
        shadow->transform().SetLocalPosition(
            {local.x + (facesRight ? kShadowShiftAtDeath : -kShadowShiftAtDeath), local.y, local.z});
    }

    // The announcements come last, once the flags, the body and the corpse are in their final
    // state, so that whoever reacts finds a member that is fully dead.
    SetDeadPrivate();
    if (ISquadBattleState* battle = ISquadBattleState::Current()) battle->RemovePlayerToList(this);
    AchievementTriggers::SquadMemberDied();
    EventDispatcherExtension::PostEvent(this, EventID::PlayerDead, static_cast<engine::Component*>(this));
}

void CharacterZombieBase::DisableAllStatus() {
    // Must stay ahead of the two Invoke calls below, since a CancelInvoke without a name would
    // drop them too.
    engine::CancelInvoke(*this);
    StopAllSequences();
    if (isBot)
        if (engine::PathAgent* agent = aiPath.get()) agent->SetCanMove(false);
    canMove = false;
    canShoot = false;
    isShooting = false;
    canAim = false;
    // The lists may wait half a second because Dead, Win and Lose set their flag before coming
    // here, and with such a flag set HandleList updates no entry and new ones are refused.
    engine::Invoke(*this, "ClearAllDebuff", kClearListsDelay);
    engine::Invoke(*this, "ClearAllBuff", kClearListsDelay);
    if (engine::PhysicsBody* body = charRigidBody.get()) {
        // Clears the speed as the body goes kinematic, so the member does not keep sliding with
        // its last movement.
        body->SetVelocity({0, 0});
        body->SetBodyType(engine::BodyType::Kinematic);
    }
    isDoingMission = false;
    DisableAllVFX();
    DisableStatusPrivate();
    if (ISquadBattleState* battle = ISquadBattleState::Current()) battle->RemoveCurrentMission();
}

void CharacterZombieBase::ActiveAllStatus() {
    // Clears out what the earlier state left pending before the flags are set, so no old timer or
    // sequence can change them afterwards.
    engine::CancelInvoke(*this);
    StopAllSequences();
    isDead = false;
    isLose = false;
    if (engine::CapsuleCollider* collider = charCollider.get()) collider->SetEnabled(true);
    if (engine::PhysicsBody* body = charRigidBody.get()) {
        // Undoes the kinematic state from DisableAllStatus, and the zero velocity makes the member
        // start from rest.
        body->SetBodyType(engine::BodyType::Dynamic);
        body->SetVelocity({0, 0});
    }
    canMove = true;
    canShoot = true;
    // Needed even without a death: a DelayCanAim stopped above never gets to set it back.
    canAim = true;
    endAnimShooting = true;
    if (isBot) SetTargetMainPlayerBot();
    isDoingMission = false;
    StartFindEnemy();
}

void CharacterZombieBase::Win(engine::Transform* /*posNextMoveRoom*/) {
    if (isWin) return;
    isWin = true;
    // isWin is already set, so the lists are frozen, but DisableAllStatus is skipped because it
    // would clear canMove and halt a bot's path agent halfway through the gate.
    if (isMoveToGate) return;  // already on its way out through the gate
    DisableAllStatus();
    Idle();
}

void CharacterZombieBase::Lose() {
    // Setting the flag first makes a second call return at once and stops the lists from updating
    // while the member is being shut down.
    if (isLose) return;
    isLose = true;
    DisableAllStatus();
    Idle();
}

// --- Revive -------------------------------------------------------------------

void CharacterZombieBase::ReviveFullHealth() {
    currentHealth = maxHealth;
    RefreshHealthBar();
}

void CharacterZombieBase::Revive() {
    ReviveFullHealth();
    // A living member gets full health and nothing else; what follows undoes the steps of Dead.
    if (!isDead) return;
    ActiveAllStatus();
    // Has to follow ActiveAllStatus, whose CancelInvoke would otherwise drop the call that ends
    // this shield.
    ActiveShieldTime(true);
    // Returns the attack values to their originals. Clearing the lists runs no end step, so a
    // change made by a buff that was active at death would otherwise remain.
    percentCriticalDamage = originalPercentCriticalDamage;
    // Goes through the saturating helper, so a value beyond 32 bits ends at the limit instead of
    // wrapping.
    dameShoot = TruncateToInt32(static_cast<float>(originalDameShoot));
    shootSpeed = originalShootSpeed;
    if (engine::SkeletonAnimation* living = mainSkeleton.get()) living->renderer.enabled = true;
    if (engine::SkeletonAnimation* corpse = deadSkeleton.get()) {
        corpse->renderer.enabled = false;
        corpse->gameObject().SetActive(false);
    }
    if (CanvasCharacterController* bar = canvasCharacterController.get()) bar->gameObject().SetActive(true);
    if (engine::SpriteRenderer* shadow = shadowFakeSpriteRender.get())
        shadow->transform().SetLocalPosition({posShadowFakeSaved.x, posShadowFakeSaved.y, 0});
    RevivePrivate();
}

// Brings a member that did not die back into play, with the normal shield time. It leaves
// skeletons, bar and shadow as they are, since only Dead changes those. The shield comes last for
// the same reason as in Revive.
void CharacterZombieBase::FollowNotDead() {
    ActiveAllStatus();
    ReviveFullHealth();
    ActiveShieldTime(false);
}

// --- Health -------------------------------------------------------------------

void CharacterZombieBase::RefreshHealthBar() {
    if (CanvasCharacterController* bar = canvasCharacterController.get())
        bar->UpdateDisplayHealth(static_cast<float>(currentHealth), static_cast<float>(maxHealth));
}

void CharacterZombieBase::SetMaxHealth(int64_t v) {
    maxHealth = v;
    currentHealth = v;
    RefreshHealthBar();
}

// Both values grow by the same amount, so the missing health stays the same: 40 of 100 raised by
// 50 becomes 90 of 150.
void CharacterZombieBase::InscreaseMaxHealth(int64_t v) {
    maxHealth = SaturatingAdd(maxHealth, v);
    currentHealth = SaturatingAdd(currentHealth, v);
    RefreshHealthBar();
}

// `p` is a fraction of the maximum: with 200 and 0.25 both values grow by 50. Floats carry about
// seven digits, so very large maximums give a rounded amount.
void CharacterZombieBase::InscreaseMaxHealthWithPercent(float p) {
    InscreaseMaxHealth(TruncateToInt64(static_cast<float>(maxHealth) * p));
}

void CharacterZombieBase::InscreaseCurrentHealth(int v) {
    // Healing stops at the maximum: 90 of 100 plus 30 gives 100. The inner max keeps the upper
    // bound from falling below 0, because std::clamp needs its bounds in order.
    currentHealth = std::clamp<int64_t>(SaturatingAdd(currentHealth, v), 0, std::max<int64_t>(maxHealth, 0));
    RefreshHealthBar();
}

// Here `p` counts percent points, not a fraction as in InscreaseMaxHealthWithPercent: a maximum of
// 1000 and a `p` of 20 heal 10 x 20 = 200. With a maximum below 100 the amount is 0.
void CharacterZombieBase::InscreaseCurrentHealthWithPercent(float p) {
    // Whole hundredths of the maximum: 199 heals 1 x p.
    const float amount = static_cast<float>(maxHealth / 100) * p;
    InscreaseCurrentHealth(TruncateToInt32(amount));
}

// --- Buff and debuff lists ----------------------------------------------------

void CharacterZombieBase::ApplyDebuff(std::shared_ptr<Debuff> debuff) {
    // A member that is dead or has finished the level takes no new entries, which keeps the queues
    // from filling while nothing merges them into play.
    if (!debuff || isDead || isWin || isLose) return;
    ApplyToList(std::move(debuff), debuffs, newDebuffs, expriedDebuffs);
}

// Only queues the end; the debuff stays in the list until the next HandleDebuffs, so an entry may
// call this from its own Update.
void CharacterZombieBase::RemoveDebuff(Debuff* debuff) { QueueEnding(debuff, debuffs, expriedDebuffs); }

// Empties the queues as well, so no waiting entry can come back at the next merge. No end step is
// called, and what the entries changed on the member stays.
void CharacterZombieBase::ClearAllDebuff() {
    debuffs.clear();
    newDebuffs.clear();
    expriedDebuffs.clear();
}

void CharacterZombieBase::ApplyBuff(std::shared_ptr<Buff> buff) {
    if (!buff || isDead || isWin || isLose) return;
    ApplyToList(std::move(buff), buffs, newBuffs, expriedBuffs);
}

void CharacterZombieBase::RemoveBuff(Buff* buff) { QueueEnding(buff, buffs, expriedBuffs); }

void CharacterZombieBase::ClearAllBuff() {
    buffs.clear();
    newBuffs.clear();
    expriedBuffs.clear();
}

void CharacterZombieBase::HandleDebuffs() {
    // The condition is asked again before each entry, so a debuff that kills the member stops the
    // walk right there.
    HandleList(debuffs, newDebuffs, expriedDebuffs, [this] { return !isDead && !isWin && !isLose; });
}

void CharacterZombieBase::HandleBuffs() {
    HandleList(buffs, newBuffs, expriedBuffs, [this] { return !isDead && !isWin && !isLose; });
}

// --- Status effects and slots -------------------------------------------------

void CharacterZombieBase::SetActiveVFXBuffDebuff(BuffDebuffType buffType, bool active) {
    // Points at the member's own reference for the chosen effect, so the code after the switch
    // serves all three kinds and can store a newly fetched one.
    engine::Ref<engine::ParticleSystem>* held = nullptr;
    NamePrefabPool key = NamePrefabPool::None;
    engine::Vec3 local{0, 0, 0};
    switch (buffType) {
        case BuffDebuffType::HealthBuff:
            held = &buffHealthVFX;
            key = NamePrefabPool::BuffHealthVFX;
            break;
        case BuffDebuffType::PowBuff:
            held = &buffPowVFX;
            key = NamePrefabPool::BuffPowOnceVFX;
            break;
        case BuffDebuffType::PoisonDebuff:
            // A shielded member shows no poison.
            if (active && (shieldActivated || isTimeShield)) return;
            held = &poisonDebuffVFX;
            key = NamePrefabPool::PoisonDebuffVFX;
            local = {0, 1, 0};
            break;
        default:
            return;
    }
    // An effect is fetched once and then kept, played and stopped in place. The isPlaying tests
    // keep a repeated call from restarting it.
    if (engine::ParticleSystem* effect = held->get()) {
        if (active) {
            if (!effect->isPlaying()) effect->Play();
        } else if (effect->isPlaying()) {
            effect->Stop(true);
        }
        return;
    }
    // Hiding an effect that was never fetched needs no work, so only showing goes to the pool.
    if (!active || !PoolingManager::Exists()) return;
    const engine::Vec3 p = transform().position();
    engine::GameObject* obj =
        PoolingManager::Instance()->GetObject(key, {p.x + local.x, p.y + local.y, p.z + local.z}, &transform());
    if (!obj) return;
    // The world position passed above ignores the member's scale and rotation; setting the local
    // one places the effect at its offset within the member.
    obj->transform().SetLocalPosition(local);
    auto* effect = obj->GetComponentInChildren<engine::ParticleSystem>();
    if (!effect) {
        engine::Log::Warning(std::string("CharacterZombieBase: the pooled ") + std::string(ToString(key)) +
                             " has no particle system, handed back");
        obj->SetActive(false);
        return;
    }
    *held = effect;
}

void CharacterZombieBase::DisableAllVFX() {
    // The references are kept after stopping, so the next use plays the same effects again.
    for (engine::Ref<engine::ParticleSystem>* held : {&buffHealthVFX, &poisonDebuffVFX, &buffPowVFX})
        if (engine::ParticleSystem* effect = held->get()) effect->Stop(true);
}

void CharacterZombieBase::ShowBuffDebuff(BuffDebuffType buffType, float seconds) {
    CanvasCharacterController* bar = canvasCharacterController.get();
    if (!bar) return;
    // Slots and particle effects cover different kinds: speed and damage buffs have a slot but no
    // effect above, while PowBuff has an effect and no slot.
    switch (buffType) {
        case BuffDebuffType::HealthBuff:
        case BuffDebuffType::SpeedBuff:
        case BuffDebuffType::DamageBuff:
            bar->ActiveBuffAndDebuff(buffType, seconds);
            break;
        case BuffDebuffType::PoisonDebuff:
            if (!shieldActivated && !isTimeShield) bar->ActiveBuffAndDebuff(buffType, seconds);
            break;
        default:
            break;
    }
}

void CharacterZombieBase::ShowItemUI(ItemIngameType itemType, float seconds) {
    if (itemType != ItemIngameType::Shield) return;
    if (CanvasCharacterController* bar = canvasCharacterController.get()) bar->ActiveItem(itemType, seconds);
}
