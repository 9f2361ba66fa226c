/*
 * Brings the level up and starts play. Creation publishes the director to the roster and the
 * camera, the first frame reads the economy row and gathers the spawn points, and StartGame then
 * splits into a bonus branch and one for the other level types. In a bonus level a one-second
 * sequence restarts itself until the clock is used up, then sets the completion flags and asks for
 * the win check. StartGame sets phaseStarted last, so code waiting for that flag runs after the
 * start steps have been called.
 */
#include "battle/PhaseManager.h"

#include <algorithm>
#include <string>

#include "battle/BattleDisplay.h"
#include "battle/CameraController.h"
#include "battle/DarkModeControl.h"
#include "battle/GateCompletedController.h"
#include "battle/RoomController.h"
#include "battle/ZombieModeManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/audio/AudioManager.h"
#include "framework/text/AbbrevationUtility.h"

namespace {

// Names the sequence for both stopping and starting it, so every use has to pass this same
// constant.
constexpr const char* kBonusClock = "CountdownTimeLevelBonus";
constexpr const char* kGameplayMusic = "BGGameplay";

}  // namespace

// ---- Life of the level ----------------------------------------------------------

void PhaseManager::OnCreate() {
    // When this check fails, the squad spawner is not registered and the camera keeps the bounds
    // it has.
    if (!CheckInstance()) return;
    ISquadSpawner::Register(this, this);
    // The camera of the play scene is made before the level; a level loaded
    // without one (a tool, a test) keeps its bounds to itself.
    if (!cameraBounds)
        engine::Log::Warning("PhaseManager: the level has no camera bounds; the camera is not limited");
    else if (CameraController::Exists())
        CameraController::Instance()->SetCameraBoundaries(cameraBounds.get());
}

void PhaseManager::OnFirstFrame() {
    const GameData* data = GameData::I();
    // Null both when there is no game data and when the table gives no row; the level then runs on
    // the defaults of levelDataInfo.
    const LevelDataInfo* row = data ? data->GetLevelDataInfo(data->CurrentLevel()) : nullptr;
    if (row)
        levelDataInfo = *row;
    else
        engine::Log::Warning("PhaseManager: no level economy table; the level keeps the default coin values");

    // Cleared first so that the list holds the points of the current ranges alone. Empty
    // references are skipped below, so users of the list start from real points.
    listGroundSpawnZombie.clear();
    for (const RangeSpawnZombieInfo& range : listRangeSpawnZombie)
        for (const auto& point : range.listPosSpawnZombieOfPart)
            if (point) listGroundSpawnZombie.push_back(point);

    SpawnCharacter();
    engine::Invoke(*this, "ScanMap", kScanDelay, [this] { ScanMap(); });
}

void PhaseManager::OnRemove() {
    // Withdrawn before the singleton is torn down, so the roster is not left with a spawner that
    // is going away.
    ISquadSpawner::Withdraw(this);
    SingletonBehaviour<PhaseManager>::OnRemove();
}

void PhaseManager::SpawnIntoBattle(int id) {
    // A character who started with the squad is already in the battle; without this test it would
    // be spawned a second time.
    if (ZombieModeManager::Exists() && !ZombieModeManager::Instance()->HasCharacterStartSpawn(id)) SpawnNewCharacter(id);
}

void PhaseManager::ScanMap() {
    if (!pathGraph) {
        engine::Log::Warning("PhaseManager: the level has no path graph to scan");
        return;
    }
    pathGraph->Scan();
}

RoomController* PhaseManager::CurrentRoom() const {
    // The range test comes before the cast to size_t, which would turn -1 into a huge index. With
    // 3 rooms, indexes 0 to 2 pass and 3 gives null.
    if (indexCurrentRoom < 0 || indexCurrentRoom >= static_cast<int>(listRoomOfMap.size())) return nullptr;
    return listRoomOfMap[static_cast<size_t>(indexCurrentRoom)].get();
}

// ---- Start of play --------------------------------------------------------------

