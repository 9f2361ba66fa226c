#pragma once
// A scroll view as a row (or column) of full-size pages that snap into
// place: a short, fast swipe turns one page, a slower drag settles on the
// nearest page. Next and previous buttons, page dots, page selection icons
// and a "current/total" page text follow the current page.
//
// Sits on the scroll view's object and takes the drag events there beside
// the ScrollRect. The pages are the children of the scroll view's content,
// laid out side by side at creation (and at each `UpdateContent`), each the
// size of the scroll view. The content is expected centred in the view
// (centre anchors and pivot), as the page positions are measured from there.
//
// Real time: the swipe's duration and the settling movement (in Tick) run on
// real time, so the pages work in popups shown at time scale 0.
//
// Template data may bind `NextScreen`, `PreviousScreen`, `LerpToPage` (int)
// and `SetPage` (int) by name (Operations.h).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class ScrollSnapRect2 : public engine::Component, public engine::ReceivesPointer<engine::Pointer::Drag> {
public:
    // ---- template data ----------------------------------------------------
    int startingPage = 0;
    // A fast swipe ends within this many seconds of real time...
    float fastSwipeThresholdTime = 0.3f;
    // ...and moves the pages by more than this many units (and less than a page).
    int fastSwipeThresholdDistance = 100;
    // Speed of the settling movement (fraction of the way per second).
    float decelerationRate = 10;
    // Optional, each with a Button: clicks turn a page.
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    // The page selection: sprite names for the icons, and the parent of one
    // icon (an Image) per page. Off unless both sprites are set.
    std::string unselectedPage;
    std::string selectedPage;
    engine::Ref<engine::GameObject> pageSelectionIcons;
    // One dot per page; only the current one is shown.
    std::vector<engine::Ref<engine::GameObject>> pageDots;
    // The total shown in the page text "<current>/<pageNum>".
    int pageNum = 0;
    engine::Ref<engine::Text> pageNumTxt;
    int currPageNum = 0;  // not used

    // ---- working state ------------------------------------------------------
    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{};
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    // Real time since start; double, as a float loses the swipe's
    // hundredths of a second after a long session.
    double _timeStamp = 0;
    engine::Vec2 _startPosition{};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;

    // Takes the scroll view and its content, lays the pages out, jumps to
    // `startingPage`, sets up the page selection and wires the buttons. The
    // scroll view and its content must be set up before this runs.
    void OnCreate() override;
    // The same without wiring the buttons: call after adding or removing pages.
    void UpdateContent();

    // Jumps to a page at once (content, current page, buttons, dots, text).
    // An index that is not a page is ignored with a warning.
    void SetPage(int aPageIndex);
    // Starts settling on a page (the index clamped to the pages) and updates
    // the buttons, dots and text at once; the movement follows in Tick.
    // Nothing without pages.
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    // The page whose position is nearest to the content's (the lower index on
    // a tie); the current page when there are none.
    int GetNearestPage() const;
    // Shows exactly the dot of `index`.
    void SetDots(int index);
    // Writes "<index + 1>/<pageNum>" into the page text, when there is one.
    void SetPageNum(int index);
    void InitPageSelection();
    // Marks the icon of a page as selected (the previous one unselected);
    // nothing when the selection is off, the page is already marked, or the
    // index has no icon.
    void SetPageSelection(int aPageIndex);

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool settling() const { return _lerp; }

    void Tick() override;
    void OnDragBegin(const engine::PointerEvent& e) override;
    void OnDragMove(const engine::PointerEvent& e) override;
    void OnDragEnd(const engine::PointerEvent& e) override;

private:
    void Build();
    void SetPagePositions();
    void UpdateButtons();
    engine::Vec2 ContentPosition() const;
    double RealTime() const;
};
