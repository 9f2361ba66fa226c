/*
 * Shows a long grid of cells with a fixed set of rows that are repositioned and refilled as the
 * content moves. Init measures one row, builds the rows under the content and then listens to the
 * scroll view. Each scroll change runs two recycling steps, which compare rows with the viewport
 * through a helper rectangle and carry an end row to the opposite end. A row's anchored y is the
 * only record of which cells it shows, and GetRowIndex turns it back into an index at each refill.
 */
#include "framework/ui/ScrollViewAdapter.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"
#include "framework/ui/ScrollRectExtension.h"

namespace {

// How far a row's position may be off a whole row and still count as on it.
constexpr float kRowIndexTolerance = 0.00005f;
// Seconds of the tween that brings a view pulled past the bottom back.
constexpr float kReturnDuration = 0.5f;

// Returns a separate list, so callers can destroy children or run listeners without disturbing the
// list they are walking.
std::vector<engine::Transform*> AliveChildren(const engine::Transform& parent) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : parent.children())
        if (child->gameObject().IsAlive()) out.push_back(child);
    return out;
}

void HangFromTopLeft(engine::RectTransform& rt) {
    rt.SetAnchors(ScrollViewAdapter::Config::anchorMin, ScrollViewAdapter::Config::anchorMax);
    rt.SetPivot(ScrollViewAdapter::Config::pivot);
}

// The bool exists only so that its initialiser runs once and binds the names.
const bool kRegistered = [] {
    engine::Operations::Register<ScrollViewAdapter>("SetTotalCell", &ScrollViewAdapter::SetTotalCell);
    engine::Operations::Register<ScrollViewAdapter>("SetVerticalNormalizedPosition",
                                                    &ScrollViewAdapter::SetVerticalNormalizedPosition);
    engine::Operations::Register<ScrollViewAdapter>("UpdateAllRowToView", &ScrollViewAdapter::UpdateAllRowToView);
    engine::Operations::Register<ScrollViewAdapter>("UpdateCellValueAllRow", &ScrollViewAdapter::UpdateCellValueAllRow);
    engine::Operations::Register<ScrollViewAdapter>("DOVerticalNormalizedPos", &ScrollViewAdapter::DOVerticalNormalizedPos);
    return true;
}();

}  // namespace

engine::RectTransform* ScrollViewAdapter::Content() const {
    const engine::ScrollRect* scroll = m_scrollRect.get();
    return scroll ? scroll->content() : nullptr;
}

engine::RectTransform* ScrollViewAdapter::Viewport() const {
    const engine::ScrollRect* scroll = m_scrollRect.get();
    return scroll ? scroll->viewport() : nullptr;
}

// The scroll view is tested first, since the content and viewport come from it. The column and row
// height tests keep later divisions by these values away from zero.
bool ScrollViewAdapter::CanBuild() const {
    const char* problem = nullptr;
    if (!Content() || !Viewport() || !m_scrollRect->GetComponent<engine::RectTransform>())
        problem = "no scroll view with a content";
    else if (!gameObject().world().engine().templates().Has(m_prefabCell))
        problem = "no cell template";
    else if (m_columnCount <= 0)
        problem = "no columns";
    else if (m_cellSize.y + m_spacing.y <= 0)
        problem = "no row height";
    if (!problem) return true;
    engine::Log::Warning("ScrollViewAdapter on '" + name() + "': " + problem + ", nothing built");
    return false;
}

void ScrollViewAdapter::InitIfNeed() {
    if (!m_inited) Init();
}

