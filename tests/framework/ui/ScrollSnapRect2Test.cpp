// The paged snap scroll: swipes and drags against the real-time thresholds,
// settling on real time (also at time scale 0), clamping, the buttons, dots,
// page text and selection icons that follow the page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::LogLevel;
using engine::Vec2;

// Make builds the view, Swipe plays a finger on it frame by frame, and the tests compare ContentAt
// with the resting offset of the page. With n horizontal pages the content rests at (n - 1) * 200
// - 400 * page, so four pages rest at 600, 200, -200 and -600.
class ScrollSnapRect2Test : public uitest::UiTest {
protected:
    // A scroll view of `pages` pages of 400 x 200 at the screen centre,
    // configured by `configure` before it is created.
    ScrollSnapRect2* Make(int pages, bool horizontal = true, bool vertical = false,
                          const std::function<void(ScrollSnapRect2&)>& configure = {}) {
        view = Element("Scroll", nullptr, {0, 0}, {400, 200});
        engine::GameObject& go = view->gameObject();
        // Held inactive so that the snap component finds its pages, content and settings complete
        // when it starts on activation.
        go.SetActive(false);
        go.AddComponent<engine::Image>();
        scroll = go.AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(vertical);
        content = Element("Content", &go, {0, 0}, {400, 200});
        // The pages are all created at the same spot on purpose, because laying them out side by
        // side is the snap component's work.
        for (int i = 0; i < pages; ++i) ImageObject("Page" + std::to_string(i), &content->gameObject(), {0, 0}, {400, 200});
        scroll->SetContent(content);
        snap = go.AddComponent<ScrollSnapRect2>();
        // Runs before activation, since settings such as startingPage take effect on startup.
        if (configure) configure(*snap);
        go.SetActive(true);
        return snap;
    }
    // Tests that loop over cases build every view at the screen centre, so the old one has to go,
    // with a frame to finish, before the next is made.
    void Remove() {
        world().Destroy(&view->gameObject());
        Frames(1);
    }

    // A finger goes down at the centre, crosses the drag threshold (20
    // units), then moves the pages by `distance` (negative: to the left or
    // down) and lifts `frames` frames of 1/60 s after the drag began.
    void Swipe(float distance, int frames, bool horizontal = true) {
        // The finger goes down in the middle of the view, which leaves room for long moves in both
        // directions.
        const Vec2 start = Screen({0, 0});
        const float sign = distance < 0 ? -1.0f : 1.0f;
        const auto at = [&](float d) { return horizontal ? Vec2{start.x + d, start.y} : Vec2{start.x, start.y + d}; };
        input().InjectPointerDown(start);
        Frames(1);
        // This first move only starts the drag. It goes in the direction of the swipe, and
        // `distance` is counted from here.
        input().InjectPointerMove(at(20 * sign));
        Frames(1);
        for (int f = 1; f <= frames; ++f) {
            // The steps are equal: -150 over 12 frames moves 12.5 units a frame and lasts 0.2 s.
            // `frames` must be at least 1, or the finger is never lifted.
            const Vec2 p = at(20 * sign + distance * static_cast<float>(f) / static_cast<float>(frames));
            input().InjectPointerMove(p);
            // The lift shares the frame of the last move, so no extra frame is added to the
            // measured time.
            if (f == frames) input().InjectPointerUp(p);
            Frames(1);
        }
    }

    Vec2 ContentAt() const { return content->anchoredPosition(); }

    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollSnapRect2* snap = nullptr;
};

// Four pages of 400 make the content 1600 wide, with page centres at -600, -200, 200 and 600.
// Showing page 2 means shifting the content by the opposite of its centre, hence -200.
TEST_F(ScrollSnapRect2Test, PagesLieSideBySideAndTheStartingPageShows) {
    Make(4, true, false, [](ScrollSnapRect2& s) { s.startingPage = 2; });
    EXPECT_FLOAT_EQ(content->size().x, 1600);
    for (int i = 0; i < 4; ++i) {
        auto* page = content->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_EQ(page->anchoredPosition(), (Vec2{static_cast<float>(i * 400 - 600), 0}));
    }
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_EQ(ContentAt(), (Vec2{-200, 0}));
    // Page 2 fills the view: its centre is the view's centre.
    auto* page2 = content->transform().GetChild(2)->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(page2->ScreenCenter().x, view->ScreenCenter().x, 1e-3f);
}

