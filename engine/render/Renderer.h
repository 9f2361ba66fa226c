#pragma once
// Base of everything drawn in the world: a sorting layer by name and an
// order within it, plus the component's enabled flag. The draw system asks
// every active and enabled renderer, once per frame at the drawing hook, for
// its items (`Collect`); it stamps them with the renderer's layer, order and
// identity and sorts them (DrawSystem.h).
//
// Setters take effect at the next drawing; nothing is cached between frames.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class SpriteCatalog;

// Place of a sorting layer in the table of engine/SortingLayer.h; a name
// the table does not list counts as "Default" (0), with one warning per
// name naming `owner`. An empty name is "Default" without a warning.
int SortingLayerIndex(std::string_view layer, std::string_view owner);

// What a renderer needs to place its items on the screen this frame.
class DrawContext {
public:
    DrawContext(const Camera& camera, SpriteCatalog& sprites, double time, double unscaledTime);

    const Camera& camera() const { return camera_; }
    SpriteCatalog& sprites() const { return sprites_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }

    // World point to screen pixels (bottom-left origin).
    Vec2 ToScreen(Vec3 world) const;
    // Screen pixels per world unit (the camera's vertical scale).
    float pixelsPerUnit() const;

    std::vector<DrawItem>& out() { return out_; }
    void Add(DrawItem item) { out_.push_back(std::move(item)); }

private:
    const Camera& camera_;
    SpriteCatalog& sprites_;
    double time_;
    double unscaledTime_;
    std::vector<DrawItem> out_;
};

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return layer_; }
    // Any name; one that the sorting-layer table (engine/SortingLayer.h)
    // does not list sorts as "Default", with one warning per name.
    void SetSortingLayerName(std::string name) { layer_ = std::move(name); }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }
    // Place of the layer in the sorting-layer table.
    int sortingLayerIndex() const;

    // Adds this frame's items (geometry and colour; layer, order and source
    // are stamped by the caller). Only called while active and enabled.
    virtual void Collect(DrawContext& context) = 0;

private:
    std::string layer_;
    int order_ = 0;
};

}  // namespace engine
