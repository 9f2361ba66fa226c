#pragma once
// The world health bar over a squad member, a zombie or a boss: a fill sized
// to the health, a trailing fill that follows it down after a delay, and a
// row of status slots with radial countdowns.
#include "data/GameTypes.h"
#include "combat/BuffDebuffType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

class CanvasCharacterController : public engine::Component {
public:
    // Builds the bar as a child "CanvasCharacter" of `parent` (its canvas,
    // fills and status slots) and returns its controller.
    static CanvasCharacterController* Build(engine::GameObject& parent, bool isBoss);

    void UpdateDisplayHealth(float current, float maximum);
    void ActiveBuffAndDebuff(BuffDebuffType type, float seconds);
    void ActiveItem(ItemIngameType itemType, float seconds);
    void DeactiveAll();
};
