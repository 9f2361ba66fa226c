/*
 * Parses tagged text in one pass into visible bytes, colour runs and link ranges, and converts
 * colours and UTF-8. Parse cuts the input into tags and literal stretches; ApplyTag decides
 * whether a tag is taken out and tells the Builder, which counts characters as bytes arrive and
 * stamps that count on the runs and links. A refused tag goes back into the text as written.
 * Finish closes what is still open and decodes the visible text, and must come last because it
 * moves the result out.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted as characters of
// their own.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Builds the result while the parser walks the text.
class Builder {
public:
    void Append(std::string_view bytes) {
        for (unsigned char c : bytes) {
            out_.visible.push_back(static_cast<char>(c));
            if (!IsContinuation(c)) ++count_;
        }
    }
    void PushColor(Color c) {
        // The run so far ends in the outer colour before the new one goes on the stack. In
        // "<color=#F00>ab<color=#0F0>c</color>d</color>" the runs are 0-2 red, 2-3 green and 3-4
        // red.
        CloseRun();
        colors_.push_back(c);
    }
    void PopColor() {
        if (colors_.empty()) return;
        // The run must be closed while its colour is still on top of the stack.
        CloseRun();
        colors_.pop_back();
    }
    void OpenLink(std::string id) {
        CloseLink();
        link_ = LinkRange{count_, count_, std::move(id)};
    }
    void CloseLink() {
        if (!link_) return;
        link_->end = count_;
        // A link without visible characters is dropped, as nothing could be hit.
        if (link_->end > link_->begin) out_.links.push_back(*link_);
        link_.reset();
    }
    RichText Finish() {
        CloseRun();
        CloseLink();
        out_.characters = DecodeUtf8(out_.visible);
        return std::move(out_);
    }

private:
    void CloseRun() {
        if (!colors_.empty() && count_ > runStart_) out_.colors.push_back({runStart_, count_, colors_.back()});
        // Moves on even when no run was stored, so that uncoloured text is not included in the
        // next run.
        runStart_ = count_;
    }

    RichText out_;
    int count_ = 0;
    int runStart_ = 0;
    std::vector<Color> colors_;
    std::optional<LinkRange> link_;
};

// Applies the tag (the text between < and >); false when it is not one we take out.
bool ApplyTag(std::string_view tag, Builder& b) {
    const auto eq = tag.find('=');
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
    if (eq != std::string_view::npos) {
        if (name == "color") {
            Color c;
            if (!TryParseHtmlColor(value, c)) return false;
            b.PushColor(c);
            return true;
        }
        if (name == "link") {
            b.OpenLink(std::string(value));
            return true;
        }
        // A size tag is taken out whatever its value; other names with a value are left in the
        // text.
        return name == "size";
    }
    if (name == "/color") {
        b.PopColor();
        return true;
    }
    if (name == "/link") {
        b.CloseLink();
        return true;
    }
    static const char* const kStyles[] = {"b", "/b", "i", "/i", "u", "/u", "s", "/s", "/size"};
    // These match without a value only, so a bare "size" stays visible while "/size" is removed.
    return std::any_of(std::begin(kStyles), std::end(kStyles), [&name](const char* s) { return name == s; });
}

}  // namespace

bool TryParseHtmlColor(std::string_view text, Color& color) {
    if (text.empty() || text.front() != '#') return false;
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    const bool shortForm = hex.size() <= 4;
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < channels; ++i) {
        // A single digit stands for itself doubled, and 17 times the digit does that: 8 gives 136,
        // which is 0x88, and F gives 255.
        const int byte = shortForm ? HexDigit(hex[i]) * 17 : HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
        v[i] = static_cast<float>(byte) / 255.0f;
    }
    // Assigned only after all checks, so a failed parse leaves the caller's colour alone. Without
    // alpha digits the alpha stays 1.
    color = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string ToHtmlColor(Color color, bool alpha) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "#";
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < (alpha ? 4 : 3); ++i) {
        // Clamping keeps the byte within two hex digits; 0.5 gives 127.5, which rounds to 128 and
        // prints as 80.
        const int byte = static_cast<int>(std::lround(Clamp01(channels[i]) * 255.0f));
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = c;
        // The lead byte tells how many continuation bytes follow and holds the top bits. For C3
        // A9, 3 is shifted left by 6 to 192, and adding 0x29 (41) gives 233, the letter é.
        if (c >= 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        }
        ++i;
        // Stops early at the end of the text or at a byte that is not a continuation, so a cut-off
        // sequence does not swallow the next character.
        for (int k = 0; k < extra && i < text.size() && IsContinuation(static_cast<unsigned char>(text[i])); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

RichText RichText::Parse(std::string_view text) {
    Builder b;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A tag must close before the next '<' opens. In "a < b <b>x" the first '<' fails this
            // and stays as text, while "<b>" is still recognised.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                ApplyTag(text.substr(i + 1, close - i - 1), b)) {
                i = close + 1;
                continue;
            }
        }
        // Searching from i + 1 steps over a refused '<' at i itself, so each round consumes at
        // least one byte.
        const size_t next = text.find('<', i + 1);
        const size_t end = next == std::string_view::npos ? text.size() : next;
        b.Append(text.substr(i, end - i));
        i = end;
    }
    return b.Finish();
}

RichText RichText::Plain(std::string_view text) {
    RichText r;
    r.visible = std::string(text);
    r.characters = DecodeUtf8(text);
    return r;
}

const ColorRun* RichText::ColorAt(int index) const {
    for (const ColorRun& run : colors)
        if (index >= run.begin && index < run.end) return &run;
    return nullptr;
}

int RichText::LinkIndexAt(int index) const {
    for (size_t i = 0; i < links.size(); ++i)
        if (index >= links[i].begin && index < links[i].end) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
