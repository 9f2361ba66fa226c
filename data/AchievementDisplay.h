#pragma once
// What the achievement store asks of its on-screen toasts: to show an
// achievement by its position in the list. The toast stack of the home
// content implements it; the store finds it among its children, so it knows
// only this interface.
#include "engine/Component.h"

class AchievementDisplay : public engine::Component {
public:
    // Shows (or queues) a toast for the achievement at `index`.
    virtual void ScheduleAchievementDisplay(int index) = 0;
};