void ScrollViewAdapter::Init() {
    if (m_inited || !CanBuild()) return;
    // Order matters: the rows take their size from CalculateRowSize, and their cells from
    // InitCellInRow as each row is made.
    InitContentRectTransform();
    CalculateRowSize();
    CreateRectSyncer();
    InitRow();
    listenedScroll_ = m_scrollRect;
    engine::Ref<ScrollViewAdapter> self(this);
    // Captures a Ref instead of the raw pointer, so a call that arrives after the adapter is gone
    // does nothing.
    scrollListener_ = m_scrollRect->onValueChanged.AddListener([self](engine::Vec2) {
        if (ScrollViewAdapter* adapter = self.get()) adapter->ScrollRect_OnValueChanged();
    });
    // Must be set before the refill: UpdateCellValueAllRow calls InitIfNeed and returns early
    // while the flag is false.
    m_inited = true;
    UpdateCellValueAllRow();
}

// Unhooks from the scroll view that was listened to at Init, which stays right even if
// m_scrollRect has been pointed elsewhere since.
void ScrollViewAdapter::OnRemove() {
    if (engine::ScrollRect* scroll = listenedScroll_.get()) scroll->onValueChanged.RemoveListener(scrollListener_);
    if (m_tweenerDOVerticalNormalizedPos) m_tweenerDOVerticalNormalizedPos->Kill();
}

void ScrollViewAdapter::InitContentRectTransform() {
    engine::RectTransform& content = *Content();
    const float y = content.anchoredPosition().y;
    HangFromTopLeft(content);
    content.SetAnchoredPosition({0, y});
}

void ScrollViewAdapter::CalculateRowSize() {
    // The width drops the gap after the last column, while the height keeps the gap below the row,
    // so it is also the step between rows. Six columns of 100 by 100 with spacing 10 give 110 * 6
    // - 10 = 650 by 110.
    m_rowSize = {(m_cellSize.x + m_spacing.x) * static_cast<float>(m_columnCount) - m_spacing.x,
                 m_cellSize.y + m_spacing.y};
}

void ScrollViewAdapter::CreateRectSyncer() {
    if (m_rectSyncer) return;
    // A child of the viewport hung from its top-left corner, so its anchored position reads as an
    // offset from that corner: 0 at the top edge, negative below.
    engine::RectTransform* syncer = engine::RectTransform::Create(gameObject().world(), "Rect Syncer", *Viewport());
    HangFromTopLeft(*syncer);
    syncer->SetSizeDelta({0, 0});
    m_rectSyncer = syncer;
}

void ScrollViewAdapter::InitRow() {
    engine::RectTransform& content = *Content();
    engine::World& world = gameObject().world();
    for (engine::Transform* child : AliveChildren(content.transform())) world.Destroy(&child->gameObject());
    m_Rows.clear();

    // Our scroll views draw no scrollbar inside the view, so the whole
    // height needs rows: two more than it holds, one spare at each end.
    const float viewHeight = m_scrollRect->GetComponent<engine::RectTransform>()->size().y;
    // A view 500 high with rows of 110 gives ceil(4.55) + 2 = 7 rows.
    const int rows = static_cast<int>(std::ceil(viewHeight / m_rowSize.y)) + 2;
    for (int k = 0; k < rows; ++k) {
        engine::RectTransform* row = engine::RectTransform::Create(world, "Row", content);
        HangFromTopLeft(*row);
        row->SetSizeDelta(m_rowSize);
        // GetRowIndex inverts this formula, so the two must change together.
        row->SetAnchoredPosition({0, -static_cast<float>(k) * m_rowSize.y - m_padding.top});
        m_Rows.emplace_back(row);
        InitCellInRow(*row);
    }
}

void ScrollViewAdapter::InitCellInRow(engine::RectTransform& row) {
    engine::Templates& templates = gameObject().world().engine().templates();
    for (int i = 0; i < m_columnCount; ++i) {
        engine::GameObject* cell = templates.Instantiate(m_prefabCell, &row.transform());
        if (!cell) continue;
        auto* rt = cell->GetComponent<engine::RectTransform>();
        if (!rt) {
            engine::Log::Warning("ScrollViewAdapter: cell template '" + m_prefabCell + "' has no RectTransform");
            continue;
        }
        rt->SetAnchors(Config::anchorMin, Config::anchorMax);
        rt->SetSizeDelta(m_cellSize);
        const engine::Vec2 pivot = rt->pivot();
        // Offsets by the template's own pivot so that the cell's top-left corner lands on its
        // column whatever that pivot is. With pivot 0.5, size 100, spacing 10 and no left padding,
        // cell 2 sits at x = 50 + 220 = 270 and y = -50.
        rt->SetAnchoredPosition({m_cellSize.x * pivot.x + m_padding.left + (m_cellSize.x + m_spacing.x) * static_cast<float>(i),
                                 -(1 - pivot.y) * m_cellSize.y});
    }
}

