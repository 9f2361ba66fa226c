/*
 * Queues one textured quad for a named picture. The catalog entry is looked up once and its
 * pointer kept until the name or the catalog changes; the quad is laid out around the pivot, then
 * mapped to the screen by the transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteCatalog.h"

namespace engine {

void SpriteRenderer::Collect(DrawContext& context) {
    if (sprite_.empty()) return;
    if (!info_ || infoFrom_ != &context.sprites()) {
        info_ = &context.sprites().Find(sprite_);
        infoFrom_ = &context.sprites();
    }
    const SpriteInfo& info = *info_;
    // One positive side is enough to replace the native size.
    const Vec2 size = (size_.x > 0 || size_.y > 0) ? size_ : info.size();
    const float left = -info.pivot.x * size.x;
    const float bottom = -info.pivot.y * size.y;
    const Transform& t = transform();

    DrawItem& item = context.Emplace();
    item.kind = DrawKind::Sprite;
    item.sprite = info.name;
    item.placeholder = !info.found;
    const DrawContext::Mapping toScreen = context.Map(t);
    item.position = toScreen.worldPosition();
    item.color = color_;
    item.flipX = flipX_;
    item.flipY = flipY_;
    // Mirroring travels as flags; the corners themselves stay unflipped.
    item.quad = {toScreen({left, bottom}), toScreen({left + size.x, bottom}), toScreen({left + size.x, bottom + size.y}),
                 toScreen({left, bottom + size.y})};
}

}  // namespace engine