void PhaseManager::StartGame() {
    // A second start (a double tap on the start button) would restart the
    // bonus clock and skip the room's first mission.
    if (phaseStarted) {
        engine::Log::Warning("PhaseManager: StartGame called again; the level is already in play");
        return;
    }
    // The graph is scanned again here, although the first frame already scheduled a scan, so paths
    // match the map as it stands when play begins.
    ScanMap();
    startSurvivalTime = gameObject().world().engine().clock().time();
    RoomController* room = CurrentRoom();
    if (room)
        room->StartGameTimeCountDown();
    else
        engine::Log::Error("PhaseManager: the level has no room " + std::to_string(indexCurrentRoom) + " to play");

    // Null when no battle display is present; each use below tests it, so a level can start
    // without one.
    IBattleDisplay* display = IBattleDisplay::Current();
    if (levelType == LevelType::Bonus) {
        isLevelBonusTimeup = false;
        currentTimePlayLevelBonus = maxTimePlayLevelBonus;
        if (display) {
            display->ActiveUILevelBonus();
            display->SetTimeText(AbbrevationUtility::AbbrevationTimeAuto(currentTimePlayLevelBonus));
        }
        // Stops any clock still running before the new one starts, since two clocks would take off
        // two seconds for each one that passes.
        StopSequence(kBonusClock);
        StartSequence(kBonusClock, CountdownTimeLevelBonus());
        StartSpawnSmallCoin();
        SpawnBigCoin();
    } else {
        if (levelType == LevelType::Dark && DarkModeControl::Exists())
            DarkModeControl::Instance()->SetDarkTheme(static_cast<float>(kDarkDelay));
        SpawnTeamate(false);
        StartSpawnSmallCoin();
        SpawnBigCoin();
        SpawnAirDrop();
        // The other level types skip the mission call below, and so does a level without a current
        // room.
        const bool hasMissions =
            levelType == LevelType::Dark || levelType == LevelType::Mission || levelType == LevelType::Rescue;
        if (hasMissions && room) room->ActiveNextMission();
        if (display) display->ActiveZombieProgress(true);
    }

    if (display) display->SetLevelText(levelType);
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->PlayGame();
    HideSlotSpawnCharacter();
    if (AudioManager::Exists()) AudioManager::Instance()->PlayMusic(kGameplayMusic);
    // Set after all the steps above, because wave spawning waits for this flag and the guard at
    // the top reads it.
    phaseStarted = true;
}

// Teammate deliveries are a later feature: until they come, a level delivers none.
void PhaseManager::SpawnTeamate(bool immediately) { (void)immediately; }

// Air drops are a later feature: until they come, a level drops nothing.
void PhaseManager::SpawnAirDrop() {}

void PhaseManager::CheckMaxCountSpawnCharacterTeamate() {
    const GameData* data = GameData::I();
    const int owned = data ? data->NumberCharaterUnlock() : 0;
    // With 1 character owned the cap is max(5, 4) = 5; with 4 owned it is max(5, 7) = 7. Without
    // game data the count is 0 and the cap is 5.
    maxCountCharacterTeamate = std::max(kMinTeamateCap, owned + kTeamateCapOverOwned);
}

// ---- The bonus clock ------------------------------------------------------------

engine::Sequence PhaseManager::CountdownTimeLevelBonus() {
    co_await engine::Wait::Seconds(1);
    currentTimePlayLevelBonus -= 1;
    if (IBattleDisplay* display = IBattleDisplay::Current()) {
        display->SetTimeText(AbbrevationUtility::AbbrevationTimeAuto(currentTimePlayLevelBonus));
        // Runs on every tick from 5 down to the last one at 0.
        if (currentTimePlayLevelBonus <= 5) display->EffectTimeTextTimeup();
    }
    if (currentTimePlayLevelBonus > 0) {
        // Each run handles one second and hands over to a new run under the same name. From 30,
        // the first run leaves 29 and starts the next; the thirtieth leaves 0 and falls through to
        // the end of the level.
        StartSequence(kBonusClock, CountdownTimeLevelBonus());
        co_return;
    }
    // Both flags are set before CheckWin, which refuses to post a win while the level's conditions
    // are not met.
    isLevelBonusTimeup = true;
    isCompletedAll = true;
    // A win stops this sequence here; the text below shows only when the
    // battle was already over.
    CheckWin();
    co_await engine::Wait::Seconds(1);
    if (IBattleDisplay* display = IBattleDisplay::Current()) {
        display->SetTimeText("TIME UP");
        display->SetColorTimeText(engine::Color{1, 0, 0, 1});
    }
}