void ScrollViewAdapter::InitContentSize() {
    engine::RectTransform& content = *Content();
    // Integer division rounded up: 13 cells in 6 columns give 18 / 6 = 3 rows, and 0 cells give 0.
    const int rows = (m_totalCell + m_columnCount - 1) / m_columnCount;
    content.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, m_rowSize.x);
    content.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                      static_cast<float>(rows) * m_rowSize.y + m_padding.top + m_padding.bottom);
}

void ScrollViewAdapter::SetTotalCell(int total) {
    InitIfNeed();
    if (!m_inited) return;
    m_totalCell = total < 0 ? 0 : total;
    InitContentSize();
}

void ScrollViewAdapter::SetVerticalNormalizedPosition(float position) {
    InitIfNeed();
    if (!m_inited) return;
    // The jump may span many rows, more than the scroll listener's two steps cover, so the rows
    // are caught up right away.
    m_scrollRect->SetVerticalNormalizedPosition(position);
    UpdateAllRowToView();
}

void ScrollViewAdapter::UpdateAllRowToView() {
    InitIfNeed();
    if (!m_inited) return;
    // Up to one step per cell; once a step moves nothing, the rest would not either.
    for (int i = 0; i < m_totalCell && RecycleOnce(false); ++i) {
    }
    if (m_updateSiblingIndex) UpdateSiblingIndex();
    UpdateCellValueAllRow();
}

void ScrollViewAdapter::UpdateCellValueAllRow() {
    InitIfNeed();
    if (!m_inited) return;
    if (m_scrollRect->verticalNormalizedPosition() < 0) DOVerticalNormalizedPos();
    for (auto& row : m_Rows)
        if (engine::RectTransform* rt = row.get()) UpdateCellValueAtRow(*rt);
}

void ScrollViewAdapter::ScrollVerticalToCell(int cell, float duration) {
    InitIfNeed();
    if (!m_inited) return;
    const int row = cell / m_columnCount;
    // The target is the bottom edge of the cell's row. With 6 columns, cells of 100, spacing 10
    // and no padding, cell 13 is in row 2 and y = -(100 + 220) = -320.
    const float y = -(m_cellSize.y + m_padding.top + (m_cellSize.y + m_spacing.y) * static_cast<float>(row) -
                      m_padding.bottom);
    ScrollRectExtension::ScrollVerticalTo(*m_scrollRect, y, duration, false);
}

void ScrollViewAdapter::DOVerticalNormalizedPos() {
    engine::ScrollRect* scroll = m_scrollRect.get();
    if (!scroll) return;
    // Two tweens on the same position would pull against each other, so the earlier one ends
    // first.
    if (m_tweenerDOVerticalNormalizedPos) m_tweenerDOVerticalNormalizedPos->Kill();
    m_tweenerDOVerticalNormalizedPos = engine::DoVerticalNormalizedPos(*scroll, 0, kReturnDuration);
}

void ScrollViewAdapter::ScrollRect_OnValueChanged() {
    if (!m_inited) return;
    RecycleOnce(true);
    RecycleOnce(true);
    if (m_updateSiblingIndex) UpdateSiblingIndex();
}

