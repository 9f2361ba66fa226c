#pragma once
// The battle display's boss gauge, as a boss's health bar sees it: every
// refresh of a boss's bar passes its health on. The display lends it while it
// lives (ProviderSlot.h); without a display the bar only shows itself.
#include "framework/core/ProviderSlot.h"

class IBossHealthDisplay : public ProviderSlot<IBossHealthDisplay> {
public:
    virtual ~IBossHealthDisplay() = default;
    virtual void CheckBossProgress(float current, float total) = 0;
};
