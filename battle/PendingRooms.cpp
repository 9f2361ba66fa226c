// Placeholder bodies of the rooms, waves and spawn points; replaced as
// they are built.
#include "battle/ColliderRangeSpawnZombieController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/MissionInLevelController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "engine/Log.h"

void RoomController::OnShow() {}
void RoomController::OnHide() {}
void RoomController::OnFirstFrame() { engine::Log::Error("PENDING"); }
void RoomController::SetupStart() { engine::Log::Error("PENDING"); }
// StartGame calls this on the current room for every level type, before the steps that depend on
// the type.
void RoomController::StartGameTimeCountDown() { engine::Log::Error("PENDING"); }
// StartGame reaches this in Dark, Mission and Rescue levels, after its teammate, coin and air-drop
// calls.
void RoomController::ActiveNextMission() { engine::Log::Error("PENDING"); }
void RoomController::DeativeAllMission() { engine::Log::Error("PENDING"); }
void RoomController::HideWayPoint(bool) { engine::Log::Error("PENDING"); }
// Logs and then ends through co_return, which keeps the body a coroutine; the argument is ignored
// and nothing is spawned.
engine::Sequence RoomController::SpawnZombieIE(int) { engine::Log::Error("PENDING"); co_return; }
void RoomController::SpawZombie(int) { engine::Log::Error("PENDING"); }
void RoomController::CheckCanSpawnZombie(int) { engine::Log::Error("PENDING"); }
void RoomController::RespawZombie(ZombieBase*, int) { engine::Log::Error("PENDING"); }
void RoomController::RemoveBossInList(ZombieBase*) { engine::Log::Error("PENDING"); }
void RoomController::SpawBoss() { engine::Log::Error("PENDING"); }
void RoomController::GetBossSpawnCount() { engine::Log::Error("PENDING"); }
// The result is a pointer so that it can be null; a caller has to test it before reading any
// field.
const ZombieInfo* RoomController::GetInfoZombieSpawn(int) const { engine::Log::Error("PENDING"); return nullptr; }
void RoomController::CheckNextTurnOfWave(int) { engine::Log::Error("PENDING"); }
// True for every index, so code that waits for a wave to finish spawning is not held up here.
bool RoomController::IsWaveZombieFinishSpawn(int) const { engine::Log::Error("PENDING"); return true; }
// Gives the same answer as the wave test above, so the two cannot disagree.
bool RoomController::IsTurnOfWaveZombieFinishSpawn(int) const { engine::Log::Error("PENDING"); return true; }
void RoomController::WinChecking() { engine::Log::Error("PENDING"); }
// The return type needs some key, so every zombie type gets ZombieNormal; the error line is the
// one sign that no real choice was made.
NamePrefabPool RoomController::GetNameZombiePooling(ZombieType) { engine::Log::Error("PENDING"); return NamePrefabPool::ZombieNormal; }
NamePrefabPool RoomController::GetNameBossPooling(BossType) { engine::Log::Error("PENDING"); return NamePrefabPool::Boss1; }
engine::Sequence RoomController::TimePlayWaveCountDown() { co_return; }
void RoomController::ShowKillProgress() { engine::Log::Error("PENDING"); }

void GroundPosSpawnZombieController::PlaySpawnAnim() { engine::Log::Error("PENDING"); }
void ColliderRangeSpawnZombieController::OnContactBegin(engine::Collider&) { engine::Log::Error("PENDING"); }

// The zone, the arrow and isMissionActivate stay as they were, here and in DisableStatusMission,
// so neither call changes the mission's state.
void MissionInLevelController::ActiveStatusMission(bool) { engine::Log::Error("PENDING"); }
void MissionInLevelController::DisableStatusMission() { engine::Log::Error("PENDING"); }
void MissionInLevelController::ActiveWaypoint(bool) { engine::Log::Error("PENDING"); }

void PhaseManager::CheckColliderSpawnOfRoom(engine::GameObject*) { engine::Log::Error("PENDING"); }
// Ends at once without looking at phaseStarted, and leaves no log line.
engine::Sequence PhaseManager::WaitZombieSpawn(int) { co_return; }
void PhaseManager::SpawnZombieOfRoom(int) { engine::Log::Error("PENDING"); }
GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombieRandom(int) const { engine::Log::Error("PENDING"); return nullptr; }
const ZombieInfo* PhaseManager::GetInfoZombie() const { engine::Log::Error("PENDING"); return nullptr; }
// Gives the same key as RoomController::GetNameZombiePooling, whatever the type.
NamePrefabPool PhaseManager::GetNameZombiePooling(ZombieType) { engine::Log::Error("PENDING"); return NamePrefabPool::ZombieNormal; }
void PhaseManager::CalculatePartOfMap() { engine::Log::Error("PENDING"); }
const PartOfMapInfo* PhaseManager::CurrentPartCharacterZone() const { engine::Log::Error("PENDING"); return nullptr; }
GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombie() const { engine::Log::Error("PENDING"); return nullptr; }
