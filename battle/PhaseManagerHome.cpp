#include <algorithm>
#include <string>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "combat/CharacterZombieBase.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"

engine::Vec2 PhaseManager::GetPosSlotSpawnCharacter(int id) const {
    (void)id;
    engine::Log::Error("PENDING PhaseManager::GetPosSlotSpawnCharacter");
    return {};
}

void PhaseManager::SpawnNewCharacter(int id) {
    const CharConfig* config = GameData::I() ? GameData::I()->GetConfigCharaterById(id) : nullptr;
    if (!config) {
        engine::Log::Error("PhaseManager: no roster entry for character " + std::to_string(id));
        return;
    }
    const engine::Vec2 slot = GetPosSlotSpawnCharacter(id);
    engine::InstantiateOptions options;
    options.position = engine::Vec3(slot.x, slot.y - kSlotBelow, 0);
    options.rotation = 0;
    // The template logs its own error when it is missing.
    engine::GameObject* member =
        engine::Engine::Current().templates().Instantiate(config->objCharater, &transform(), options);
    if (!member) return;
    auto* squadMember = member->GetComponent<CharacterZombieBase>();
    if (!squadMember) {
        engine::Log::Error("PhaseManager: the template of character " + std::to_string(id) + " carries no squad member");
        member->world().Destroy(member);
        return;
    }
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->AddPlayerToList(squadMember);
}

