// The home battlefield: the squad's start point, the ten hero slots around
// it, the owned heroes parked on their slots as squad members until the
// level starts, and a sequence of idle zombies that nothing starts.
#include <algorithm>
#include <limits>
#include <string>

#include "battle/GroundPosSpawnZombieController.h"
#include "battle/PhaseManager.h"
#include "battle/SlotSpawnCharacterController.h"
#include "battle/ZombieModeManager.h"
#include "combat/CharacterZombieBase.h"
#include "combat/ZombieBase.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/pool/PoolingManager.h"

namespace {

constexpr const char* kIdleZombieSequence = "SpawnZombieIdleInHomeIE";

// One row of the slot grid around the start point (x0, y0).
struct SlotRow {
    int row;
    int count;
    float firstX;  // offset of the row's first slot from x0
    float y;       // offset of the row from y0
};
constexpr SlotRow kSlotRows[] = {
    {1, 3, -3.75f, 3},
    {2, 4, -5, 1},
    {3, 3, -3.75f, -1},
};
constexpr float kSlotSpacing = 2.5f;
constexpr float kSlotZ = -1;

constexpr double kIdleFirstWait = 2;
constexpr int kIdleMinCount = 5;
constexpr int kIdleMaxCountExclusive = 10;
constexpr double kIdleSpacing = 0.4;
constexpr float kIdleMinPause = 5;
constexpr float kIdleMaxPause = 10;

ZombieModeManager* Battle() { return ZombieModeManager::Exists() ? ZombieModeManager::Instance() : nullptr; }

// A parked member stands still as a bot at the follow point's orders and
// fires at whatever it targets; it can be aimed at only once play began.
void Park(CharacterZombieBase& member) {
    member.isBot = true;
    member.SetTargetMainPlayerBot();
    member.StopBotMoveCenter();  // isStopBotMoveCenter and path speed 0
    member.CharacterCanMove(true);
    member.canShoot = true;
    const ZombieModeManager* battle = Battle();
    member.canAim = battle && battle->isPlayGame;
}

// The hero's object template as a child of the director, 1.35 below `slot`,
// parked and in the squad. Null (with an error line) when the template
// does not build or carries no squad member.
CharacterZombieBase* StandHero(PhaseManager& director, const CharConfig& config, engine::Vec2 slot) {
    engine::InstantiateOptions options;
    options.position = engine::Vec3(slot.x, slot.y - PhaseManager::kSlotBelow, 0);
    options.rotation = 0;
    // The template logs its own error when it is missing.
    engine::GameObject* object =
        engine::Engine::Current().templates().Instantiate(config.objCharater, &director.transform(), options);
    if (!object) return nullptr;
    auto* member = object->GetComponent<CharacterZombieBase>();
    if (!member) {
        engine::Log::Error("PhaseManager: the template of character " + std::to_string(config.id) +
                           " carries no squad member");
        object->world().Destroy(object);
        return nullptr;
    }
    Park(*member);
    if (ZombieModeManager* battle = Battle()) battle->AddPlayerToList(member);
    return member;
}

void SpawnIdleZombie(const PhaseManager& director, GroundPosSpawnZombieController& hole) {
    const ZombieInfo* info = director.GetInfoZombie();
    if (!info) return;
    const NamePrefabPool key = PhaseManager::GetNameZombiePooling(info->zombieType);
    if (!PoolingManager::Exists()) {
        engine::Log::Error("PhaseManager: no pools in the scene; no idle zombie spawned");
        return;
    }
    // The pool logs its own line when it has nothing of the key.
    engine::GameObject* object = PoolingManager::Instance()->GetObject(key, hole.transform().position());
    if (!object) return;
    auto* zombie = object->GetComponent<ZombieBase>();
    if (!zombie) {
        engine::Log::Error("PhaseManager: the pool " + std::string(ToString(key)) + " holds no zombie");
        object->SetActive(false);
        return;
    }
    zombie->SpawInRoom(nullptr, 1, false, true, 0);
    hole.PlaySpawnAnim();
}

}  // namespace

