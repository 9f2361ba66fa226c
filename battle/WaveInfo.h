#pragma once
// The wave records of a room, set in the level data: which zombies a wave
// brings, in what batches, and the run-time counters the room keeps per
// wave while it spawns.
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "engine/Math.h"

// One entry of a wave: `countZombieSpawn` zombies of one kind and level,
// spawned one after the other. An entry is one turn of its wave.
struct ZombieInfo {
    std::string nameZombie;  // a designer's label; nothing reads it
    ZombieType zombieType = ZombieType::Normal;
    // Truncated to an integer when spawned; the stats row is this minus one.
    float levelZombie = 0;
    int countZombieSpawn = 0;
};

struct WaveInfo {
    // x: the smallest batch, y: the largest (both truncated, both inclusive).
    engine::Vec2 zombiePerWaveCount{4, 6};
    // Seconds between two batch attempts of the wave.
    float countdownTimeNextSpawn = 1;
    // Overwritten when the room sets up: the sum of the entries' counts.
    int zombieEndWave = 50;
    std::vector<ZombieInfo> listZombieInfo;
};

// One per wave, built when the room sets up (all 0 when made).
struct WaveSpawnerInfo {
    int waveID = 0;
    int maxZombieSpawnOfWave = 0;
    int currentZombieSpawnedOfWave = 0;
    int turnOfWaveID = 0;  // index of the current entry
    int maxZombieSpawnOfTurn = 0;
    int currentZombieSpawnedOfTurn = 0;
};
