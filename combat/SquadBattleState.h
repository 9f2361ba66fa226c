#pragma once
// What squad members, their health bars and their buffs ask of the running
// battle: the follow point, the joystick, the shoot flags, the skin won in
// this level, and the squad bookkeeping a member does itself (leaving the
// squad when it dies, counting its teleport out through the gate). The
// battle state provides it while it lives (ProviderSlot.h); without one a
// member stands still, never fires, and its death reaches only the event bus.
#include "engine/Math.h"
#include "framework/core/ProviderSlot.h"

namespace engine {
class Transform;
}
class CharacterZombieBase;

class ISquadBattleState : public ProviderSlot<ISquadBattleState> {
public:
    virtual ~ISquadBattleState() = default;

    // The squad's follow point: its object (bots' path target) and x, y.
    virtual engine::Transform* centralPosCharacter() const = 0;
    virtual engine::Vec2 PosCentralCharacter() const = 0;
    // The follow point was last steered by the joystick.
    virtual bool isPointFollowChange() const = 0;
    // The joystick's direction of unit length, or (0, 0) while it is idle,
    // joystick movement is off or no joystick is in use.
    virtual engine::Vec2 DirectionMoveJoystick() const = 0;
    // The display's shoot control is held.
    virtual bool isShoot() const = 0;
    // The parked squad of the home battlefield fires at its targets by itself.
    virtual bool isIdleShootInHome() const = 0;
    // The skin won in this level: worn by members of that character at once.
    virtual bool isNewHaveSkinUnlock() const = 0;
    virtual int idCharForSkin() const = 0;
    virtual int idNewSkinUnlock() const = 0;

    // A member leaves the squad lists (before it posts PlayerDead).
    virtual void RemovePlayerToList(CharacterZombieBase* member) = 0;
    // A member has teleported out through the exit gate.
    virtual void CharacterTeleted() = 0;
    // A member's statuses went off: the mission it was doing, if any, ends.
    virtual void RemoveCurrentMission() = 0;
};
