// What the battle draws in the world beside sprites: world-space canvases
// (health bars), world texts and screen-edge waypoint markers, each sorted
// among the sprites by its sorting layer and order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/DrawFixture.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using rendertest::kCentreX;
using rendertest::kCentreY;
using rendertest::kPixelsPerUnit;

// Builds small scenes of game objects, runs one frame and reads the resulting draw list back,
// either by object name or as a sequence of names. A scene change reaches the list at the next
// Frame(), so the tests alternate between changing the scene, calling Frame() and checking.
// Expected positions are screen pixels with y growing upwards, reckoned as the screen centre plus
// the offset from the camera in world units times kPixelsPerUnit. HealthBar supplies the canvas
// that the first three tests share, and Item turns a name that was not drawn into a test failure
// instead of a crash.
class WorldObjectsDrawTest : public rendertest::DrawTest {
protected:
    // A health bar as the templates build it (fields set before it comes
    // alive): a world-space canvas of 2 x 0.3 world units under `owner`, 1
    // unit above it, with a back and a fill.
    engine::Canvas* HealthBar(engine::GameObject& owner, const char* layer, int order) {
        // The object is switched off before its components are added and switched on after the
        // canvas has its mode, layer and order, so the canvas never becomes active with default
        // values.
        auto* go = world().CreateObject("CanvasCharacter", &owner.transform());
        go->SetActive(false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::WorldSpace);
        canvas->SetSortingLayerName(layer);
        canvas->SetSortingOrder(order);
        go->SetActive(true);
        rt->SetSizeDelta({2, 0.3f});
        // The rect hangs under the owner, so this offset is relative to it: an owner at (1, -2)
        // puts the bar's centre at (1, -1).
        rt->SetAnchoredPosition({0, 1});
        // Siblings draw in the order they are created, so the back must come before the fill or it
        // would cover it.
        auto* back = engine::RectTransform::Create(world(), "barBack", &rt->transform());
        back->Stretch();
        back->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 1});
        auto* fill = engine::RectTransform::Create(world(), "barFill", &rt->transform());
        fill->Stretch();
        fill->gameObject().AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
        return canvas;
    }
    // Looks the object up in the list of the last Frame(). A missing name fails the test through
    // EXPECT but does not end it, so the caller still needs a valid item to read. The reference
    // points into the list, so fetch it again after another Frame().
    const engine::DrawItem& Item(const char* object) {
        const engine::DrawItem* item = list().FindObject(object);
        EXPECT_NE(item, nullptr) << object;
        // Static, because the function returns a reference and a local item would be gone by then.
        static engine::DrawItem none;
        return item ? *item : none;
    }
};

TEST_F(WorldObjectsDrawTest, AWorldCanvasSortsAmongSpritesAsOneGroupInHierarchyOrder) {
    Sprite("floor", "box", "Decor", 0);
    auto* zombie = world().CreateObject("zombie");
    zombie->transform().SetPosition({1, -2, 0});
    auto* body = zombie->AddComponent<engine::SpriteRenderer>();
    body->SetSprite("body");
    body->SetSortingLayerName("Character");
    HealthBar(*zombie, "Character", 5);
    Sprite("bullet", "box", "Item", 0);
    // Created after the bullet and with a higher order, yet it must draw before it: the layer is
    // compared first, and order decides only within one layer. Here 6 also puts it just above the
    // bar's 5.
    Sprite("overBar", "box", "Character", 6);
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"floor", "zombie", "barBack", "barFill", "overBar", "bullet"}));
    const engine::DrawItem& fill = Item("barFill");
    EXPECT_FALSE(fill.screenSpace);
    EXPECT_EQ(fill.layer, "Character");
    EXPECT_EQ(fill.order, 5);
    // Through the camera: centre at the zombie + (0, 1), 2 x 0.3 units.
    EXPECT_NEAR(fill.position.x, kCentreX + 1 * kPixelsPerUnit, 1e-2);
    EXPECT_NEAR(fill.position.y, kCentreY - 1 * kPixelsPerUnit, 1e-2);
    // Corners 0 and 1 span the width and corners 0 and 3 the height, with corner 0 at the lower
    // left.
    EXPECT_NEAR(fill.quad[1].x - fill.quad[0].x, 2 * kPixelsPerUnit, 1e-2);
    EXPECT_NEAR(fill.quad[3].y - fill.quad[0].y, 0.3f * kPixelsPerUnit, 1e-2);
}

