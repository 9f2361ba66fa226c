#include "battle/ZombieModeManager.h"

#include <algorithm>

void ZombieModeManager::AddPlayerToList(engine::GameObject* member, int characterID) {
    if (!member) return;
    const bool present = std::any_of(listPlayerAlive_.begin(), listPlayerAlive_.end(),
                                     [member](const SquadMember& m) { return m.member == member; });
    if (!present) listPlayerAlive_.push_back({member, characterID});
}

void ZombieModeManager::RemovePlayerToList(engine::GameObject* member) {
    std::erase_if(listPlayerAlive_, [member](const SquadMember& m) { return m.member.Raw() == member; });
}

bool ZombieModeManager::HasCharacterStartSpawn(int id) const {
    return std::any_of(listPlayerAlive_.begin(), listPlayerAlive_.end(),
                       [id](const SquadMember& m) { return m.member.Alive() && m.characterID == id; });
}
