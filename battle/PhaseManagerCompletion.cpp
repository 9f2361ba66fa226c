// The level director's end of a level: the completion test by the level's
// kind, the exit gate and the win (with a boss level's skin prize).
#include <algorithm>
#include <string>
#include <vector>

#include "battle/GateCompletedController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "battle/ZombieModeManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/core/EventDispatcher.h"

namespace {

// A boss level may give one alive hero a skin it does not own yet: the hero
// and the skin are drawn at random among those that can still be offered.
void PickNewSkinPrize(ZombieModeManager& battle) {
    std::vector<int> ids = battle.ListIdCharacterAliveCanGetSkin();
    if (ids.empty()) return;
    GameData* data = GameData::I();
    if (!data) return;
    const std::vector<GetNewSkinCharacterData> offers = data->ListSkinCharacterCanGetNew();
    if (offers.empty()) return;
    auto offerOf = [&offers](int id) {
        return std::find_if(offers.begin(), offers.end(),
                            [id](const GetNewSkinCharacterData& e) { return e.characterID == id; });
    };
    for (size_t i = ids.size(); i-- > 0;)
        if (offerOf(ids[i]) == offers.end()) ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
    if (ids.empty()) return;
    const int character = ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
    const std::vector<int>& skins = offerOf(character)->listIdSkinGetNew;
    if (skins.empty()) return;
    const int skin = skins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
    battle.isFreeSkin = false;
    battle.SetNewSkinUnlock(character, skin);
}

}  // namespace

void PhaseManager::CheckCompletedAll() {
    if (isCompletedAll) {
        // A revive after the bonus clock ran out (the win was refused while
        // the squad was down) must still end the level.
        if (levelType == LevelType::Bonus) CheckWin();
        return;
    }
    const RoomController* room = CurrentRoom();
    if (!room) {
        engine::Log::Error("PhaseManager: no room " + std::to_string(indexCurrentRoom) +
                           " to test for completion; the level cannot be completed");
        return;
    }
    const bool zombiesDone = room->IsTotalZombieOfRoomClear();
    bool met = false;
    switch (levelType) {
        case LevelType::Normal:
            met = zombiesDone;
            break;
        case LevelType::Boss:
            met = zombiesDone && room->IsAllBossDefeated();
            break;
        case LevelType::Dark:
        case LevelType::Mission:
        case LevelType::Rescue:
            met = zombiesDone && room->IsTotalMissionCompleted();
            break;
        case LevelType::Bonus:
            if (zombiesDone) {
                isCompletedAll = true;
                CheckWin();
            }
            return;
        default:
            return;  // a kind no level has never completes
    }
    if (!met) return;
    isCompletedAll = true;
    if (GateCompletedController* gate = gateCompletedController.get())
        gate->SetOpenGate(true);
    else
        engine::Log::Error("PhaseManager: the level has no exit gate to open; the level cannot be won");
}

void PhaseManager::CheckWin() {
    ZombieModeManager* battle = ZombieModeManager::Exists() ? ZombieModeManager::Instance() : nullptr;
    if (battle && (battle->isWin || battle->isLose)) return;
    if (!isCompletedAll) return;
    if (levelType == LevelType::Boss && battle) PickNewSkinPrize(*battle);
    if (levelType == LevelType::Bonus) {
        StopSequence("CountdownTimeLevelBonus");
        EventDispatcherExtension::PostEvent(this, EventID::LevelBonusTimeup);
    }
    EventDispatcherExtension::PostEvent(this, EventID::Win);
}

void PhaseManager::MissionRoomCompleted() {
    if (RoomController* room = CurrentRoom())
        room->MissionCompleted();
    else
        engine::Log::Error("PhaseManager: a mission was completed with no room " + std::to_string(indexCurrentRoom));
    CheckCompletedAll();
}

void PhaseManager::SetCharacterMoveGate() {
    GateCompletedController* gate = gateCompletedController.get();
    if (!gate) {
        engine::Log::Error("PhaseManager: the squad reached a gate the level does not have");
        return;
    }
    gate->SetGateCompleted();
    if (!ZombieModeManager::Exists()) return;
    ZombieModeManager* battle = ZombieModeManager::Instance();
    battle->isJoystickMove = false;
    battle->SetAllCharacterMoveCenterGateComplete(&gate->transform());
}

void PhaseManager::SetGateInfoText(const std::string& text) {
    if (GateCompletedController* gate = gateCompletedController.get()) gate->SetInfoMissionText(text);
}