// A release turns one page if the swipe was both shorter than 0.3 s and longer than 100 units, but
// not longer than a page. Otherwise the nearest page wins. Page 1 rests at 200: a slow -150 ends
// at 50, still nearest to 200, while a slow -250 ends at -50, nearer to page 2 at -200. The quick
// -700 ends at -500, nearest to page 3 at -600, where a single turn would stop at page 2.
TEST_F(ScrollSnapRect2Test, SwipesAndDragsEndOnTheirPageOnRealTime) {
    struct Case {
        const char* what;
        float distance;
        int frames;
        int page;
    };
    // From page 1 of 4 pages 400 wide.
    const std::vector<Case> cases = {
        {"a quick 150-unit swipe left turns to the next page", -150, 12, 2},
        {"a quick 150-unit swipe right turns to the previous page", 150, 12, 0},
        {"the same swipe ending at 0.3 s settles back on the nearest", -150, 18, 1},
        {"the same swipe ending later settles back on the nearest", -150, 30, 1},
        {"a slow drag past half a page settles on the next page", -250, 30, 2},
        {"a quick swipe of exactly 100 units is not fast", -100, 6, 1},
        {"a quick swipe longer than a page settles on the nearest", -700, 12, 3},
    };
    for (float timeScale : {1.0f, 0.0f}) {
        // At time scale 0 game time stands still, so both the swipe timing and the settling have
        // to run on real time to give the same results.
        eng().clock().SetTimeScale(timeScale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (timeScale == 0 ? " (time scale 0)" : ""));
            Make(4, true, false, [](ScrollSnapRect2& s) { s.startingPage = 1; });
            Swipe(c.distance, c.frames);
            // The page is already decided when the finger lifts; the content gets there during the
            // frames that follow.
            EXPECT_EQ(snap->currentPage(), c.page);
            Frames(120);
            EXPECT_FALSE(snap->settling());
            EXPECT_EQ(ContentAt(), snap->_pagePositions[static_cast<size_t>(c.page)]);
            // Leftover velocity would let the scroll view's own inertia carry the content off the
            // page after settling.
            EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
            Remove();
        }
    }
}

// The sign is the reverse of the horizontal case: later pages lie lower, so the content moves up
// and a positive distance goes forward. Three pages of 200 rest at -200, 0 and 200. The 150 units
// are quick and also more than half a page, so both release rules lead to page 1.
TEST_F(ScrollSnapRect2Test, VerticalPagesTurnWithSwipesUp) {
    Make(3, false, true);
    EXPECT_FLOAT_EQ(content->size().y, 600);
    EXPECT_EQ(ContentAt(), (Vec2{0, -200}));  // page 0 at the top
    Swipe(150, 12, false);
    Frames(120);
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_EQ(ContentAt(), (Vec2{0, 0}));
}

// The direction has to be unambiguous, so equal settings on the scroll view, both on or both off,
// are resolved to horizontal.
TEST_F(ScrollSnapRect2Test, ScrollingBothWaysOrNeitherFallsBackToHorizontalWithAWarning) {
    for (bool both : {true, false}) {
        SCOPED_TRACE(both ? "both" : "neither");
        engine::LogCapture log;
        Make(3, both, both);
        EXPECT_TRUE(snap->_horizontal);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Confusing setting of horizontal/vertical direction. Default set to horizontal."));
        Remove();
    }
}

