/*
 * Paints a DrawList with an SDL renderer, in list order, so later items cover earlier ones. Paint
 * clears the output, sets the clip for each item and hands it to the painter for its kind. Sprites
 * go through PictureFor, which caches textures by name; a null texture leads to PaintPlaceholder
 * instead. Item coordinates have their origin at the bottom left while SDL's is at the top left,
 * so the output height is passed down and y is flipped just before drawing.
 */
#include "engine/desktop/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/desktop/PngImage.h"
#include "engine/desktop/TextRenderer.h"
#include "engine/render/FillGeometry.h"
#include "engine/render/SpriteCatalog.h"

namespace engine::desktop {
namespace {

// Rounds to nearest after clamping: 0.5 becomes 127.5 and then 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Box of a quad in window pixels (top-left origin).
Rect WindowBox(const std::array<Vec2, 4>& quad, float height) {
    // Taking the extremes of the four corners makes the box independent of corner order, and a
    // rotated quad gets its upright enclosing box.
    float x0 = quad[0].x, x1 = quad[0].x, y0 = quad[0].y, y1 = quad[0].y;
    for (const Vec2& p : quad) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The quad's upper edge becomes the box's top: with height 800 and y from 100 to 300, the box
    // starts at 500 and is 200 high.
    return {x0, height - y1, x1 - x0, y1 - y0};
}

}  // namespace

// The result depends on the name alone, so a sprite keeps its placeholder colour between frames
// and runs.
Color PlaceholderColor(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // A hue from the hash at fixed saturation and value, so names tell apart
    // and every placeholder stays readable under dark text.
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float s = 0.55f, v = 0.85f;
    // Standard HSV to RGB: c is the spread between strongest and weakest channel, x the middle
    // one, m the base added to each. A hash remainder of 90 gives hue 1.5, sector 1, x = 0.234 and
    // m = 0.3825, so the colour is about (0.62, 0.85, 0.38).
    const float c = v * s;
    const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    const float m = v - c;
    return {r + m, g + m, b + m, 1};
}

Painter::Painter(SDL_Renderer* renderer, SpriteCatalog& sprites)
    : renderer_(renderer), sprites_(sprites), text_(std::make_unique<TextRenderer>(renderer)) {}

// The textures belong to this object but the renderer does not; it must still exist here, because
// destroying a renderer also frees its textures.
Painter::~Painter() {
    for (auto& [name, picture] : textures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
}

// Returns a cached texture, or null when the sprite must be drawn as a placeholder. Failures are
// cached as well, so a bad file is not decoded again each frame; equally, a picture that appears
// after the first request under that name is not picked up.
SDL_Texture* Painter::PictureFor(std::string_view sprite) {
    auto it = textures_.find(sprite);
    if (it != textures_.end()) return it->second.texture;
    Picture picture;
    // Pixels held in memory take precedence over a file on disk.
    const SpriteInfo& info = sprites_.Find(sprite);
    if (info.picture) {
        // A picture decoded at run time (a download): its pixels are at hand.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(info.picture->rgba.data()), info.picture->width, info.picture->height, 32,
            info.picture->width * 4, SDL_PIXELFORMAT_RGBA32);
        // The surface only borrows the pixels, while the texture gets its own copy. The surface
        // can therefore be freed at once, and the pixels need to live only until then.
        if (surface) {
            picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (picture.texture) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    } else if (info.found) {
        std::string error;
        if (auto image = ReadPng(info.file, &error)) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.data(), image->width,
                                                                      image->height, 32, image->width * 4,
                                                                      SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                SDL_FreeSurface(surface);
            }
            // Textured geometry blends by the texture's own mode, so transparent pixels depend on
            // this setting.
            if (picture.texture) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Warning("Picture '" + info.file.string() + "' does not decode (" + error + "); drawn as a placeholder");
        }
    }
    textures_.emplace(sprite, picture);
    return picture.texture;
}

