/*
 * Derives an image's rectangles from its RectTransform and sprite size; the two are independent,
 * so FilledRect ignores the aspect fit and DrawnRect ignores the fill.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine {

Vec2 Image::spriteSize() const { return Sprites::Size(sprite_); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(spriteSize());
}

Rect Image::FilledRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (type_ != ImageType::Filled) return r;
    if (fillMethod_ == FillMethod::Horizontal) {
        const float w = r.width * fillAmount_;
        // Origin 1 keeps the right edge fixed: x 0, width 200 and amount 0.25 give w 50 and x 150.
        if (fillOrigin_ == 1) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod_ == FillMethod::Vertical) {
        const float h = r.height * fillAmount_;
        if (fillOrigin_ == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

Rect Image::DrawnRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    const Vec2 s = spriteSize();
    if (!preserveAspect_ || s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = s.x / s.y;
    // A rectangle wider than the sprite is limited by its height: 200 by 100 with a square sprite
    // gives w 100, moved right by 50.
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) / 2;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) / 2;
        r.height = h;
    }
    return r;
}

}  // namespace engine
