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
#include <vector>

#include "battle/LevelType.h"
#include "data/SquadSpawner.h"
#include "engine/Math.h"
#include "framework/core/SingletonBehaviour.h"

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

    // Lends the roster its way into the battle (SquadSpawner.h) while it lives.
    void OnCreate() override;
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
};
