/*
 * Converts a string in world space into one draw item made of coloured runs, a screen quad and a
 * pixel font size. Rich text is parsed first and its visible bytes are cut into runs of one
 * colour; plain text becomes a single run. The same local box serves layout and the drawn quad.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

Rect WorldText::LocalBox() const {
    Vec2 size = boxSize;
    // Both sides must be positive for the box to be used; otherwise both are measured from the
    // text.
    if (size.x <= 0 || size.y <= 0) {
        // The headless model: the longest line's characters by the lines.
        const std::u32string chars = richText ? RichText::Parse(text_).characters : DecodeUtf8(text_);
        // Counting starts at one line, so "AB\nCDE" gives 2 lines and a longest run of 3, and a
        // trailing break adds an empty line.
        int lines = 1, longest = 0, run = 0;
        for (char32_t c : chars) {
            if (c == U'\n') {
                ++lines;
                run = 0;
                continue;
            }
            longest = std::max(longest, ++run);
        }
        size = {static_cast<float>(longest) * Text::kAdvance * characterSize,
                static_cast<float>(lines) * Text::kLineHeight * characterSize};
    }
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

void WorldText::Collect(DrawContext& context) {
    if (text_.empty()) return;
    DrawItem item;
    item.kind = DrawKind::Text;
    item.position = transform().position();
    item.color = color_;
    item.align = alignment;
    item.wrap = wordWrap && boxSize.x > 0;
    if (richText) {
        const RichText parsed = RichText::Parse(text_);
        // Colours go by character but `substr` needs bytes, so this lists where each UTF-8
        // character begins, skipping continuation bytes. Bytes C3 A9 21 give 0, 2, 3: two
        // characters plus the end, which lets the last run read at[j].
        const std::vector<size_t> at = [&] {
            std::vector<size_t> offsets;
            for (size_t i = 0; i < parsed.visible.size(); ++i)
                if ((static_cast<unsigned char>(parsed.visible[i]) & 0xC0) != 0x80) offsets.push_back(i);
            offsets.push_back(parsed.visible.size());
            return offsets;
        }();
        const int count = static_cast<int>(at.size()) - 1;
        for (int i = 0; i < count;) {
            const ColorRun* run = parsed.ColorAt(i);
            int j = i + 1;
            while (j < count && parsed.ColorAt(j) == run) ++j;
            Color c = run ? run->color : color_;
            // Multiplying keeps a fade working on tagged text: a tag alpha of 0.5 under a text
            // alpha of 0.5 draws at 0.25.
            if (run) c.a *= color_.a;
            item.runs.push_back({parsed.visible.substr(at[i], at[j] - at[i]), c});
            i = j;
        }
    } else {
        item.runs.push_back({text_, color_});
    }
    const Rect box = LocalBox();
    const Transform& t = transform();
    const Vec3 corners[4] = {{box.x, box.y}, {box.x + box.width, box.y}, {box.x + box.width, box.y + box.height},
                             {box.x, box.y + box.height}};
    for (int i = 0; i < 4; ++i) item.quad[i] = context.ToScreen(t.TransformPoint(corners[i]));
    // Line height in pixels along the text's own vertical axis.
    const Vec2 o = context.ToScreen(t.TransformPoint({0, 0}));
    const Vec2 up = context.ToScreen(t.TransformPoint({0, characterSize}));
    item.fontSize = Vec2::Distance(o, up);
    context.Add(std::move(item));
}

}  // namespace engine
