// Placeholder bodies of the level director, its loader, gate and darkness;
// replaced as they are built.
#include "battle/DarkModeControl.h"
#include "battle/GateCompletedController.h"
#include "battle/LevelZombieManager.h"
#include "battle/PhaseManager.h"
#include "engine/Log.h"

void PhaseManager::ScanMap() { engine::Log::Error("PENDING"); }
// MissionIngameManager::CompleteMission calls this when the scene has a director, so a counted
// completion leaves an error line here and changes no room or gate.
void PhaseManager::MissionRoomCompleted() { engine::Log::Error("PENDING"); }
void PhaseManager::SetCharacterMoveGate() { engine::Log::Error("PENDING"); }
void PhaseManager::SetGateInfoText(const std::string&) { engine::Log::Error("PENDING"); }
// The co_return makes this body a coroutine; without it the function would run off its end with no
// Sequence to return. It ends without waiting and leaves the clock fields as they are.
engine::Sequence PhaseManager::CountdownTimeLevelBonus() { engine::Log::Error("PENDING"); co_return; }
// StartGame calls this and SpawnAirDrop in levels that are not bonus levels; both return without a
// log line.
void PhaseManager::SpawnTeamate(bool) {}
void PhaseManager::SpawnAirDrop() {}
// Null also means that there is no current room, so callers have to test the result before using
// it.
RoomController* PhaseManager::CurrentRoom() const { engine::Log::Error("PENDING"); return nullptr; }

void GateCompletedController::OnShow() {}
void GateCompletedController::OnHide() {}
void GateCompletedController::OnFirstFrame() {}
void GateCompletedController::SetOpenGate(bool) { engine::Log::Error("PENDING"); }
void GateCompletedController::SetInfoMissionText(const std::string&) { engine::Log::Error("PENDING"); }
void GateCompletedController::SetGateCompleted() { engine::Log::Error("PENDING"); }
void GateCompletedController::CheckActiveWaypoint(bool) { engine::Log::Error("PENDING"); }
void GateCompletedController::RegisterListeners(bool) {}
void ColliderCompletedGate::OnContactBegin(engine::Collider&) { engine::Log::Error("PENDING"); }

// An override replaces the base method, so the base has to be called by name for the singleton's
// own set-up to run.
void DarkModeControl::OnCreate() { SingletonBehaviour<DarkModeControl>::OnCreate(); }
void DarkModeControl::SetDarkTheme(float) { engine::Log::Error("PENDING"); }
void DarkModeControl::SetDark() { engine::Log::Error("PENDING"); }
void DarkModeControl::SetClose() { engine::Log::Error("PENDING"); }
void DarkModeControl::CloseDark(float) { engine::Log::Error("PENDING"); }
void DarkModeControl::FollowCharacter(engine::Transform*) { engine::Log::Error("PENDING"); }

void LevelZombieManager::OnCreate() { SingletonBehaviour<LevelZombieManager>::OnCreate(); }
void LevelZombieManager::Load(int) { engine::Log::Error("PENDING"); }
void LevelZombieManager::LoadLevel(int) { engine::Log::Error("PENDING"); }
std::string LevelZombieManager::LevelPath(int) { engine::Log::Error("PENDING"); return {}; }
// Finishes at once, with no wait and no log line, as does DelayShowEndFade.
engine::Sequence LevelZombieManager::DelayLoadScene() { co_return; }
engine::Sequence LevelZombieManager::DelayShowEndFade() { co_return; }
void LevelZombieManager::Instantiate() { engine::Log::Error("PENDING"); }
