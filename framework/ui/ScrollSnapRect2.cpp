/*
 * Lays the children of a scroll view's content out as pages one view apart and settles the content
 * on one of them. Build measures the view, fills _pagePositions with the content position that
 * shows each page, and jumps to startingPage; it has to run again, through UpdateContent, after
 * children are added or removed. From then on SetPage jumps, while LerpToPage only sets a target
 * that Tick moves towards. A drag cancels that movement, and its end picks the next, previous or
 * nearest page.
 */
#include "framework/ui/ScrollSnapRect2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Children that are not being destroyed: a page removed this frame must not
// count when the pages are read again.
std::vector<engine::Transform*> AliveChildren(const engine::Transform& parent) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : parent.children())
        if (child->gameObject().IsAlive()) out.push_back(child);
    return out;
}

// The constant is there for its initializer, which ties the names to the methods during static
// initialization.
const bool kRegistered = [] {
    engine::Operations::Register<ScrollSnapRect2>("NextScreen", &ScrollSnapRect2::NextScreen);
    engine::Operations::Register<ScrollSnapRect2>("PreviousScreen", &ScrollSnapRect2::PreviousScreen);
    engine::Operations::Register<ScrollSnapRect2>("LerpToPage", &ScrollSnapRect2::LerpToPage);
    engine::Operations::Register<ScrollSnapRect2>("SetPage", &ScrollSnapRect2::SetPage);
    engine::Operations::Register<ScrollSnapRect2>("UpdateContent", &ScrollSnapRect2::UpdateContent);
    return true;
}();

}  // namespace

void ScrollSnapRect2::OnCreate() {
    Build();
    if (!_container) return;
    // The listeners are added here and not in Build: a second one after UpdateContent would move
    // two pages for one click.
    for (auto* pair : {&nextButton, &prevButton}) {
        engine::GameObject* go = pair->get();
        engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // The listener holds a Ref and checks it at each click, so a button that outlives this
        // component does nothing.
        engine::Ref<ScrollSnapRect2> self(this);
        const bool next = pair == &nextButton;
        button->onClick.AddListener([self, next] {
            if (ScrollSnapRect2* s = self.get()) next ? s->NextScreen() : s->PreviousScreen();
        });
    }
}

void ScrollSnapRect2::UpdateContent() { Build(); }

// The order matters: the page count and axis size the content, SetPage reads the positions made
// from them, and SetPageSelection needs the images InitPageSelection collects. A rebuild returns
// to startingPage, not to the page shown before.
void ScrollSnapRect2::Build() {
    _scrollRectComponent = GetComponent<engine::ScrollRect>();
    _scrollRectRect = GetComponent<engine::RectTransform>();
    _container = _scrollRectComponent ? _scrollRectComponent->content() : nullptr;
    if (!_container || !_scrollRectRect) {
        engine::Log::Error("ScrollSnapRect2 on '" + name() + "' needs a scroll view with a content");
        return;
    }
    _pageCount = static_cast<int>(AliveChildren(_container->transform()).size());

    const bool h = _scrollRectComponent->horizontal();
    const bool v = _scrollRectComponent->vertical();
    if (h != v) {
        _horizontal = h;
    } else {
        engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);
}

// Pages are centred on the content's middle. Three pages in a view 400 wide make the content 1200
// wide and put the pages at -400, 0 and 400. In a vertical view 300 tall they sit at 300, 0 and
// -300, the first at the top.
void ScrollSnapRect2::SetPagePositions() {
    engine::RectTransform& content = *_container;
    const engine::Rect view = _scrollRectRect->rect();
    const engine::Vec2 current = content.size();
    // Whole units, and halves by integer division, so that the pages sit on
    // whole positions whatever the view's size.
    int width = 0, height = 0, containerWidth = 0, containerHeight = 0;
    if (_horizontal) {
        width = static_cast<int>(view.width);
        // A swipe as long as a whole page no longer counts as fast; OnDragEnd then goes by the
        // nearest page.
        _fastSwipeThresholdMaxLimit = width;
        containerWidth = width * _pageCount;
        containerHeight = static_cast<int>(current.y);
    } else {
        height = static_cast<int>(view.height);
        _fastSwipeThresholdMaxLimit = height;
        containerWidth = static_cast<int>(current.x);
        containerHeight = height * _pageCount;
    }
    content.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, static_cast<float>(containerWidth));
    content.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, static_cast<float>(containerHeight));
    content.SetAnchoredPosition({static_cast<float>(containerWidth / 2), 0});

    _pagePositions.clear();
    int i = 0;
    for (engine::Transform* child : AliveChildren(content.transform())) {
        const engine::Vec2 position =
            _horizontal ? engine::Vec2{static_cast<float>(i * width - containerWidth / 2 + width / 2), 0}
                        : engine::Vec2{0, static_cast<float>(containerHeight / 2 - height / 2 - i * height)};
        if (auto* page = child->gameObject().GetComponent<engine::RectTransform>()) {
            page->SetAnchoredPosition(position);
        } else {
            engine::Log::Warning("ScrollSnapRect2: page " + std::to_string(i) + " has no RectTransform");
        }
        // The content moves opposite to the page it shows: a page at -400 needs the content at
        // 400. The entry is added even for a page without a RectTransform, so that indices keep
        // matching _pageCount.
        _pagePositions.push_back(-position);
        ++i;
    }
}

