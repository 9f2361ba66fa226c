#pragma once
// Paints a frame's draw list with an SDL renderer, item by item in list
// order. Pictures are the sprites' PNG files, decoded once and kept as
// textures; a sprite whose picture is missing (or does not decode) is drawn
// as its placeholder: a rectangle in a colour made from its name, tinted by
// the item's colour, outlined, with the name written on it.
//
// The list's coordinates (bottom-left origin, y up) are flipped to the
// window's; items under a mask are clipped to its rectangle. Image types
// other than simple and filled (sliced, tiled) are drawn stretched, and lines
// in their colours without their material's picture. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class SpriteCatalog;
}

namespace engine::desktop {

class TextRenderer;

// The placeholder's own colour for a sprite name: a stable mid-bright hue.
Color PlaceholderColor(std::string_view name);

class Painter {
public:
    Painter(SDL_Renderer* renderer, SpriteCatalog& sprites);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to the list's colour and paints every item (no present).
    void Paint(const DrawList& list);
    // Textures of decoded pictures held now.
    size_t loadedPictures() const { return textures_.size(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: missing or undecodable
    };
    SDL_Texture* PictureFor(std::string_view sprite);
    void PaintQuad(const DrawItem& item, SDL_Texture* texture, Color color, float height);
    void PaintPlaceholder(const DrawItem& item, float height);
    void PaintLine(const DrawItem& item, float height);
    void PaintText(const DrawItem& item, float height);

    SDL_Renderer* renderer_;
    SpriteCatalog& sprites_;
    std::unique_ptr<TextRenderer> text_;
    std::map<std::string, Picture, std::less<>> textures_;
};

}  // namespace engine::desktop