// Each case starts on page 1, and out-of-range targets are clamped to the pages 0 to 3 instead of
// being rejected.
TEST_F(ScrollSnapRect2Test, LerpToPageClampsAndNextStopsAtTheLastPage) {
    struct Case {
        const char* what;
        std::function<void(ScrollSnapRect2&)> act;
        int page;
    };
    const std::vector<Case> cases = {
        {"below the first page", [](ScrollSnapRect2& s) { s.LerpToPage(-3); }, 0},
        {"past the last page", [](ScrollSnapRect2& s) { s.LerpToPage(9); }, 3},
        {"next on the last page", [](ScrollSnapRect2& s) { s.LerpToPage(3); s.NextScreen(); }, 3},
        {"previous on the first page", [](ScrollSnapRect2& s) { s.PreviousScreen(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(4, true, false, [](ScrollSnapRect2& s) { s.startingPage = 1; });
        c.act(*snap);
        Frames(120);
        EXPECT_EQ(snap->currentPage(), c.page);
        EXPECT_EQ(ContentAt(), snap->_pagePositions[static_cast<size_t>(c.page)]);
        Remove();
    }
}

// Unlike LerpToPage, SetPage does not clamp: a bad index leaves page and content as they were. The
// values tried sit just outside the valid range 0 to 2. A valid index moves the content at once,
// with no frames to wait for.
TEST_F(ScrollSnapRect2Test, SetPageOutsideThePagesIsIgnoredWithAWarning) {
    Make(3);
    snap->SetPage(2);
    EXPECT_EQ(ContentAt(), (Vec2{-400, 0}));
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        snap->SetPage(bad);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no page " + std::to_string(bad)), 1);
        EXPECT_EQ(snap->currentPage(), 2);
        EXPECT_EQ(ContentAt(), (Vec2{-400, 0}));
    }
}

TEST_F(ScrollSnapRect2Test, AJumpEndsTheSettlingUnderWay) {
    Make(4);
    snap->LerpToPage(3);
    // Three frames leave the content on its way to page 3. If SetPage did not cancel that
    // movement, it would go on pulling the content away from page 1 in the frames below.
    Frames(3);
    snap->SetPage(1);
    Frames(120);
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_EQ(ContentAt(), snap->_pagePositions[1]);
}

TEST_F(ScrollSnapRect2Test, ButtonsDotsAndPageTextFollowThePage) {
    engine::GameObject* prev = nullptr;
    engine::GameObject* next = nullptr;
    std::vector<engine::GameObject*> dots;
    engine::Text* label = nullptr;
    // The controls are made inside the configure callback so that they are assigned before the
    // snap component starts. The lambda captures by reference, because the test goes on using the
    // same objects after Make returns.
    Make(3, true, false, [&](ScrollSnapRect2& s) {
        prev = ImageObject("Prev", nullptr, {-300, -300}, {80, 80});
        prev->AddComponent<engine::Button>();
        next = ImageObject("Next", nullptr, {300, -300}, {80, 80});
        next->AddComponent<engine::Button>();
        s.prevButton = prev;
        s.nextButton = next;
        for (int i = 0; i < 3; ++i) {
            dots.push_back(ImageObject("Dot" + std::to_string(i), nullptr, {static_cast<float>(i * 30), 300}, {20, 20}));
            s.pageDots.emplace_back(dots.back());
        }
        label = Element("PageNum", nullptr, {0, 250}, {100, 40})->gameObject().AddComponent<engine::Text>();
        s.pageNumTxt = label;
        // The total shown after the slash; the first number is the zero-based page plus one.
        s.pageNum = 3;
    });
    struct Expect {
        int page;
        bool prevShown, nextShown;
        const char* text;
    };
    // Previous is hidden on the first page and next on the last, and the one active dot is that of
    // the current page. The checks run right after a tap, so these must change with the page and
    // not wait for the settling.
    const auto check = [&](const Expect& e) {
        EXPECT_EQ(snap->currentPage(), e.page);
        EXPECT_EQ(prev->activeSelf(), e.prevShown);
        EXPECT_EQ(next->activeSelf(), e.nextShown);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dots[static_cast<size_t>(i)]->activeSelf(), i == e.page) << "dot " << i;
        EXPECT_EQ(label->text(), e.text);
    };
    check({0, false, true, "1/3"});
    Tap(next->GetComponent<engine::RectTransform>()->ScreenCenter());
    check({1, true, true, "2/3"});
    // Lets the movement from the first tap finish before the next tap.
    Frames(60);
    Tap(next->GetComponent<engine::RectTransform>()->ScreenCenter());
    check({2, true, false, "3/3"});
    Frames(60);
    Tap(prev->GetComponent<engine::RectTransform>()->ScreenCenter());
    check({1, true, true, "2/3"});
}

TEST_F(ScrollSnapRect2Test, TemplateDataTurnsPagesThroughTheOperationRegistry) {
    Make(4);
    engine::GameObject* go = ImageObject("JumpButton", nullptr, {0, -300}, {100, 60});
    auto* button = go->AddComponent<engine::Button>();
    // The call is stored as a target, a method name and an argument, and the name is resolved when
    // the button is clicked. Renaming LerpToPage would therefore break such bindings without a
    // compile error.
    button->onClick.AddBoundCall({snap, "LerpToPage", 2});
    Tap(go->GetComponent<engine::RectTransform>()->ScreenCenter());
    Frames(120);
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_EQ(ContentAt(), snap->_pagePositions[2]);
}

TEST_F(ScrollSnapRect2Test, PageSelectionIconsMarkTheNearestPage) {
    // The two sprites differ in size because an icon takes the size of the sprite it shows. The
    // icons are created at 20 x 20, so 40 x 40 on the first one proves the resize.
    engine::Sprites::Register("dot_on", {40, 40});
    engine::Sprites::Register("dot_off", {20, 20});
    std::vector<engine::Image*> icons;
    Make(4, true, false, [&](ScrollSnapRect2& s) {
        engine::GameObject* parent = &Element("Icons", nullptr, {0, 300}, {200, 40})->gameObject();
        for (int i = 0; i < 4; ++i)
            icons.push_back(ImageObject("Icon" + std::to_string(i), parent, {static_cast<float>(i * 50), 0}, {20, 20})
                                ->GetComponent<engine::Image>());
        s.pageSelectionIcons = parent;
        s.selectedPage = "dot_on";
        s.unselectedPage = "dot_off";
    });
    // Returns all marked icons, so a previous icon that stays marked fails the check as well as a
    // missing one.
    const auto selected = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i]->sprite() == "dot_on") out.push_back(static_cast<int>(i));
        return out;
    };
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    EXPECT_EQ(icons[0]->rectTransform()->size(), (Vec2{40, 40}));
    Swipe(-150, 12);
    Frames(120);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    EXPECT_EQ(icons[0]->sprite(), "dot_off");
    EXPECT_EQ(icons[0]->rectTransform()->size(), (Vec2{20, 20}));
    EXPECT_EQ(icons[1]->rectTransform()->size(), (Vec2{40, 40}));
}

