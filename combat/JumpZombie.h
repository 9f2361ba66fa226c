#pragma once
// The leaping zombie: from within its leap range (but out of melee reach)
// it jumps onto the spot where its target stood when the leap began, lands
// and chases on. No attack starts during a leap and no leap during an
// attack; killed in mid-air it stops where it is and dies there.
#include "combat/ZombieBase.h"

class JumpZombie : public ZombieBase {
public:
    bool justJump = false;     // a leap or its landing is under way
    float jumpForce = 2;       // height of the leap's arc
    float jumpDuration = 0.6f;  // seconds of the leap

    void SetupStatsDataPrivate() override;
    void InitZombie() override;
    void InitZombiePrivate() override;
    void Attack() override;
    void JumpToPlayer() override;
    void ActionDeadPrivate() override;
    void WaitForNextJump() { justJump = false; }
};
