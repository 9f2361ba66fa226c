#pragma once
// The winged boss (Boss_12). From each (re)initialisation to its death its
// wing animation loops on skeleton track 1 over whatever track 0 plays. It
// strikes with "attack" or "attack2" (drawn evenly), always to the same
// sound. At its death the wings stop, "die" plays, and when it ends a green
// burst (the "BossHitGreen" pool) is left 2 units above the boss while it
// fades out; the burst hands itself back once its particles have played.
// Its keys are Boss_12's; the defeat event goes out on every defeat of the
// first play-through.
#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "combat/ZombieBase.h"
#include "data/BossConfig.h"
#include "data/GameTypes.h"
#include "engine/skeleton/AnimationReference.h"

class Boss12ZombieController : public ZombieBase {
public:
    BossType bossType = BossType::Boss_12;
    std::optional<BossInfoConfig> bossInfoConfig;  // looked up at creation
    int64_t valueCollect = 0;                      // not used
    engine::AnimationReference wingAnimationReference{"wing"};

    void OnCreate() override;
    void OnRemove() override;
    void SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie, int waveID) override;
    void InitZombiePrivate() override;
    void Attack() override;
    void ActionDeadPrivate() override;
    void SetDamePrivate(int64_t value) override;
    void StartWaitFollowPlayer(bool value);

    const std::string& lastAttack() const { return lastAttack_; }
    // The burst left at the last death, while it is out of its pool.
    engine::GameObject* hitEffect() const { return hitEffect_.get(); }

protected:
    void OnLose(engine::Component* sender, const std::any& param) override;

private:
    // The strike at time scale 1 (a boss's attack does not follow the
    // table's attack speed): the hitbox at the "attack" event, then the chase.
    void PlayMeleeAnimationAtNormalPace(const std::string& name);
    void OnDieCompleted();

    std::string lastAttack_;
    engine::Ref<engine::GameObject> hitEffect_;
};
