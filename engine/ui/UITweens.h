#pragma once
// Tweens of UI values, on the one tween system (engine/Tween.h): each is a
// `TweenManager::To` with the component as its target, so killing the
// component's tweens (`Tweens().Kill(component)`) stops them, a destroyed
// component's tweens die silently, and `SetUpdate(true)` runs them on real
// time (popups at time scale 0). They start from the value at the tween's
// start, like every tween.
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;

TweenRef DoFade(CanvasGroup& group, float endAlpha, float duration);
TweenRef DoFade(Graphic& graphic, float endAlpha, float duration);
TweenRef DoColor(Graphic& graphic, Color end, float duration);
TweenRef DoFillAmount(Image& image, float end, float duration);
TweenRef DoAnchorPos(RectTransform& rect, Vec2 end, float duration);
TweenRef DoAnchorPosX(RectTransform& rect, float end, float duration);
TweenRef DoAnchorPosY(RectTransform& rect, float end, float duration);
TweenRef DoSizeDelta(RectTransform& rect, Vec2 end, float duration);
TweenRef DoHorizontalNormalizedPos(ScrollRect& scroll, float end, float duration);
TweenRef DoVerticalNormalizedPos(ScrollRect& scroll, float end, float duration);

}  // namespace engine
