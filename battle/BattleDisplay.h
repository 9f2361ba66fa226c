#pragma once
// What the battle asks of the battle display (GamePlayUI, one layer up):
// the two on-screen joysticks the battle state steers the squad by, the
// third item button that a booster takes over, and the power bar; the
// room's kill progress, boss icons, boss notice and kill-streak text; the
// bonus level's timer; and the level title of the battle-scene menu. The
// display lends it while it lives (ProviderSlot.h); without a display the
// battle has no joystick (the squad only follows its point) and shows
// nothing.
#include <functional>
#include <string>
#include <vector>

#include "battle/BossInfor.h"
#include "battle/LevelType.h"
#include "data/GameTypes.h"
#include "engine/Math.h"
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

    // ---- The room ----
    // The kill progress shows `current` of `total`.
    virtual void CheckZombieProgress(int current, int total) = 0;
    // A level starts (with true).
    virtual void ActiveZombieProgress(bool active) = 0;
    // The room's boss icons (the default zombie icon when there is none).
    virtual void SetUpBossProgress(const std::vector<BossInfor>& bosses) = 0;
    // true: the boss warning, then `callBack` (the room's SpawBoss). false:
    // the notice hides.
    virtual void ActiveBossNotifi(bool active, const BossInfor* boss, std::function<void()> callBack) = 0;
    // A kill-streak text (`specialString`, or a random one when empty).
    virtual void ActiveKillTextEffect(const std::string& specialString) = 0;

    // ---- The bonus level's timer ----
    virtual void ActiveUILevelBonus() = 0;
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetColorTimeText(engine::Color color) = 0;
    // Red, a pulse, then white again.
    virtual void EffectTimeTextTimeup() = 0;

    // ---- Missions ----
    // The mission button disabled (a mission is being done, an air drop
    // touched).
    virtual void DisableMissionIngame() = 0;
    // The goal caption's tick, its flourish and the sound.
    virtual void CompletedMissionIngame() = 0;
    // ---- The battle-scene menu ----
    // "LEVEL BONUS" on a bonus level, else "LEVEL <CurrentLevel + 1>".
    virtual void SetLevelText(LevelType type) = 0;
};
