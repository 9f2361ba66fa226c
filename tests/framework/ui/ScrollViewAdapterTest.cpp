// The recycling grid: a few rows of cells cover a long list while it
// scrolls; rows past either end move over and show the right cells. Also
// the scroll helpers that bring an element into view.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/ScrollRectExtension.h"
#include "framework/ui/ScrollViewAdapter.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::LogLevel;
using engine::Vec2;

constexpr const char* kCell = "Tests/GridCell";

// The defaults put rows 100 apart, so the 300 high view shows three whole rows, and six columns
// take 600 of its 650 width.
struct Layout {
    int columns = 6;
    Vec2 cell{100, 100};
    Vec2 spacing{0, 0};
    ScrollViewAdapter::Padding padding{};
    Vec2 cellPivot{0.5f, 0.5f};
};

class ScrollViewAdapterTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The factory reads `layout` when a cell is made, not when the template is registered, so
        // a test's pivot has to be stored before the adapter builds its cells. `made` counts each
        // cell built, which lets a test tell recycling from building anew.
        eng().templates().Register(kCell, [this](engine::World& w) {
            ++made;
            engine::GameObject* go = w.CreateObject("Cell");
            auto* rt = go->AddComponent<engine::RectTransform>();
            rt->SetPivot(layout.cellPivot);
            go->AddComponent<engine::Image>();
            return go;
        });
    }

    // A vertical scroll view 650 x 300 at the screen centre and an adapter
    // on its own object, its first frame not yet run.
    ScrollViewAdapter* Make(Layout l = {}) {
        // Stored first because the cell factory and Expected() both read it; a layout given to the
        // adapter alone would leave pivots and expected places at the old values.
        layout = l;
        view = Element("Scroll", nullptr, {0, 0}, {650, 300});
        view->gameObject().AddComponent<engine::Image>();
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetVertical(true);
        // Neither clamping nor inertia may move the content, or the offsets the tests set, some of
        // them past the ends of the list, would not hold.
        scroll->SetMovementType(engine::ScrollMovement::Unrestricted);
        scroll->SetInertia(false);
        content = Element("Content", &view->gameObject(), {0, 0}, {650, 300});
        scroll->SetContent(content);
        adapter = world().CreateObject("Adapter")->AddComponent<ScrollViewAdapter>();
        adapter->m_scrollRect = scroll;
        adapter->m_prefabCell = kCell;
        adapter->m_columnCount = l.columns;
        adapter->m_cellSize = l.cell;
        adapter->m_spacing = l.spacing;
        adapter->m_padding = l.padding;
        // Keeps the last index given to each cell. A cell switched off later keeps its old entry,
        // so readers of `shown` check activeSelf() first.
        adapter->m_SetCellValue.AddListener([this](engine::GameObject* cell, int index) { shown[cell] = index; });
        return adapter;
    }

    // The distance from one row's top to the next, for example 100 + 5 = 105 with a spacing of 5.
    float RowHeight() const { return layout.cell.y + layout.spacing.y; }
    int Total() const { return adapter->m_totalCell; }

    // Goes by `m_Rows` and then by child order, and includes cells that are switched off; callers
    // filter those out where it matters.
    std::vector<engine::GameObject*> Cells() const {
        std::vector<engine::GameObject*> out;
        for (auto& row : adapter->m_Rows)
            for (engine::Transform* c : row->transform().children()) out.push_back(&c->gameObject());
        return out;
    }

    // Where cell `index` belongs, as a point of the content (its top-left corner).
    Vec2 Expected(int index) const {
        const int row = index / layout.columns;
        const int column = index % layout.columns;
        // With the default layout, index 13 is row 13 / 6 = 2 and column 13 % 6 = 1, which gives x
        // = 100 + 50 = 150 and y = -200 - 50 = -250. The last term of each line moves the point
        // from the corner to the cell's pivot; for a pivot of {0, 1} both are zero. y is negative
        // because the list runs down from the content's top.
        return {layout.padding.left + (layout.cell.x + layout.spacing.x) * static_cast<float>(column) +
                    layout.cell.x * layout.cellPivot.x,
                -(layout.padding.top + RowHeight() * static_cast<float>(row)) - (1 - layout.cellPivot.y) * layout.cell.y};
    }

    // Every active cell stands where the index it shows belongs; every cell
    // of a row that overlaps the view is shown by an active cell.
    void ExpectViewCovered() {
        std::map<int, int> byIndex;
        for (engine::GameObject* cell : Cells()) {
            if (!cell->activeSelf()) continue;
            // Without this check the lookup below would add a cell that never got an index as 0
            // and compare it with the wrong place. A failed ASSERT leaves this helper only; the
            // calling test goes on.
            ASSERT_TRUE(shown.count(cell));
            const int index = shown[cell];
            // Content space takes the scroll offset out, so an index has the same expected place
            // at each scroll position.
            const engine::Vec3 p = content->transform().InverseTransformPoint(cell->transform().position());
            EXPECT_NEAR(p.x, Expected(index).x, 1e-2f) << "cell " << index;
            EXPECT_NEAR(p.y, Expected(index).y, 1e-2f) << "cell " << index;
            ++byIndex[index];
        }
        const float offset = content->anchoredPosition().y;  // how far the list is scrolled down
        const float viewHeight = view->size().y;
        for (int index = 0; index < Total(); ++index) {
            const float top = layout.padding.top + RowHeight() * static_cast<float>(index / layout.columns);
            // Both comparisons are strict, so a row that merely touches an edge is not in view. At
            // offset 100 with the default layout, row 0 ends at 100 and row 4 starts at 400, so
            // rows 1 to 3 count.
            const bool inView = top < offset + viewHeight && top + layout.cell.y > offset;
            if (inView) {
                // An index without an active cell is created here with a count of 0 and fails; two
                // active cells for one index fail as well. Indices out of view may be missing.
                EXPECT_EQ(byIndex[index], 1) << "cell " << index << " at scroll " << offset;
            }
        }
    }

    Layout layout;
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollViewAdapter* adapter = nullptr;
    std::map<engine::GameObject*, int> shown;
    int made = 0;
};