// ---- Slots ------------------------------------------------------------------

engine::Vec2 PhaseManager::GetPosSlotSpawnCharacter(int id) const {
    for (const auto& slot : listSlotSpawnCharacter)
        if (slot && slot->idChar == id) return slot->transform().position().xy();
    return {};
}

void PhaseManager::SpawnSlotCharacterStartHome() {
    // A second grid in one load would leave the first one standing.
    for (const auto& slot : listSlotSpawnCharacter)
        if (slot) slot->gameObject().SetActive(false);
    listSlotSpawnCharacter.clear();

    std::vector<engine::GameObject*> points;
    for (const auto& point : listPosSpawPlayer)
        if (point) points.push_back(point.get());
    if (points.size() < listPosSpawPlayer.size())
        engine::Log::Warning("PhaseManager '" + gameObject().name() + "': " +
                             std::to_string(listPosSpawPlayer.size() - points.size()) +
                             " squad start point(s) are gone; chosen among the others");
    // The battle-scene menu waits for the flag: a broken level must not hold it.
    spawnedAllSlot = true;
    if (points.empty()) {
        posSpawPlayer.Reset();
        engine::Log::Error("PhaseManager '" + gameObject().name() +
                           "': no squad start point; no hero slots and no parked heroes");
        return;
    }
    posSpawPlayer = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
    if (!PoolingManager::Exists()) {
        engine::Log::Error("PhaseManager: no pools in the scene; no hero slots");
        return;
    }
    const engine::Vec3 start = posSpawPlayer->transform().position();
    engine::Transform* parent = posSpawPlayer->transform().parent();
    for (const SlotRow& row : kSlotRows) {
        for (int i = 0; i < row.count; ++i) {
            const engine::Vec3 at{start.x + row.firstX + kSlotSpacing * static_cast<float>(i), start.y + row.y, kSlotZ};
            // The pool logs its own line when it gives nothing; the slot's
            // place in the list is kept so slot k stays the roster's k-th hero.
            engine::GameObject* object =
                PoolingManager::Instance()->GetObject(NamePrefabPool::SlotSpawnCharacter, at, parent);
            SlotSpawnCharacterController* slot = object ? object->GetComponent<SlotSpawnCharacterController>() : nullptr;
            if (object && !slot) {
                engine::Log::Error("PhaseManager: the pool SlotSpawnCharacter holds no slot");
                object->SetActive(false);
            }
            if (slot)
                object->SetName("Slot " + std::to_string(i + 1) + " Row " + std::to_string(row.row));
            listSlotSpawnCharacter.emplace_back(slot);
        }
    }
    for (size_t k = 0; k < listSlotSpawnCharacter.size(); ++k)
        if (SlotSpawnCharacterController* slot = listSlotSpawnCharacter[k].get())
            slot->SetIdChar(GameConfiguration::GetIdCharacterByIdInList(static_cast<int>(k)));
}

void PhaseManager::HideSlotSpawnCharacter() {
    for (const auto& slot : listSlotSpawnCharacter)
        if (slot) slot->gameObject().SetActive(false);
}

void PhaseManager::UpdateSlotSpawnCharacter() {
    for (const auto& slot : listSlotSpawnCharacter)
        if (slot) slot->InitData();
}

// ---- Heroes -------------------------------------------------------------------

