// The interface part of the draw list: canvases over the world, in the UI
// layer's sorting order, with images, texts, canvas-group alpha, masks and
// UI skeletons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/DrawFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Vec2;
using rendertest::kCentreX;
using rendertest::kCentreY;

// Adds interface builders to the shared draw fixture. Element and ImageOf take the parent as a
// Component, so a canvas, an image or a RectTransform can serve as one, and each object's name is
// what the tests later look up in the draw list.
class InterfaceDrawTest : public rendertest::DrawTest {
protected:
    // A root overlay canvas of scale 1: canvas units are screen pixels, its
    // centre the screen's centre.
    engine::Canvas* RootCanvas(const char* name, int order = 0, const char* layer = "Default") {
        auto* go = world().CreateObject(name);
        go->AddComponent<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        c->SetSortingOrder(order);
        c->SetSortingLayerName(layer);
        // Runs after the scale mode is set, so elements are added to a canvas already laid out at
        // that scale.
        c->UpdateLayout();
        return c;
    }
    // The position counts from the parent's centre: the tests rely on the default anchors and
    // pivot being in the middle, so {100, 50} puts the element's centre 100 right of and 50 above
    // it.
    engine::RectTransform* Element(const char* name, engine::Component& parent, Vec2 position = {},
                                   Vec2 size = {100, 100}) {
        auto* rt = engine::RectTransform::Create(world(), name, &parent.transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    engine::Image* ImageOf(const char* name, engine::Component& parent, Vec2 position = {}, Vec2 size = {100, 100}) {
        return Element(name, parent, position, size)->gameObject().AddComponent<engine::Image>();
    }
};

// The sorting values are chosen to contradict the expected result: the world sprite has the UI
// layer and order 1000, the canvas Default and -100, yet the panel still comes last. Layers only
// decide among the world sprites.
TEST_F(InterfaceDrawTest, CanvasesDrawOverTheWorldWhateverTheirLayer) {
    Sprite("worldOnTop", "box", "UI", 1000);
    auto* canvas = RootCanvas("Canvas", -100, "Default");
    ImageOf("panel", *canvas);
    // Created last but drawn first, because Decor sorts before UI.
    Sprite("worldLow", "box", "Decor", 0);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"worldLow", "worldOnTop", "panel"}));
    EXPECT_FALSE(list().items()[1].screenSpace);
    EXPECT_TRUE(list().items()[2].screenSpace);
}

// Expected groups, back to front: nested with order 0, B with 1, A with 5, then Top, whose layer
// outranks its order of -50. Within a group the walk is depth first: a graphic, then its children,
// then its next sibling.
TEST_F(InterfaceDrawTest, GroupsSortByLayerAndOrderInsideAGroupTheHierarchyDecides) {
    auto* a = RootCanvas("A", 5);
    auto* aBack = ImageOf("aBack", *a);
    auto* aFront = ImageOf("aFront", *a);
    // Made after aFront but drawn before it, since a child follows its parent directly.
    ImageOf("aBackChild", *aBack);
    // A nested canvas that overrides sorting draws as a group of its own.
    auto* nestedRt = Element("nested", *a);
    auto* nested = nestedRt->gameObject().AddComponent<engine::Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(0);
    ImageOf("inNested", *nestedRt);
    // A nested canvas that does not override draws inside its parent's group.
    auto* plainRt = Element("plain", *a);
    plainRt->gameObject().AddComponent<engine::Canvas>();
    ImageOf("inPlain", *plainRt);
    auto* b = RootCanvas("B", 1);
    ImageOf("bOnly", *b);
    auto* top = RootCanvas("Top", -50, "UI");  // a later layer beats any order
    ImageOf("topOnly", *top);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"inNested", "bOnly", "aBack", "aBackChild", "aFront", "inPlain",
                                                 "topOnly"}));
    // Items carry their group's layer and order.
    const engine::DrawItem* item = list().FindObject("inPlain");
    ASSERT_NE(item, nullptr);
    // 5 is the order of A: the canvas on "plain" does not override sorting, so its group is that
    // of the root.
    EXPECT_EQ(item->order, 5);
    EXPECT_EQ(list().FindObject("topOnly")->layer, "UI");

    // Sibling order is draw order: moving the front image first moves it back.
    aFront->transform().SetAsFirstSibling();
    aBack->SetEnabled(false);  // a disabled graphic draws nothing; its children still do
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"inNested", "bOnly", "aFront", "aBackChild", "inPlain", "topOnly"}));
}

