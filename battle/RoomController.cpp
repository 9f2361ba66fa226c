// The room's set-up, its counters, kills, boss and missions. The batch
// spawner of the waves is in RoomControllerSpawn.cpp.
#include "battle/RoomController.h"

#include <string>

#include "battle/BattleDisplay.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/MissionInLevelController.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "combat/ZombieBase.h"
#include "engine/Log.h"
#include "framework/core/EventDispatcher.h"

namespace {

// Whole seconds of play are counted on this beat.
constexpr double kPlaySecond = 1;

std::string KillText(int killed, int total) {
    return "ZOMBIE: " + std::to_string(killed) + "/" + std::to_string(total);
}

// A null zombie is allowed and adds a score of 0.
void AddScore(const ZombieBase* zombie) {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->InscreaseScore(zombie ? zombie->GetZombieScore() : 0);
}

}  // namespace

// ---- Life ------------------------------------------------------------------

void RoomController::OnShow() { RegisterListeners(true); }
void RoomController::OnHide() { RegisterListeners(false); }
void RoomController::OnFirstFrame() { SetupStart(); }

void RoomController::RegisterListeners(bool add) {
    // Makes repeated calls harmless: showing the room twice in a row does not register a listener
    // twice, which would run each handler twice per event.
    if (add == listenersAdded_) return;
    listenersAdded_ = add;
    const EventCallback hide(this, &RoomController::OnHideWaypointEvent);
    const EventCallback show(this, &RoomController::OnShowWaypointEvent);
    // Adding and removing walk the same table, so an event entered here is also released when the
    // room is hidden.
    const std::pair<EventID, const EventCallback*> listeners[] = {
        {EventID::PauseGame, &hide}, {EventID::HideWaypoint, &hide},  {EventID::Win, &hide},
        {EventID::Lose, &hide},      {EventID::ContinueGame, &show}, {EventID::PlayerRevive, &show},
    };
    for (const auto& [id, callback] : listeners) {
        if (add)
            EventDispatcherExtension::RegisterListener(this, id, *callback);
        else
            EventDispatcherExtension::RemoveListener(this, id, *callback);
    }
}

void RoomController::OnHideWaypointEvent(engine::Component*, const std::any&) { HideWayPoint(true); }
void RoomController::OnShowWaypointEvent(engine::Component*, const std::any&) { HideWayPoint(false); }

// Rebuilds the spawn records from listWaveInfo, one per wave and in the same order, so that a wave
// number indexes both lists.
void RoomController::SetupStart() {
    DeativeAllMission();
    listWaveSpawnerInfo.clear();
    totalZombieOfRoom = 0;
    for (size_t i = 0; i < listWaveInfo.size(); ++i) {
        WaveInfo& wave = listWaveInfo[i];
        int sum = 0;
        for (const ZombieInfo& entry : wave.listZombieInfo) sum += entry.countZombieSpawn;
        // The wave's size is the sum over its entries: entries of 5 and 3 zombies give 8.
        wave.zombieEndWave = sum;
        if (wave.listZombieInfo.empty())
            engine::Log::Error("RoomController " + name() + ": wave " + std::to_string(i) +
                               " has no zombie entries; it spawns nothing");
        WaveSpawnerInfo spawner;
        spawner.waveID = static_cast<int>(i);
        spawner.maxZombieSpawnOfWave = sum;
        // Each entry of a wave is one turn. The record starts on the first, so with entries of 5
        // and 3 the limit is 5 until CheckNextTurnOfWave moves on.
        spawner.maxZombieSpawnOfTurn = wave.listZombieInfo.empty() ? 0 : wave.listZombieInfo.front().countZombieSpawn;
        listWaveSpawnerInfo.push_back(spawner);
        totalZombieOfRoom += sum;
    }
    currentZombieSpawnedOfRoom = 0;
    // Must follow the loop, because it adds up the zombieEndWave values set there.
    GetBossSpawnCount();
    // One before the first mission, so that the first ActiveNextMission lands on index 0.
    currentMissionIndex = -1;
    missionCompletedInRoom = 0;
    totalMissionInRoom = static_cast<int>(listMissionInRoom.size());
    ShowKillProgress();
    if (IBattleDisplay* display = IBattleDisplay::Current()) display->SetUpBossProgress(listBossInfor);
}

