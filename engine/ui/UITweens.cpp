/*
 * Builds each tween from a getter, a setter, an end value and a duration, handed to the shared
 * tween manager. The lambdas capture the component by reference and own nothing. SetTarget
 * therefore matters: it ties the tween to the component, so that destroying the component ends the
 * tween before a lambda can use a dead reference. A new function here needs the same call.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

TweenRef DoFade(CanvasGroup& group, float endAlpha, float duration) {
    return Tweens()
        .To([&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, endAlpha, duration)
        ->SetTarget(group);
}

// Animates the alpha channel alone, starting from the one in the graphic's colour.
TweenRef DoFade(Graphic& graphic, float endAlpha, float duration) {
    return Tweens()
        .To([&graphic] { return graphic.color().a; }, [&graphic](float a) { graphic.SetAlpha(a); }, endAlpha, duration)
        ->SetTarget(graphic);
}

// Writes the whole colour, alpha included, so running it together with DoFade on one graphic makes
// both write alpha.
TweenRef DoColor(Graphic& graphic, Color end, float duration) {
    return Tweens()
        .To([&graphic] { return graphic.color(); }, [&graphic](Color c) { graphic.SetColor(c); }, end, duration)
        ->SetTarget(graphic);
}

TweenRef DoFillAmount(Image& image, float end, float duration) {
    return Tweens()
        .To([&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, end, duration)
        ->SetTarget(image);
}

// Sets both axes at each step, and so overrides a single-axis tween running on the same rectangle.
TweenRef DoAnchorPos(RectTransform& rect, Vec2 end, float duration) {
    return Tweens()
        .To([&rect] { return rect.anchoredPosition(); }, [&rect](Vec2 p) { rect.SetAnchoredPosition(p); }, end, duration)
        ->SetTarget(rect);
}

// The setter reads y again at each step instead of keeping the starting one. An X and a Y tween
// can then run together: if y has reached 40, a step to x = 12 writes {12, 40}.
TweenRef DoAnchorPosX(RectTransform& rect, float end, float duration) {
    return Tweens()
        .To([&rect] { return rect.anchoredPosition().x; },
            [&rect](float x) { rect.SetAnchoredPosition({x, rect.anchoredPosition().y}); }, end, duration)
        ->SetTarget(rect);
}

TweenRef DoAnchorPosY(RectTransform& rect, float end, float duration) {
    return Tweens()
        .To([&rect] { return rect.anchoredPosition().y; },
            [&rect](float y) { rect.SetAnchoredPosition({rect.anchoredPosition().x, y}); }, end, duration)
        ->SetTarget(rect);
}

TweenRef DoSizeDelta(RectTransform& rect, Vec2 end, float duration) {
    return Tweens()
        .To([&rect] { return rect.sizeDelta(); }, [&rect](Vec2 s) { rect.SetSizeDelta(s); }, end, duration)
        ->SetTarget(rect);
}

// Each step goes through the normalized setter, which also stops the movement on that axis, so
// leftover drag speed does not pull against the tween.
TweenRef DoHorizontalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    return Tweens()
        .To([&scroll] { return scroll.horizontalNormalizedPosition(); },
            [&scroll](float v) { scroll.SetHorizontalNormalizedPosition(v); }, end, duration)
        ->SetTarget(scroll);
}

// An end of 1 brings the top of the content into view, and 0 the bottom.
TweenRef DoVerticalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    return Tweens()
        .To([&scroll] { return scroll.verticalNormalizedPosition(); },
            [&scroll](float v) { scroll.SetVerticalNormalizedPosition(v); }, end, duration)
        ->SetTarget(scroll);
}

}  // namespace engine
