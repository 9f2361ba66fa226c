#pragma once
// A text in the world (a label on a gate, a count-down over a bomb, the
// help bubble of a waiting teammate): drawn among the sprites by its
// sorting layer and order (Renderer.h), in its colour, through the main
// camera, turning and scaling with its transform.
//
// Size: `characterSize` is the height of one line in world units (before
// the transform's scale). The text sits in a box centred on the object:
// `boxSize` when given (world units; with `wordWrap` its lines wrap at the
// box's width in the backend), else the box the headless text model gives
// it (Text.h: each character half a line wide, one line per "\n"). The
// alignment places the text inside the box. An empty text draws nothing.
// Rich-text colour tags are resolved as labels resolve them (RichText.h)
// when `richText` is on.
#include <string>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class WorldText : public Renderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }

    float characterSize = 0.5f;
    Vec2 boxSize;  // (0, 0): sized to the text
    TextAlign alignment = TextAlign::Center;
    bool wordWrap = false;
    bool richText = true;

    // The box in the object's own space, centred on it.
    Rect LocalBox() const;

    void Collect(DrawContext& context) override;

private:
    std::string text_;
    Color color_{1, 1, 1, 1};
};

}  // namespace engine