// The battle display and the gate text are updated independently; if one is absent the other still
// gets its numbers. The gate reads, for example, "ZOMBIE: 3/20".
void RoomController::ShowKillProgress() {
    if (IBattleDisplay* display = IBattleDisplay::Current())
        display->CheckZombieProgress(killedZombieCountOfRoom, totalZombieOfRoom);
    if (PhaseManager::Exists())
        PhaseManager::Instance()->SetGateInfoText(KillText(killedZombieCountOfRoom, totalZombieOfRoom));
}

void RoomController::StartGameTimeCountDown() {
    waveTimePlay = 0;
    // Ends a count that is still running; two at once would add two seconds for each second
    // played.
    StopSequence("TimePlayWaveCountDown");
    StartSequence("TimePlayWaveCountDown", TimePlayWaveCountDown());
}

// Counts one second, then starts itself again under the same name, so a stop by that name catches
// whichever second is pending. It has no end of its own.
engine::Sequence RoomController::TimePlayWaveCountDown() {
    co_await engine::Wait::Seconds(kPlaySecond);
    ++waveTimePlay;
    StartSequence("TimePlayWaveCountDown", TimePlayWaveCountDown());
}

// ---- Missions ----------------------------------------------------------------

void RoomController::ActiveNextMission() {
    // The index moves on even after the last mission. It then lies past the end, and HideWayPoint
    // finds no mission to act on.
    ++currentMissionIndex;
    if (currentMissionIndex < 0 || currentMissionIndex >= static_cast<int>(listMissionInRoom.size())) return;
    if (MissionInLevelController* mission = listMissionInRoom[static_cast<size_t>(currentMissionIndex)].get())
        mission->ActiveStatusMission(true);
}

void RoomController::DeativeAllMission() {
    for (const auto& ref : listMissionInRoom)
        if (MissionInLevelController* mission = ref.get()) mission->DisableStatusMission();
}

void RoomController::HideWayPoint(bool hide) {
    // Only the current mission's waypoint is touched. Before the first mission the index is -1,
    // and the event is ignored.
    if (currentMissionIndex < 0 || currentMissionIndex >= static_cast<int>(listMissionInRoom.size())) return;
    if (MissionInLevelController* mission = listMissionInRoom[static_cast<size_t>(currentMissionIndex)].get())
        mission->ActiveWaypoint(!hide);
}

// ---- Kills and the boss ------------------------------------------------------

void RoomController::RespawZombie(ZombieBase* zombie, int /*waveID*/) {
    // Despite the method's name nothing is spawned here: a killed zombie is counted out of the
    // room. The count goes up first, since the progress display, the streak and the boss check all
    // read it.
    ++killedZombieCountOfRoom;
    --remainZombieOfRoom;
    ShowKillProgress();
    // Because the count is already raised, it is at least 1 here, and the first streak comes at
    // kKillStreakEvery kills, not at zero.
    if (killedZombieCountOfRoom % kKillStreakEvery == 0)
        if (IBattleDisplay* display = IBattleDisplay::Current()) display->ActiveKillTextEffect("");
    // Comes before the completion check, so that check runs with a due boss already announced.
    AnnounceBossIfDue();
    AddScore(zombie);
    CheckCompletedAll();
}

void RoomController::AnnounceBossIfDue() {
    // The kill count rises by one per call with this check after each, so an exact comparison does
    // not skip the mark. Waves of 8 and 12 zombies make the boss due at the 20th kill.
    if (bossSpawned || listBossInfor.empty() || killedZombieCountOfRoom != zombieCountForBoss) return;
    if (currentBossIndex < 0 || currentBossIndex >= static_cast<int>(listBossInfor.size())) return;
    // Set before the warning is shown, not when the boss appears, so that a further call during
    // the warning does not announce it again.
    bossSpawned = true;
    const BossInfor* boss = &listBossInfor[static_cast<size_t>(currentBossIndex)];
    IBattleDisplay* display = IBattleDisplay::Current();
    if (!display) {
        // Nobody to show the warning: the boss comes at once rather than never.
        SpawBoss();
        return;
    }
    // The display calls back when it chooses, perhaps after the room is gone; the reference is
    // tested then.
    engine::Ref<RoomController> self(this);
    display->ActiveBossNotifi(true, boss, [self] {
        if (RoomController* room = self.get()) room->SpawBoss();
    });
}

