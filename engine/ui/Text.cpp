/*
 * Turns a label's string into parsed characters, then into one box per glyph, and answers hit
 * tests from those boxes. Setters that affect parsing only mark the cache dirty, and parsed()
 * rebuilds it on the next read. Layout is not cached: each LayoutGlyphs call, and so each hit
 * test, works from the current rectangle, font size and alignment. Character indices refer to the
 * parsed text, not to the source string with its tags.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    dirty_ = true;
}

// Const, yet it refills the mutable cache. The returned reference stays bound to that cache, so
// its contents change at the first read after a text change.
const RichText& Text::parsed() const {
    if (dirty_) {
        parsed_ = richText_ ? RichText::Parse(text_) : RichText::Plain(text_);
        dirty_ = false;
    }
    return parsed_;
}

Color Text::CharacterColor(int index) const {
    const ColorRun* run = parsed().ColorAt(index);
    return run ? run->color : color();
}

std::vector<GlyphBox> Text::LayoutGlyphs() const {
    const std::u32string& chars = parsed().characters;
    const RectTransform* rt = rectTransform();
    // Without a rectangle the width is 0, which also turns wrapping off below.
    const Rect r = rt ? rt->rect() : Rect{};
    const float advance = fontSize_ * kAdvance;
    const float lineHeight = fontSize_ * kLineHeight;
    const bool wrap = wordWrap_ && advance > 0 && r.width > 0;
    // The small slack keeps a quotient such as 2.99999 from losing its third column. The minimum
    // of 1 lets a rectangle narrower than one character still take one per line.
    const size_t maxColumns = wrap ? std::max<size_t>(1, static_cast<size_t>(std::floor(r.width / advance + 1e-4f))) : 0;

    // Lines of character indices.
    std::vector<std::vector<int>> lines(1);
    for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
        const char32_t c = chars[static_cast<size_t>(i)];
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        std::vector<int>& line = lines.back();
        if (!wrap || line.size() < maxColumns) {
            line.push_back(i);
            continue;
        }
        if (c == U' ') {  // the line is full: break here, the space takes no room
            lines.emplace_back();
            continue;
        }
        // Stays at line.size() when the line has no space; the word is then cut here and the new
        // line starts with this character.
        size_t lastSpace = line.size();
        for (size_t k = line.size(); k-- > 0;)
            if (chars[static_cast<size_t>(line[k])] == U' ') {
                lastSpace = k;
                break;
            }
        std::vector<int> next;
        if (lastSpace < line.size()) {
            // With 4 columns, "ab cd" fills up as "ab c". At "d" the last space is at 2, so "c"
            // moves down, the line is cut to "ab", and the next one becomes "cd". The carried part
            // is always shorter than a full line, so there is room for the new character.
            next.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
            line.resize(lastSpace);
        }
        next.push_back(i);
        lines.push_back(std::move(next));
    }

    // Relies on the enum's order, three columns per row: LowerCenter is 7, giving column 1 and row
    // 2.
    const int col = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment_) / 3;  // 0 upper, 1 middle, 2 lower
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    // y grows upwards, so this is the upper edge of the first line. For two 36-high lines in a
    // height of 100, the middle row puts it at 50 + 36 = 86 above the bottom.
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height / 2 + blockHeight / 2;
    if (row == 2) top = r.y + blockHeight;

    std::vector<GlyphBox> out;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float width = static_cast<float>(lines[l].size()) * advance;
        float x = r.x;
        if (col == 1) x = r.x + (r.width - width) / 2;
        if (col == 2) x = r.x + r.width - width;
        const float y = top - static_cast<float>(l + 1) * lineHeight;
        for (size_t k = 0; k < lines[l].size(); ++k) {
            const int index = lines[l][k];
            out.push_back({index, chars[static_cast<size_t>(index)], static_cast<int>(l),
                           {x + static_cast<float>(k) * advance, y, advance, lineHeight}});
        }
    }
    return out;
}

int Text::CharacterIndexAt(Vec2 local) const {
    // Lower edges count as inside and upper ones do not, so a point on the border of two
    // neighbours matches only one.
    for (const GlyphBox& g : LayoutGlyphs())
        if (local.x >= g.box.x && local.x < g.box.x + g.box.width && local.y >= g.box.y &&
            local.y < g.box.y + g.box.height)
            return g.index;
    return -1;
}

std::optional<std::string> Text::LinkAtLocalPoint(Vec2 local) const {
    const int index = CharacterIndexAt(local);
    if (index < 0) return std::nullopt;
    const int link = parsed().LinkIndexAt(index);
    if (link < 0) return std::nullopt;
    return parsed().links[static_cast<size_t>(link)].id;
}

std::optional<std::string> Text::LinkAt(Vec2 screen, const Camera* camera) const {
    const RectTransform* rt = rectTransform();
    Vec2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screen, camera, local)) return std::nullopt;
    return LinkAtLocalPoint(local);
}

}  // namespace engine
