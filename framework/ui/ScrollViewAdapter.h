#pragma once
// A long vertical grid of cells in a scroll view, built from only enough
// rows to cover the view: rows that scroll out at one end move to the other
// end and are refilled. Each shown cell is filled by `m_SetCellValue` with
// the cell's object and its index (code listeners get both; calls bound by
// template data go through the closed operation registry, Operations.h).
//
// Layout: the scroll view's content holds the rows, top to bottom; each row
// holds `m_columnCount` cells built from the template `m_prefabCell` (a
// template path, Templates.h). Rows are made once, at `Init`, and only moved
// and refilled afterwards: ceil(view height / row height) + 2 of them.
//
// When things happen:
// - `Init` runs at the first frame, or earlier at the first call of an
//   operation below. With no scroll view or content, no template, zero (or
//   fewer) columns or a row height of zero or less it builds nothing and
//   logs a warning; every operation then does nothing (and tries again).
// - Recycling follows the scroll view's `onValueChanged`, which the scroll
//   view sends in its LateTick, so rows move in the frame the content did.
//   Each change moves at most two rows per direction: a jump of many rows is
//   caught up by `SetVerticalNormalizedPosition` / `UpdateAllRowToView`.
// - The return-to-bottom tween and `ScrollVerticalToCell` run on scaled time,
//   like the scroll tweens of ScrollRectExtension.
#include <functional>
#include <list>
#include <string>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollViewAdapter : public engine::Component {
public:
    struct Padding {
        float left = 0;
        float top = 0;
        float bottom = 0;
    };
    // Rows and cells hang from the top-left corner.
    struct Config {
        static constexpr engine::Vec2 anchorMin{0, 1};
        static constexpr engine::Vec2 anchorMax{0, 1};
        static constexpr engine::Vec2 pivot{0, 1};
    };
    // (cell object, cell index).
    using SetCellValueEvent = engine::EventList<engine::GameObject*, int>;

    // ---- template data ----------------------------------------------------
    engine::Ref<engine::ScrollRect> m_scrollRect;
    // Template path of one cell (its root carries a RectTransform).
    std::string m_prefabCell;
    int m_columnCount = 6;
    Padding m_padding;
    engine::Vec2 m_cellSize{100, 100};
    engine::Vec2 m_spacing{0, 0};
    bool m_updateCellValueAllRowAsync = false;  // not read
    // Keep the rows' drawing order equal to their order top to bottom.
    bool m_updateSiblingIndex = false;
    SetCellValueEvent m_SetCellValue;

    // ---- working state ------------------------------------------------------
    std::list<engine::Ref<engine::RectTransform>> m_Rows;  // top to bottom
    engine::Vec2 m_rowSize{};
    bool m_inited = false;
    int m_totalCell = 0;
    engine::Ref<engine::RectTransform> m_rectSyncer;
    engine::TweenRef m_tweenerDOVerticalNormalizedPos;
    engine::Vec2 t_tempAnchoredPosition{};

    void OnFirstFrame() override { Init(); }
    void OnRemove() override;

    // Builds the list once: content hung from the top-left, the syncer
    // rectangle, the rows and their cells (the content's old children are
    // destroyed), the scroll listener, then a refill of every row.
    void Init();
    void InitIfNeed();
    // Sets the number of cells and sizes the content; the rows show the new
    // count at the next refill or scroll.
    void SetTotalCell(int total);
    // Moves the scroll view (1 = top, 0 = bottom; outside is pulled past an
    // end), catches the rows up with it and refills them.
    void SetVerticalNormalizedPosition(float position);
    // Recycles (without refilling) as often as there are cells, then refills.
    void UpdateAllRowToView();
    // Refills every row; a view pulled past the bottom first starts the
    // 0.5 s return tween.
    void UpdateCellValueAllRow();
    // Tweens the view so that the row of cell `cell` shows.
    void ScrollVerticalToCell(int cell, float duration);
    // Stops the running return tween and tweens the vertical position to 0.
    void DOVerticalNormalizedPos();
    engine::ScrollRect* ScrollRectAttached() const { return m_scrollRect.get(); }

    // The row index a row's anchored y stands for: (-y - top) / row height,
    // where a value within 0.00005 of a whole number counts as it (position
    // sums drift) and any other goes to the next whole number away from
    // zero. 0 before the list is built.
    int GetRowIndex(float rowAnchoredY) const;

private:
    bool CanBuild() const;
    engine::RectTransform* Content() const;
    engine::RectTransform* Viewport() const;
    void InitContentRectTransform();
    void CalculateRowSize();
    void CreateRectSyncer();
    void InitRow();
    void InitCellInRow(engine::RectTransform& row);
    void InitContentSize();
    void ScrollRect_OnValueChanged();
    // One recycling step each way; `refill` refills the rows that moved.
    // False when no row moved.
    bool RecycleOnce(bool refill);
    engine::Vec2 GetAnchoredPositionInViewportSpace(engine::RectTransform& rect);
    void UpdateCellValueAtRow(engine::RectTransform& row);
    void UpdateSiblingIndex();

    engine::ListenerId scrollListener_ = 0;
    engine::Ref<engine::ScrollRect> listenedScroll_;
};