TEST_F(WorldObjectsDrawTest, AWorldCanvasFollowsItsOwnerAndTheCameraAndHidesWithIt) {
    auto* zombie = world().CreateObject("zombie");
    auto* bar = HealthBar(*zombie, "Character", 0);
    // This frame places the bar at its old position, so the next one shows that the place is
    // worked out anew and not kept.
    Frame();
    zombie->transform().SetPosition({-1, 0, 0});
    // Both moves add up: the bar stands at x = -1 and the camera at x = 1, so it appears 2 units
    // left of the centre.
    camera_->transform().SetPosition({1, 0, -10});
    Frame();
    EXPECT_NEAR(Item("barFill").position.x, kCentreX - 2 * kPixelsPerUnit, 1e-2);
    bar->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(list().FindObject("barFill"), nullptr);
    // The object is switched on again first, so that the second check rests on the disabled canvas
    // component alone.
    bar->gameObject().SetActive(true);
    bar->SetEnabled(false);
    Frame();
    EXPECT_EQ(list().FindObject("barFill"), nullptr);
}

TEST_F(WorldObjectsDrawTest, AWorldCanvasIsNeverHitByTheEventSystem) {
    auto* zombie = world().CreateObject("zombie");
    HealthBar(*zombie, "Character", 0);
    Frame();
    const engine::DrawItem& fill = Item("barFill");
    // The probe is the drawn centre of the fill, so a null result cannot come from missing the
    // bar.
    const Vec2 on{fill.position.x, fill.position.y};
    EXPECT_EQ(engine::EventSystem::Ensure(world()).Raycast(on), nullptr);
}

