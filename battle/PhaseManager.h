#pragma once
// The level director of the play scene: one per level template, holding the
// level's layout (rooms, wave triggers and spawn points, the exit gate, the
// teammate, coin and air-drop points, the squad's start points, the camera
// bounds and the path graph). It parks the squad on the home battlefield
// before a level starts (PhaseManagerHome.cpp), starts play by the level's
// kind, starts waves when the squad enters their areas
// (PhaseManagerWaves.cpp), decides when the level's conditions are met,
// opens the gate and, once every member has walked through it, posts `Win`;
// it also places the level's coins (PhaseManagerCoins.cpp). Polled with
// `Exists`, never created through `Instance`.
//
// Main thread only; every delay is scaled time.
#include <cstdint>
#include <vector>

#include "battle/LevelType.h"
#include "battle/WaveInfo.h"
#include "engine/CameraBounds.h"
#include "engine/pathfinding/GridGraph.h"
#include "data/SquadSpawner.h"
#include "data/ZombieLevelData.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/pool/NamePrefabPool.h"

class ItemIngameControllerBase;
class RoomController;
class GroundPosSpawnZombieController;
class GateCompletedController;
class SlotSpawnCharacterController;

// The trigger and the spawn points of one wave. Entry w of the director's
// list gives the spawn points of wave w of the current room, whatever its
// `waveSpawnIndex`.
struct RangeSpawnZombieInfo {
    int waveSpawnIndex = 0;  // the wave its trigger starts
    // The trigger object, carrying a ColliderRangeSpawnZombieController (may be none).
    engine::Ref<engine::GameObject> colliderRangeSpawn;
    std::vector<engine::Ref<GroundPosSpawnZombieController>> listPosSpawnZombieOfPart;
};

// One cell of a grid over the map (nothing fills the grid but
// CalculatePartOfMap, which nothing calls).
struct PartOfMapInfo {
    engine::Vec2 minPosOfPart;
    engine::Vec2 maxPosOfPart;
    std::vector<engine::Ref<GroundPosSpawnZombieController>> listPosSpawnZombieOfPart;
};

class PhaseManager : public SingletonBehaviour<PhaseManager>, public ISquadSpawner {
public:
    static constexpr int kMinTeamateCap = 5;
    static constexpr int kTeamateCapOverOwned = 3;

    static constexpr double kScanDelay = 0.5;       // s from the first frame to the map scan
    static constexpr double kDarkDelay = 0.25;      // s before a dark level darkens
    static constexpr float kSlotBelow = 1.35f;      // a parked hero stands this far below its slot
    static constexpr double kStarBurstSeconds = 2;  // the new hero's star burst

    // ---- The level's layout (level data) ----
    engine::Ref<engine::CameraBounds> cameraBounds;
    engine::Ref<engine::GridGraph> pathGraph;
    LevelType levelType = LevelType::Normal;
    bool spawnZombieOnStart = true;  // read by nothing
    engine::Ref<GateCompletedController> gateCompletedController;

    // ---- Run-time state ----
    // The scaled clock when play began (the popups show the survival time).
    double startSurvivalTime = 0;
    // The hero slots are laid out (the battle-scene menu waits for it).
    bool spawnedAllSlot = false;
    // `StartGame` has run; wave spawning waits for it.
    bool phaseStarted = false;
    // The level's conditions are met (the gate is open, or the bonus level
    // is over); never cleared within a level.
    bool isCompletedAll = false;

    // ---- Squad start and the home battlefield (PhaseManagerHome.cpp) ----
    std::vector<engine::Ref<engine::GameObject>> listPosSpawPlayer;  // candidate start points
    std::vector<engine::Ref<SlotSpawnCharacterController>> listSlotSpawnCharacter;
    engine::Ref<engine::GameObject> posSpawPlayer;  // the start point chosen for this load
    std::vector<ZombieInfo> listZombieInfoHomeIdle;

