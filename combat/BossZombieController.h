#pragma once
// The generic boss: one class for every BossType, its voice and keys taken
// from the boss's row (BossProfile). It chases like any zombie, strikes with
// "attack" or "attack2" (drawn evenly) through its hitboxes, and at its
// death plays "die", fades out and goes back to its pool, while the defeat
// is recorded (progress, room, boss notice), the boss's achievement set and,
// on the first play-through, the first recorded defeat sent to analytics.
//
// Its appear sound plays each time a room spawns it, never when the pool
// first makes the object. A BossType outside Boss_1..Boss_12 plays no
// sound and sets no achievement; the defeat bookkeeping still runs.
#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "combat/ZombieBase.h"
#include "data/BossConfig.h"
#include "data/GameTypes.h"
#include "engine/Object.h"

class ZombieAttackCollider;
struct BossProfile;

class BossZombieController : public ZombieBase {
public:
    // Move speed per unit of run-animation speed of a boss's heavy gait.
    static constexpr float kBossMoveSpeedAnim = 0.1f;

    BossType bossType = BossType::Boss_1;
    // A second melee hitbox (optional); it deals the boss's damage too.
    engine::Ref<ZombieAttackCollider> bossCollider2;
    // The boss's roster entry, looked up at creation.
    std::optional<BossInfoConfig> bossInfoConfig;
    int64_t valueCollect = 0;                    // not used
    engine::Ref<engine::GameObject> targetCoinPos;  // not used

    void OnCreate() override;
    void OnRemove() override;
    void SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie, int waveID) override;
    void Attack() override;
    void ActionDeadPrivate() override;
    void SetDamePrivate(int64_t value) override;
    // Waits until the skeleton is there, then SetFollowPlayer(value).
    void StartWaitFollowPlayer(bool value);

    // The attack animation last started; empty before the first.
    const std::string& lastAttack() const { return lastAttack_; }

protected:
    void OnLose(engine::Component* sender, const std::any& param) override;

private:
    const BossProfile* profile() const;
    void OnDieCompleted();

    std::string lastAttack_;
};
