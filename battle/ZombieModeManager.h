#pragma once
// The battle state of the play scene (one per load of the scene).
//
// Only what the roster needs of it is here so far: which characters stand
// in the squad. Until the squad member class joins, a member is known by its
// object and its character id. The squad lists of squad members, the play,
// win and lose flags, the follow point, the revive and the rest of the class
// come with the battle flow.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "combat/ZombieModeManagerAudio.h"
#include "framework/core/SingletonBehaviour.h"

class ZombieModeManager : public SingletonBehaviour<ZombieModeManager>, public ZombieModeManagerAudio {
public:
    struct SquadMember {
        engine::Ref<engine::GameObject> member;
        int characterID = 0;
    };

    // Living squad members, in joining order.
    const std::vector<SquadMember>& listPlayerAlive() const { return listPlayerAlive_; }

    // A member joins the squad (once; a second call for the same object adds
    // nothing).
    void AddPlayerToList(engine::GameObject* member, int characterID);
    // A member leaves the squad (its death); nothing when it is not in it.
    void RemovePlayerToList(engine::GameObject* member);

    // True when a living squad member carries that character id; a member
    // whose object was destroyed does not count. Changes nothing.
    bool HasCharacterStartSpawn(int id) const;

private:
    std::vector<SquadMember> listPlayerAlive_;
};
