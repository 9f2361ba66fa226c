#pragma once
// Text for the desktop backend: SDL2_ttf with the DejaVu Sans face of
// Debian's fonts-dejavu-core. Lays out coloured runs in a box (word wrap or
// one line per line break, nine alignments) and paints them. Characters
// whose colour is transparent are laid out like the others and painted
// invisibly, so a text revealed colour by colour never moves.
//
// Glyph pieces are rendered white once and tinted per use; pieces unused for
// a few seconds are freed (`EndFrame`). Main thread only.
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::desktop {

// The font files tried in order; the first that opens is used.
std::vector<std::filesystem::path> DefaultFontFiles();

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool available() const { return !fontFile_.empty(); }

    // Paints `runs` in the box (window pixels, top-left origin, y down).
    void Draw(const std::vector<TextRun>& runs, float fontSize, Rect box, TextAlign align, bool wrap,
              float alpha = 1);
    // Width and height in pixels of one line of text at that size.
    Vec2 Measure(const std::string& text, float fontSize);
    // Frees the pieces not used for a while; call once per frame.
    void EndFrame();

private:
    struct Piece {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixels);
    Piece* Render(const std::string& text, int pixels);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Piece> pieces_;
    uint64_t frame_ = 0;
};

}  // namespace engine::desktop
