#pragma once
// The achievement list ("Popup/AchievementPopup", no parameters), opened
// from the home view: one row (UIAchievement) per achievement of the
// store's positions [startAchievementID, endAchievementID), claimable ones
// first, then the open ones, then the collected ones, each group in list
// order. A row's claim pays its reward once and sends the row to the end of
// the list, where it stays until the next push rebuilds the list.
//
// Opening (CanvasManager::Push): OnShow starts the shared opening animation
// (BaseUIPopup.h); Init rebuilds the rows and scrolls to the top. Any
// parameters are ignored. Closing: Close, the close controls and the back
// key run the closing animation, at whose end the popup pops. Home popups
// pause nothing.
//
// The range is editor data. An end below 0 means "to the end of the store's
// list", so a template need not know how many achievements the designers
// made; a range reaching past the list is cut to it (a warning), so no row
// stands for a position the store does not hold. Without a store the list
// is empty (a warning).
//
// Rows are laid out top to bottom in sibling order, `kRowHeight` apart, at
// every LateTick, so a row moved to the end by its claim takes its new place
// in the same frame. Main thread only. Operations callable by name from
// bound controls (engine/Operations.h): "Close".
#include <string>

#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"
#include "meta/AchievementTemplates.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

struct AchievementInfromation;
struct AchievementState;
class UIAchievement;

class AchievementPopup : public BaseUIPopup {
public:
    static constexpr float kContentWidth = 960;
    static constexpr float kRowHeight = 220;

    engine::Ref<engine::RectTransform> scrollContent;  // holds the rows
    engine::Ref<engine::ScrollRect> scrollRect;
    std::string rowTemplate = AchievementTemplates::kRow;  // template path of a row
    int startAchievementID = 0;
    int endAchievementID = -1;  // excluded; below 0: the end of the store's list

    // Base Init, AddAchievements, then the list at its top.
    void Init(const InitParams& initParams) override;
    void HandleSafeChoice() override;
    // The closing animation (once: a second call while closing does nothing).
    void Close();

    // Destroys every row, sizes the content for the range and adds the rows
    // in the three passes (claimable, open, collected).
    void AddAchievements();
    // A row from `rowTemplate`, drawn with Set, the last child of the
    // content at scale 1. Nullptr (a warning) when the template cannot be
    // built or has no UIAchievement.
    UIAchievement* AddAchievementToUI(const AchievementInfromation& definition, const AchievementState& state);

    // The positions shown, after the range rules above: [first, last).
    struct Range {
        int first = 0;
        int last = 0;
    };
    Range ShownRange() const;

    void LateTick() override;
};
