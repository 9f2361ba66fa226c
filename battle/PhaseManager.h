#pragma once
// The level director of the play scene.
//
// Only what the roster needs of it is here so far: bringing a character
// that has just become owned into the squad at its hero slot. The slot grid
// of the home battlefield, the parking of squad members, the star-burst
// effect, level loading, the gate and the rest of the class come with the
// battle flow. Polled with `Exists`, never created through `Instance`.
#include <vector>

#include "engine/Math.h"
#include "data/SquadSpawner.h"
#include "framework/core/SingletonBehaviour.h"

class PhaseManager : public SingletonBehaviour<PhaseManager>, public ISquadSpawner {
public:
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
    // its slot, and adds it to the battle state's squad. Nothing (with an
    // error line) when the character has no roster entry or its template
    // does not build. No result.
    void SpawnNewCharacter(int id);
};
