#pragma once
// A room of a level: its waves and bosses, the batch spawner of each wave,
// the kill count that feeds the display, the gate's text and the level's
// completion test, the boss announcement, and the missions placed in it.
// A level has exactly one room; the level director plays it.
//
// The room lends itself to the zombies it spawns (ZombieRoom) and gets each
// death back through RespawZombie / RemoveBossInList. The display
// (IBattleDisplay) and the level director (PhaseManager) are used when they
// exist. Main thread only; every wait is scaled time.
#include <string>
#include <vector>

#include "battle/BossInfor.h"
#include "battle/WaveInfo.h"
#include "combat/ZombieRoom.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/pool/NamePrefabPool.h"

class MissionInLevelController;

class RoomController : public engine::Component, public ZombieRoom {
public:
    static constexpr double kBatchSpacing = 0.4;  // s between two zombies of a batch
    static constexpr int kKillStreakEvery = 20;

    int waveTimePlay = 0;  // whole seconds of play; nothing reads it
    std::vector<WaveInfo> listWaveInfo;
    std::vector<BossInfor> listBossInfor;  // only the first is ever announced
    std::vector<WaveSpawnerInfo> listWaveSpawnerInfo;
    int maxZombieOnMapAtTime = 20;
    int totalZombieOfRoom = 0;
    int killedZombieCountOfRoom = 0;
    // Spawned minus killed; a spawned boss adds one its death does not take away.
    int remainZombieOfRoom = 0;
    int currentZombieSpawnedOfRoom = 0;  // bosses not counted
    int currentBossIndex = 0;
    int zombieCountForBoss = 0;
    bool bossSpawned = false;
    std::vector<engine::Ref<MissionInLevelController>> listMissionInRoom;
    int currentMissionIndex = 0;  // -1 after set-up
    int totalMissionInRoom = 0;
    int missionCompletedInRoom = 0;

    void OnShow() override;
    void OnHide() override;
    void OnFirstFrame() override;

    void SetupStart();
    void StartGameTimeCountDown();
    void ActiveNextMission();
    void DeativeAllMission();
    void HideWayPoint(bool hide);

    // The batch spawner of one wave; restarts itself by name ("SpawnZombieIE"
    // followed by the wave id) after each attempt.
    engine::Sequence SpawnZombieIE(int waveID);
    // Starts SpawnZombieIE(waveID) under its name.
    void SpawZombie(int waveID);
    void CheckCanSpawnZombie(int waveID);

    // ---- ZombieRoom ----
    void RespawZombie(ZombieBase* zombie, int waveID) override;
    void RemoveBossInList(ZombieBase* zombie) override;

    void SpawBoss();
    void GetBossSpawnCount();
    // The wave's current entry, or null when its entries are used up (or
    // the wave id is out of range).
    const ZombieInfo* GetInfoZombieSpawn(int waveID) const;
    void CheckNextTurnOfWave(int waveID);

    bool IsWaveZombieFinishSpawn(int waveID) const;
    bool IsTurnOfWaveZombieFinishSpawn(int waveID) const;
    bool IsMaxZombieOnMapAtTime() const { return remainZombieOfRoom >= maxZombieOnMapAtTime; }
    bool IsTotalZombieFinishSpawnOfRoom() const { return currentZombieSpawnedOfRoom >= totalZombieOfRoom; }
    bool IsTotalZombieOfRoomClear() const {
        return currentZombieSpawnedOfRoom >= totalZombieOfRoom && killedZombieCountOfRoom >= totalZombieOfRoom;
    }
    bool IsTotalMissionCompleted() const { return missionCompletedInRoom >= totalMissionInRoom; }
    bool IsAllBossDefeated() const { return currentBossIndex >= static_cast<int>(listBossInfor.size()); }
    void MissionCompleted() { ++missionCompletedInRoom; }
    void WinChecking();

    static NamePrefabPool GetNameZombiePooling(ZombieType type);
    static NamePrefabPool GetNameBossPooling(BossType type);

private:
    engine::Sequence TimePlayWaveCountDown();
    // "ZOMBIE: {killed}/{total}" on the gate, and the display's progress.
    void ShowKillProgress();
    bool listenersAdded_ = false;
};
