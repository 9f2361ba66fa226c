#pragma once
// A marker that points the player to something off screen: while the
// marked point is outside the main camera's view, an arrow sits at the
// screen's edge on the line from the screen's centre to the point, turned
// towards it; while the point is on screen the marker shows nothing
// (unless `showOnScreen`, which then draws the icon over the point itself).
//
// The marked point is `target`'s position when a live target is set, else
// the marker's own object's position, so a marker placed as a child of a
// gate or a mission object needs no wiring. Showing and hiding is the
// object's (and the component's) own active state, as for any renderer.
//
// Placement (`Place`), in screen pixels with the origin at the bottom left:
// the point p seen through the camera is on screen when 0 <= x <= width and
// 0 <= y <= height. Off screen, with c the screen's centre and d = p - c,
// the marker is at c + d * t, t the largest factor that keeps it inside the
// screen shrunk by `edgePadding` on every side; its angle is the direction
// of d in degrees (0 = right, 90 = up). The arrow picture is drawn pointing
// right at angle 0, `size` pixels large; `iconSprite` (optional) is drawn
// over it unturned.
//
// It is a renderer on the "UI" sorting layer by default, with a high order:
// it draws over the world and under every screen canvas (popups hide it).
// Its items are placed on the screen directly, whatever the camera's size.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

class WaypointMarker : public Renderer {
public:
    static constexpr int kDefaultOrder = 1000;

    struct Placement {
        bool onScreen = false;
        Vec2 screen;       // where the marker is drawn (the point itself when on screen)
        float angle = 0;   // degrees, towards the point
    };

    WaypointMarker();

    Ref<GameObject> target;
    std::string arrowSprite = "ui/waypoint_arrow";
    std::string iconSprite;
    Color color{1, 1, 1, 1};
    Vec2 size{72, 72};       // pixels
    float edgePadding = 64;  // pixels from the screen's edge
    bool showOnScreen = false;

    // The marked point in the world.
    Vec3 MarkedPoint() const;
    // Where a marker for `world` goes on `camera`'s screen.
    static Placement Place(const Camera& camera, Vec3 world, float edgePadding);
    // This marker's placement through the main camera (nothing without one).
    bool Placed(Placement& out) const;

    void Collect(DrawContext& context) override;
};

}  // namespace engine