bool ScrollViewAdapter::RecycleOnce(bool refill) {
    // Both tests look at the row next to an end, and a moved row is placed against the one left at
    // the other end, so two rows are the minimum.
    if (m_Rows.size() < 2) return false;
    for (auto& row : m_Rows)
        if (!row) return false;  // rows belong to the adapter: a missing one means the list was torn down
    bool moved = false;
    const float rowHeight = m_rowSize.y;

    // The first row has left the top: it goes below the last one.
    if (GetAnchoredPositionInViewportSpace(**std::next(m_Rows.begin())).y - rowHeight > 0) {
        // The test looks at the second row: it must be wholly above the view, so one hidden row
        // stays as a spare. With rows of 110, a second row at y = 111 triggers the move and one at
        // 110 does not.
        engine::Ref<engine::RectTransform> first = m_Rows.front();
        m_Rows.pop_front();
        const engine::Vec2 last = m_Rows.back()->anchoredPosition();
        first->SetAnchoredPosition({last.x, last.y - rowHeight});
        m_Rows.push_back(first);
        if (refill) UpdateCellValueAtRow(*first);
        moved = true;
    }
    // The last row has left the bottom: it goes above the first one.
    const float viewHeight = Viewport()->size().y;
    // The mirror case: the last row but one must start below the view's bottom edge before the
    // last row moves up.
    if (GetAnchoredPositionInViewportSpace(**std::prev(m_Rows.end(), 2)).y < -viewHeight) {
        engine::Ref<engine::RectTransform> last = m_Rows.back();
        m_Rows.pop_back();
        const engine::Vec2 first = m_Rows.front()->anchoredPosition();
        last->SetAnchoredPosition({first.x, first.y + rowHeight});
        m_Rows.push_front(last);
        if (refill) UpdateCellValueAtRow(*last);
        moved = true;
    }
    return moved;
}

engine::Vec2 ScrollViewAdapter::GetAnchoredPositionInViewportSpace(engine::RectTransform& rect) {
    engine::RectTransform* syncer = m_rectSyncer.get();
    if (!syncer) {
        CreateRectSyncer();
        syncer = m_rectSyncer.get();
    }
    // Matching world positions lets the syncer give the row's place relative to the viewport,
    // although the row's own anchored position is relative to the content.
    syncer->transform().SetPosition(rect.transform().position());
    t_tempAnchoredPosition = syncer->anchoredPosition();
    return t_tempAnchoredPosition;
}

int ScrollViewAdapter::GetRowIndex(float rowAnchoredY) const {
    if (m_rowSize.y <= 0) return 0;  // not built
    // With top padding 10 and row height 110, y = -340 gives 330 / 110 = 3, while y = 100 gives
    // -1, a row above the first.
    const float value = (-rowAnchoredY - m_padding.top) / m_rowSize.y;
    const float nearest = std::round(value);
    if (std::fabs(value - nearest) < kRowIndexTolerance) return static_cast<int>(nearest);
    return static_cast<int>(value > 0 ? std::ceil(value) : std::floor(value));
}

void ScrollViewAdapter::UpdateCellValueAtRow(engine::RectTransform& row) {
    const int rowIndex = GetRowIndex(row.anchoredPosition().y);
    int cellIndex = rowIndex * m_columnCount;
    for (engine::Transform* child : AliveChildren(row.transform())) {
        engine::GameObject& cell = child->gameObject();
        // Recycling does not stop at the ends of the data, so rows can stand above the first or
        // past the last cell; their cells are hidden here. With 14 cells in 6 columns, row 2
        // starts at cell 12, shows 12 and 13 and hides the other four.
        if (rowIndex < 0 || cellIndex >= m_totalCell) {
            cell.SetActive(false);
        } else {
            // Activated before the listeners run, so they fill a cell that is already switched on.
            cell.SetActive(true);
            m_SetCellValue.Invoke(&cell, cellIndex);
        }
        ++cellIndex;
    }
}

// Recycling reorders m_Rows but not the content's children, so the list order is copied over; the
// index advances for live rows only.
void ScrollViewAdapter::UpdateSiblingIndex() {
    int index = 0;
    for (auto& row : m_Rows)
        if (engine::RectTransform* rt = row.get()) rt->transform().SetSiblingIndex(index++);
}
