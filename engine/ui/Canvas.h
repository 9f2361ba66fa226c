#pragma once
// A canvas: the root of a UI tree drawn over the screen, or a nested canvas
// that gives part of a tree its own sorting.
//
// Screen and scale. A root canvas covers the device screen (Device.h,
// `screenWidth` x `screenHeight` pixels). Its scale factor is
//   ConstantPixelSize:   the factor set with SetScaleFactor (1 by default);
//   ScaleWithScreenSize: 2 ^ lerp(log2(W / refW), log2(H / refH), match),
// W x H the screen, refW x refH the reference resolution and match the
// width-or-height match (0 = fit the width, 1 = fit the height), so that the
// canvas is always the reference size along the matched axis. The canvas
// rectangle is the screen divided by the scale factor, pivot at its centre.
//
// World space of a root canvas (where its elements' transforms live):
//   ScreenSpaceOverlay (or no live world camera): world = screen pixels;
//     the canvas sits at the screen centre with scale = scale factor.
//   ScreenSpaceCamera with a world camera: the canvas covers the camera's
//     view at `planeDistance` in front of it; world = the camera's world.
//   WorldSpace: the canvas is an object of the world like any other (a
//     health bar over a character): the game places, turns and scales its
//     transform, its rectangle is its own RectTransform's (none: size 0),
//     and its elements' world space is the world, seen through its world
//     camera when that is alive, else through `Camera::main()`. Choose
//     the mode before the canvas comes alive (templates and scenes set it in
//     their data): a root canvas already placed over the screen keeps that
//     place and scale when switched.
// `eventCamera()` is the camera that converts between the two (none for overlay).
//
// World-space canvases draw among the world's sprites (DrawSystem.h): each
// one's group sorts by its sorting layer and order as a renderer would.
// They are drawn but never hit: the event system and world presses ignore
// their graphics, so a health bar does not take the taps meant for what is
// under it.
//
// Sorting (`GraphicsInDrawOrder`, screen canvases only): each root canvas, and each nested canvas
// that overrides sorting, draws its subtree as one group; groups draw by
// sorting layer (SortingLayer.h), then sorting order, then creation order;
// inside a group, parents before children and children in sibling order.
// A nested canvas that does not override sorting draws inside its parent's
// group. A disabled canvas draws nothing of its subtree.
//
// The layout pass: each enabled root canvas on an active object places
// itself and lays out its whole tree (RectTransform.h) at the start of every
// frame (the engine's input phase), and on `ForceUpdateCanvases`. World-space
// canvases are left out of the per-frame pass (their layout does not follow
// the screen; their rectangles' setters lay them out at once). A root
// canvas also makes sure the world has an event system (EventSystem.h).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class Engine;
class Graphic;
class World;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // The world camera in camera mode when it is alive; in world space that
    // one, else the main camera; otherwise none.
    Camera* eventCamera() const;
    // Whether this canvas's root canvas is in world space.
    bool isWorldSpace() const { return rootCanvas()->renderMode_ == RenderMode::WorldSpace; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Clamp01(m); }
    // The root canvas's factor (a nested canvas answers its root's).
    float scaleFactor() const;
    // The factor of ConstantPixelSize mode.
    void SetScaleFactor(float s) { constantScale_ = s; }

    // The device screen in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // Root: the screen in canvas units, centred on the pivot. Nested: the
    // rectangle of its RectTransform (size 0 without one).
    Rect canvasRect() const;

    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingLayerID() const;  // index in the sorting layer table
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // No canvas (alive, on an ancestor) above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;
    // A root canvas, or a nested one overriding sorting: draws as its own group.
    bool sortsOwnGroup() const { return isRootCanvas() || overrideSorting_; }

    // Root canvas: place it over the screen and lay out its tree. Nested: lay out its tree.
    void UpdateLayout();
    // The layout pass of every enabled root canvas on an active object.
    static void ForceUpdateCanvases(World& world);
    // Every enabled graphic on an active object under an enabled screen
    // canvas, bottom to top (see the header comment).
    static std::vector<Graphic*> GraphicsInDrawOrder(World& world);
    // One sorting group of a world-space canvas: its graphics in hierarchy order.
    struct Group {
        const Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
    };
    // The groups of the world-space canvases, in creation order (the draw
    // system sorts them among the world's renderers).
    static std::vector<Group> WorldGroups(World& world);

    void OnCreate() override;
    void OnRemove() override;
    // Active canvases list themselves (ActiveRegistry.h), which is what the
    // drawing and the event system walk.
    void OnShow() override;
    void OnHide() override;

private:
    void Place();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
    float constantScale_ = 1;
    bool overrideSorting_ = false;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

}  // namespace engine
