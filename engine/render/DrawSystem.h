#pragma once
// Builds the frame's draw list at the engine's drawing hook (the last phase
// of a frame, after destruction and the main-thread queue), from what is
// active then:
//
//   1. the world through `Camera::main()`: every active and enabled
//      renderer (sprites, lines, particles, world texts, waypoint markers),
//      world skeleton (its slots' attachments, as sprites by name stacked
//      at its position in slot order, in its skeleton colour) and
//      world-space canvas (its graphics in hierarchy order, as one group
//      under the canvas's sorting layer and order), sorted by sorting layer (the
//      table of engine/SortingLayer.h, back to front: "Default", "Decor",
//      "Wall", "Character", "Item", "AboveWall", "UI"), then by order within
//      the layer, then
//      by creation (older first); the items of one renderer stay together
//      in the order it gave them. No camera: no world items.
//   2. the interface over the world: the screen-space canvases in their own
//      sorting order (see the UI part of DrawSystem.cpp), each drawn in
//      hierarchy order (a parent before its children, siblings in sibling
//      order), with images (fills included), texts (rich-text colours
//      resolved), UI skeletons (their attachments in canvas units, at their
//      place in the hierarchy) and canvas-group alpha multiplied down the
//      tree; graphics under a RectMask carry its clip rectangle.
// Screen-space canvases therefore always draw over world items, whatever
// sorting layer they name.
//
// One DrawSystem per Engine: `DrawSystem::Of(engine)` makes it on first use
// as an engine extension (the application does this); a test may also own
// one directly. It removes its hook when destroyed.
// The list is rebuilt from scratch every frame and stays readable until the
// next build: the headless build keeps it for tests, the desktop backend
// paints it.
//
// Cost: the build walks the engine's lists of active renderers, cameras,
// canvases and skeletons (never every component), collects into buffers
// kept from frame to frame and carries names as views (DrawList.h), so a
// steady frame of sprites allocates nothing per item. A steady scene also
// skips the sort: last frame's order is kept when it still sorts this
// frame's keys (checked in one pass, so a change of layer, order or member
// always re-sorts).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

class Camera;
class CameraProjection;
class Canvas;
class Component;
class DrawContext;
class Engine;
class Graphic;
class Renderer;
class SkeletonAnimation;

class DrawSystem {
public:
    // Hooks into `engine`'s drawing phase; sprites come from
    // "<assets folder>/sprites".
    explicit DrawSystem(Engine& engine);
    ~DrawSystem();
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    // The engine's draw system, made on first use.
    static DrawSystem& Of(Engine& engine);

    const DrawList& list() const { return list_; }
    DrawList& list() { return list_; }
    SpriteCatalog& sprites() { return sprites_; }
    // Frames built so far.
    uint64_t builds() const { return builds_; }

    // What the hook runs; a test may call it to rebuild between frames.
    void Build();

private:
    // What draws a run of world items, with its sort key (known before the
    // items are made, so they are made in draw order, straight into the list).
    struct Source {
        int layer;
        int order;
        uint64_t created;  // instance ids grow with creation
        Renderer* renderer;                  // one of these two,
        const SkeletonAnimation* skeleton;
        size_t group;                        // or else a canvas group (index)
        std::string_view layerName;
    };
    // A source's sort key packed into integers: layer and order in `rank`
    // (each biased to unsigned, so one unsigned compare orders both), then
    // creation; `index` is the source's place in `sources_`.
    struct SortKey {
        uint64_t rank;
        uint64_t created;
        uint32_t index;
    };
    // Puts `drawOrder_` in sort order of `sources_`: last frame's order is
    // kept when it still sorts this frame's keys (a steady scene), else sorted anew.
    void SortSources();

    void BuildWorld();
    void BuildInterface();
    // A skeleton's attachments: through the world camera (`world`), or in
    // canvas space through `uiCamera` (none: canvas space is the screen).
    void SkeletonItems(const SkeletonAnimation& s, const DrawContext* world, const Camera* uiCamera,
                       std::vector<DrawItem>& out);
    // The active and enabled skeletons, in creation order.
    std::vector<SkeletonAnimation*> Skeletons() const;
    DrawItem GraphicItem(const Graphic& g, const Canvas* group, bool screenSpace, const CameraProjection& toScreen);

    Engine& engine_;
    SpriteCatalog sprites_;
    DrawList list_;
    std::vector<Source> sources_;  // kept between frames: no allocation once warm
    std::vector<SortKey> keys_;
    std::vector<uint32_t> drawOrder_;  // indices into sources_, back to front
    int hook_ = 0;
    uint64_t builds_ = 0;
};

}  // namespace engine