// The number of rows comes from the view and the row height, not from the cell count: no total is
// set here, yet 5 rows of 6 cells, 30 in all, are built.
TEST_F(ScrollViewAdapterTest, BuildsEnoughRowsToCoverTheViewAndClearsTheContent) {
    Make();
    // Put in before the first frame, so it is already there when the adapter sets up; a child
    // count of exactly 5 below shows that it has gone.
    ImageObject("Placeholder", &content->gameObject(), {0, 0}, {10, 10});
    Frames(2);
    ASSERT_TRUE(adapter->m_inited);
    EXPECT_EQ(adapter->m_Rows.size(), 5u);  // ceil(300 / 100) + 2
    EXPECT_EQ(made, 30);
    EXPECT_EQ(content->transform().childCount(), 5);
    for (engine::Transform* row : content->transform().children()) EXPECT_EQ(row->gameObject().name(), "Row");
    EXPECT_NE(view->transform().Find("Rect Syncer"), nullptr);
    EXPECT_EQ(adapter->m_rowSize, (Vec2{600, 100}));
}

// No frame runs here, so the rows must come from the calls on the adapter themselves. The height
// counts the spacing after the last row, 4 * 105 + 10 + 20 = 450, while the width leaves out the
// left padding and the spacing after the last column, 6 * 110 - 10 = 650.
TEST_F(ScrollViewAdapterTest, TwentyCellsInSixColumnsMakeFourRowsTheLastHalfEmpty) {
    Layout l;
    l.spacing = {10, 5};
    l.padding = {15, 10, 20};
    Make(l);
    adapter->SetTotalCell(20);
    adapter->UpdateCellValueAllRow();
    EXPECT_FLOAT_EQ(content->size().y, 4 * 105 + 10 + 20);
    EXPECT_FLOAT_EQ(content->size().x, 110 * 6 - 10);
    // The fourth row starts at index 3 * 6 = 18, so it has just cells 18 and 19 to show; its other
    // four are built but switched off.
    auto row = adapter->m_Rows.begin();
    std::advance(row, 3);
    std::vector<bool> active;
    for (engine::Transform* c : (*row)->transform().children()) active.push_back(c->gameObject().activeSelf());
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false, false, false}));
    ExpectViewCovered();
}

// 100 cells make 17 rows, 108 apart. With padding the content is 17 * 108 + 12 + 7 = 1855 high,
// which leaves 1555 to scroll. The pivot at the top-left corner differs from the centred default,
// so cell placement is tried with both.
TEST_F(ScrollViewAdapterTest, ScrollingReusesTheSameFewCellsAndAlwaysShowsTheRightOnes) {
    Layout l;
    l.spacing = {4, 8};
    l.padding = {5, 12, 7};
    l.cellPivot = {0, 1};
    Make(l);
    adapter->SetTotalCell(100);
    adapter->UpdateCellValueAllRow();
    Frames(1);
    const int cellsBuilt = made;
    const float maxOffset = content->size().y - view->size().y;
    // Down to the end in steps smaller than a row, then back up.
    for (float offset = 0; offset <= maxOffset; offset += 37) {
        content->SetAnchoredPosition({0, offset});
        Frames(1);
        ExpectViewCovered();
    }
    // Starts at the very end, 1555, which the steps of 37 miss by one. Steps of 53 are also
    // smaller than a row but stop mostly at other offsets than the way down.
    for (float offset = maxOffset; offset >= 0; offset -= 53) {
        content->SetAnchoredPosition({0, offset});
        Frames(1);
        ExpectViewCovered();
    }
    EXPECT_EQ(made, cellsBuilt);
    EXPECT_EQ(Cells().size(), 5u * 6u);
}