    // ---- Rooms and waves (PhaseManagerWaves.cpp) ----
    int indexCurrentRoom = 0;
    std::vector<engine::Ref<RoomController>> listRoomOfMap;
    std::vector<RangeSpawnZombieInfo> listRangeSpawnZombie;
    // Every spawn point of every wave, filled on the first frame.
    std::vector<engine::Ref<GroundPosSpawnZombieController>> listGroundSpawnZombie;
    std::vector<PartOfMapInfo> listPartAreaMap;
    int widthArea = 2;
    int heightArea = 3;

    // ---- Teammate deliveries ----
    std::vector<engine::Ref<engine::GameObject>> listPosSpawnTeamate;
    std::vector<engine::Ref<engine::GameObject>> listPosSpawnHasTeamate;
    engine::Ref<engine::GameObject> lateTransCollectTeamate;
    // Squad size cap for teammate deliveries.
    int maxCountCharacterTeamate = kMinTeamateCap;
    int currentCountCharacterTeamate = 0;
    int countTeamateChangeTime = 5;
    float timeSpawnTeamateWithCountSmaller = 12;
    float timeSpawnTeamateWithCountBigger = 38;
    float delayTimeSpawnTeamate = 0;

    // ---- Air drops ----
    std::vector<engine::Ref<engine::GameObject>> listPosSpawnAirdrop;
    float delayTimeSpawnAirDrop = 3;
    bool canSpawnSkin = false;
    bool airDropSpawnSkin = false;

    // ---- Bonus level ----
    // The bonus level's clock ran out.
    bool isLevelBonusTimeup = false;
    float maxTimePlayLevelBonus = 30;
    float currentTimePlayLevelBonus = 30;

    // ---- Level economy ----
    // The economy row of the current level, read at the first frame.
    LevelDataInfo levelDataInfo;
    int64_t CoinPerLevel() const { return levelDataInfo.CoinPerLevel; }
    int64_t DiamondPerLevel() const { return levelDataInfo.DiamondInLevel; }
    int64_t CoinWinPerLevel() const { return levelDataInfo.WinMoney; }

    // ---- Coin spots (PhaseManagerCoins.cpp) ----
    std::vector<engine::Ref<engine::GameObject>> listPosSpawnSmallCoin;
    std::vector<engine::Ref<engine::GameObject>> listPosSpawnBigCoin;
    float delayTimeSpawnSmallCoin = 5;  // s, scaled
    float delayTimeSpawnBigCoin = 5;    // s, scaled
    // How far beyond the camera's view a spot must lie to count as out of view.
    static constexpr float kCoinOutOfViewMargin = 2;

    // Registers the singleton, hands cameraBounds to the camera wrapper and
    // lends the roster its way into the battle (SquadSpawner.h) while it lives.
    void OnCreate() override;
    // Reads the level's economy row (the last row past the table's end), gathers
    // every spawn point of every wave, builds the home battlefield
    // (SpawnCharacter) and scans the map 0.5 s later.
    void OnFirstFrame() override;
    void OnRemove() override;
    // SpawnNewCharacter, unless the battle state started the squad with `id`.
    void SpawnIntoBattle(int id) override;

    // x and y of the first slot whose character is `id`; (0, 0) when none is.
    engine::Vec2 GetPosSlotSpawnCharacter(int id) const;

    // ---- Home battlefield (PhaseManagerHome.cpp) ----
    // Builds the slots, puts the follow point and the camera on the chosen
    // start point and parks every owned hero on its slot.
    void SpawnCharacter();
    // The slot grid: three rows (3, 4, 3) from the pool SlotSpawnCharacter
    // around a start point chosen at random; then spawnedAllSlot.
    void SpawnSlotCharacterStartHome();
    void HideSlotSpawnCharacter();
    void UpdateSlotSpawnCharacter();
    // Instantiates the character's object template (its roster entry's
    // `objCharater`) as a child of the director's object, 1.35 units below
    // its slot, parks it, adds it to the squad, refreshes the slots and
    // shows a star burst. Nothing (with an error line) when the character
    // has no roster entry, its template does not build, or what it builds
    // carries no squad member (that object is destroyed).
    void SpawnNewCharacter(int id);
    // The spawn point of `points` nearest the follow point, or null.
    GroundPosSpawnZombieController* GetClosestPosGroundSpawnZombie(
        const std::vector<engine::Ref<GroundPosSpawnZombieController>>& points) const;
    GroundPosSpawnZombieController* GetPosSpawnZombieIdleInHome() const;
    void SpawnZombieIdleInHome();
    void StopSpawnZombieIdleInHome();
    engine::Sequence SpawnZombieIdleInHomeIE();

