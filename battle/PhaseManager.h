#pragma once
// The level director of the play scene: one per level template.
//
// What is here: bringing a character that has just become owned into the
// squad at its hero slot, and the operations the battle state calls - the
// level start (`StartGame`), the completion test after a revive
// (`CheckCompletedAll`), the win (`CheckWin`) and the teammate cap
// (`CheckMaxCountSpawnCharacterTeamate`). The level's rooms, waves, gate,
// bonus clock, teammate deliveries, coins, air drops and darkness come with
// the level flow; they add to `StartGame` (map scan, room clock, the steps
// of each level kind, level title, slots hidden, music) and to
// `CheckCompletedAll` (the current room's kills, missions and bosses, which
// set `isCompletedAll` and open the gate), and the boss level's skin prize
// to `CheckWin`. Polled with `Exists`, never created through `Instance`.
#include <cstdint>
#include <vector>

#include "battle/LevelType.h"
#include "data/SquadSpawner.h"
#include "data/ZombieLevelData.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/pool/NamePrefabPool.h"

class ItemIngameControllerBase;

class PhaseManager : public SingletonBehaviour<PhaseManager>, public ISquadSpawner {
public:
    static constexpr int kMinTeamateCap = 5;
    static constexpr int kTeamateCapOverOwned = 3;

    LevelType levelType = LevelType::Normal;
    // `StartGame` has run.
    bool phaseStarted = false;
    // The level's conditions are met (the gate is open, or the bonus level
    // is over); never cleared within a level.
    bool isCompletedAll = false;
    // The bonus level's clock ran out.
    bool isLevelBonusTimeup = false;
    // Squad size cap for teammate deliveries.
    int maxCountCharacterTeamate = kMinTeamateCap;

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

    // Lends the roster its way into the battle (SquadSpawner.h) while it lives.
    void OnCreate() override;
    // Reads the level's economy row (the last row past the table's end).
    void OnFirstFrame() override;
    void OnRemove() override;
    // SpawnNewCharacter, unless the battle state started the squad with `id`.
    void SpawnIntoBattle(int id) override;

    // The hero slots' positions, one per position of the roster order
    // (GameConfiguration::listIDCharacter), set by the home battlefield when
    // it builds its slot grid; empty until then.
    std::vector<engine::Vec2> slotPositions;

    // x and y of the slot of character `id`; (0, 0) when it has none.
    engine::Vec2 GetPosSlotSpawnCharacter(int id) const;

    // Instantiates the character's object template (its roster entry's
    // `objCharater`) as a child of the director's object, 1.35 units below
    // its slot, and adds its squad member to the battle state's squad.
    // Nothing (with an error line) when the character has no roster entry,
    // its template does not build, or what it builds carries no squad
    // member (that object is destroyed). No result.
    void SpawnNewCharacter(int id);

    // Starts play: `phaseStarted`, then the battle state's PlayGame.
    void StartGame();
    // The completion test. Once the conditions are met, a bonus level runs
    // the win check again on every call: a revive after the bonus clock ran
    // out (the win was refused while the squad was down) must still end the
    // level.
    void CheckCompletedAll();
    // Posts `Win` unless the battle is already won or lost or the level's
    // conditions are not met; a bonus level first posts `LevelBonusTimeup`.
    void CheckWin();
    // The cap becomes the larger of 5 and the owned characters + 3.
    void CheckMaxCountSpawnCharacterTeamate();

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
