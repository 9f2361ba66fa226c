#pragma once
// Base of everything drawn in the world: a sorting layer by name and an
// order within it, plus the component's enabled flag. The draw system asks
// every active and enabled renderer, once per frame at the drawing hook, for
// its items (`Collect`); it stamps them with the renderer's layer, order and
// identity and sorts them (DrawSystem.h).
//
// Setters take effect at the next drawing. What a renderer works out from a
// name (the layer's place in the table, the sprite's picture) is kept until
// that name changes (or the sorting-layer table does).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class SpriteCatalog;

// Place of a sorting layer in the table of engine/SortingLayer.h; a name
// the table does not list counts as "Default" (0), with one warning per
// name naming `owner`. An empty name is "Default" without a warning.
int SortingLayerIndex(std::string_view layer, std::string_view owner);

// A transform's world matrix, multiplied out once as the transform itself
// does it (so `Apply` gives exactly Transform::TransformPoint's numbers for
// z = 0), for drawing code that maps several points of one transform.
struct WorldAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float z = 0;  // the transform's world z
    static WorldAffine Of(const Transform& t);
    Vec3 Apply(Vec2 local) const { return {a * local.x + c * local.y + tx, b * local.x + d * local.y + ty, z}; }
};

// A camera's world-to-screen mapping with the camera's place and the
// screen's size read once (the same numbers as Camera::WorldToScreenPoint).
// Without a camera, world points are screen pixels (an overlay canvas).
class CameraProjection {
public:
    explicit CameraProjection(const Camera* camera);
    const Camera* camera() const { return camera_; }
    Vec2 operator()(Vec3 world) const {
        if (!camera_) return world.xy();
        const float x = halfViewW_ != 0 ? halfW_ + (world.x - centre_.x) / halfViewW_ * halfW_ : halfW_;
        const float y = halfViewH_ != 0 ? halfH_ + (world.y - centre_.y) / halfViewH_ * halfH_ : halfH_;
        return {x, y};
    }

private:
    const Camera* camera_;
    Vec3 centre_;
    float halfW_ = 0, halfH_ = 0, halfViewW_ = 0, halfViewH_ = 0;
};

// What a renderer needs to place its items on the screen this frame.
class DrawContext {
public:
    DrawContext(const Camera& camera, SpriteCatalog& sprites, double time, double unscaledTime);

    const Camera& camera() const { return camera_; }
    SpriteCatalog& sprites() const { return sprites_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }

    // World point to screen pixels (bottom-left origin); the same numbers as
    // Camera::WorldToScreenPoint, from the camera as it was when the
    // context was made.
    Vec2 ToScreen(Vec3 world) const { return projection_(world); }
    const CameraProjection& projection() const { return projection_; }
    // A transform's local points to screen pixels, its world matrix worked
    // out once (the same numbers as Transform::TransformPoint then ToScreen).
    struct Mapping {
        const DrawContext* context;
        WorldAffine world;
        Vec3 worldPosition() const { return {world.tx, world.ty, world.z}; }
        Vec2 operator()(Vec2 local) const { return context->ToScreen(world.Apply(local)); }
    };
    Mapping Map(const Transform& t) const;
    // Screen pixels per world unit (the camera's vertical scale).
    float pixelsPerUnit() const;

    // Where items go: the draw system's shared scratch list, reused from
    // frame to frame, so collecting allocates nothing per renderer.
    std::vector<DrawItem>& out() { return *out_; }
    void Add(DrawItem&& item) { out_->push_back(std::move(item)); }
    // A new item at the end of the list, to be filled in place (no copy).
    DrawItem& Emplace() { return out_->emplace_back(); }
    void SetOut(std::vector<DrawItem>& out) { out_ = &out; }

private:
    const Camera& camera_;
    SpriteCatalog& sprites_;
    double time_;
    double unscaledTime_;
    CameraProjection projection_;
    std::vector<DrawItem> own_;
    std::vector<DrawItem>* out_ = &own_;
};

// The sorting layer's name as a view that stays valid: the sorting-layer
// table's own string for a listed name, an interned copy for any other.
std::string_view StableLayerName(std::string_view layer);

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return layer_; }
    // Any name; one that the sorting-layer table (engine/SortingLayer.h)
    // does not list sorts as "Default", with one warning per name.
    void SetSortingLayerName(std::string name) {
        layer_ = std::move(name);
        layerCached_ = false;
    }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }
    // Place of the layer in the sorting-layer table.
    int sortingLayerIndex() const;
    // The layer's name as a view that outlives this renderer (StableLayerName).
    std::string_view stableLayerName() const;

    // Adds this frame's items (geometry and colour; layer, order and source
    // are stamped by the caller). Only called while active and enabled.
    virtual void Collect(DrawContext& context) = 0;

    // A renderer lists itself among the engine's active renderers while it
    // is active and enabled (ActiveRegistry.h), which is what the draw
    // system walks. Subclasses hook in through OnRendererShow/Hide.
    void OnShow() final;
    void OnHide() final;

protected:
    virtual void OnRendererShow() {}
    virtual void OnRendererHide() {}

private:
    void ResolveLayer() const;

    std::string layer_;
    int order_ = 0;
    // The layer resolved against the sorting-layer table (of `layerVersion_`).
    mutable bool layerCached_ = false;
    mutable unsigned layerVersion_ = 0;
    mutable int layerIndex_ = 0;
    mutable std::string_view layerName_;
};

}  // namespace engine