// The groups multiply from the root down to the graphic. For "inner" that is 0.5 * 0.5 = 0.25,
// times its own colour alpha of 0.8, which gives 0.2. "free" sits below both groups but ignores
// them, so it keeps 0.9 instead of 0.9 * 0.25 = 0.225.
TEST_F(InterfaceDrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto* canvas = RootCanvas("Canvas");
    auto* outer = Element("outer", *canvas);
    outer->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = Element("inner", *outer);
    inner->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    // The image shares its object with the inner group, so this also checks that a group applies
    // to the graphic beside it and not just to children.
    auto* image = inner->gameObject().AddComponent<engine::Image>();
    image->SetColor({1, 1, 1, 0.8f});
    auto* free = Element("free", *inner);
    auto* freeGroup = free->gameObject().AddComponent<engine::CanvasGroup>();
    freeGroup->SetAlpha(0.9f);
    freeGroup->SetIgnoreParentGroups(true);
    free->gameObject().AddComponent<engine::Image>();
    Frame();
    struct Case {
        const char* object;
        float alpha;
    };
    const std::vector<Case> cases = {{"inner", 0.8f * 0.25f}, {"free", 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const engine::DrawItem* item = list().FindObject(c.object);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->alpha(), c.alpha, 1e-5);
    }
}

// An image with no sprite becomes a Rect, one whose picture exists a Sprite, and one whose picture
// cannot be found a Sprite marked as a placeholder. A fill is carried along separately and does
// not change the kind.
TEST_F(InterfaceDrawTest, ImagesAreSpritesPlaceholdersOrPlainRectanglesInTheirRect) {
    auto* canvas = RootCanvas("Canvas");
    ImageOf("plain", *canvas, {100, 50}, {200, 80})->SetColor({0, 1, 0, 1});
    ImageOf("picture", *canvas)->SetSprite("hero");
    ImageOf("missing", *canvas)->SetSprite("Popup/Panel");
    auto* bar = ImageOf("bar", *canvas);
    bar->SetType(engine::ImageType::Filled);
    bar->SetFillMethod(engine::FillMethod::Horizontal);
    // Origin 1 of a horizontal fill is the right side, so this bar would show its rightmost 30
    // percent.
    bar->SetFillOrigin(1);
    bar->SetFillAmount(0.3f);
    auto* round = ImageOf("round", *canvas);
    round->SetType(engine::ImageType::Filled);
    round->SetFillMethod(engine::FillMethod::Radial180);
    round->SetFillClockwise(false);
    round->SetFillAmount(0.75f);
    Frame();

    struct Case {
        const char* object;
        engine::DrawKind kind;
        bool placeholder;
        engine::DrawFill::Method fill;
    };
    using engine::DrawKind;
    using Method = engine::DrawFill::Method;
    // The first three images never ask for the Filled type, so their method must stay None.
    const std::vector<Case> cases = {
        {"plain", DrawKind::Rect, false, Method::None},
        {"picture", DrawKind::Sprite, false, Method::None},
        {"missing", DrawKind::Sprite, true, Method::None},
        {"bar", DrawKind::Rect, false, Method::Horizontal},
        {"round", DrawKind::Rect, false, Method::Radial180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const engine::DrawItem* item = list().FindObject(c.object);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->placeholder, c.placeholder);
        EXPECT_EQ(item->fill.method, c.fill);
    }
    // The loop has already asserted that each of these objects is in the list, so the pointers are
    // used below without another check.
    const engine::DrawItem* bar2 = list().FindObject("bar");
    EXPECT_FLOAT_EQ(bar2->fill.amount, 0.3f);
    EXPECT_EQ(bar2->fill.origin, 1);
    EXPECT_FALSE(list().FindObject("round")->fill.clockwise);

    // The rectangle on the screen: 200 x 80 centred 100 right and 50 up of the centre.
    const engine::DrawItem* plain = list().FindObject("plain");
    // quad[0] is the bottom left corner and quad[2] the top right. Relative to the screen centre
    // the rectangle runs from (0, 10) to (200, 90), and its position is the middle, (100, 50).
    EXPECT_NEAR(plain->quad[0].x, kCentreX + 100 - 100, 1e-3);
    EXPECT_NEAR(plain->quad[0].y, kCentreY + 50 - 40, 1e-3);
    EXPECT_NEAR(plain->quad[2].x, kCentreX + 100 + 100, 1e-3);
    EXPECT_NEAR(plain->quad[2].y, kCentreY + 50 + 40, 1e-3);
    EXPECT_NEAR(plain->position.x, kCentreX + 100, 1e-3);
    EXPECT_EQ(plain->color, (Color{0, 1, 0, 1}));
}

