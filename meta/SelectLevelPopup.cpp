/*
 * Every show sorts the page objects between two parents: OnShow gathers the parked ones back under
 * `content`, then counts the pages off from 0, parks the surplus and lets the scroll measure what
 * is left. No list of parked pages is kept; the parent a page hangs under is the only record, so
 * the two steps have to run in that order.
 */
#include "meta/SelectLevelPopup.h"

#include <string>

#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ScrollSnapRect2.h"

namespace {

// Filled during static initialisation; the value itself carries nothing and only gives the
// registrations a place to run.
const bool kRegistered = [] {
    engine::Operations::Register<SelectLevelPopup>("CloseClick", &SelectLevelPopup::CloseClick);
    engine::Operations::Register<SelectLevelPopup>("CloseEvent", &SelectLevelPopup::CloseEvent);
    engine::Operations::Register<SelectLevelPopup>("ResetContentChild", &SelectLevelPopup::ResetContentChild);
    engine::Operations::Register<SelectLevelPopup>("CheckLevelCount", &SelectLevelPopup::CheckLevelCount);
    return true;
}();

// The live children of `parent`, copied: the callers move them away.
std::vector<engine::Transform*> LiveChildren(const engine::GameObject& parent) {
    std::vector<engine::Transform*> out;
    // A dead child that is still listed is passed over, so it takes up no page index in
    // CheckLevelCount.
    for (engine::Transform* child : parent.transform().children())
        if (child->gameObject().IsAlive()) out.push_back(child);
    return out;
}

// Re-parenting keeps the local layout: the scroll places the pages itself.
void MoveUnder(engine::Transform& page, engine::GameObject& parent) { page.SetParent(&parent.transform(), false); }

}  // namespace

void SelectLevelPopup::OnShow() {
    (void)kRegistered;
    ResetContentChild();
    CheckLevelCount();
}

void SelectLevelPopup::ResetContentChild() {
    engine::GameObject* parked = fakeContent.get();
    engine::GameObject* pages = content.get();
    if (!parked || !pages) return;
    for (engine::Transform* page : LiveChildren(*parked)) {
        MoveUnder(*page, *pages);
        page->gameObject().SetActive(true);
    }
}

void SelectLevelPopup::CheckLevelCount() {
    pageCount = kPageCount;
    levelCount = kLevelCount;
    engine::GameObject* pages = content.get();
    if (!pages) {
        engine::Log::Warning("SelectLevelPopup: no content, no pages to show");
        return;
    }
    // With 7 pages and a pageCount of 5, indexes 0 to 4 stay and 5 and 6 are parked. The index
    // counts along the copied list, so moving a page out does not shift the ones after it.
    int index = 0;
    for (engine::Transform* page : LiveChildren(*pages)) {
        page->SetLocalScale({1, 1, 1});
        if (index >= pageCount) {
            if (engine::GameObject* parked = fakeContent.get()) {
                MoveUnder(*page, *parked);
            } else {
                engine::Log::Warning("SelectLevelPopup: no fakeContent; page " + std::to_string(index) +
                                     " is hidden in place");
            }
            // Applies with or without a parking place; ResetContentChild switches on again only
            // the pages it finds under `fakeContent`.
            page->gameObject().SetActive(false);
        }
        ++index;
    }
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (engine::GameObject* dot = pageDots[i].get()) dot->SetActive(static_cast<int>(i) < pageCount);

    ScrollSnapRect2* scroll = scrollView ? scrollView->GetComponent<ScrollSnapRect2>() : nullptr;
    if (!scroll) {
        engine::Log::Warning("SelectLevelPopup: no paged scroll on the scroll view");
        return;
    }
    // Comes last because the scroll must see the children as the loop above left them.
    scroll->UpdateContent();
}

void SelectLevelPopup::CloseClick() { Pop(); }

void SelectLevelPopup::CloseEvent() { Pop(); }
