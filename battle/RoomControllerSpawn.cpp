// The batch spawner of the room's waves, and what it does with level data
// that cannot spawn.
#include <algorithm>
#include <string>

#include "battle/GroundPosSpawnZombieController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "combat/ZombieBase.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/pool/PoolingManager.h"

namespace {

constexpr int kBatchBound = 1'000'000;

std::string ZombieWhat(ZombieType type, int level, int waveID) {
    return "zombie " + std::string(ToString(type)) + " (" + std::to_string(static_cast<int>(type)) + ") level " +
           std::to_string(level) + " of wave " + std::to_string(waveID);
}

}  // namespace

// The name is unique per wave id, so wave 2 runs as "SpawnZombieIE2" beside the spawners of other
// waves.
std::string RoomController::SpawnSequenceName(int waveID) { return "SpawnZombieIE" + std::to_string(waveID); }

int RoomController::TruncateLevel(float value) { return engine::TruncSaturated<int>(value); }

void RoomController::SpawZombie(int waveID) { StartSequence(SpawnSequenceName(waveID), SpawnZombieIE(waveID)); }
// Tests nothing itself: the room, wave and map limits are checked inside SpawnZombieIE at every
// attempt.
void RoomController::CheckCanSpawnZombie(int waveID) { SpawZombie(waveID); }

// One attempt: work out a batch size, spawn it zombie by zombie, wait out the wave's countdown,
// then start the next attempt. An invalid wave id ends the spawner, with no restart.
engine::Sequence RoomController::SpawnZombieIE(int waveID) {
    if (!ValidWave(waveID)) {
        engine::Log::Error("RoomController " + name() + ": no wave " + std::to_string(waveID) + "; nothing spawns");
        co_return;
    }
    int batch = 0;
    // When one of these tests fails, batch stays 0 and the attempt goes straight to the countdown,
    // so a full room is simply tried again later.
    if (!IsTotalZombieFinishSpawnOfRoom() && !IsWaveZombieFinishSpawn(waveID) &&
        !listWaveInfo[static_cast<size_t>(waveID)].listZombieInfo.empty() && !IsMaxZombieOnMapAtTime()) {
        const engine::Vec2 range = listWaveInfo[static_cast<size_t>(waveID)].zombiePerWaveCount;
        // Bounded so the draw's width cannot overflow on absurd data.
        const int lo = std::clamp(TruncateLevel(range.x), -kBatchBound, kBatchBound);
        const int hi = std::clamp(TruncateLevel(range.y), -kBatchBound, kBatchBound);
        batch = engine::Random::Range(lo, hi + 1);
        const WaveSpawnerInfo& spawner = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
        // The draw is cut to the smallest of three remainders: the wave's, the map's and the
        // room's. A draw of 5 with 10 left in the wave, 18 of 20 on the map and 7 left in the room
        // gives 2. A result of 0 or less spawns nothing.
        batch = std::min(batch, spawner.maxZombieSpawnOfWave - spawner.currentZombieSpawnedOfWave);
        batch = std::min(batch, maxZombieOnMapAtTime - remainZombieOfRoom);
        batch = std::min(batch, totalZombieOfRoom - currentZombieSpawnedOfRoom);
    }
    if (batch > 0) {
        GroundPosSpawnZombieController* first = nullptr;
        if (PhaseManager::Exists())
            first = PhaseManager::Instance()->GetPosSpawnZombieRandom(waveID);
        else
            engine::Log::Error("RoomController " + name() + ": no level director, so wave " + std::to_string(waveID) +
                               " has no spawn point");
        // With no spawn point the loop below does not run, and the wave's maximum falls to what it
        // has already spawned, so later attempts do not ask for a point again.
        if (!first) DropRestOfWave(waveID);
        // Held as a Ref because the batch waits between zombies: a point that goes away during a
        // wait ends the loop instead of being used.
        const engine::Ref<GroundPosSpawnZombieController> point(first);
        for (int i = 0; i < batch && point; ++i) {
            // Another wave may have filled the room during the last wait.
            if (!ValidWave(waveID) || IsWaveZombieFinishSpawn(waveID) || IsMaxZombieOnMapAtTime()) break;
            const ZombieInfo* info = GetInfoZombieSpawn(waveID);
            if (!info) continue;
            const ZombieType type = info->zombieType;
            const int level = TruncateLevel(info->levelZombie);
            GroundPosSpawnZombieController& hole = *point.get();
            ZombieBase* zombie = TakeZombie(GetNameZombiePooling(type), hole, level, ZombieWhat(type, level, waveID));
            if (!zombie) {
                // TakeZombie has already logged the reason. The failed try uses up one step of the
                // batch but skips the wait, and the next step works on the following entry.
                DropRestOfTurn(waveID);
                continue;
            }
            zombie->SpawInRoom(this, level, false, false, waveID);
            zombie->SetPosGroundSpawn(&hole.gameObject());
            // Looked up again for each zombie rather than kept across the wait, during which the
            // list could change.
            WaveSpawnerInfo& spawner = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
            // The counts rise before the wait, so another wave's spawner resuming meanwhile sees
            // this place as taken.
            ++remainZombieOfRoom;
            ++currentZombieSpawnedOfRoom;
            ++spawner.currentZombieSpawnedOfWave;
            ++spawner.currentZombieSpawnedOfTurn;
            CheckNextTurnOfWave(waveID);
            hole.PlaySpawnAnim();
            // The wait also follows the last zombie: a full batch of 3 takes 1.2 s before the
            // countdown below begins.
            co_await engine::Wait::Seconds(kBatchSpacing);
        }
    }
    // The waits above may have outlived the wave list, so the id is checked again before it is
    // used as an index.
    if (!ValidWave(waveID)) co_return;
    co_await engine::Wait::Seconds(listWaveInfo[static_cast<size_t>(waveID)].countdownTimeNextSpawn);
    // Restarting is the last step, so nothing of this run is left to do once the new one takes the
    // name. A wave that has spawned everything still comes through here, with a batch of 0.
    StartSequence(SpawnSequenceName(waveID), SpawnZombieIE(waveID));
}