void RoomController::RemoveBossInList(ZombieBase* zombie) {
    // The boss stays in listBossInfor; moving the index past it is what marks it as done. Its
    // death does not add to the kill count.
    ++currentBossIndex;
    AddScore(zombie);
    CheckCompletedAll();
}

void RoomController::SpawBoss() {
    if (currentBossIndex < 0 || currentBossIndex >= static_cast<int>(listBossInfor.size())) return;
    const BossInfor boss = listBossInfor[static_cast<size_t>(currentBossIndex)];
    const std::string what = "boss " + std::string(ToString(boss.bossType)) + " (" +
                             std::to_string(static_cast<int>(boss.bossType)) + ")";
    // Stays null in each of the error cases below, which all end in PassOverBoss.
    GroundPosSpawnZombieController* point = nullptr;
    if (listWaveInfo.empty())
        engine::Log::Error("RoomController " + name() + ": no waves, so no spawn point for the " + what);
    else if (!PhaseManager::Exists())
        engine::Log::Error("RoomController " + name() + ": no level director, so no spawn point for the " + what);
    else
        point = PhaseManager::Instance()->GetPosSpawnZombieRandom(static_cast<int>(listWaveInfo.size()) - 1);
    const int level = TruncateLevel(boss.levelBoss);
    // No zombie is taken without a point, so past the null test below `point` is valid as well.
    ZombieBase* zombie = point ? TakeZombie(GetNameBossPooling(boss.bossType), *point, level, what) : nullptr;
    if (!zombie) {
        PassOverBoss();
        return;
    }
    zombie->SpawInRoom(this, level, false, false, 0);
    zombie->SetPosGroundSpawn(&point->gameObject());
    point->PlaySpawnAnim();
    // The boss counts among the remaining zombies of the room, though not in totalZombieOfRoom.
    ++remainZombieOfRoom;
    GetBossSpawnCount();
}

void RoomController::PassOverBoss() {
    engine::Log::Error("RoomController " + name() + ": boss " + std::to_string(currentBossIndex) +
                       " could not be spawned; it counts as passed");
    // Moves the index as a boss's death does in RemoveBossInList, but without a score, and then
    // runs the same completion check.
    ++currentBossIndex;
    CheckCompletedAll();
}

// Returns nothing despite its name: it stores the sum of all wave sizes as the kill count at which
// the boss is due. After SetupStart this equals totalZombieOfRoom.
void RoomController::GetBossSpawnCount() {
    int sum = 0;
    for (const WaveInfo& wave : listWaveInfo) sum += wave.zombieEndWave;
    zombieCountForBoss = sum;
}

void RoomController::WinChecking() { CheckCompletedAll(); }

void RoomController::CheckCompletedAll() const {
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckCompletedAll();
}

// ---- Waves' records ------------------------------------------------------------

bool RoomController::ValidWave(int waveID) const {
    // Both lists are tested because the spawn records are empty until SetupStart has filled them,
    // while the waves may already be there.
    return waveID >= 0 && waveID < static_cast<int>(listWaveSpawnerInfo.size()) &&
           waveID < static_cast<int>(listWaveInfo.size());
}

// Gives the entry of the wave's current turn, or null once the turns are used up. The pointer
// refers into listWaveInfo and is not a copy.
const ZombieInfo* RoomController::GetInfoZombieSpawn(int waveID) const {
    if (!ValidWave(waveID)) return nullptr;
    const auto& entries = listWaveInfo[static_cast<size_t>(waveID)].listZombieInfo;
    const int turn = listWaveSpawnerInfo[static_cast<size_t>(waveID)].turnOfWaveID;
    if (turn < 0 || turn >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(turn)];
}

