#pragma once
// The toast stack: the achievement store asks it to show an achievement by
// position; it shows at most the store's `NumberOnScreen` toasts at once on
// the panel of the store's `StackLocation` and keeps the rest, hidden, in
// `BackLog`, in the order they were asked for. Each toast that ends makes
// room for the first waiting one. The toasts of a panel are laid out one
// under the other from its corner (upwards for the bottom corners) at
// every LateTick.
//
// It lives under the store's object, so it outlives scene changes with it.
// Main thread only.
#include <string>
#include <vector>

#include "data/AchievementDisplay.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

class AchievementManager;
class UIAchievement;

class AchievenmentStack : public AchievementDisplay {
public:
    static constexpr const char* kToastTemplate = "Prefabs/UI/Achievement/AchievementToast";

    // One panel per AchievementStackLocation, in its order.
    std::vector<engine::Ref<engine::RectTransform>> StackPanels;
    std::vector<engine::Ref<UIAchievement>> BackLog;
    std::string AchievementTemplate = kToastTemplate;  // template path of a toast
    engine::Ref<AchievementManager> AM;
    float Spacing = 12;  // between two toasts of a panel

    // AM = the store's instance.
    void OnFirstFrame() override;
    void LateTick() override;

    // Makes a toast of the achievement at that position and shows it at once
    // (its life starts) when the current panel holds fewer than
    // NumberOnScreen toasts, else hides it at the end of BackLog. Nothing,
    // with a warning, for a position the store does not hold.
    void ScheduleAchievementDisplay(int index) override;
    // Shows the first waiting toast (toasts destroyed meanwhile are skipped).
    void CheckBackLog();
    // The panel at the store's StackLocation; null when there is none.
    engine::RectTransform* GetCurrentStack() const;

private:
    AchievementManager* Store() const;
    void Place(UIAchievement& toast, engine::RectTransform& panel);
    static int ShownOn(const engine::RectTransform& panel);
};
