#include "battle/PhaseManager.h"

#include <algorithm>
#include <string>

#include "battle/ZombieModeManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/core/EventDispatcher.h"
#include "combat/CharacterZombieBase.h"

void PhaseManager::OnCreate() {
    SingletonBehaviour<PhaseManager>::OnCreate();
    ISquadSpawner::Register(this, this);
}

void PhaseManager::OnFirstFrame() {
    const GameData* data = GameData::I();
    const LevelDataInfo* row = data ? data->GetLevelDataInfo(data->CurrentLevel()) : nullptr;
    if (row)
        levelDataInfo = *row;
    else
        engine::Log::Warning("PhaseManager: no level economy table; the level keeps the default coin values");
}

void PhaseManager::OnRemove() {
    ISquadSpawner::Withdraw(this);
    SingletonBehaviour<PhaseManager>::OnRemove();
}

void PhaseManager::SpawnIntoBattle(int id) {
    if (ZombieModeManager::Exists() && !ZombieModeManager::Instance()->HasCharacterStartSpawn(id)) SpawnNewCharacter(id);
}

void PhaseManager::StartGame() {
    phaseStarted = true;
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->PlayGame();
    StartSpawnSmallCoin();
    SpawnBigCoin();
}

void PhaseManager::CheckCompletedAll() {
    if (isCompletedAll && levelType == LevelType::Bonus) CheckWin();
}

void PhaseManager::CheckWin() {
    if (ZombieModeManager::Exists()) {
        const ZombieModeManager* battle = ZombieModeManager::Instance();
        if (battle->isWin || battle->isLose) return;
    }
    if (!isCompletedAll) return;
    if (levelType == LevelType::Bonus) {
        StopSequence("CountdownTimeLevelBonus");
        EventDispatcherExtension::PostEvent(this, EventID::LevelBonusTimeup);
    }
    EventDispatcherExtension::PostEvent(this, EventID::Win);
}

void PhaseManager::CheckMaxCountSpawnCharacterTeamate() {
    const GameData* data = GameData::I();
    const int owned = data ? data->NumberCharaterUnlock() : 0;
    maxCountCharacterTeamate = std::max(kMinTeamateCap, owned + kTeamateCapOverOwned);
}