// 60 cells make 10 rows, 1000 high, so 700 can scroll and a drag of 300 ends within the list. The
// pointer moves up and the content follows, so its y grows and the list scrolls down.
TEST_F(ScrollViewAdapterTest, ADragRecyclesRowsToo) {
    Make();
    adapter->SetTotalCell(60);
    adapter->UpdateCellValueAllRow();
    Frames(1);
    const Vec2 start = Screen({0, -100});
    input().InjectPointerDown(start);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input().InjectPointerMove({start.x, start.y + 30.0f * static_cast<float>(i)});
        Frames(1);
        ExpectViewCovered();
    }
    input().InjectPointerUp({start.x, start.y + 300});
    Frames(1);
    // The bound is 50 short of the 300 dragged, so the test does not ask the content to follow the
    // pointer exactly.
    EXPECT_GT(content->anchoredPosition().y, 250);
    ExpectViewCovered();
}

TEST_F(ScrollViewAdapterTest, RowsAboveTheFirstCellShowNothing) {
    Make();
    adapter->SetTotalCell(60);
    const float hidden = 1000 - 300;
    // Positions above 1 lie past the top: 1 + 150 / 700 is about 1.214 and puts the content at y =
    // -150.
    adapter->SetVerticalNormalizedPosition(1 + 150 / hidden);  // pulled 150 past the top
    EXPECT_NEAR(content->anchoredPosition().y, -150, 1e-3f);
    int rowsAbove = 0;
    for (auto& row : adapter->m_Rows) {
        // Rows run down from y = 0, so a positive y belongs to a row before the first cell. Its
        // cells have no index to show and must be off.
        if (row->anchoredPosition().y <= 0) continue;
        ++rowsAbove;
        for (engine::Transform* c : row->transform().children()) EXPECT_FALSE(c->gameObject().activeSelf());
    }
    EXPECT_EQ(rowsAbove, 2);
    ExpectViewCovered();
}

// The five rows start at 0 to -400. A jump of 800 in one frame moves just two of them, those at 0
// and -100; the three at -200 to -400 stay far above the view, which now spans 800 to 1100.
// Coverage is therefore checked only after the position is set through the adapter.
TEST_F(ScrollViewAdapterTest, AFlingRecyclesTwoRowsUntilThePositionIsSetAgain) {
    Make();
    adapter->SetTotalCell(120);
    adapter->UpdateCellValueAllRow();
    Frames(1);
    std::vector<float> before;
    for (auto& row : adapter->m_Rows) before.push_back(row->anchoredPosition().y);

    content->SetAnchoredPosition({0, 800});  // eight rows in one change
    Frames(1);
    int moved = 0;
    std::multiset<float> after;
    for (auto& row : adapter->m_Rows) after.insert(row->anchoredPosition().y);
    // Exact float comparison works here because a row that did not move keeps the very same value.
    for (float y : before) moved += after.count(y) ? 0 : 1;
    EXPECT_EQ(moved, 2);
    EXPECT_FLOAT_EQ(adapter->m_Rows.front()->anchoredPosition().y, -200);

    // Sets the value the scroll view already has; what matters is that the adapter places its rows
    // afresh for it.
    adapter->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition());
    ExpectViewCovered();
}

// With 700 to scroll, -0.2 is 140 past the bottom. It applies at once, without clamping. After 15
// frames the way back is still going on; 16 more make about 0.52 s, just past its end.
TEST_F(ScrollViewAdapterTest, PulledPastTheBottomTweensBackOverHalfASecond) {
    Make();
    adapter->SetTotalCell(60);
    adapter->SetVerticalNormalizedPosition(-0.2f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), -0.19f);
    Frames(15);  // 0.25 s
    EXPECT_LT(scroll->verticalNormalizedPosition(), -0.001f);
    EXPECT_GT(scroll->verticalNormalizedPosition(), -0.19f);
    Frames(16);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    ExpectViewCovered();
}

