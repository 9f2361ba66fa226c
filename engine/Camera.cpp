/*
 * Picks the camera to draw with and converts points between world and screen. Showing and hiding a
 * camera keeps the registry that main walks up to date. Both conversions work from the same half
 * extents of view and screen, so a change to one must be mirrored in the other.
 */
#include "engine/Camera.h"

#include "engine/ActiveRegistry.h"
#include "engine/Device.h"
#include "engine/WorldPresses.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

Camera* Camera::main() { return main(Engine::Current()); }

Camera* Camera::main(Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : ActiveRegistry<Camera>::Of(engine).members()) {
        if (!c->IsAlive()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Only a fallback: the walk goes on, because a tagged camera later in the list still wins.
        if (!first) first = c;
    }
    return first;
}

void Camera::OnShow() {
    Engine& engine = gameObject().world().engine();
    ActiveRegistry<Camera>::Of(engine).Add(this);
    WorldPresses::Of(engine);
}

void Camera::OnHide() { ActiveRegistry<Camera>::Of(gameObject().world().engine()).Remove(this); }

Vec3 Camera::position() const { return transform().position(); }

int Camera::pixelWidth() const { return gameObject().world().engine().device().screenWidth(); }
int Camera::pixelHeight() const { return gameObject().world().engine().device().screenHeight(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h == 0 ? 1.0f : static_cast<float>(pixelWidth()) / static_cast<float>(h);
}

// With size 5, a 1920x1080 screen and the camera at the origin, world (0, 2.5) gives x = 960 and y
// = 540 + 2.5 / 5 * 540 = 810.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = position();
    const float halfW = 0.5f * static_cast<float>(pixelWidth());
    const float halfH = 0.5f * static_cast<float>(pixelHeight());
    const float halfViewH = orthographicSize_;
    const float halfViewW = orthographicSize_ * aspect();
    // A view with no width or height would divide by zero, so that axis falls back to the middle
    // of the screen.
    const float x = halfViewW != 0 ? halfW + (world.x - c.x) / halfViewW * halfW : halfW;
    const float y = halfViewH != 0 ? halfH + (world.y - c.y) / halfViewH * halfH : halfH;
    return {x, y, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 c = position();
    const float halfW = 0.5f * static_cast<float>(pixelWidth());
    const float halfH = 0.5f * static_cast<float>(pixelHeight());
    // Undoes the mapping above: y = 810 gives (810 - 540) / 540 * 5 = 2.5. On a screen with no
    // pixels the axis falls back to the camera's own coordinate.
    const float x = halfW != 0 ? c.x + (screen.x - halfW) / halfW * orthographicSize_ * aspect() : c.x;
    const float y = halfH != 0 ? c.y + (screen.y - halfH) / halfH * orthographicSize_ : c.y;
    return {x, y, c.z + screen.z};
}

}  // namespace engine
