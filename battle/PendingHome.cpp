// Placeholder bodies of the home battlefield; replaced as they are built.
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/PhaseManager.h"
#include "battle/SlotSpawnCharacterController.h"
#include "engine/Log.h"

// PhaseManager::OnFirstFrame calls this just before it schedules the map scan. No slot is built,
// and spawnedAllSlot keeps its value.
void PhaseManager::SpawnCharacter() { engine::Log::Error("PENDING"); }
void PhaseManager::SpawnSlotCharacterStartHome() { engine::Log::Error("PENDING"); }
void PhaseManager::HideSlotSpawnCharacter() { engine::Log::Error("PENDING"); }
void PhaseManager::UpdateSlotSpawnCharacter() { engine::Log::Error("PENDING"); }
// Gives null whatever the list holds, which callers must read as no point found.
GroundPosSpawnZombieController* PhaseManager::GetClosestPosGroundSpawnZombie(
    const std::vector<engine::Ref<GroundPosSpawnZombieController>>&) const { engine::Log::Error("PENDING"); return nullptr; }
GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombieIdleInHome() const { engine::Log::Error("PENDING"); return nullptr; }
void PhaseManager::SpawnZombieIdleInHome() { engine::Log::Error("PENDING"); }
void PhaseManager::StopSpawnZombieIdleInHome() { engine::Log::Error("PENDING"); }
// The lone co_return makes this a coroutine that ends without spawning, waiting or logging.
engine::Sequence PhaseManager::SpawnZombieIdleInHomeIE() { co_return; }

void SlotSpawnCharacterController::SetIdChar(int) { engine::Log::Error("PENDING"); }
void SlotSpawnCharacterController::InitData() { engine::Log::Error("PENDING"); }
void SlotSpawnCharacterController::OnPressed() { engine::Log::Error("PENDING"); }
