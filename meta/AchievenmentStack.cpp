/*
 * Turns requests to show an achievement into toasts in one corner of the screen. A request makes a
 * hidden toast, fills it from the store and either places it on the current panel or queues it;
 * CheckBackLog later moves a queued one to the panel. The number shown is counted from the panel's
 * living children and LateTick positions them afresh, so no counter has to be kept in step.
 */
#include "meta/AchievenmentStack.h"

#include "data/AchievementManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "meta/UIAchievement.h"

// AM is set on the first frame; a request that comes earlier still finds the store through its
// instance.
AchievementManager* AchievenmentStack::Store() const {
    if (AchievementManager* own = AM.get()) return own;
    return AchievementManager::instance.get();
}

void AchievenmentStack::OnFirstFrame() { AM = AchievementManager::instance; }

engine::RectTransform* AchievenmentStack::GetCurrentStack() const {
    const AchievementManager* store = Store();
    // As an unsigned number, a negative location turns huge and fails the size test too, so the
    // result is null instead of a read outside the list.
    const auto location = static_cast<size_t>(store ? store->StackLocation : AchievementStackLocation::TopLeft);
    return location < StackPanels.size() ? StackPanels[location].get() : nullptr;
}

void AchievenmentStack::ScheduleAchievementDisplay(int index) {
    AchievementManager* store = Store();
    if (!store) {
        engine::Log::Warning("AchievenmentStack: no achievement store, no toast");
        return;
    }
    if (!store->AchievementExists(index)) {
        engine::Log::Warning("AchievenmentStack: no achievement at position " + std::to_string(index) + ", no toast");
        return;
    }
    engine::RectTransform* panel = GetCurrentStack();
    if (!panel) {
        engine::Log::Warning("AchievenmentStack: no panel for the stack location");
        return;
    }
    // Made inactive under the stack itself: a waiting toast must not count
    // as one of the panel's toasts.
    engine::InstantiateOptions options;
    options.active = false;
    engine::GameObject* made =
        gameObject().world().engine().templates().Instantiate(AchievementTemplate, &transform(), options);
    if (!made) return;
    UIAchievement* toast = made->GetComponent<UIAchievement>();
    if (!toast) {
        engine::Log::Warning("AchievenmentStack: the toast template '" + AchievementTemplate + "' has no UIAchievement");
        gameObject().world().Destroy(made);
        return;
    }
    toast->AS = this;
    toast->Set(store->AchievementList[index], store->States[index]);

    // With NumberOnScreen at 3, a panel with 2 living toasts takes this one as its third; with 3
    // there, it waits.
    if (ShownOn(*panel) < store->NumberOnScreen)
        Place(*toast, *panel);
    else
        BackLog.push_back(toast);
}

// Places at most one toast per call and does not test NumberOnScreen itself, so call it once for
// each place that has become free.
void AchievenmentStack::CheckBackLog() {
    while (!BackLog.empty()) {
        engine::Ref<UIAchievement> next = BackLog.front();
        BackLog.erase(BackLog.begin());
        if (!next) continue;
        if (engine::RectTransform* panel = GetCurrentStack()) Place(*next, *panel);
        return;
    }
}

int AchievenmentStack::ShownOn(const engine::RectTransform& panel) {
    // A toast destroyed this frame still hangs under the panel until the end
    // of the frame; it no longer takes a place.
    int shown = 0;
    for (const engine::Transform* child : panel.transform().children())
        if (child->gameObject().IsAlive()) ++shown;
    return shown;
}

void AchievenmentStack::Place(UIAchievement& toast, engine::RectTransform& panel) {
    toast.transform().SetParent(&panel.transform(), /*worldPositionStays=*/false);
    // The life starts only once the toast is visible, so time spent in BackLog does not count.
    toast.gameObject().SetActive(true);
    toast.StartDeathTimer();
}

void AchievenmentStack::LateTick() {
    // Covers all panels, not just the current one, because toasts may remain on a panel after
    // StackLocation changes.
    for (size_t location = 0; location < StackPanels.size(); ++location) {
        engine::RectTransform* panel = StackPanels[location].get();
        if (!panel) continue;
        // Toasts hang from the panel's own corner: top corners grow downwards,
        // bottom corners upwards.
        const bool top = location == static_cast<size_t>(AchievementStackLocation::TopLeft) ||
                         location == static_cast<size_t>(AchievementStackLocation::TopRight);
        const bool left = location == static_cast<size_t>(AchievementStackLocation::TopLeft) ||
                          location == static_cast<size_t>(AchievementStackLocation::BottomLeft);
        const engine::Vec2 corner{left ? 0.0f : 1.0f, top ? 1.0f : 0.0f};
        float offset = 0;
        for (engine::Transform* child : panel->transform().children()) {
            engine::GameObject& go = child->gameObject();
            auto* rect = go.GetComponent<engine::RectTransform>();
            if (!go.IsAlive() || !go.activeSelf() || !rect) continue;
            if (rect->anchorMin() != corner || rect->anchorMax() != corner) rect->SetAnchors(corner, corner);
            if (rect->pivot() != corner) rect->SetPivot(corner);
            // Toasts of 150 with a spacing of 12 sit at 0, -162 and -324 in a top corner, at 0,
            // 162 and 324 in a bottom one. When one goes, the rest close up at the next tick.
            rect->SetAnchoredPosition({0, top ? -offset : offset});
            offset += rect->size().y + Spacing;
        }
    }
}
