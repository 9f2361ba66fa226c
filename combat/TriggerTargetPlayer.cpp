/*
 * Stores the given zombie in place of the one before.
 */
#include "combat/TriggerTargetPlayer.h"

#include "combat/ZombieBase.h"

void TriggerTargetPlayer::SetupZombie(ZombieBase* value) { zombie = value; }
