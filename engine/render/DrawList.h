#pragma once
// One frame's drawing, back to front: what the headless build keeps for
// tests and what the desktop backend paints, item by item, in order.
//
// Coordinates are screen pixels with the origin at the bottom left and y up
// (the camera's and the canvases' convention); the backend flips y for its
// window. Every item carries its quad already placed on the screen, so a
// backend needs no camera, transform or layout of its own.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;

enum class DrawKind {
    Sprite,  // a picture (or its placeholder) stretched over `quad`
    Rect,    // a plain colour over `quad` (an image without a sprite, a particle)
    Line,    // a polyline through `points`
    Text,    // text laid out in `quad` (its axis-aligned box)
};

// Partial fills of an image: the part of the quad that shows.
struct DrawFill {
    enum class Method { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
    Method method = Method::None;
    float amount = 1;       // 0..1
    int origin = 0;         // where the fill starts (FillGeometry.h lists them per method)
    bool clockwise = true;  // radial fills
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A stretch of text in one colour (rich-text colour tags already resolved).
struct TextRun {
    std::string text;
    Color color;
};

// The names an item carries are views, not copies, so that building the
// list allocates nothing per sprite: `sprite` views the sprite catalog's
// own name (valid while the draw system lives), `layer` the sorting-layer
// table's or an interned copy (valid for the program's run), and the
// object's name is read from the source when asked.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    std::string_view sprite;   // sprite name (Sprite items)
    bool placeholder = false;  // the sprite's picture is missing: draw the stand-in
    std::string_view layer;    // sorting layer name (as the renderer gave it)
    int layerIndex = 0;        // place of the layer in the sorting-layer table
    int order = 0;             // order within the layer
    Vec3 position;             // world position of the renderer, or the centre in pixels for UI
    Color color;               // final colour; alpha includes canvas-group alpha
    bool flipX = false;
    bool flipY = false;
    bool screenSpace = false;  // interface drawn over the world
    // Corners in screen pixels: bottom left, bottom right, top right, top left
    // of the picture as it is meant (before flips).
    std::array<Vec2, 4> quad{};
    DrawFill fill;
    // Interface items under a RectMask show only inside `clip` (screen pixels).
    bool clipped = false;
    Rect clip;

    // Lines: points in pixels, widths in pixels, colour from `color` to `endColor`.
    std::vector<Vec2> points;
    float startWidth = 0;
    float endWidth = 0;
    Color endColor;
    bool loop = false;

    // Texts: the runs carry their final colours (alpha included); `color` is
    // the text's own colour.
    std::vector<TextRun> runs;
    float fontSize = 0;  // pixels
    TextAlign align = TextAlign::Center;
    bool wrap = true;

    // Who made it: identity for tests, valid while the frame's objects live.
    const Component* source = nullptr;
    // Name of the source's object (empty without a source); read now, so
    // valid while the source lives.
    std::string_view object() const;

    float alpha() const { return color.a; }
    // All the runs' text.
    std::string text() const;
};

class DrawList {
public:
    const std::vector<DrawItem>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    int screenWidth = 0;
    int screenHeight = 0;
    Color clearColor{0.12f, 0.12f, 0.14f, 1};

    // First item with that sprite name / object name, or null.
    const DrawItem* FindSprite(std::string_view sprite) const;
    const DrawItem* FindObject(std::string_view object) const;
    // Every item of that object, in draw order.
    std::vector<const DrawItem*> OfObject(std::string_view object) const;
    // Place of the first item of that object in the draw order, -1 when absent.
    int IndexOfObject(std::string_view object) const;

    // Building (DrawSystem).
    void Clear() { items_.clear(); }
    void Add(DrawItem item) { items_.push_back(std::move(item)); }
    std::vector<DrawItem>& mutableItems() { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