ZombieBase* RoomController::TakeZombie(NamePrefabPool key, GroundPosSpawnZombieController& at, int level,
                                       const std::string& what) {
    const std::string keyName(ToString(key));
    const std::string who = "RoomController " + name() + ": ";
    if (!PoolingManager::Exists()) {
        engine::Log::Error(who + "no pools in the scene; no " + what + " spawned");
        return nullptr;
    }
    engine::GameObject* obj = PoolingManager::Instance()->GetObject(key, at.transform().position());
    if (!obj) {
        engine::Log::Error(who + "the pool " + keyName + " gave no " + what + "; nothing spawned for it");
        return nullptr;
    }
    auto* zombie = obj->GetComponent<ZombieBase>();
    const ZombieStatsBaseData* table = zombie ? zombie->zombieStatsBaseData.get() : nullptr;
    // Stays empty when the object passes. The tests run in this order so that the table is read
    // only once the zombie and its table are known to exist. With 10 levels in the table, level 10
    // passes and level 11 is refused.
    std::string fault;
    if (!zombie)
        fault = "the pool " + keyName + " holds no zombie";
    else if (!table || table->characterStatsInfos.empty())
        fault = "the pool " + keyName + " has no stats table";
    else if (level > table->LevelMax())
        fault = "level " + std::to_string(level) + " is beyond the stats table of the pool " + keyName + " (" +
                std::to_string(table->LevelMax()) + " levels)";
    if (fault.empty()) return zombie;
    engine::Log::Error(who + fault + "; nothing spawned for the " + what);
    // Deactivating the object is what hands it back to its pool; without it the rejected object
    // would stay active in the scene.
    obj->SetActive(false);
    return nullptr;
}

// Lowers the wave's and the room's totals together, then repeats the checks that depend on them,
// because no further kill may come to trigger them. With 27 zombies spawned and killed out of 30,
// dropping 3 makes the total 27 and the room clear.
void RoomController::ShrinkWave(int waveID, int count) {
    if (!ValidWave(waveID) || count <= 0) return;
    listWaveSpawnerInfo[static_cast<size_t>(waveID)].maxZombieSpawnOfWave -= count;
    listWaveInfo[static_cast<size_t>(waveID)].zombieEndWave -= count;
    totalZombieOfRoom -= count;
    GetBossSpawnCount();
    ShowKillProgress();
    AnnounceBossIfDue();
    CheckCompletedAll();
}

void RoomController::DropRestOfWave(int waveID) {
    if (!ValidWave(waveID)) return;
    const WaveSpawnerInfo& s = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
    // With a maximum of 30 and 12 spawned, 18 leave and the maximum becomes 12. A repeated call
    // finds 0 left and returns without a second error line.
    const int rest = s.maxZombieSpawnOfWave - s.currentZombieSpawnedOfWave;
    if (rest <= 0) return;
    engine::Log::Error("RoomController " + name() + ": wave " + std::to_string(waveID) + " cannot spawn; its " +
                       std::to_string(rest) + " zombies left leave the room's count");
    ShrinkWave(waveID, rest);
}

void RoomController::DropRestOfTurn(int waveID) {
    if (!ValidWave(waveID)) return;
    WaveSpawnerInfo& s = listWaveSpawnerInfo[static_cast<size_t>(waveID)];
    // An entry yields at least one zombie (see CheckNextTurnOfWave).
    const int ofTurn = std::max(s.maxZombieSpawnOfTurn - s.currentZombieSpawnedOfTurn, 1);
    // Never more than the wave still has to spawn. An entry of 5 with 2 spawned drops 3, but only
    // 2 if the wave has just 2 left.
    const int drop = std::min(ofTurn, s.maxZombieSpawnOfWave - s.currentZombieSpawnedOfWave);
    const auto& entries = listWaveInfo[static_cast<size_t>(waveID)].listZombieInfo;
    ++s.turnOfWaveID;
    // Past the last entry the turn counts stay as they are; GetInfoZombieSpawn then returns null,
    // which the batch loop skips.
    if (s.turnOfWaveID >= 0 && s.turnOfWaveID < static_cast<int>(entries.size())) {
        s.currentZombieSpawnedOfTurn = 0;
        s.maxZombieSpawnOfTurn = entries[static_cast<size_t>(s.turnOfWaveID)].countZombieSpawn;
    }
    // Comes after the move to the next entry, so the checks ShrinkWave runs see the wave already
    // advanced.
    ShrinkWave(waveID, drop);
}
