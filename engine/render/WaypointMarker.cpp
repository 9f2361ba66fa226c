/*
 * Turns a world point into a fixed-size marker in screen pixels. Drawing and the placement query
 * share one static calculation, which either keeps the projected point or pulls it back towards
 * the screen's centre. Drawing uses the camera of the draw context, while the query looks up the
 * main camera itself.
 */
#include "engine/render/WaypointMarker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

WaypointMarker::WaypointMarker() {
    SetSortingLayerName("UI");
    SetSortingOrder(kDefaultOrder);
}

Vec3 WaypointMarker::MarkedPoint() const {
    if (const GameObject* t = target.get()) return t->transform().position();
    return transform().position();
}

WaypointMarker::Placement WaypointMarker::Place(const Camera& camera, Vec3 world, float edgePadding) {
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    const Vec2 p = camera.WorldToScreenPoint(world).xy();
    Placement out;
    if (p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) {
        out.onScreen = true;
        out.screen = p;
        return out;
    }
    const Vec2 c{w / 2, h / 2};
    const Vec2 d{p.x - c.x, p.y - c.y};
    // Padding wider than half the screen gives 0 here, not a negative reach that would throw the
    // marker to the opposite side.
    const float hw = std::max(0.0f, w / 2 - edgePadding);
    const float hh = std::max(0.0f, h / 2 - edgePadding);
    float t = 1;
    // On an 800 x 600 screen with padding 64, p = (1200, 300) gives d = (800, 0) and t = 336 / 800
    // = 0.42, so the marker lands at (736, 300). A zero component sets no limit and is skipped to
    // avoid dividing by it.
    if (d.x != 0) t = std::min(t, hw / std::fabs(d.x));
    if (d.y != 0) t = std::min(t, hh / std::fabs(d.y));
    out.screen = {c.x + d.x * t, c.y + d.y * t};
    out.angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    return out;
}

// Returns false and leaves `out` untouched when there is no main camera.
bool WaypointMarker::Placed(Placement& out) const {
    const Camera* camera = Camera::main(gameObject().world().engine());
    if (!camera) return false;
    out = Place(*camera, MarkedPoint(), edgePadding);
    return true;
}

void WaypointMarker::Collect(DrawContext& context) {
    const Placement at = Place(context.camera(), MarkedPoint(), edgePadding);
    if (at.onScreen && !showOnScreen) return;
    auto add = [&](const std::string& sprite, float angle) {
        if (sprite.empty()) return;
        const SpriteInfo& info = context.sprites().Find(sprite);
        DrawItem item;
        item.kind = DrawKind::Sprite;
        // Takes the catalog's copy of the name, whose address outlasts this call.
        item.sprite = info.name;
        item.placeholder = !info.found;
        item.position = {at.screen.x, at.screen.y, 0};
        item.color = color;
        const float rad = angle * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float hx = size.x / 2, hy = size.y / 2;
        const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        for (int i = 0; i < 4; ++i)
            item.quad[i] = {at.screen.x + local[i].x * cs - local[i].y * sn, at.screen.y + local[i].x * sn + local[i].y * cs};
        context.Add(std::move(item));
    };
    if (!at.onScreen) add(arrowSprite, at.angle);
    add(iconSprite, 0);
}

}  // namespace engine