// Three icons cannot stand for four pages, so the selection is dropped as a whole: the icons never
// receive a sprite, while paging itself goes on working.
TEST_F(ScrollSnapRect2Test, TooFewSelectionIconsTurnTheSelectionOff) {
    engine::LogCapture log;
    std::vector<engine::Image*> icons;
    Make(4, true, false, [&](ScrollSnapRect2& s) {
        engine::GameObject* parent = &Element("Icons", nullptr, {0, 300}, {200, 40})->gameObject();
        for (int i = 0; i < 3; ++i)
            icons.push_back(ImageObject("Icon" + std::to_string(i), parent, {static_cast<float>(i * 50), 0}, {20, 20})
                                ->GetComponent<engine::Image>());
        s.pageSelectionIcons = parent;
        s.selectedPage = "dot_on";
        s.unselectedPage = "dot_off";
    });
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Different count of pages and selection icons - will not show page selection"));
    Swipe(-150, 12);
    Frames(120);
    EXPECT_EQ(snap->currentPage(), 1);
    for (engine::Image* icon : icons) EXPECT_FALSE(icon->hasSprite());
}

TEST_F(ScrollSnapRect2Test, UpdateContentReadsAddedPages) {
    Make(2);
    // Adding a child does not by itself change the page layout; UpdateContent counts the children
    // again and widens the content to 3 * 400.
    ImageObject("Page2", &content->gameObject(), {0, 0}, {400, 200});
    snap->UpdateContent();
    EXPECT_EQ(snap->pageCount(), 3);
    EXPECT_FLOAT_EQ(content->size().x, 1200);
    // The clamp has to use the new count: 5 becomes page 2, where the old count of two would have
    // stopped at page 1.
    snap->LerpToPage(5);
    Frames(120);
    EXPECT_EQ(snap->currentPage(), 2);
}

}  // namespace