engine::Vec2 ScrollSnapRect2::ContentPosition() const {
    const engine::RectTransform* content = _container.get();
    return content ? content->anchoredPosition() : engine::Vec2{};
}

double ScrollSnapRect2::RealTime() const { return gameObject().world().engine().clock().unscaledTime(); }

void ScrollSnapRect2::UpdateButtons() {
    // With a single page both buttons are hidden.
    if (engine::GameObject* next = nextButton.get()) next->SetActive(_currentPage != _pageCount - 1);
    if (engine::GameObject* prev = prevButton.get()) prev->SetActive(_currentPage != 0);
}

// An index out of range changes nothing, unlike in LerpToPage, which clamps it.
void ScrollSnapRect2::SetPage(int aPageIndex) {
    if (!_container) return;
    if (aPageIndex < 0 || aPageIndex >= _pageCount) {
        engine::Log::Warning("ScrollSnapRect2: no page " + std::to_string(aPageIndex) + " of " +
                             std::to_string(_pageCount) + ", ignored");
        return;
    }
    // A jump ends any settling, or the old target would pull the pages back.
    _lerp = false;
    if (engine::ScrollRect* scroll = _scrollRectComponent.get()) scroll->StopMovement();
    _container->SetAnchoredPosition(_pagePositions[static_cast<size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
    UpdateButtons();
    SetDots(aPageIndex);
    SetPageNum(aPageIndex);
}

void ScrollSnapRect2::LerpToPage(int aPageIndex) {
    // The empty case has to leave first: std::clamp is undefined when its upper bound, here -1, is
    // below the lower.
    if (!_container || _pageCount == 0) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(aPageIndex)];
    _lerp = true;
    // The scroll view's own inertia would pull against the settling.
    if (engine::ScrollRect* scroll = _scrollRectComponent.get()) scroll->StopMovement();
    // Names the target as soon as settling starts, so a second NextScreen before arrival goes one
    // page further.
    _currentPage = aPageIndex;
    UpdateButtons();
    SetDots(aPageIndex);
    SetPageNum(aPageIndex);
}

void ScrollSnapRect2::NextScreen() {
    // On the last page the clamp keeps the index, and the content settles back on that page.
    LerpToPage(_currentPage + 1);
    SetDots(_currentPage);
    SetPageNum(_currentPage);
}

void ScrollSnapRect2::PreviousScreen() {
    LerpToPage(_currentPage - 1);
    SetDots(_currentPage);
    SetPageNum(_currentPage);
}

// Compares squared distances, which order the same as real ones and need no root. On a tie the
// lower index stays, because only a strictly smaller distance replaces it.
int ScrollSnapRect2::GetNearestPage() const {
    if (_pagePositions.empty()) return _currentPage;
    const engine::Vec2 position = ContentPosition();
    int nearest = 0;
    float best = (position - _pagePositions[0]).SqrLength();
    for (size_t i = 1; i < _pagePositions.size(); ++i) {
        const float d = (position - _pagePositions[i]).SqrLength();
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect2::SetDots(int index) {
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (engine::GameObject* dot = pageDots[i].get()) dot->SetActive(static_cast<int>(i) == index);
}

void ScrollSnapRect2::SetPageNum(int index) {
    if (engine::Text* text = pageNumTxt.get()) text->SetText(std::to_string(index + 1) + "/" + std::to_string(pageNum));
}

void ScrollSnapRect2::InitPageSelection() {
    _showPageSelection = !unselectedPage.empty() && !selectedPage.empty();
    _pageSelectionImages.clear();
    if (!_showPageSelection) return;
    engine::GameObject* icons = pageSelectionIcons.get();
    const std::vector<engine::Transform*> children =
        icons ? AliveChildren(icons->transform()) : std::vector<engine::Transform*>{};
    if (!icons || static_cast<int>(children.size()) != _pageCount) {
        engine::Log::Warning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    // No icon is marked yet; without this reset, a rebuild could take the starting icon for
    // already selected and skip its new image.
    _previousPageSelectionIndex = -1;
    engine::Log::Warning("Init");
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Image* image = children[i]->gameObject().GetComponent<engine::Image>();
        if (!image)
            engine::Log::Warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        // A missing image is stored as an empty entry, so that icon i still belongs to page i.
        _pageSelectionImages.emplace_back(image);
    }
}

// Only a change of page gets past the first check, so the calls from Tick and OnDragMove do not
// reassign sprites each time. The old icon is restored before the new one is marked, and each
// takes its native size because the two sprites may differ in size.
void ScrollSnapRect2::SetPageSelection(int aPageIndex) {
    if (!_showPageSelection || aPageIndex == _previousPageSelectionIndex) return;
    if (aPageIndex < 0 || aPageIndex >= static_cast<int>(_pageSelectionImages.size())) return;
    if (_previousPageSelectionIndex >= 0 &&
        _previousPageSelectionIndex < static_cast<int>(_pageSelectionImages.size())) {
        if (engine::Image* previous = _pageSelectionImages[static_cast<size_t>(_previousPageSelectionIndex)].get()) {
            previous->SetSprite(unselectedPage);
            previous->SetNativeSize();
        }
    }
    if (engine::Image* image = _pageSelectionImages[static_cast<size_t>(aPageIndex)].get()) {
        image->SetSprite(selectedPage);
        image->SetNativeSize();
    }
    _previousPageSelectionIndex = aPageIndex;
    SetDots(aPageIndex);
    SetPageNum(aPageIndex);
}

void ScrollSnapRect2::Tick() {
    if (!_lerp || !_container) return;
    // Unscaled time lets the pages settle while the time scale is 0.
    const float dt = gameObject().world().engine().clock().unscaledDeltaTime();
    // The share of the remaining way covered this frame: a rate of 10 over 0.02 s moves 20
    // percent. The cap at 1 keeps a long frame from overshooting the target.
    const float t = std::clamp(decelerationRate * dt, 0.0f, 1.0f);
    engine::Vec2 position = ContentPosition();
    position += (_lerpTo - position) * t;
    _container->SetAnchoredPosition(position);
    // Each step covers only a share of the way, so the approach could trail on; within half a unit
    // (0.25 squared) it jumps to the exact position and stops.
    if ((_lerpTo - position).SqrLength() < 0.25f) {
        _container->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        if (engine::ScrollRect* scroll = _scrollRectComponent.get()) scroll->StopMovement();
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// Settling stops so that Tick does not pull against the finger. Clearing _dragging makes the first
// move record a fresh start.
void ScrollSnapRect2::OnDragBegin(const engine::PointerEvent&) {
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect2::OnDragMove(const engine::PointerEvent&) {
    if (!_dragging) {
        _dragging = true;
        // Time and position are taken at the first move, so holding still before moving does not
        // count against the swipe time.
        _timeStamp = RealTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect2::OnDragEnd(const engine::PointerEvent&) {
    if (!_dragging) {
        // No move was seen, so there is no start to measure from.
        LerpToPage(GetNearestPage());
        return;
    }
    const engine::Vec2 now = ContentPosition();
    // The signs make a positive distance mean the next page on both axes: later pages need a
    // smaller content x but a larger content y.
    const float distance = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
    const double elapsed = RealTime() - _timeStamp;
    const float length = std::fabs(distance);
    // All three limits are strict. In a view 400 wide with a minimum distance of 100, a quick drag
    // of 150 turns one page from _currentPage, while one of 400 settles on the nearest.
    const bool fastSwipe = elapsed < fastSwipeThresholdTime &&
                           length > static_cast<float>(fastSwipeThresholdDistance) &&
                           length < static_cast<float>(_fastSwipeThresholdMaxLimit);
    if (fastSwipe) {
        if (distance > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}
