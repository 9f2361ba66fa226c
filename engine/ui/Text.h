#pragma once
// A label: a text on a UI rectangle, plain or rich (RichText.h), with a font
// size, an alignment and word wrapping.
//
// Layout model (headless, monospace; the desktop backend draws with a real
// font but hit tests and tests use this model):
//   - every visible character, space included, is `fontSize * kAdvance`
//     wide and `fontSize * kLineHeight` high;
//   - "\n" starts a new line; with word wrapping, a line that would grow
//     past the rectangle's width breaks at its last space (the space takes
//     no room), or inside a word longer than a whole line; without wrapping
//     lines run past the edges;
//   - each line is placed left, centred or right in the rectangle, and the
//     block of lines at the top, middle or bottom.
// `LinkAt` finds the link of the character under a screen point; a point
// past the end of a line, above or below the lines, or on a character
// outside every link finds none. A label on an overlay canvas converts with
// no camera: pass its rectangle's `eventCamera()`, not the world camera.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct GlyphBox {
    int index = 0;       // character index in the visible text
    char32_t character = 0;
    int line = 0;
    Rect box;            // local space of the label's rectangle
};

class Text : public Graphic {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.0f;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    // With rich text off, tags show as written.
    bool richText() const { return richText_; }
    void SetRichText(bool on);

    // The parsed text (parsed again only after a change).
    const RichText& parsed() const;
    const std::string& visibleText() const { return parsed().visible; }
    // The colour character `index` is drawn in: its colour run's, or the label's.
    Color CharacterColor(int index) const;

    // One box per laid-out character (line breaks and the spaces lines break
    // at have none), in text order.
    std::vector<GlyphBox> LayoutGlyphs() const;
    // The character under a point of the label's local space, or -1.
    int CharacterIndexAt(Vec2 local) const;
    // The id of the link under a local point / a screen point (through
    // `camera`, none for an overlay canvas).
    std::optional<std::string> LinkAtLocalPoint(Vec2 local) const;
    std::optional<std::string> LinkAt(Vec2 screen, const Camera* camera) const;

private:
    std::string text_;
    float fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wordWrap_ = true;
    bool richText_ = true;
    mutable bool dirty_ = true;
    mutable RichText parsed_;
};

}  // namespace engine
