/*
 * Turns a target's anchored position into a normalized scroll position and hands it to a tween.
 * The sizes are read once, when the call is made, so the layout has to be final by then; a later
 * change does not move the tween's end.
 */
#include "framework/ui/ScrollRectExtension.h"

#include <stdexcept>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"

namespace {

// Checks before the reference is formed, so callers can read the position in the same expression.
const engine::RectTransform& Require(const engine::RectTransform* target) {
    if (!target) throw std::invalid_argument("Target để scroll bị null!");
    return *target;
}

engine::Vec2 ViewSize(const engine::ScrollRect& scroll) {
    const auto* rect = scroll.GetComponent<engine::RectTransform>();
    return rect ? rect->size() : engine::Vec2{};
}

engine::Vec2 ContentSize(const engine::ScrollRect& scroll) {
    const engine::RectTransform* content = scroll.content();
    return content ? content->size() : engine::Vec2{};
}

// A zero denominator means there is nothing to scroll on that axis.
float Ratio(float numerator, float denominator) { return denominator == 0 ? 0.0f : numerator / denominator; }

}  // namespace

float ScrollRectExtension::CalculateHorizontalNormalizedPos(const engine::ScrollRect& scroll,
                                                            const engine::RectTransform* target) {
    const float x = Require(target).anchoredPosition().x;
    const float width = ViewSize(scroll).x;
    // With a view of 400 and content of 1000, x 200 gives 0, x 500 gives 0.5 and x 800 gives 1.
    return Ratio(x - width / 2, ContentSize(scroll).x - width);
}

float ScrollRectExtension::CalculateVerticalNormalizedPos(const engine::ScrollRect& scroll,
                                                          const engine::RectTransform* target) {
    return CalculateVerticalNormalizedPos(scroll, Require(target).anchoredPosition().y);
}

float ScrollRectExtension::CalculateVerticalNormalizedPos(const engine::ScrollRect& scroll, float anchoredY) {
    const float height = ViewSize(scroll).y;
    const float denominator = height - ContentSize(scroll).y;
    // Ratio would not do here: its 0 would become 1 after the subtraction below.
    if (denominator == 0) return 0;
    // With a view of 400 and content of 1000 the denominator is -600: y -200 gives 1, y -500 gives
    // 0.5 and y -800 gives 0.
    return 1 - (height / 2 + anchoredY) / denominator;
}

engine::TweenRef ScrollRectExtension::ScrollHorizontalTo(engine::ScrollRect& scroll, const engine::RectTransform* target,
                                                         float duration, bool scrollOutOfRange) {
    float end = CalculateHorizontalNormalizedPos(scroll, target);
    if (!scrollOutOfRange) end = engine::Clamp01(end);
    return engine::DoHorizontalNormalizedPos(scroll, end, duration);
}

engine::TweenRef ScrollRectExtension::ScrollVerticalTo(engine::ScrollRect& scroll, const engine::RectTransform* target,
                                                       float duration, bool scrollOutOfRange) {
    return ScrollVerticalTo(scroll, Require(target).anchoredPosition().y, duration, scrollOutOfRange);
}

engine::TweenRef ScrollRectExtension::ScrollVerticalTo(engine::ScrollRect& scroll, float anchoredY, float duration,
                                                       bool scrollOutOfRange) {
    float end = CalculateVerticalNormalizedPos(scroll, anchoredY);
    // Targets near an edge compute beyond the range: y -100 in that example gives about 1.17 and
    // is held at 1.
    if (!scrollOutOfRange) end = engine::Clamp01(end);
    return engine::DoVerticalNormalizedPos(scroll, end, duration);
}
