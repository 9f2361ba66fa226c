// The level director's side of the waves: the wave triggers, the spawn
// points of each wave and the map grid over the spawn points.
#include <string>

#include "battle/CameraController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "battle/ZombieModeManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/util/Utils.h"

namespace {

// All four edges count as inside, so a point on a border shared by two cells lies in both. Callers
// scan from the first cell and stop at the first match: with cells from x 0 to 10 and 10 to 20, a
// point at x 10 goes to the left one.
bool Holds(const PartOfMapInfo& cell, engine::Vec2 p) {
    return p.x >= cell.minPosOfPart.x && p.x <= cell.maxPosOfPart.x && p.y >= cell.minPosOfPart.y &&
           p.y <= cell.maxPosOfPart.y;
}

}  // namespace

// The collider is matched by identity, and the first entry that owns it decides the wave through
// its waveSpawnIndex. A collider found in no entry starts nothing.
void PhaseManager::CheckColliderSpawnOfRoom(engine::GameObject* obj) {
    if (!obj) return;
    for (const RangeSpawnZombieInfo& range : listRangeSpawnZombie) {
        if (range.colliderRangeSpawn.get() != obj) continue;
        StartSequence("WaitZombieSpawn", WaitZombieSpawn(range.waveSpawnIndex));
        return;
    }
}

engine::Sequence PhaseManager::WaitZombieSpawn(int waveID) {
    // A trigger can be touched before the phase starts; the request waits here instead of being
    // dropped. The room index is read after the wait, so the wave goes to the room that is current
    // by then.
    co_await engine::Wait::Until([this] { return phaseStarted; });
    if (indexCurrentRoom < 0 || indexCurrentRoom >= static_cast<int>(listRoomOfMap.size())) co_return;
    if (RoomController* room = listRoomOfMap[static_cast<size_t>(indexCurrentRoom)].get())
        room->SpawZombie(waveID);
    else
        engine::Log::Error("PhaseManager: room " + std::to_string(indexCurrentRoom) + " is gone; wave " +
                           std::to_string(waveID) + " does not start");
}

void PhaseManager::SpawnZombieOfRoom(int waveID) { StartSequence("WaitZombieSpawn", WaitZombieSpawn(waveID)); }

// Here the wave number is the position in listRangeSpawnZombie, while the triggers go by an
// entry's waveSpawnIndex. Reordering the list therefore changes which points a wave uses.
GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombieRandom(int waveID) const {
    if (waveID < 0 || waveID >= static_cast<int>(listRangeSpawnZombie.size())) {
        engine::Log::Error("PhaseManager: no spawn entry for wave " + std::to_string(waveID) + " (the level lists " +
                           std::to_string(listRangeSpawnZombie.size()) + ")");
        return nullptr;
    }
    // Points that are gone are left out before the draw, so the random pick is made among live
    // ones and not from an empty list.
    std::vector<GroundPosSpawnZombieController*> points;
    for (const auto& ref : listRangeSpawnZombie[static_cast<size_t>(waveID)].listPosSpawnZombieOfPart)
        if (GroundPosSpawnZombieController* p = ref.get()) points.push_back(p);
    if (points.empty()) {
        engine::Log::Error("PhaseManager: wave " + std::to_string(waveID) + " has no spawn points");
        return nullptr;
    }
    return Utils::GetRandom(points);
}

const ZombieInfo* PhaseManager::GetInfoZombie() const {
    if (listZombieInfoHomeIdle.empty()) return nullptr;
    // The pointer refers to the list's own entry and holds only as long as the list is not
    // changed.
    return &listZombieInfoHomeIdle[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(listZombieInfoHomeIdle.size())))];
}

NamePrefabPool PhaseManager::GetNameZombiePooling(ZombieType type) { return RoomController::GetNameZombiePooling(type); }

void PhaseManager::CalculatePartOfMap() {
    // Cleared before the checks below, so an early return leaves no old grid behind and the zone
    // lookups then find no cell.
    listPartAreaMap.clear();
    float left, right, bottom, top;
    if (CameraController::Exists()) {
        const CameraController* cam = CameraController::Instance();
        left = cam->LeftBoundarie();
        right = cam->RightBoundarie();
        bottom = cam->BottomBoundarie();
        top = cam->TopBoundarie();
    } else if (const engine::CameraBounds* bounds = cameraBounds.get()) {
        left = bounds->left;
        right = bounds->right;
        bottom = bounds->bottom;
        top = bounds->top;
    } else {
        engine::Log::Error("PhaseManager: no camera bounds; the map grid stays empty");
        return;
    }
    if (widthArea <= 0 || heightArea <= 0) {
        engine::Log::Error("PhaseManager: a map grid of " + std::to_string(widthArea) + " x " +
                           std::to_string(heightArea) + " cells cannot be made");
        return;
    }
    // Bounds of -20 to 20 by -10 to 10 with 4 x 2 cells give cells of 10 x 10.
    const engine::Vec2 size{(right - left) / static_cast<float>(widthArea), (top - bottom) / static_cast<float>(heightArea)};
    const size_t count = static_cast<size_t>(widthArea) * static_cast<size_t>(heightArea);
    const size_t width = static_cast<size_t>(widthArea);
    listPartAreaMap.resize(count);
    // Cells run row by row from the bottom left, each placed from ones already done, so the order
    // must stay ascending. In a grid 4 wide, cell 5 starts at the right edge of cell 4, and cell 4
    // opens a row with the x of cell 0 and the top of cell 3.
    for (size_t i = 0; i < count; ++i) {
        PartOfMapInfo& cell = listPartAreaMap[i];
        if (i == 0)
            cell.minPosOfPart = {left, bottom};
        else if (i % width != 0)
            cell.minPosOfPart = {listPartAreaMap[i - 1].maxPosOfPart.x, listPartAreaMap[i - 1].minPosOfPart.y};
        else
            cell.minPosOfPart = {listPartAreaMap[i - width].minPosOfPart.x, listPartAreaMap[i - 1].maxPosOfPart.y};
        cell.maxPosOfPart = {cell.minPosOfPart.x + size.x, cell.minPosOfPart.y + size.y};
    }
    for (const auto& ref : listGroundSpawnZombie) {
        GroundPosSpawnZombieController* point = ref.get();
        if (!point) continue;
        const engine::Vec2 at = point->transform().position().xy();
        for (PartOfMapInfo& cell : listPartAreaMap) {
            if (!Holds(cell, at)) continue;
            cell.listPosSpawnZombieOfPart.emplace_back(point);
            // One cell per point, even on a shared border; a point outside the bounds joins none.
            break;
        }
    }
}

// The result points into listPartAreaMap, so it must not be kept across CalculatePartOfMap. It is
// null when the squad's centre lies outside the grid.
const PartOfMapInfo* PhaseManager::CurrentPartCharacterZone() const {
    if (!ZombieModeManager::Exists()) return nullptr;
    const engine::Vec2 at = ZombieModeManager::Instance()->PosCentralCharacter();
    for (const PartOfMapInfo& cell : listPartAreaMap)
        if (Holds(cell, at)) return &cell;
    return nullptr;
}

// Takes the first ready point in list order, not a random one. Neighbouring cells are not tried,
// so callers must expect null.
GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombie() const {
    const PartOfMapInfo* cell = CurrentPartCharacterZone();
    if (!cell) return nullptr;
    for (const auto& ref : cell->listPosSpawnZombieOfPart)
        if (GroundPosSpawnZombieController* point = ref.get(); point && point->CanSpawnAtTimeNow()) return point;
    return nullptr;
}
