#pragma once
// A room of a level: its waves and bosses, the batch spawner of each wave,
// the kill count that feeds the display, the gate's text and the level's
// completion test, the boss announcement, and the missions placed in it.
// A level has exactly one room; the level director plays it.
//
// The room lends itself to the zombies it spawns (ZombieRoom) and gets each
// death back through RespawZombie / RemoveBossInList. The display
// (IBattleDisplay) and the level director (PhaseManager) are used when they
// exist (without a display the boss comes at once, with no warning to wait
// for). Main thread only; every wait is scaled time.
//
// Level data that can never spawn (a kind without a pool, template or stats
// table, a level past its stats table, a wave without spawn points) logs
// one error line naming it; the zombies it would have brought leave the
// wave's and the room's totals, so the wave goes on and the room can still
// be cleared. A boss that cannot be spawned counts as passed.
#include <any>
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
class GroundPosSpawnZombieController;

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
    // followed by the wave id) after each attempt. A batch stops early once
    // the room is full or the wave complete: another wave spawning at the
    // same time may have taken the places during its waits.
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

    // "SpawnZombieIE" followed by the wave id: the name the wave's spawner
    // runs under.
    static std::string SpawnSequenceName(int waveID);

private:
    engine::Sequence TimePlayWaveCountDown();
    // "ZOMBIE: {killed}/{total}" on the gate, and the display's progress.
    void ShowKillProgress();
    void RegisterListeners(bool add);
    void OnHideWaypointEvent(engine::Component* sender, const std::any& param);
    void OnShowWaypointEvent(engine::Component* sender, const std::any& param);

    // A level or batch bound from the level data, truncated; saturates
    // instead of overflowing (NaN gives 0).
    static int TruncateLevel(float value);
    bool ValidWave(int waveID) const;
    // The boss notice once the kills reach the boss count (once per room).
    void AnnounceBossIfDue();
    void CheckCompletedAll() const;
    // An object of `key` at `at`, checked to be a zombie with a stats table
    // that reaches the 1-based `level`; otherwise null with an error line
    // naming `what`, and the object goes back to its pool.
    ZombieBase* TakeZombie(NamePrefabPool key, GroundPosSpawnZombieController& at, int level,
                           const std::string& what);
    // Bad level data that can never spawn: the zombies it would have brought
    // leave the wave's and the room's totals, so the room can still be
    // cleared. The first drops what is left of the wave, the second what is
    // left of its current entry and moves on to the next entry.
    void DropRestOfWave(int waveID);
    void DropRestOfTurn(int waveID);
    void ShrinkWave(int waveID, int count);
    // A boss that cannot be spawned counts as passed, so the level's
    // completion does not wait for it forever.
    void PassOverBoss();

    bool listenersAdded_ = false;
};
