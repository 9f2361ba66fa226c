#pragma once
// Rich text as labels show it: the tags are taken out, and what they said is
// kept as colour runs and link ranges over the visible characters.
//
// Tags understood (names in any case):
//   <color=#RRGGBB> <color=#RRGGBBAA> (also #RGB, #RGBA, and the value in
//   quotes) ... </color>   nested runs: the inner colour wins until it closes;
//   <link="id"> <link=id> ... </link>   a new link closes an open one;
//   <b> <i> <u> <s> <size=..> and their closing tags: taken out, no effect here.
// Anything else between < and >, and a colour tag whose value does not
// parse, stays in the visible text as written. A closing tag with nothing
// open is taken out. Runs and links left open end with the text.
//
// Character positions count Unicode code points of the visible text (UTF-8
// in, UTF-8 out), so accented letters count once. Characters hidden with a
// transparent colour (alpha 0) are still visible characters: they keep their
// place in the layout.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct ColorRun {
    int begin = 0;  // first character
    int end = 0;    // one past the last
    Color color;
};

struct LinkRange {
    int begin = 0;
    int end = 0;
    std::string id;
};

struct RichText {
    std::string visible;       // UTF-8, tags removed
    std::u32string characters;  // the same, one entry per code point
    std::vector<ColorRun> colors;  // in order, not overlapping
    std::vector<LinkRange> links;  // in order, not overlapping

    static RichText Parse(std::string_view text);
    // The text without parsing: every character visible, no runs.
    static RichText Plain(std::string_view text);

    // The colour run covering character `index`, if any.
    const ColorRun* ColorAt(int index) const;
    // The link covering character `index`, or -1.
    int LinkIndexAt(int index) const;
};

// "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (hex digits in any case) into
// `color`; anything else returns false and leaves `color` as it was.
bool TryParseHtmlColor(std::string_view text, Color& color);
// "#RRGGBB" or, with `alpha`, "#RRGGBBAA" (upper-case hex).
std::string ToHtmlColor(Color color, bool alpha = false);

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
