#pragma once
// The rectangle of a UI element, laid out from its parent's rectangle.
//
// Layout, in the parent's local units (its rect as `rect()` gives it):
//   size         = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor point = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   local x, y   = anchor point + anchoredPosition   (the transform's local position)
//   rect         = {-pivot * size, size}             (in the element's own local space)
// offsetMin and offsetMax are the lower-left and upper-right corners of the
// rectangle measured from the lower-left and upper-right anchors.
//
// The parent rectangle is the parent's RectTransform's; the rectangle of a
// root canvas is the screen in canvas units (Canvas.h); an object under a
// parent with neither has a parent rectangle of size 0 at the origin.
//
// Position: the anchored position is kept here and written to the
// transform's local x and y (z is left alone). A write to the transform
// from elsewhere (a tween, `SetPosition`, re-parenting that keeps the world
// position) is taken back as the new anchored position the next time the
// rectangle is read or laid out, so tweens of the transform and of the
// anchored position both work. From the first layout on (the first getter
// or setter, `OnCreate`, or the layout pass) the rectangle places its
// object: a local position set on the transform before that is replaced.
//
// Setters lay out this element (and, when its size or pivot changed, its
// subtree) at once. A change of the screen size reaches every element at
// the next frame's layout pass, or at `Canvas::ForceUpdateCanvases`.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class World;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    // A new object carrying a RectTransform, under `parent` when given. With
    // the defaults it is a 100 x 100 rectangle centred on its parent.
    static RectTransform* Create(World& world, std::string name, Transform* parent = nullptr);
    static RectTransform* Create(World& world, std::string name, RectTransform& parent) {
        return Create(world, std::move(name), &parent.transform());
    }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Moves one corner, keeping the other where it is.
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Makes the rectangle `size` long on one axis under the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors (0,0)-(1,1), offsets 0: the rectangle covers its parent.
    void Stretch();

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    // The nearest canvas on this object or above it (none outside a canvas).
    Canvas* canvas() const;
    // The camera that maps this element's world space to the screen: the
    // event camera of its root canvas (none for an overlay canvas).
    Camera* eventCamera() const;

    // --- screen conversions ----------------------------------------------
    // Screen pixels of a world point; without a camera the world space of an
    // overlay canvas is the screen itself.
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
    // The world point on the plane z = `planeZ` under a screen point.
    static Vec3 ScreenToWorldPoint(const Camera* camera, Vec2 screen, float planeZ = 0);
    // The screen point in this rectangle's local space (origin at the pivot).
    // Always succeeds in this 2D layer; false only for a rectangle of zero scale.
    bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen, const Camera* camera) const;
    // Where the centre of the rectangle is on the screen (through its canvas).
    Vec2 ScreenCenter() const;

    // Layout of this element and every element below it (the layout pass).
    void LayoutSubtree();

    void OnCreate() override { Layout(); }

private:
    Rect ParentRect() const;
    bool DrivenByCanvas() const;
    Vec2 AnchorPoint(const Rect& parentRect) const;
    // Takes back an outside write of the local position, then writes the
    // local position from the anchored one under the current parent rect.
    void Layout() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchored_{};
    // What the last layout wrote, and under which parent and parent rect.
    mutable bool laidOut_ = false;
    mutable Vec2 lastLocal_{};
    mutable const Transform* parentUsed_ = nullptr;
    mutable Rect parentRectUsed_{};
};

}  // namespace engine
