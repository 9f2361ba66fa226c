#pragma once
// The charging boss (Boss_10). Each attack is drawn ahead: a charge
// ("attack", one attack in five) or a melee strike ("attack2"). The charge
// starts from up to `rangeCanAttackSkill1Player` away at any height: the
// boss stops being a trigger (so it collides with the squad) and is thrown
// at its target by an impulse. The strike needs the ordinary attack range
// and at most 1 unit of height. After either, the boss stands, becomes a
// trigger again, draws its next attack and resumes the chase 0.2 s later.
//
// Its death is the generic boss's with Boss_10's keys, without the
// completed-mission flourish, and its defeat event goes out on every
// defeat of the first play-through.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/ZombieBase.h"
#include "data/BossConfig.h"
#include "data/GameTypes.h"
#include "engine/Sequence.h"

class Boss10ZombieController : public ZombieBase {
public:
    static constexpr float kChargeChance = 0.2f;
    static constexpr float kChargeImpulse = 20;
    static inline const std::string kChargeAttack = "attack";
    static inline const std::string kStrikeAttack = "attack2";
    static constexpr std::string_view kChargeSequence = "ChargeImpulse";

    BossType bossType = BossType::Boss_10;
    std::optional<BossInfoConfig> bossInfoConfig;  // looked up at creation
    int64_t valueCollect = 0;                      // not used
    // The animation of the next attack: kChargeAttack or kStrikeAttack.
    std::string attack = kStrikeAttack;
    float rangeCanAttackSkill1Player = 5;  // charge range

    void OnCreate() override;
    void OnRemove() override;
    void SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie, int waveID) override;
    void InitZombiePrivate() override;
    void CheckEnemyFollowPlayer() override;
    void Attack() override;
    void ActionDeadPrivate() override;
    void SetDamePrivate(int64_t value) override;
    // Draws the next attack: the charge when a uniform draw in [0, 1] is at
    // most kChargeChance, else the strike.
    void RandomAttackAnim();
    void StartWaitFollowPlayer(bool value);

    bool IsChargeNext() const { return attack == kChargeAttack; }
    // The charge's direction: towards the target (zero when on it), else
    // the way the skeleton faces.
    engine::Vec2 ChargeDirection() const;

protected:
    void OnLose(engine::Component* sender, const std::any& param) override;

private:
    static engine::Sequence ThrowCharge(Boss10ZombieController* self);
    void OnAttackCompleted();
    void OnDieCompleted();
    void SetBodyTrigger(bool trigger);
};
