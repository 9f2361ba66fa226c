#pragma once
// The poison thrower: while it chases, a countdown runs; once it is at 0
// and the target is within `rangeTargetAxit`, it stops and throws a volley
// of three flasks, each at the spot its target stood on when that throw
// began, then chases again with the countdown reset. It never starts a
// melee attack by itself.
#include "combat/ZombieBase.h"
#include "engine/Object.h"

class ZombieFireAxitController : public ZombieBase {
public:
    static constexpr int kThrowsPerVolley = 3;
    static constexpr float kFlaskArc = 7;
    static constexpr float kFlaskSpeed = 1.5f;  // units per second

    float originalRangeTargetAxit = 9;
    float rangeTargetAxit = 9;
    engine::Ref<engine::GameObject> posFire;  // where the flasks leave from
    float timeDelayFire = 4;                  // seconds between volleys
    float _timeCountDown = 0;
    bool isThrowing = false;
    bool isThrowBoom = false;

    void SetupStatsDataPrivate() override;
    void InitZombiePrivate() override;
    void Tick() override;
    void CheckEnemyFollowPlayer() override;
    void Attack() override;
    void ActionDeadPrivate() override;

    void SetRangeTargetAxit(float value) { originalRangeTargetAxit = rangeTargetAxit = value; }
    engine::Sequence AttackAxit();
    void ThrowAxit();

private:
    void LaunchFlask(engine::Vec2 at);
};
