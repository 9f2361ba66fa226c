#pragma once
// What the roster asks of a running battle: to put a hero that has just
// become owned into the squad. The level director provides it while it
// exists (ProviderSlot.h); without one, owning a hero changes only the
// progress.
#include "framework/core/ProviderSlot.h"

class ISquadSpawner : public ProviderSlot<ISquadSpawner> {
public:
    virtual ~ISquadSpawner() = default;
    // Spawns character `id` on its slot unless the squad already started
    // with it.
    virtual void SpawnIntoBattle(int id) = 0;
};
