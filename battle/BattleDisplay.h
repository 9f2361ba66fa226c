#pragma once
// What the battle state asks of the battle display (GamePlayUI, one layer
// up): the two on-screen joysticks it steers the squad by, the third item
// button that a booster takes over, and the power bar. The display lends it
// while it lives (ProviderSlot.h); without a display the battle has no
// joystick (the squad only follows its point) and shows nothing.
#include "data/GameTypes.h"
#include "framework/core/ProviderSlot.h"

namespace engine {
class Joystick;
}

class IBattleDisplay : public ProviderSlot<IBattleDisplay> {
public:
    virtual ~IBattleDisplay() = default;
    // The two joystick variants (null when the display has none).
    virtual engine::Joystick* fixedJoystick() const = 0;
    virtual engine::Joystick* floatingJoystick() const = 0;
    // The third item button now serves the booster `type`.
    virtual void SetItemUseSlot3(ItemIngameType type) = 0;
    // The power bar shows `countTimePow` of `totalTime`.
    virtual void CheckPowTime(int countTimePow, int totalTime) = 0;
};
