#pragma once
// The coin zombie: it wanders and never looks for a target, drops a burst
// of 2 to 4 coins when killed (by the chance of its stats row), and at the
// battle's win walks back into its spawn hole and vanishes.
#include "combat/ZombieBase.h"

class ZombieCoinController : public ZombieBase {
public:
    void OnCreate() override;
    void OnRemove() override;
    void InitZombie() override;
    void Attack() override;
    void ActionDeadPrivate() override;
    void SpawnCoin(int min, int max) override;
    void SpawnCoinDead() override;

protected:
    void OnWin(engine::Component* sender, const std::any& param) override;
    void OnLose(engine::Component* sender, const std::any& param) override;
    void OnPlayerRevive(engine::Component* sender, const std::any& param) override;

private:
    void ListenOwn(bool add);
    bool listeningOwn_ = false;
};