// Each colour tag starts a new run and its closing tag returns to the text's own colour, so the
// string gives four runs with the tags removed. The canvas scale of 2 applies to both the font
// size and the rectangle.
TEST_F(InterfaceDrawTest, RichTextBecomesColourRunsAtThePixelSize) {
    // Built by hand because RootCanvas fixes the scale at one pixel per unit.
    auto* go = world().CreateObject("Canvas");
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({540, 960});  // the 1080 x 1920 screen is twice that
    canvas->UpdateLayout();
    auto* rt = Element("label", *canvas, {}, {300, 60});
    // The group's alpha must reach every run, including those with a colour of their own.
    rt->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* text = rt->gameObject().AddComponent<engine::Text>();
    text->SetColor({1, 1, 1, 1});
    text->SetFontSize(20);
    text->SetAlignment(engine::TextAlignment::LowerRight);
    text->SetWordWrap(false);
    // The last two hex digits of a tag are its alpha: 80 is 128 / 255, about 0.502, and the group
    // halves it to about 0.251. The é takes more than one byte in UTF-8, so it also shows that a
    // run keeps such a character whole.
    text->SetText("Coins <color=#FF000080>1é0</color><color=#00FF0000> hidden</color>!");
    Frame();
    const engine::DrawItem* item = list().FindObject("label");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, engine::DrawKind::Text);
    EXPECT_EQ(item->text(), "Coins 1é0 hidden!");
    struct Run {
        const char* text;
        Color color;
    };
    const std::vector<Run> runs = {
        {"Coins ", {1, 1, 1, 0.5f}},
        {"1é0", {1, 0, 0, 128.0f / 255 * 0.5f}},
        {" hidden", {0, 1, 0, 0}},  // transparent, still there to keep the layout
        {"!", {1, 1, 1, 0.5f}},
    };
    // An assertion, not an expectation, because the loop below indexes item->runs by the expected
    // count.
    ASSERT_EQ(item->runs.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].text);
        EXPECT_EQ(item->runs[i].text, runs[i].text);
        EXPECT_NEAR(item->runs[i].color.r, runs[i].color.r, 1e-3);
        EXPECT_NEAR(item->runs[i].color.g, runs[i].color.g, 1e-3);
        EXPECT_NEAR(item->runs[i].color.a, runs[i].color.a, 1e-3);
    }
    EXPECT_NEAR(item->fontSize, 40, 1e-3);  // 20 canvas units at scale 2
    EXPECT_EQ(item->align, engine::TextAlign::BottomRight);
    EXPECT_FALSE(item->wrap);
    // 300 canvas units at scale 2.
    EXPECT_NEAR(item->quad[2].x - item->quad[0].x, 600, 1e-3);
}

// Nested masks intersect: an item carries a single clip rectangle, the overlap of all the masks
// above it.
TEST_F(InterfaceDrawTest, GraphicsUnderAMaskCarryItsClip) {
    auto* canvas = RootCanvas("Canvas");
    auto* viewport = Element("viewport", *canvas, {0, 0}, {200, 100});
    viewport->gameObject().AddComponent<engine::RectMask>();
    viewport->gameObject().AddComponent<engine::Image>();  // the mask clips what is below it, not its own object
    // Has no mask, so it adds nothing to the clip; it only sits between the two masks to show that
    // they are collected across levels.
    auto* content = Element("content", *viewport, {0, 0}, {400, 400});
    // Relative to the screen centre the outer mask spans x -100 to 100 and y -50 to 50, this one x
    // -50 to 150 and y -100 to 100. The overlap is x -50 to 100 and y -50 to 50, so 150 by 100.
    auto* inner = Element("innerViewport", *content, {50, 0}, {200, 200});
    inner->gameObject().AddComponent<engine::RectMask>();
    // Spans x -100 to 200, wider than the clip on both sides; the clip comes from the masks and
    // not from the row's own size.
    ImageOf("row", *inner, {0, 0}, {300, 20});
    Frame();
    ASSERT_NE(list().FindObject("viewport"), nullptr);
    EXPECT_FALSE(list().FindObject("viewport")->clipped);
    const engine::DrawItem* row = list().FindObject("row");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->clipped);
    // Both masks: x from the inner one's left (-50) to the outer one's right (100); y the outer one's.
    EXPECT_NEAR(row->clip.x, kCentreX - 50, 1e-3);
    EXPECT_NEAR(row->clip.width, 150, 1e-3);
    EXPECT_NEAR(row->clip.y, kCentreY - 50, 1e-3);
    EXPECT_NEAR(row->clip.height, 100, 1e-3);
}