void PhaseManager::SpawnCharacter() {
    SpawnSlotCharacterStartHome();
    engine::GameObject* start = posSpawPlayer.get();
    if (!start) return;
    const engine::Vec3 at = start->transform().position();
    if (ZombieModeManager* battle = Battle()) battle->SetStartPosCentral(at.x, at.y);

    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("PhaseManager: no game data; no heroes parked");
        return;
    }
    std::vector<int> owned;
    for (const CharacterData& record : data->ListCharacterData()) owned.push_back(record.id);
    const auto& order = GameConfiguration::listIDCharacter;
    for (int id : owned) {
        const CharConfig* config = data->GetConfigCharaterById(id);
        if (!config) {
            engine::Log::Error("PhaseManager: no roster entry for owned character " + std::to_string(id));
            continue;
        }
        const auto position = std::find(order.begin(), order.end(), id);
        const size_t k = static_cast<size_t>(position - order.begin());
        const SlotSpawnCharacterController* slot =
            k < listSlotSpawnCharacter.size() ? listSlotSpawnCharacter[k].get() : nullptr;
        // Without its slot the hero stands where a missing slot is reported, (0, 0).
        StandHero(*this, *config, slot ? slot->transform().position().xy() : engine::Vec2{});
    }
}

void PhaseManager::SpawnNewCharacter(int id) {
    const CharConfig* config = GameData::I() ? GameData::I()->GetConfigCharaterById(id) : nullptr;
    if (!config) {
        engine::Log::Error("PhaseManager: no roster entry for character " + std::to_string(id));
        return;
    }
    CharacterZombieBase* member = StandHero(*this, *config, GetPosSlotSpawnCharacter(id));
    if (!member) return;
    UpdateSlotSpawnCharacter();
    if (!PoolingManager::Exists()) return;
    const engine::Vec3 p = member->transform().position();
    if (engine::GameObject* burst = PoolingManager::Instance()->GetObject(NamePrefabPool::StarExplosionVFX,
                                                                          engine::Vec3{p.x, p.y + 1, 0}))
        PoolingManager::Instance()->DisableObject(burst, static_cast<float>(kStarBurstSeconds));
}

// ---- Idle zombies ---------------------------------------------------------------

GroundPosSpawnZombieController* PhaseManager::GetClosestPosGroundSpawnZombie(
    const std::vector<engine::Ref<GroundPosSpawnZombieController>>& points) const {
    const ZombieModeManager* battle = Battle();
    if (!battle) return nullptr;  // no follow point to measure from
    const engine::Vec2 follow = battle->PosCentralCharacter();
    const engine::Vec3 from{follow.x, follow.y, 0};
    GroundPosSpawnZombieController* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& point : points) {
        if (!point) continue;
        const float d = engine::Vec3::Distance(from, point->transform().position());
        if (d < best) {  // strictly nearer: the first of equal distances stays
            best = d;
            closest = point.get();
        }
    }
    return closest;
}

GroundPosSpawnZombieController* PhaseManager::GetPosSpawnZombieIdleInHome() const {
    return GetClosestPosGroundSpawnZombie(listGroundSpawnZombie);
}

void PhaseManager::SpawnZombieIdleInHome() {
    if (listZombieInfoHomeIdle.empty()) return;
    // One loop at a time.
    StopSequence(kIdleZombieSequence);
    StartSequence(kIdleZombieSequence, SpawnZombieIdleInHomeIE());
}

void PhaseManager::StopSpawnZombieIdleInHome() { StopSequence(kIdleZombieSequence); }

engine::Sequence PhaseManager::SpawnZombieIdleInHomeIE() {
    co_await engine::Wait::Seconds(kIdleFirstWait);
    engine::Ref<GroundPosSpawnZombieController> hole =
        listZombieInfoHomeIdle.empty() ? nullptr : GetClosestPosGroundSpawnZombie(listGroundSpawnZombie);
    if (hole) {
        const int count = engine::Random::Range(kIdleMinCount, kIdleMaxCountExclusive);
        for (int i = 0; i < count && hole; ++i) {
            if (i > 0) co_await engine::Wait::Seconds(kIdleSpacing);
            if (GroundPosSpawnZombieController* at = hole.get()) SpawnIdleZombie(*this, *at);
        }
    }
    co_await engine::Wait::Seconds(engine::Random::Range(kIdleMinPause, kIdleMaxPause));
    StartSequence(kIdleZombieSequence, SpawnZombieIdleInHomeIE());
}