// Draws the filled part of a quad, textured or plain. The fill polygon is in fractions of the
// quad, so the same points serve as positions and as texture coordinates, and a partial fill cuts
// the picture off instead of squeezing it.
void Painter::PaintQuad(const DrawItem& item, SDL_Texture* texture, Color color, float height) {
    const std::vector<Vec2> polygon = FillPolygon(item.fill);
    // Fewer than three points enclose no area, as with an empty fill.
    if (polygon.size() < 3) return;
    // Three corners define the mapping; the fourth is implied, so the quad is treated as a
    // parallelogram.
    const Vec2 bl = item.quad[0], br = item.quad[1], tl = item.quad[3];
    const SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(polygon.size());
    for (const Vec2& st : polygon) {
        // With bl (100,100), br (300,100) and tl (100,200), the point (0.5, 0.5) lands at
        // (200,150); at output height 800 it is drawn at y 650.
        const Vec2 p = bl + (br - bl) * st.x + (tl - bl) * st.y;
        float u = item.flipX ? 1 - st.x : st.x;
        float v = item.flipY ? st.y : 1 - st.y;  // texture rows run top down
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, height - p.y}, c, SDL_FPoint{u, v}});
    }
    std::vector<int> indices;
    // A triangle fan around the first vertex: five points give (0,1,2), (0,2,3) and (0,3,4). This
    // needs a polygon whose every corner can be seen from its first point, as in a convex one.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    // Untextured quads blend by the renderer's draw mode: fades and shades need alpha.
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::PaintPlaceholder(const DrawItem& item, float height) {
    const Color own = PlaceholderColor(item.sprite);
    const Color tint = item.color;
    // The tint scales the name's colour between half and full, so even a black tint leaves it
    // recognisable. A tint channel of 0.2 gives a factor of 0.6.
    const Color fill{own.r * (0.5f + 0.5f * tint.r), own.g * (0.5f + 0.5f * tint.g), own.b * (0.5f + 0.5f * tint.b),
                     tint.a};
    PaintQuad(item, nullptr, fill, height);
    // Nothing more to show at zero alpha, so the outline and label are skipped.
    if (tint.a <= 0) return;
    SDL_FPoint outline[5];
    // The fifth point repeats the first to close the outline. It follows the full quad even when
    // the fill covers only part of it.
    for (int i = 0; i < 5; ++i) outline[i] = {item.quad[i % 4].x, height - item.quad[i % 4].y};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 20, 20, 24, Byte(tint.a));
    SDL_RenderDrawLinesF(renderer_, outline, 5);
    // The name, as large as fits the box, never below a legible size.
    const Rect box = WindowBox(item.quad, height);
    if (box.width < 4 || box.height < 4 || !text_->available()) return;
    std::string label(item.sprite);
    // Keeps the part after the last slash; a name ending in a slash stays whole so that the label
    // is not empty.
    if (auto slash = label.find_last_of('/'); slash != std::string::npos && slash + 1 < label.size())
        label = label.substr(slash + 1);
    // A box 40 high starts at size 12. If the label then measures 120 in a box 90 wide, the size
    // drops to 12 * 90 * 0.95 / 120 = 8.55. The floor of 8 wins over fitting, so long names in
    // small boxes may still be too wide.
    float size = std::clamp(box.height * 0.3f, 8.0f, 18.0f);
    const float width = text_->Measure(label, size).x;
    if (width > box.width * 0.95f && width > 0) size = std::max(8.0f, size * box.width * 0.95f / width);
    text_->Draw({TextRun{label, Color{0.08f, 0.08f, 0.1f, 1}}}, size, box, TextAlign::Center, true, tint.a);
}

