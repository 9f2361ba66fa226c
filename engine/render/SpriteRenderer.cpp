#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteCatalog.h"

namespace engine {

void SpriteRenderer::Collect(DrawContext& context) {
    if (sprite_.empty()) return;
    const SpriteInfo& info = context.sprites().Find(sprite_);
    const Vec2 size = (size_.x > 0 || size_.y > 0) ? size_ : info.size();
    const float left = -info.pivot.x * size.x;
    const float bottom = -info.pivot.y * size.y;
    const Transform& t = transform();

    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.sprite = sprite_;
    item.placeholder = !info.found;
    item.position = t.position();
    item.color = color_;
    item.flipX = flipX_;
    item.flipY = flipY_;
    const Vec3 corners[4] = {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y},
                             {left, bottom + size.y}};
    for (int i = 0; i < 4; ++i) item.quad[i] = context.ToScreen(t.TransformPoint(corners[i]));
    context.Add(std::move(item));
}

}  // namespace engine
