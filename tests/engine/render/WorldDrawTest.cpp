// The world part of the draw list: which renderers are drawn, in what order,
// and where their sprites land on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/SortingLayer.h"
#include "engine/render/DrawFixture.h"

namespace {

using engine::Vec3;
using rendertest::kCentreX;
using rendertest::kCentreY;
using rendertest::kPixelsPerUnit;

class WorldDrawTest : public rendertest::DrawTest {};

TEST_F(WorldDrawTest, SortsByLayerThenOrderThenCreation) {
    struct Case {
        const char* object;
        const char* layer;
        int order;
    };
    // Created in this order; each case names where it must end up.
    const std::vector<Case> created = {
        {"ui", "UI", -5},
        {"characterB", "Character", 3},
        {"wall", "Wall", 100},
        {"characterA", "Character", 3},  // same layer and order as B, made later: drawn after it
        {"item", "Item", -100},
        {"decor", "Decor", 0},
        {"characterLow", "Character", -1},
        {"aboveWall", "AboveWall", 0},
        {"noLayer", "", 50},
    };
    for (const auto& c : created) Sprite(c.object, "box", c.layer, c.order);
    Frame();
    const std::vector<std::string> expected = {"noLayer",    "decor",      "wall", "characterLow", "characterB",
                                               "characterA", "item",       "aboveWall", "ui"};
    EXPECT_EQ(Order(), expected);
    for (const auto& item : list().items()) {
        SCOPED_TRACE(item.object());
        EXPECT_EQ(item.layerIndex, engine::SortingLayer::IndexOf(item.layer));
    }
}

TEST_F(WorldDrawTest, OnlyActiveEnabledLivingRenderersWithASpriteAreDrawn) {
    Sprite("shown", "box");
    Sprite("disabled", "box")->SetEnabled(false);
    Sprite("inactive", "box")->gameObject().SetActive(false);
    auto* parent = world().CreateObject("parent");
    auto* child = Sprite("childOfInactive", "box");
    child->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    world().Destroy(&Sprite("destroyed", "box")->gameObject());
    Sprite("noSprite", "");
    Frame();
    EXPECT_EQ(Order(), std::vector<std::string>{"shown"});

    // A change shows at the next frame: the list is rebuilt from scratch.
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"shown", "childOfInactive"}));
}

TEST_F(WorldDrawTest, NoCameraNoWorldItems) {
    Sprite("hero", "hero");
    camera_->SetEnabled(false);
    Frame();
    EXPECT_TRUE(list().empty());
    camera_->SetEnabled(true);
    Frame();
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(WorldDrawTest, UnknownLayerDrawsAsDefaultWithOneWarning) {
    engine::LogCapture log;
    Sprite("typo", "box", "Charactr", 7);
    Sprite("decor", "box", "Decor", 0);
    Frame();
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"typo", "decor"}));
    EXPECT_EQ(list().items()[0].layerIndex, 0);
    EXPECT_EQ(list().items()[0].layer, "Charactr");
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "'Charactr'"), 1);
}