// Builds one quad per segment and draws them in a single call. Width and colour change with
// distance travelled, not with point index, so unevenly spaced points still give an even gradient.
void Painter::PaintLine(const DrawItem& item, float height) {
    const auto& pts = item.points;
    if (pts.size() < 2) return;
    std::vector<Vec2> path(pts.begin(), pts.end());
    if (item.loop) path.push_back(pts.front());
    // The full length is needed before the first segment can be placed. Segments of 30 and 10 run
    // from 0 to 0.75 and from 0.75 to 1.
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += Vec2::Distance(path[i - 1], path[i]);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float along = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], b = path[i];
        const float length = Vec2::Distance(a, b);
        // Repeated points have no direction, and the division for the normal below would be by
        // zero or nearly so.
        if (length < 1e-4f) continue;
        const float t0 = total > 0 ? along / total : 0;
        along += length;
        const float t1 = total > 0 ? along / total : 1;
        // Unit vector at right angles to the segment; half the width goes to either side. The max
        // below keeps thin lines at least one pixel wide.
        const Vec2 n = Vec2{-(b.y - a.y), b.x - a.x} / length;
        const float w0 = 0.5f * std::max(1.0f, LerpF(item.startWidth, item.endWidth, t0));
        const float w1 = 0.5f * std::max(1.0f, LerpF(item.startWidth, item.endWidth, t1));
        const SDL_Color c0 = ToSdl(Color::Lerp(item.color, item.endColor, t0));
        const SDL_Color c1 = ToSdl(Color::Lerp(item.color, item.endColor, t1));
        // Index of this segment's first vertex. Skipped segments add none, so it cannot be worked
        // out from i.
        const int base = static_cast<int>(vertices.size());
        auto vertex = [&](Vec2 p, SDL_Color c) { vertices.push_back(SDL_Vertex{{p.x, height - p.y}, c, {0, 0}}); };
        vertex(a + n * w0, c0);
        vertex(a - n * w0, c0);
        vertex(b - n * w1, c1);
        vertex(b + n * w1, c1);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!indices.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
}

void Painter::PaintText(const DrawItem& item, float height) {
    // Text is laid out in the upright box around the quad, so a rotation of the quad does not turn
    // the letters.
    text_->Draw(item.runs, item.fontSize, WindowBox(item.quad, height), item.align, item.wrap);
}

void Painter::Paint(const DrawList& list) {
    int outW = 0, outH = 0;
    // Read anew each frame because the window can be resized; a stale height would shift
    // everything vertically.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float height = static_cast<float>(outH);
    const SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    bool clipping = false;
    for (const DrawItem& item : list.items()) {
        if (item.clipped) {
            // SDL wants the top left corner in whole pixels: a clip with y 100 and height 200 in
            // an 800 pixel output starts at 500.
            const SDL_Rect clip{static_cast<int>(std::floor(item.clip.x)),
                                static_cast<int>(std::floor(height - item.clip.y - item.clip.height)),
                                static_cast<int>(std::ceil(item.clip.width)), static_cast<int>(std::ceil(item.clip.height))};
            // Leaving before the clip is set keeps the renderer's clip and the flag in agreement
            // for the next item.
            if (clip.w <= 0 || clip.h <= 0) continue;  // masked away entirely
            SDL_RenderSetClipRect(renderer_, &clip);
            clipping = true;
        } else if (clipping) {
            // The clip stays on the renderer until changed, so the first unclipped item after a
            // clipped one has to remove it.
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        switch (item.kind) {
            case DrawKind::Sprite:
                // An item marked as placeholder skips the lookup; others fall back to the
                // placeholder when no texture could be made.
                if (SDL_Texture* texture = item.placeholder ? nullptr : PictureFor(item.sprite))
                    PaintQuad(item, texture, item.color, height);
                else
                    PaintPlaceholder(item, height);
                break;
            case DrawKind::Rect:
                PaintQuad(item, nullptr, item.color, height);
                break;
            case DrawKind::Line:
                PaintLine(item, height);
                break;
            case DrawKind::Text:
                PaintText(item, height);
                break;
        }
    }
    // If the last item drawn was clipped, its rectangle would otherwise stay in force for whatever
    // is drawn next.
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
    text_->EndFrame();
}

}  // namespace engine::desktop
