/*
 * Hands its own object to the level director on a "Player" contact, so that the director can match
 * the trigger to its wave.
 */
#include "battle/ColliderRangeSpawnZombieController.h"

#include "battle/PhaseManager.h"
#include "engine/physics/Collider.h"

void ColliderRangeSpawnZombieController::OnContactBegin(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckColliderSpawnOfRoom(&gameObject());
    // Each wave's trigger fires once.
    gameObject().SetActive(false);
}