// Moves on only when the current turn is fully spawned. With entries of 5 and 3, the fifth zombie
// brings turn 1 with a count of 0 and a limit of 3. After three more the turn becomes 2, past the
// end; the counters then stay as they are, so the turn still reads as finished and
// GetInfoZombieSpawn gives null.
void RoomController::CheckNextTurnOfWave(int waveID) {
    if (!ValidWave(waveID) || !IsTurnOfWaveZombieFinishSpawn(waveID)) return;
    WaveSpawnerInfo& spawner = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
    const auto& entries = listWaveInfo[static_cast<size_t>(waveID)].listZombieInfo;
    ++spawner.turnOfWaveID;
    if (spawner.turnOfWaveID >= 0 && spawner.turnOfWaveID < static_cast<int>(entries.size())) {
        spawner.currentZombieSpawnedOfTurn = 0;
        spawner.maxZombieSpawnOfTurn = entries[static_cast<size_t>(spawner.turnOfWaveID)].countZombieSpawn;
    }
}

bool RoomController::IsWaveZombieFinishSpawn(int waveID) const {
    // An unknown wave reads as finished, so a caller waiting for the end of the spawn is not held
    // up by it. A wave without entries has a limit of 0 and is finished from the start.
    if (!ValidWave(waveID)) return true;
    const WaveSpawnerInfo& s = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
    return s.currentZombieSpawnedOfWave >= s.maxZombieSpawnOfWave;
}

bool RoomController::IsTurnOfWaveZombieFinishSpawn(int waveID) const {
    // The same rule for a turn; it also makes CheckNextTurnOfWave test ValidWave itself, since
    // true here does not mean that the wave exists.
    if (!ValidWave(waveID)) return true;
    const WaveSpawnerInfo& s = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
    return s.currentZombieSpawnedOfTurn >= s.maxZombieSpawnOfTurn;
}

// ---- Pool keys -------------------------------------------------------------------

NamePrefabPool RoomController::GetNameZombiePooling(ZombieType type) {
    // There is no default case, so compilers can warn when a new type is added without a pool. A
    // value outside the enum falls through to the normal zombie.
    switch (type) {
        case ZombieType::Normal: return NamePrefabPool::ZombieNormal;
        // This type does not say which boss is meant and gives the first; SpawBoss picks the pool
        // by BossType through GetNameBossPooling.
        case ZombieType::Boss: return NamePrefabPool::Boss1;
        case ZombieType::SpeedZombie: return NamePrefabPool::ZombieSpeed;
        case ZombieType::BoomZombie: return NamePrefabPool::ZombieBoom;
        case ZombieType::TankZombie: return NamePrefabPool::ZombieTank;
        case ZombieType::JumpZombie: return NamePrefabPool::ZombieJump;
        // Dog zombies have no pool of their own here and share the normal zombie's.
        case ZombieType::DogZombie: return NamePrefabPool::ZombieNormal;
        case ZombieType::CoinZombie: return NamePrefabPool::ZombieCoin;
        case ZombieType::ItemZombie: return NamePrefabPool::ZombieItem;
        case ZombieType::AxitZombie: return NamePrefabPool::ZombiePosion;
    }
    return NamePrefabPool::ZombieNormal;
}

NamePrefabPool RoomController::GetNameBossPooling(BossType type) {
    switch (type) {
        case BossType::Boss_1: return NamePrefabPool::Boss1;
        case BossType::Boss_2: return NamePrefabPool::Boss2;
        case BossType::Boss_3: return NamePrefabPool::Boss3;
        case BossType::Boss_4: return NamePrefabPool::Boss4;
        case BossType::Boss_5: return NamePrefabPool::Boss5;
        case BossType::Boss_6: return NamePrefabPool::Boss6;
        case BossType::Boss_7: return NamePrefabPool::Boss7;
        case BossType::Boss_8: return NamePrefabPool::Boss8;
        case BossType::Boss_9: return NamePrefabPool::Boss9;
        case BossType::Boss_10: return NamePrefabPool::Boss10;
        case BossType::Boss_11: return NamePrefabPool::Boss11;
        case BossType::Boss_12: return NamePrefabPool::Boss12;
    }
    // Reached only by a value outside the enum, for instance from bad level data; the first boss
    // stands in.
    return NamePrefabPool::Boss1;
}