// Cell 13 is in row 13 / 6 = 2, which spans 200 to 300 of the list, so an offset from 0 to 200
// passes. 25 frames are about 0.42 s, enough for the 0.3 s scroll to finish.
TEST_F(ScrollViewAdapterTest, ScrollToCellBringsItsRowIntoView) {
    Make();
    adapter->SetTotalCell(60);
    adapter->UpdateCellValueAllRow();
    adapter->ScrollVerticalToCell(13, 0.3f);
    Frames(25);
    engine::GameObject* cell13 = nullptr;
    for (engine::GameObject* cell : Cells())
        if (cell->activeSelf() && shown[cell] == 13) cell13 = cell;
    ASSERT_NE(cell13, nullptr);
    const float top = 2 * 100;  // row index 2
    const float offset = content->anchoredPosition().y;
    EXPECT_GE(top, offset);
    EXPECT_LE(top + 100, offset + 300);
    ExpectViewCovered();
}

TEST_F(ScrollViewAdapterTest, RowOrderFollowsTheListWhenAsked) {
    Make();
    adapter->m_updateSiblingIndex = true;
    adapter->SetTotalCell(60);
    adapter->UpdateCellValueAllRow();
    Frames(1);
    // The view now spans 250 to 550, which rows 2 to 5 cover. Row 0 alone is moved; row 1 is also
    // above the view but stays at the front.
    content->SetAnchoredPosition({0, 250});
    Frames(1);
    int index = 0;
    // `m_Rows` runs from top to bottom, and each row's sibling index has to equal its place there,
    // so a recycled row must move among its siblings too.
    for (auto& row : adapter->m_Rows) EXPECT_EQ(row->transform().GetSiblingIndex(), index++);
    EXPECT_FLOAT_EQ(adapter->m_Rows.front()->anchoredPosition().y, -100);  // the first row went to the end
}

TEST_F(ScrollViewAdapterTest, RowIndexForgivesRoundingOnlyJustOffAWholeRow) {
    Layout l;
    l.padding.top = 10;
    Make(l)->Init();
    struct Case {
        float y;
        int row;
    };
    // (-y - 10) / 100: within 0.00005 of a whole row counts as it; otherwise
    // the next row away from zero.
    const std::vector<Case> cases = {
        {-210, 2}, {-210.004f, 2}, {-209.996f, 2}, {-210.02f, 3}, {-209.9f, 2}, {-10, 0}, {-9.997f, 0}, {40, -1}, {90, -1}, {95, -2},
    };
    // -210.004 gives 2.00004 and counts as 2, while -210.02 gives 2.0002 and goes to 3. -209.9
    // gives 1.999 and goes to 2. Above the list the sign turns: 40 gives -0.5 and goes to -1, 95
    // gives -1.05 and goes to -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(adapter->GetRowIndex(c.y), c.row);
    }
}

// The effect is checked besides the return value: 20 cells in 6 columns are 4 rows, 400 high.
TEST_F(ScrollViewAdapterTest, TheRegistryReachesTheAdapterByName) {
    Make();
    EXPECT_TRUE(engine::Operations::Invoke(*adapter, "SetTotalCell", 20));
    EXPECT_FLOAT_EQ(content->size().y, 400);
}

// Each case must stop the set-up with a warning, and the later calls must neither build rows nor
// leave a tween behind. In the spacing case the cell has a height, but the row height is 40 - 40 =
// 0.
TEST_F(ScrollViewAdapterTest, NoColumnsNoRowHeightOrNoTemplateBuildNothing) {
    struct Case {
        const char* what;
        int columns;
        Vec2 cell, spacing;
        const char* prefab;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"zero columns", 0, {100, 100}, {0, 0}, kCell, "no columns"},
        {"negative columns", -2, {100, 100}, {0, 0}, kCell, "no columns"},
        {"zero row height", 6, {100, 0}, {0, 0}, kCell, "no row height"},
        {"spacing eats the row", 6, {100, 40}, {0, -40}, kCell, "no row height"},
        {"no template", 6, {100, 100}, {0, 0}, "Tests/Missing", "no cell template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.columns = c.columns;
        l.cell = c.cell;
        l.spacing = c.spacing;
        Make(l);
        adapter->m_prefabCell = c.prefab;
        // Opened before the first frame, so a warning given during set-up is caught as well.
        engine::LogCapture log;
        Frames(1);
        adapter->SetTotalCell(20);
        adapter->SetVerticalNormalizedPosition(0.5f);
        adapter->UpdateAllRowToView();
        adapter->ScrollVerticalToCell(13, 0.3f);
        Frames(30);
        EXPECT_FALSE(adapter->m_inited);
        EXPECT_TRUE(adapter->m_Rows.empty());
        EXPECT_EQ(content->transform().childCount(), 0);
        EXPECT_EQ(engine::Tweens().Count(*scroll), 0);
        EXPECT_GE(log.CountContaining(LogLevel::Warning, c.warning), 1);
        // Make() creates a new view and adapter for each case, so the old pair is removed first.
        world().Destroy(&view->gameObject());
        world().Destroy(&adapter->gameObject());
        Frames(1);
    }
}

