#pragma once
// Helpers that bring a UI element of a scroll view's content into view:
// the normalized position that shows it, and a tween there (scaled time,
// target the scroll view, so killing the scroll view's tweens stops it).
//
// Width and height are those of the scroll view's own rectangle; content
// width and height those of its content; targets are read by their
// anchored position. A missing target throws std::invalid_argument with
// the message "Target để scroll bị null!". Content exactly as large as the
// view along the axis has nothing to scroll: the position computed is 0.
#include "engine/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollRectExtension {
public:
    // (target x - width / 2) / (content width - width).
    static float CalculateHorizontalNormalizedPos(const engine::ScrollRect& scroll, const engine::RectTransform* target);
    // 1 - (height / 2 + target y) / (height - content height).
    static float CalculateVerticalNormalizedPos(const engine::ScrollRect& scroll, const engine::RectTransform* target);
    static float CalculateVerticalNormalizedPos(const engine::ScrollRect& scroll, float anchoredY);

    // Tweens from the current position to the computed one over `duration`
    // seconds, the end clamped to 0..1 unless `scrollOutOfRange`.
    static engine::TweenRef ScrollHorizontalTo(engine::ScrollRect& scroll, const engine::RectTransform* target,
                                               float duration, bool scrollOutOfRange = false);
    static engine::TweenRef ScrollVerticalTo(engine::ScrollRect& scroll, const engine::RectTransform* target,
                                             float duration, bool scrollOutOfRange = false);
    static engine::TweenRef ScrollVerticalTo(engine::ScrollRect& scroll, float anchoredY, float duration,
                                             bool scrollOutOfRange = false);
};