TEST_F(WorldDrawTest, ItemsCarrySpriteLayerOrderPositionAndColour) {
    auto* r = Sprite("hero", "hero", "Character", 4, {1, 2, 0});
    r->SetColor({0.5f, 0.25f, 1, 0.4f});
    r->SetFlipX(true);
    Frame();
    ASSERT_EQ(list().size(), 1u);
    const engine::DrawItem& item = list().items()[0];
    EXPECT_EQ(item.kind, engine::DrawKind::Sprite);
    EXPECT_EQ(item.sprite, "hero");
    EXPECT_EQ(item.layer, "Character");
    EXPECT_EQ(item.order, 4);
    EXPECT_EQ(item.position, Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(item.alpha(), 0.4f);
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
    EXPECT_FALSE(item.screenSpace);
    EXPECT_EQ(item.source, r);
    EXPECT_EQ(list().screenWidth, 1080);
    EXPECT_EQ(list().screenHeight, 1920);
}

TEST_F(WorldDrawTest, SpriteQuadIsNativeSizeAroundThePivotThroughTheCamera) {
    // hero.png is 4 x 2 pixels: 0.04 x 0.02 units at 100 pixels a unit.
    auto* r = Sprite("hero", "hero", "", 0, {1, 2, 0});
    Frame();
    ASSERT_EQ(list().size(), 1u);
    const auto& q = list().items()[0].quad;
    const float cx = kCentreX + 1 * kPixelsPerUnit, cy = kCentreY + 2 * kPixelsPerUnit;
    const float hw = 0.02f * kPixelsPerUnit, hh = 0.01f * kPixelsPerUnit;
    struct Corner {
        const char* what;
        engine::Vec2 expected;
    };
    const std::vector<Corner> corners = {
        {"bottom left", {cx - hw, cy - hh}}, {"bottom right", {cx + hw, cy - hh}},
        {"top right", {cx + hw, cy + hh}},   {"top left", {cx - hw, cy + hh}}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(corners[i].what);
        EXPECT_NEAR(q[i].x, corners[i].expected.x, 1e-3);
        EXPECT_NEAR(q[i].y, corners[i].expected.y, 1e-3);
    }

    // A set size, the object's scale and a quarter turn all apply; so does a moved camera.
    r->SetSize({2, 1});
    r->transform().SetLocalScale({2, 1, 1});
    r->transform().SetLocalRotation(90);
    camera_->transform().SetPosition({1, 2, -10});
    Frame();
    const auto& t = list().items()[0].quad;
    // Local bottom left (-2, -0.5) turned by 90 degrees is (0.5, -2).
    EXPECT_NEAR(t[0].x, kCentreX + 0.5f * kPixelsPerUnit, 1e-2);
    EXPECT_NEAR(t[0].y, kCentreY - 2.0f * kPixelsPerUnit, 1e-2);
    // Local top right (2, 0.5) turned is (-0.5, 2).
    EXPECT_NEAR(t[2].x, kCentreX - 0.5f * kPixelsPerUnit, 1e-2);
    EXPECT_NEAR(t[2].y, kCentreY + 2.0f * kPixelsPerUnit, 1e-2);
}

TEST_F(WorldDrawTest, MissingPictureGivesAPlaceholderNeverNothing) {
    struct Case {
        const char* sprite;
        bool placeholder;
        float widthUnits;  // quad width on the screen, in world units
    };
    const std::vector<Case> cases = {
        {"hero", false, 0.04f},        // the picture exists: its own size
        {"ui/missing", true, 1.0f},    // no such file: one unit, the sprite table's default
        {"../hero", true, 1.0f},       // never read outside the sprites folder
    };
    for (const auto& c : cases) Sprite(c.sprite, c.sprite);
    Frame();
    ASSERT_EQ(list().size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        const engine::DrawItem* item = list().FindSprite(c.sprite);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->placeholder, c.placeholder);
        EXPECT_NEAR(item->quad[1].x - item->quad[0].x, c.widthUnits * kPixelsPerUnit, 1e-2);
    }
}

}  // namespace

namespace {

TEST_F(WorldDrawTest, ARendererLeavesTheDrawingTheMomentItIsDestroyedOrSwitchedAndComesBackInItsPlace) {
    auto* first = Sprite("first", "box", "Character", 0);
    Sprite("second", "box", "Character", 0);
    Frame();
    first->SetEnabled(false);
    drawing_->Build();  // a rebuild between frames sees the switch
    EXPECT_EQ(Order(), std::vector<std::string>{"second"});
    first->SetEnabled(true);  // back on after "second": still drawn before it, as the older one
    drawing_->Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"first", "second"}));
    world().Destroy(&first->gameObject());
    drawing_->Build();  // dead at once, though torn down only at the frame's end
    EXPECT_EQ(Order(), std::vector<std::string>{"second"});
    Frame();
    EXPECT_EQ(Order(), std::vector<std::string>{"second"});
}

// A steady scene keeps last frame's order; any change of layer, order or of
// who is drawn (even with the count unchanged) must show in the next build.
TEST_F(WorldDrawTest, ChangedOrdersAndReplacedRenderersResortTheNextBuild) {
    auto* a = Sprite("a", "box", "Character", 0);
    auto* b = Sprite("b", "box", "Character", 1);
    auto* c = Sprite("c", "box", "Character", 2);
    Frame();
    ASSERT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));
    drawing_->Build();  // nothing changed
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));

    c->SetSortingOrder(-1);
    drawing_->Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a", "b"}));

    a->SetSortingLayerName("Decor");
    drawing_->Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "c", "b"}));

    b->SetSortingOrder(-1);  // ties with c: creation decides
    drawing_->Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));

    // Same number of renderers, one of them new: drawn in its own place.
    world().Destroy(&b->gameObject());
    Sprite("d", "box", "Decor", -5);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"d", "a", "c"}));
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"d", "a", "c"}));
}

}  // namespace
