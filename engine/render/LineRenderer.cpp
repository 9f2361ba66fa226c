/*
 * Turns a stored list of points into a single line item for the frame's draw list. The setters
 * only change state; Collect reads it all at draw time and converts points and widths to screen
 * pixels.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/SpriteCatalog.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { points_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, Vec3 point) {
    if (index >= 0 && index < positionCount()) points_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)] : Vec3{};
}

const std::shared_ptr<LineMaterial>& LineRenderer::sharedMaterial() {
    if (!material_) material_ = std::make_shared<LineMaterial>();
    return material_;
}

void LineRenderer::Collect(DrawContext& context) {
    if (points_.size() < 2) return;
    DrawItem item;
    item.kind = DrawKind::Line;
    item.position = transform().position();
    item.color = startColor_;
    item.endColor = endColor_;
    item.loop = loop_;
    // Reads material_ directly, not through sharedMaterial(), so drawing a line that has no
    // material does not create one.
    if (material_ && !material_->sprite.empty()) item.sprite = context.sprites().Find(material_->sprite).name;
    const float ppu = context.pixelsPerUnit();
    // From world units to pixels: width 0.1, multiplier 1 and 108 pixels per unit give 10.8.
    item.startWidth = startWidth_ * widthMultiplier_ * ppu;
    item.endWidth = endWidth_ * widthMultiplier_ * ppu;
    item.points.reserve(points_.size());
    for (const Vec3& p : points_) item.points.push_back(context.ToScreen(worldSpace_ ? p : transform().TransformPoint(p)));
    context.Add(std::move(item));
}

}  // namespace engine
