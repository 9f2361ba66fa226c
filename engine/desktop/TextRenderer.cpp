/*
 * Lays out coloured runs as words and spaces, then paints them from a cache of white textures
 * tinted at draw time. Draw splits the runs into tokens, breaks them into lines by measured width,
 * places the block by its alignment and asks Render for each visible piece. Fonts are opened on
 * demand, one per pixel size, from the file the constructor found; without one, measuring gives
 * zero and drawing does nothing. EndFrame advances the frame counter that stamps pieces and drops
 * old ones, so without it the cache only grows.
 */
#include "engine/desktop/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::desktop {
namespace {

// Counted in EndFrame calls: 180 is three seconds at 60 frames a second.
constexpr uint64_t kPieceLifetimeFrames = 180;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;

struct Token {
    std::string text;
    Color color;
    enum Kind { Word, Space, Break } kind = Word;
};

// Words end at blanks, breaks and run ends, so a word that changes colour midway becomes
// neighbouring Word tokens with no Space between. Red "ab" followed by blue "c d" gives Word ab,
// Word c, Space, Word d. A tab counts as one space, and carriage returns vanish.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (const TextRun& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) out.push_back({word, run.color, Token::Word});
            word.clear();
        };
        for (char ch : run.text) {
            if (ch == ' ' || ch == '\t') {
                flush();
                out.push_back({" ", run.color, Token::Space});
            } else if (ch == '\n') {
                flush();
                out.push_back({"", run.color, Token::Break});
            } else if (ch != '\r') {
                word += ch;
            }
        }
        flush();
    }
    return out;
}

// Rounds instead of truncating: 0.5 gives 127.5, which becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

std::vector<std::filesystem::path> DefaultFontFiles() {
    std::vector<std::filesystem::path> files;
    if (const char* env = SDL_getenv("SQUADGAME_FONT")) files.emplace_back(env);
    files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return files;
}

// fontFile_ is set only once a file has opened, and Font relies on that. The probe stays in the
// cache as the font of size 16.
TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("No text: SDL_ttf does not start (") + TTF_GetError() + ")");
        return;
    }
    for (const auto& file : DefaultFontFiles()) {
        if (TTF_Font* probe = TTF_OpenFont(file.c_str(), 16)) {
            fonts_[16] = probe;
            fontFile_ = file;
            return;
        }
    }
    Log::Warning("No text: no font found (install fonts-dejavu-core, or set SQUADGAME_FONT)");
}

// The renderer must still exist here, because destroying an SDL renderer frees its textures too.
// Fonts are closed before the library shuts down.
TextRenderer::~TextRenderer() {
    for (auto& [key, piece] : pieces_) SDL_DestroyTexture(piece.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

// A size that fails to open is stored as null, so it is not tried again on later calls. Sizes are
// clamped before the look-up: 300 shares the font of 256.
TTF_Font* TextRenderer::Font(int pixels) {
    if (fontFile_.empty()) return nullptr;
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixels);
    fonts_[pixels] = font;
    return font;
}

// The pointer stays valid until EndFrame erases the piece, since map nodes do not move when others
// are added. Null means empty text or a failed step; failures are not cached.
TextRenderer::Piece* TextRenderer::Render(const std::string& text, int pixels) {
    auto key = std::make_pair(text, pixels);
    auto it = pieces_.find(key);
    if (it == pieces_.end()) {
        TTF_Font* font = Font(pixels);
        if (!font || text.empty()) return nullptr;
        // Colour modulation multiplies, so a white picture takes on exactly the tint and one
        // texture serves every colour.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        Piece piece;
        piece.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        piece.width = surface->w;
        piece.height = surface->h;
        SDL_FreeSurface(surface);
        if (!piece.texture) return nullptr;
        SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
        it = pieces_.emplace(std::move(key), piece).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// The height is the font's line spacing, not the glyphs' extent, so empty text still has a line's
// height and zero width.
Vec2 TextRenderer::Measure(const std::string& text, float fontSize) {
    TTF_Font* font = Font(static_cast<int>(std::lround(fontSize)));
    if (!font) return {};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font))};
}

