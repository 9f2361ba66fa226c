#pragma once
// The level select ("Popup/SelectLevelPopup", no parameters): pages of level
// cells (ItemSelectLevelController) in a paged snap scroll (ScrollSnapRect2),
// page dots under them and a close button. The home view's select-level
// button pushes it.
//
// Pages. The scroll's pages are the children of `content`. Every show first
// brings back what an earlier show parked (ResetContentChild), then keeps the
// first `pageCount` pages under `content` and parks the rest, switched off,
// under the hidden `fakeContent` (CheckLevelCount), so however many pages the
// template holds the scroll turns exactly `pageCount` of them and a second
// show neither adds nor loses one. The scroll then re-reads its pages and
// goes back to the first.
//
// Showing runs parents before children: this OnShow moves the pages before
// the cells below it get theirs, so a parked page's cells are never shown
// and hold no click listener.
//
// Closing pops the popup at once (no closing animation). Main thread only.
// Operations callable by name from bound controls (engine/Operations.h):
// "CloseClick", "CloseEvent", "ResetContentChild", "CheckLevelCount".
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Button;
}  // namespace engine

class SelectLevelPopup : public BaseUIMenu {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kLevelCount = 100;

    // The object carrying the ScrollSnapRect2 (and its ScrollRect).
    engine::Ref<engine::GameObject> scrollView;
    // The scroll's content: its children are the pages.
    engine::Ref<engine::GameObject> content;
    // A hidden object that holds the pages beyond `pageCount`.
    engine::Ref<engine::GameObject> fakeContent;
    // Bound by the template to CloseClick.
    engine::Ref<engine::Button> closeButton;
    // One per page slot; dot i shows while i is below `pageCount`.
    std::vector<engine::Ref<engine::GameObject>> pageDots;

    // Set on every show.
    int pageCount = kPageCount;
    int levelCount = kLevelCount;

    SelectLevelPopup() { _UILayer = eUILayer::Popup; }

    // ResetContentChild, then CheckLevelCount.
    void OnShow() override;

    // Every child of fakeContent goes back under content, switched on (in
    // the order they were parked).
    void ResetContentChild();
    // pageCount 5, levelCount 100; every page of content at scale 1; pages
    // from index pageCount on moved under fakeContent and switched off; the
    // dots shown by index; the scroll re-reads its pages. Missing parts are
    // skipped (a warning for a missing content or scroll).
    void CheckLevelCount();

    // Both pop the popup at once.
    void CloseClick();
    void CloseEvent();
};