TEST_F(WorldObjectsDrawTest, WorldTextsSortByLayerAndOrderInTheirColourAndSize) {
    auto* go = world().CreateObject("gateLabel");
    go->transform().SetPosition({0, 2, 0});
    auto* text = go->AddComponent<engine::WorldText>();
    text->SetText("GO");
    text->SetColor({0, 1, 0, 0.5f});
    // The size is in world units: half a unit gives a font size of half of kPixelsPerUnit.
    text->characterSize = 0.5f;
    text->SetSortingLayerName("AboveWall");
    text->SetSortingOrder(3);
    // Order 100 does not lift the wall over the label's 3, since its layer lies lower. The cloud
    // shares the label's layer, so there 4 against 3 decides.
    Sprite("wall", "box", "Wall", 100);
    Sprite("cloud", "box", "AboveWall", 4);
    world().CreateObject("emptyLabel")->AddComponent<engine::WorldText>();  // no text: nothing
    Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"wall", "gateLabel", "cloud"}));
    const engine::DrawItem& item = Item("gateLabel");
    EXPECT_EQ(item.kind, engine::DrawKind::Text);
    EXPECT_EQ(item.text(), "GO");
    EXPECT_EQ(item.runs.at(0).color, (Color{0, 1, 0, 0.5f}));
    EXPECT_NEAR(item.fontSize, 0.5f * kPixelsPerUnit, 1e-2);
    // Two characters of half a line each: 0.5 x 0.5 units, centred on (0, 2).
    EXPECT_NEAR(item.quad[1].x - item.quad[0].x, 0.5f * kPixelsPerUnit, 1e-2);
    EXPECT_NEAR((item.quad[0].y + item.quad[3].y) / 2, kCentreY + 2 * kPixelsPerUnit, 1e-2);

    // Colour tags colour their part; the text's own alpha still applies.
    text->SetText("<color=#FF0000>3</color>s");
    // The list is rebuilt here, so the item is fetched again below instead of reading the earlier
    // reference.
    Frame();
    const engine::DrawItem& tagged = Item("gateLabel");
    ASSERT_EQ(tagged.runs.size(), 2u);
    EXPECT_EQ(tagged.runs[0].text, "3");
    EXPECT_EQ(tagged.runs[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(tagged.runs[1].text, "s");
}

TEST_F(WorldObjectsDrawTest, WaypointPlacementOnTheScreenEdge) {
    // 1080 x 1920 screen, padding 60: the marker stays inside 60..1020, 60..1860.
    struct Case {
        const char* name;
        Vec3 target;
        bool onScreen;
        Vec2 screen;
        // Degrees counter-clockwise from pointing right: 90 is up, -90 is down and 180 is left.
        float angle;
    };
    // The marker lies where the line from the screen centre to the target leaves the padded area,
    // which reaches 480 pixels sideways and 900 up or down from the centre. For (10, 10) the line
    // climbs at 45 degrees and meets the right side first, after 480 pixels, giving (1020, centre
    // + 480). The last target is barely outside the screen, yet its marker is still pulled in to
    // 1860.
    const std::vector<Case> cases = {
        {"on screen", {1, 1, 0}, true, {kCentreX + kPixelsPerUnit, kCentreY + kPixelsPerUnit}, 0},
        {"right", {10, 0, 0}, false, {1020, kCentreY}, 0},
        {"below", {0, -20, 0}, false, {kCentreX, 60}, -90},
        {"left", {-50, 0, 0}, false, {60, kCentreY}, 180},
        {"up and right: the nearer edge", {10, 10, 0}, false, {1020, kCentreY + 480}, 45},
        {"just past the top", {0, 5.01f, 0}, false, {kCentreX, 1860}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = engine::WaypointMarker::Place(*camera_, c.target, 60);
        EXPECT_EQ(at.onScreen, c.onScreen);
        EXPECT_NEAR(at.screen.x, c.screen.x, 0.05f);
        EXPECT_NEAR(at.screen.y, c.screen.y, 0.05f);
        // The angle is compared for edge markers only; a target on screen needs no arrow.
        if (!c.onScreen) {
            EXPECT_NEAR(at.angle, c.angle, 1e-3);
        }
    }
}

TEST_F(WorldObjectsDrawTest, AWaypointShowsOnlyWhileItsPointIsOffScreenOverTheWorldUnderCanvases) {
    auto* gate = world().CreateObject("gate");
    gate->transform().SetPosition({0, 30, 0});
    auto* marker = world().CreateObject("waypoint");
    // With no target set, the marker points at its own position, which under the gate is the
    // gate's, 30 units up.
    marker->transform().SetParent(&gate->transform(), false);
    auto* wp = marker->AddComponent<engine::WaypointMarker>();
    wp->edgePadding = 60;
    // A sprite with a very high order in the UI layer, to show that the marker still draws after
    // it.
    Sprite("ui", "box", "UI", 999);
    Frame();
    ASSERT_NE(list().FindObject("waypoint"), nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"ui", "waypoint"}));
    const engine::DrawItem& arrow = Item("waypoint");
    EXPECT_EQ(arrow.sprite, wp->arrowSprite);
    EXPECT_NEAR(arrow.position.x, kCentreX, 0.05f);
    EXPECT_NEAR(arrow.position.y, 1860, 0.05f);
    // Turned to point up: the picture's right edge (corner 1 to 2) now runs leftwards.
    EXPECT_NEAR(arrow.quad[1].y - arrow.quad[0].y, wp->size.x, 1e-2);

    // The camera reaches the gate: nothing to point at.
    camera_->transform().SetPosition({0, 29, -10});
    Frame();
    EXPECT_EQ(list().FindObject("waypoint"), nullptr);

    // Another target overrides the object's own position; hiding the object hides it.
    auto* drop = world().CreateObject("drop");
    // Level with the camera, which now stands at y = 29, and 40 units to its left, so the marker
    // lands on the left edge at x = 60.
    drop->transform().SetPosition({-40, 29, 0});
    wp->target = drop;
    Frame();
    ASSERT_NE(list().FindObject("waypoint"), nullptr);
    EXPECT_NEAR(Item("waypoint").position.x, 60, 0.05f);
    marker->SetActive(false);
    Frame();
    EXPECT_EQ(list().FindObject("waypoint"), nullptr);
}

TEST_F(WorldObjectsDrawTest, ItemNamesStayReadableAfterTheirSourcesChange) {
    auto* r = Sprite("zombieWithAVeryLongObjectName(Clone)", "zombie/body_runner_long_sprite_name", "Charactr", 0);
    Frame();
    // Held across the changes below with no Frame() in between, so the item must keep its own
    // names and not look into the renderer or the sprite store, which is reloaded as well.
    const engine::DrawItem& item = list().items().at(0);
    r->SetSprite("other");
    r->SetSortingLayerName("Item");
    drawing_->sprites().Reload();
    // The list is as it was built, until the next build.
    EXPECT_EQ(item.sprite, "zombie/body_runner_long_sprite_name");
    EXPECT_EQ(item.layer, "Charactr");
    EXPECT_EQ(item.object(), "zombieWithAVeryLongObjectName(Clone)");
    Frame();
    EXPECT_EQ(list().items().at(0).sprite, "other");
    EXPECT_EQ(list().items().at(0).layer, "Item");
}

}  // namespace