    // ---- Director (PhaseManager.cpp) ----
    // Rescans the path graph.
    void ScanMap();
    // Starts play by the level's kind (map scan, survival clock, the room's
    // clock, the kind's start steps, the level title, the battle state's
    // PlayGame, slots hidden, music, then phaseStarted).
    void StartGame();
    // The completion test of the current room by the level's kind; opens
    // the gate (or wins a bonus level). Once the conditions are met, a bonus
    // level runs the win check again on every call: a revive after the
    // bonus clock ran out (the win was refused while the squad was down)
    // must still end the level.
    void CheckCompletedAll();
    // Posts `Win` unless the battle is already won or lost or the level's
    // conditions are not met; a boss level may first record a new skin, a
    // bonus level first posts `LevelBonusTimeup`.
    void CheckWin();
    void MissionRoomCompleted();
    // The squad's first touch of the open gate: the gate walk starts.
    void SetCharacterMoveGate();
    void SetGateInfoText(const std::string& text);
    engine::Sequence CountdownTimeLevelBonus();
    // The cap becomes the larger of 5 and the owned characters + 3.
    void CheckMaxCountSpawnCharacterTeamate();
    // Teammate deliveries and air drops: the steps StartGame runs for them.
    // The deliveries and the drops themselves come with those features;
    // until then these do nothing.
    void SpawnTeamate(bool immediately);
    void SpawnAirDrop();
    // The current room, or null.
    RoomController* CurrentRoom() const;

    // ---- Waves (PhaseManagerWaves.cpp) ----
    void CheckColliderSpawnOfRoom(engine::GameObject* obj);
    // Waits until phaseStarted, then the current room spawns the wave.
    engine::Sequence WaitZombieSpawn(int waveID);
    void SpawnZombieOfRoom(int waveID);
    // A random spawn point of entry `waveID`, or null (with an error line)
    // when the entry is missing or has none.
    GroundPosSpawnZombieController* GetPosSpawnZombieRandom(int waveID) const;
    // A random entry of listZombieInfoHomeIdle, or null when it is empty.
    const ZombieInfo* GetInfoZombie() const;
    static NamePrefabPool GetNameZombiePooling(ZombieType type);
    void CalculatePartOfMap();
    const PartOfMapInfo* CurrentPartCharacterZone() const;
    GroundPosSpawnZombieController* GetPosSpawnZombie() const;

    // ---- Coins of the level (PhaseManagerCoins.cpp) ----
    // A small coin from the pool SmallCoin at every spot, in list order, at
    // once; a spot whose object is gone is skipped with a warning. Called
    // by StartGame.
    void StartSpawnSmallCoin();
    // Starts `WaitTimeSpawnBigCoin` when there are big-coin spots and the
    // level is not complete (a wait already running starts again, so a
    // level never gets two). Called by StartGame.
    void SpawnBigCoin();
    void StartSpawnCoinItem();
    // Starts `WaitTimeRespawnSmallCoin` for the spot unless the level is complete.
    void RespawnSmallCoin(engine::GameObject* spot);
    // After `delayTimeSpawnBigCoin`, unless the level is complete: one big
    // coin at a random spot beyond the widened view on both axes, or at a
    // random spot of the whole list when none is.
    engine::Sequence WaitTimeSpawnBigCoin();
    // After `delayTimeSpawnSmallCoin`, unless the level is complete: waits
    // while the spot is inside the widened view on both axes, then places a
    // small coin there.
    engine::Sequence WaitTimeRespawnSmallCoin(engine::Ref<engine::GameObject> spot);

private:
    // One coin of `key` at the spot: placed, "Character" layer, collider on;
    // null (with an error line) when the pool gives none or what it gives
    // is not a pickup.
    ItemIngameControllerBase* PlaceCoin(NamePrefabPool key, engine::Vec3 position);
    void PlaceSmallCoin(engine::GameObject* spot);
};
