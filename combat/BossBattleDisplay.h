#pragma once
// What a dying boss asks of the battle display (the display lives above the
// enemies, so it lends this while it lives; ProviderSlot.h). Without a
// display lent, a boss's death simply skips these calls.
#include "framework/core/ProviderSlot.h"

class IBossBattleDisplay : public ProviderSlot<IBossBattleDisplay> {
public:
    virtual ~IBossBattleDisplay() = default;
    // The completed-mission flourish (mission text, its tween and sound).
    virtual void CompletedMissionIngame() = 0;
    // The display's ActiveBossNotifi(false, none, none): hides the boss
    // notice and the zombie progress when the notice is shown.
    virtual void HideBossNotifi() = 0;
};