// ---- ScrollRectExtension ----------------------------------------------------

class ScrollRectExtensionTest : public uitest::UiTest {
protected:
    // The content exceeds the view by 1000 - 400 = 600 across and 900 - 300 = 600 down, the
    // divisor in the expected positions below. Anchors and pivot at the top-left corner make its
    // left and top edges start on those of the view.
    void SetUp() override {
        UiTest::SetUp();
        view = Element("Scroll", nullptr, {0, 0}, {400, 300});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->SetMovementType(engine::ScrollMovement::Unrestricted);
        scroll->SetInertia(false);
        content = Element("Content", &view->gameObject(), {0, 0}, {1000, 900});
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
    }
    engine::RectTransform* Target(Vec2 at) { return Element("Target", &content->gameObject(), at, {10, 10}); }

    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

// The target is brought to the middle of the view, at (x - 400 / 2) / 600. For 700 that is 500 /
// 600. For 100 it is -100 / 600, which becomes 0 unless out of range is allowed, and for 1000 it
// is 800 / 600, which becomes 1.
TEST_F(ScrollRectExtensionTest, ScrollsToTheComputedPositionClampedUnlessAllowed) {
    struct Case {
        const char* what;
        float targetX;
        bool outOfRange;
        float end;
    };
    const std::vector<Case> cases = {
        {"inside", 700, false, 500.0f / 600},
        {"before the start, clamped", 100, false, 0},
        {"before the start, allowed", 100, true, -100.0f / 600},
        {"past the end, clamped", 1000, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the start, so a case cannot pass by standing where the one before it ended.
        scroll->SetHorizontalNormalizedPosition(0.5f);
        engine::RectTransform* target = Target({c.targetX, 0});
        engine::TweenRef tween = ScrollRectExtension::ScrollHorizontalTo(*scroll, target, 0.2f, c.outOfRange);
        ASSERT_TRUE(tween);
        Frames(15);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.end, 1e-4f);
    }
}

TEST_F(ScrollRectExtensionTest, VerticalPositionOfAnAnchoredY) {
    // 1 - (150 + y) / (300 - 900)
    EXPECT_NEAR(ScrollRectExtension::CalculateVerticalNormalizedPos(*scroll, -150.0f), 1, 1e-6f);
    // -750 gives 1 - (-600) / (-600) = 0. The target below, at -450, gives 1 - (-300) / (-600) =
    // 0.5; the overload for targets works from the anchored y.
    EXPECT_NEAR(ScrollRectExtension::CalculateVerticalNormalizedPos(*scroll, -750.0f), 0, 1e-6f);
    EXPECT_NEAR(ScrollRectExtension::CalculateVerticalNormalizedPos(*scroll, Target({0, -450})), 0.5f, 1e-6f);
    // 1 - (-450) / (-600) = 0.25, and 10 frames last about 0.17 s, past the 0.1 s scroll.
    ScrollRectExtension::ScrollVerticalTo(*scroll, -600.0f, 0.1f);
    Frames(10);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectExtensionTest, AMissingTargetThrowsAndContentAsLargeAsTheViewGivesZero) {
    try {
        // The cast names the overload that takes a target, not the one that takes a plain y.
        ScrollRectExtension::ScrollVerticalTo(*scroll, static_cast<const engine::RectTransform*>(nullptr), 0.2f);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The whole text is compared, so this string and the extension's message have to change
        // together.
        EXPECT_STREQ(e.what(), "Target để scroll bị null!");
    }
    EXPECT_THROW(ScrollRectExtension::CalculateHorizontalNormalizedPos(*scroll, nullptr), std::invalid_argument);
    // Content as large as the view makes the divisor 300 - 300 = 0; both calculations must then
    // return 0, not infinity or NaN.
    content->SetSizeDelta({400, 300});
    EXPECT_EQ(ScrollRectExtension::CalculateHorizontalNormalizedPos(*scroll, Target({300, 0})), 0);
    EXPECT_EQ(ScrollRectExtension::CalculateVerticalNormalizedPos(*scroll, -50.0f), 0);
}

}  // namespace