void TextRenderer::Draw(const std::vector<TextRun>& runs, float fontSize, Rect box, TextAlign align, bool wrap,
                        float alpha) {
    // Render keys its pieces by this number, so it is clamped here as well; otherwise sizes 256
    // and 300 would cache the same picture twice.
    const int pixels = std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixels, kMaxPixels);
    TTF_Font* font = Font(pixels);
    if (!font) return;
    struct Placed {
        std::string text;
        Color color;
        float x;
    };
    struct Line {
        std::vector<Placed> pieces;
        float width = 0;
    };
    const float spaceWidth = Measure(" ", static_cast<float>(pixels)).x;
    std::vector<Line> lines(1);
    // Spaces are held back until a word follows on the same line. Trailing ones therefore add no
    // width that would shift centred or right-aligned text, and leading ones are dropped.
    int pendingSpaces = 0;
    const std::vector<Token> tokens = Tokenize(runs);
    for (size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.kind == Token::Break) {
            lines.emplace_back();
            pendingSpaces = 0;
            ++i;
            continue;
        }
        if (t.kind == Token::Space) {
            ++pendingSpaces;
            ++i;
            continue;
        }
        // A word: the run of word tokens (colours may change inside it).
        size_t end = i;
        float wordWidth = 0;
        // The whole word is measured before any of it is placed, so a colour change inside it
        // never becomes a place to wrap.
        while (end < tokens.size() && tokens[end].kind == Token::Word)
            wordWidth += Measure(tokens[end++].text, static_cast<float>(pixels)).x;
        Line* line = &lines.back();
        const float gap = line->pieces.empty() ? 0 : spaceWidth * static_cast<float>(pendingSpaces);
        // With a box 100 wide, a line at 70, a gap of 5 and a word of 30, 105 exceeds 100 and the
        // word opens a new line without the gap. A word wider than the box still goes on an empty
        // line and sticks out.
        if (wrap && !line->pieces.empty() && line->width + gap + wordWidth > box.width) {
            lines.emplace_back();
            line = &lines.back();
        } else {
            line->width += gap;
        }
        pendingSpaces = 0;
        for (; i < end; ++i) {
            line->pieces.push_back({tokens[i].text, tokens[i].color, line->width});
            line->width += Measure(tokens[i].text, static_cast<float>(pixels)).x;
        }
    }

    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const float total = lineHeight * static_cast<float>(lines.size());
    // Relies on the alignments being numbered row by row from the top left: 5 gives column 2 and
    // row 1, right and middle.
    const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.height - total) * 0.5f : box.y + box.height - total;
    for (const Line& line : lines) {
        const float x0 = column == 0   ? box.x
                         : column == 1 ? box.x + (box.width - line.width) * 0.5f
                                       : box.x + box.width - line.width;
        for (const Placed& p : line.pieces) {
            const float a = p.color.a * alpha;
            if (a <= 0) continue;  // laid out, not painted
            Piece* piece = Render(p.text, pixels);
            if (!piece) continue;
            // Pieces are shared between colours and SDL keeps the modulation on the texture, so
            // both values are set before every copy.
            SDL_SetTextureColorMod(piece->texture, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b));
            SDL_SetTextureAlphaMod(piece->texture, Byte(a));
            SDL_FRect dst{std::round(x0 + p.x), std::round(y), static_cast<float>(piece->width),
                          static_cast<float>(piece->height)};
            SDL_RenderCopyF(renderer_, piece->texture, nullptr, &dst);
        }
        y += lineHeight;
    }
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        // A piece last used at frame 10 survives until the counter reaches 191, where the
        // difference of 181 first exceeds the limit.
        if (frame_ - it->second.lastUsed > kPieceLifetimeFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
