// Rich text: tags out, colour runs and link ranges in; "#RRGGBB" colours;
// the monospace layout and the link hit test through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Color;
using engine::ColorRun;
using engine::LinkRange;
using engine::RichText;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RichTextTest, ParseTable) {
    struct Case {
        const char* text;
        std::string visible;
        std::vector<ColorRun> colors;
        std::vector<LinkRange> links;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", {}, {}},
        {"a<color=#FF0000>red</color>b", "aredb", {{1, 4, kRed}}, {}},
        {"<COLOR=\"#0000ff\">x</color>", "x", {{0, 1, kBlue}}, {}},
        {"<color=#FF0000>r<color=#0000FF>b</color>r</color>", "rbr", {{0, 1, kRed}, {1, 2, kBlue}, {2, 3, kRed}}, {}},
        {"<color=#FF0000>open to the end", "open to the end", {{0, 15, kRed}}, {}},
        // A value that is no colour keeps the tag as text; the stray closing tag goes.
        {"<color=#GG0000>x</color>", "<color=#GG0000>x", {}, {}},
        {"<color=red>x", "<color=red>x", {}, {}},
        {"Read <link=\"terms\">terms</link> now", "Read terms now", {}, {{5, 10, "terms"}}},
        {"<b><link=id1>A</link></b><i>B</i>", "AB", {}, {{0, 1, "id1"}}},
        {"<link=a>x<link='b'>y", "xy", {}, {{0, 1, "a"}, {1, 2, "b"}}},
        {"1 <3 2> and a < b", "1 <3 2> and a < b", {}, {}},
        {"</link></color>left", "left", {}, {}},
        // Code points, not bytes: "Tiền " is five characters.
        {"Tiền <color=#FF0000>để</color>", "Tiền để", {{5, 7, kRed}}, {}},
        // Hidden characters are still characters: they keep their place.
        {"ab<color=#00000000>cd</color>", "abcd", {{2, 4, Color{0, 0, 0, 0}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RichText r = RichText::Parse(c.text);
        EXPECT_EQ(r.visible, c.visible);
        EXPECT_EQ(r.characters, engine::DecodeUtf8(c.visible));
        ASSERT_EQ(r.colors.size(), c.colors.size());
        for (size_t i = 0; i < c.colors.size(); ++i) {
            EXPECT_EQ(r.colors[i].begin, c.colors[i].begin);
            EXPECT_EQ(r.colors[i].end, c.colors[i].end);
            EXPECT_EQ(r.colors[i].color, c.colors[i].color);
        }
        ASSERT_EQ(r.links.size(), c.links.size());
        for (size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(r.links[i].begin, c.links[i].begin);
            EXPECT_EQ(r.links[i].end, c.links[i].end);
            EXPECT_EQ(r.links[i].id, c.links[i].id);
        }
    }
}

TEST(RichTextTest, HtmlColoursParseOrLeaveTheColour) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    const Color before{0.1f, 0.2f, 0.3f, 0.4f};
    const std::vector<Case> cases = {
        {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#F80", true, {1, 0x88 / 255.0f, 0, 1}},
        {"#F80C", true, {1, 0x88 / 255.0f, 0, 0xCC / 255.0f}},
        {"FF8000", false, before},
        {"#FF80", true, {1, 1, 0x88 / 255.0f, 0}},
        {"#FF800", false, before},
        {"#GG8000", false, before},
        {"#FF80001", false, before},
        {"", false, before},
        {"#", false, before},
        {" #FF8000", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color color = before;
        EXPECT_EQ(engine::TryParseHtmlColor(c.text, color), c.ok);
        EXPECT_NEAR(color.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(color.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(color.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(color.a, c.expected.a, 1e-6f);
    }
    EXPECT_EQ(engine::ToHtmlColor({1, 128 / 255.0f, 0, 0.5f}), "#FF8000");
    EXPECT_EQ(engine::ToHtmlColor({1, 128 / 255.0f, 0, 0.5f}, true), "#FF800080");
}

// A 200 x 40 label centred on the canvas: local rect (-100, -20, 200, 40);
// font size 20 gives characters 10 wide and lines 20 high.
class LabelTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::RectTransform* rt = Element("Label", nullptr, {0, 0}, {200, 40});
        label = rt->gameObject().AddComponent<engine::Text>();
        label->SetFontSize(20);
        label->SetWordWrap(false);
    }
    engine::Text* label = nullptr;
};

TEST_F(LabelTest, AlignmentPlacesTheBlockOfLines) {
    label->SetText("abcd");
    struct Case {
        engine::TextAlignment alignment;
        engine::Rect firstBox;
    };
    const std::vector<Case> cases = {
        {engine::TextAlignment::UpperLeft, {-100, 0, 10, 20}},
        {engine::TextAlignment::UpperRight, {60, 0, 10, 20}},
        {engine::TextAlignment::MiddleCenter, {-20, -10, 10, 20}},
        {engine::TextAlignment::LowerLeft, {-100, -20, 10, 20}},
        {engine::TextAlignment::LowerRight, {60, -20, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->SetAlignment(c.alignment);
        const auto glyphs = label->LayoutGlyphs();
        ASSERT_EQ(glyphs.size(), 4u);
        EXPECT_EQ(glyphs[0].box, c.firstBox);
        EXPECT_EQ(glyphs[3].box.x, c.firstBox.x + 30);
    }
}

TEST_F(LabelTest, LinkUnderAPointThroughTheLayout) {
    label->SetText("Read <link=\"t\">terms</link> now");
    struct Case {
        engine::Vec2 local;
        std::optional<std::string> link;
    };
    const std::vector<Case> cases = {
        {{-45, 10}, "t"},           // the 't' of "terms" (character 5)
        {{-1, 19}, "t"},            // the 's', at its far corner
        {{-55, 10}, std::nullopt},  // the space before the link
        {{5, 10}, std::nullopt},    // the space after it
        {{-45, -5}, std::nullopt},  // below the only line
        {{45, 10}, std::nullopt},   // past the end of the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local.x) + "," + std::to_string(c.local.y));
        EXPECT_EQ(label->LinkAtLocalPoint(c.local), c.link);
        // The same through the screen (the label's centre is the screen point (500, 400)).
        EXPECT_EQ(label->LinkAt(Screen(c.local), nullptr), c.link);
    }
}

TEST_F(LabelTest, WrappedLinksAreFoundOnTheirLine) {
    engine::RectTransform* rt = label->rectTransform();
    rt->SetSizeDelta({100, 60});  // ten characters a line; rect (-50, -30, 100, 60)
    label->SetWordWrap(true);
    label->SetAlignment(engine::TextAlignment::UpperCenter);
    label->SetText("aaaa bbbb <link=x>cccc</link>");
    const auto glyphs = label->LayoutGlyphs();
    // "aaaa bbbb" on the first line (the breaking space takes no room), "cccc" on the second.
    ASSERT_EQ(glyphs.size(), 13u);
    EXPECT_EQ(glyphs.back().line, 1);
    EXPECT_EQ(glyphs.back().index, 13);
    EXPECT_EQ(glyphs[9].box.x, -20);  // "cccc" centred: 40 wide in 100
    EXPECT_EQ(label->LinkAtLocalPoint({-15, -5}), "x");
    EXPECT_EQ(label->LinkAtLocalPoint({-25, -5}), std::nullopt);
    EXPECT_EQ(label->LinkAtLocalPoint({-15, 15}), std::nullopt);  // the first line, above it

    // A word longer than a line breaks inside the word.
    label->SetAlignment(engine::TextAlignment::UpperLeft);
    label->SetText("abcdefghijklmn");
    const auto long_ = label->LayoutGlyphs();
    EXPECT_EQ(long_[9].line, 0);
    EXPECT_EQ(long_[10].line, 1);
    EXPECT_EQ(long_[10].box.x, -50);
}

TEST_F(LabelTest, CharacterColoursComeFromRunsOrTheLabel) {
    label->SetColor({0, 1, 0, 1});
    label->SetText("a<color=#FF0000>b</color>c\nd");
    EXPECT_EQ(label->visibleText(), "abc\nd");
    EXPECT_EQ(label->CharacterColor(0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(label->CharacterColor(1), kRed);
    EXPECT_EQ(label->CharacterColor(2), (Color{0, 1, 0, 1}));
    const auto glyphs = label->LayoutGlyphs();
    ASSERT_EQ(glyphs.size(), 4u);  // the line break has no box
    EXPECT_EQ(glyphs[3].index, 4);
    EXPECT_EQ(glyphs[3].line, 1);

    label->SetRichText(false);
    EXPECT_EQ(label->visibleText(), "a<color=#FF0000>b</color>c\nd");
    EXPECT_EQ(label->CharacterColor(1), (Color{0, 1, 0, 1}));
}

}  // namespace