// Skeleton data with two slots and one attachment in each, so a skeleton using it adds two draw
// items under the same object name. The attachment names have no pictures behind them, which makes
// the items placeholders of the default size.
std::shared_ptr<engine::SkeletonData> TwoSlotData() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "Figure";
    // The order of this list is the draw order, back to front: the gun goes over the body.
    data->slots = {"body", "gun"};
    engine::Skin skin;
    skin.name = "default";
    skin.attachments = {{"body", "Figure/body"}, {"gun", "Figure/gun"}};
    data->skins["default"] = skin;
    return data;
}

// All slots of a skeleton must stay together at the object's place among its siblings, with
// nothing drawn between them.
TEST_F(InterfaceDrawTest, UiSkeletonsDrawAtTheirPlaceInTheHierarchy) {
    auto* canvas = RootCanvas("Canvas");
    ImageOf("behind", *canvas);
    auto* figureRt = Element("figure", *canvas, {10, 20});
    auto* figure = figureRt->gameObject().AddComponent<engine::SkeletonGraphic>();
    figure->SetSkeletonData(TwoSlotData(), "default");
    // The skeleton's own colour must show in the alpha of the slot items.
    figure->skeleton.color = {1, 1, 1, 0.5f};
    ImageOf("inFront", *canvas);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"behind", "figure", "figure", "inFront"}));
    const auto items = list().OfObject("figure");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->sprite, "Figure/body");  // slot order
    EXPECT_EQ(items[1]->sprite, "Figure/gun");
    EXPECT_TRUE(items[0]->placeholder);
    EXPECT_TRUE(items[0]->screenSpace);
    EXPECT_FLOAT_EQ(items[0]->alpha(), 0.5f);
    // 100 x 100 canvas units (the default size of a sprite without a picture) at its place.
    EXPECT_NEAR(items[0]->position.x, kCentreX + 10, 1e-3);
    EXPECT_NEAR(items[0]->quad[1].x - items[0]->quad[0].x, 100, 1e-3);

    // Switching the renderer off removes all the slot items from the next frame, while the
    // component itself stays.
    figure->renderer.enabled = false;
    Frame();
    EXPECT_TRUE(list().OfObject("figure").empty());
}

// Both slots take the layer and order of the skeleton's renderer, so they stay together at order
// 2, between the sprites at 1 and 3.
TEST_F(InterfaceDrawTest, WorldSkeletonsSortWithTheSprites) {
    auto* go = world().CreateObject("zombie");
    go->transform().SetPosition({1, 0, 0});
    auto* zombie = go->AddComponent<engine::SkeletonAnimation>();
    zombie->SetSkeletonData(TwoSlotData(), "default");
    zombie->renderer.sortingLayer = "Character";
    zombie->renderer.sortingOrder = 2;
    // "over" is made before "under", so creation order alone would give the wrong result.
    Sprite("over", "box", "Character", 3);
    Sprite("under", "box", "Character", 1);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"under", "zombie", "zombie", "over"}));
    const auto items = list().OfObject("zombie");
    EXPECT_EQ(items[0]->layer, "Character");
    EXPECT_EQ(items[1]->sprite, "Figure/gun");
    // A world item keeps its position in world units while its quad is in screen pixels; an
    // interface item has both in pixels.
    EXPECT_NEAR(items[0]->position.x, 1, 1e-5);
    EXPECT_NEAR(items[0]->quad[1].x - items[0]->quad[0].x, rendertest::kPixelsPerUnit, 1e-3);  // one unit
}

}  // namespace
