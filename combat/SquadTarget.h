#pragma once
// What a squad member can aim at: zombies and bosses (ZombieBase) and the
// wood and dynamite boxes of the level. A member's target search takes every
// collider on its target layers and, for each SquadTarget component on the
// collider's object, asks whether it is a zombie or a box (the aim point sits
// 1 above a zombie's feet and on a box's centre) and whether it is on screen
// (a member on screen only takes targets on screen).
#include "engine/Component.h"

class SquadTarget : public engine::Component {
public:
    enum class Kind { Zombie, Box };
    virtual Kind TargetKind() const = 0;
    // True while the target's renderer is on screen.
    bool onBecamVisible() const { return onBecamVisible_; }
    void SetVisibleOnScreen(bool on) { onBecamVisible_ = on; }

protected:
    bool onBecamVisible_ = false;
};
