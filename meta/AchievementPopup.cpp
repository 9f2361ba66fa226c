/*
 * Builds a scrolling list with one row per achievement in a configured range, and keeps the rows
 * stacked. Init fills the list through AddAchievements, which pairs definitions and states by
 * index from the shared AchievementManager and creates a row from a template for each. Sibling
 * order is the link to LateTick, which turns it into vertical positions.
 */
#include "meta/AchievementPopup.h"

#include <algorithm>
#include <vector>

#include "data/AchievementManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/UIAchievement.h"

namespace {

// Runs during static initialization, so the operation is registered under its name before any
// popup exists.
const bool kRegistered = [] {
    engine::Operations::Register<AchievementPopup>("Close", &AchievementPopup::Close);
    return true;
}();

}  // namespace

void AchievementPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    AddAchievements();
    // The list must be built first, as the content's height is set there; 1 is the top of the
    // scroll range.
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void AchievementPopup::HandleSafeChoice() { Close(); }

void AchievementPopup::Close() {
    // The guard keeps a second request from starting the closing animation again.
    if (!closing()) CloseAnimator();
}

// The range is half-open, and a negative end means up to the count. With 10 entries, 3 and -1 give
// 3..10, while 12 and 20 give the empty 10..10.
AchievementPopup::Range AchievementPopup::ShownRange() const {
    const AchievementManager* store = AchievementManager::instance.get();
    if (!store) return {};
    // The shorter list sets the count, so an index in the range is valid in both.
    const int count = static_cast<int>(std::min(store->AchievementList.size(), store->States.size()));
    Range range{std::max(startAchievementID, 0), endAchievementID < 0 ? count : endAchievementID};
    if (range.last > count) range.last = count;
    // A start past the end gives an empty range, never a negative row count for the height.
    if (range.first > range.last) range.first = range.last;
    return range;
}

void AchievementPopup::AddAchievements() {
    if (!scrollContent) {
        engine::Log::Warning("AchievementPopup: no scroll content, the list is not built");
        return;
    }
    engine::World& world = gameObject().world();
    // Over a copy: destruction is deferred, but the rows leave the list now.
    const std::vector<engine::Transform*> old = scrollContent->transform().children();
    for (engine::Transform* child : old) world.Destroy(&child->gameObject());

    AchievementManager* store = AchievementManager::instance.get();
    if (!store) {
        engine::Log::Warning("AchievementPopup: no achievement store, the list is empty");
        scrollContent->SetSizeDelta({kContentWidth, 0});
        return;
    }
    const Range range = ShownRange();
    if (startAchievementID < 0 || (endAchievementID >= 0 && endAchievementID > range.last))
        engine::Log::Warning("AchievementPopup: the range " + std::to_string(startAchievementID) + ".." +
                             std::to_string(endAchievementID) + " is cut to the store's " +
                             std::to_string(range.first) + ".." + std::to_string(range.last));
    // LateTick steps by the same row height, so the content is as tall as its stacked rows: 3..10
    // gives seven row heights.
    scrollContent->SetSizeDelta({kContentWidth, static_cast<float>(range.last - range.first) * kRowHeight});

    // Claimable first, then open, then collected; list order within each.
    enum class Group { Claimable, Open, Collected };
    // Achieved is tested first, so an entry not yet achieved counts as open whatever its Collected
    // flag says.
    auto groupOf = [](const AchievementState& s) {
        if (!s.Achieved) return Group::Open;
        return s.Collected ? Group::Collected : Group::Claimable;
    };
    // Each entry belongs to exactly one group, so three passes add it once and keep the list order
    // without sorting the store.
    for (Group pass : {Group::Claimable, Group::Open, Group::Collected})
        for (int i = range.first; i < range.last; ++i)
            if (groupOf(store->States[i]) == pass) AddAchievementToUI(store->AchievementList[i], store->States[i]);
}

// Returns null when there is no content, the template cannot be made or it lacks the row
// component; the caller then goes on with the next entry.
UIAchievement* AchievementPopup::AddAchievementToUI(const AchievementInfromation& definition,
                                                    const AchievementState& state) {
    if (!scrollContent) return nullptr;
    engine::GameObject* made =
        gameObject().world().engine().templates().Instantiate(rowTemplate, &scrollContent->transform());
    if (!made) return nullptr;
    auto* row = made->GetComponent<UIAchievement>();
    if (!row) {
        engine::Log::Warning("AchievementPopup: the row template '" + rowTemplate + "' has no UIAchievement");
        // The object already hangs under the content, so it is destroyed rather than left as an
        // unfilled row.
        gameObject().world().Destroy(made);
        return nullptr;
    }
    row->Set(definition, state);
    made->transform().SetAsLastSibling();
    made->transform().SetLocalScale({1, 1, 1});
    return row;
}

// Positions are recomputed on each call, but a value is written only where it differs, so settled
// rows are not touched.
void AchievementPopup::LateTick() {
    if (!scrollContent) return;
    // Rows hang from the content's top edge, one under the other.
    float y = 0;
    for (engine::Transform* child : scrollContent->transform().children()) {
        engine::GameObject& go = child->gameObject();
        auto* rect = go.GetComponent<engine::RectTransform>();
        // A skipped child takes up no height, so the rows after it close the gap.
        if (!go.IsAlive() || !rect) continue;
        const engine::Vec2 top{0.5f, 1};
        if (rect->anchorMin() != top || rect->anchorMax() != top) rect->SetAnchors(top, top);
        if (rect->pivot() != top) rect->SetPivot(top);
        // Negative y goes down from the top anchor: the first row sits at 0, the third at minus
        // two row heights.
        if (rect->anchoredPosition() != engine::Vec2{0, -y}) rect->SetAnchoredPosition({0, -y});
        y += kRowHeight;
    }
}
