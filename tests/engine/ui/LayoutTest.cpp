// Rectangles laid out from their parents, canvases scaled to the screen,
// and the conversions between screen, world and local points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Tween.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// Compares within a tolerance because positions pass through float scaling and transform maths.
// The default suits overlay layouts; the camera test passes a looser 1e-2, since its points also
// go through a projection and back.
void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// GoogleTest builds a new fixture for each test, so a test may resize the panel or change the
// canvas mode without affecting the next one.
class LayoutTest : public uitest::UiTest {
protected:
    // The base SetUp has to run first: the panel is created through the base's Element helper, and
    // the tests share the canvas that comes from there as well.
    void SetUp() override {
        UiTest::SetUp();
        // A 400 x 200 panel centred on the canvas: its rect is (-200, -100, 400, 200).
        panel = Element("Panel", nullptr, {0, 0}, {400, 200});
    }
    RectTransform* panel = nullptr;
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheRectAndThePlace) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect rect;         // local space
        Vec2 local;        // local position in the panel
        // Offsets measure the rectangle's corners from its anchors: offsetMin is position - pivot
        // x sizeDelta, and offsetMax is position + (1 - pivot) x sizeDelta. In the top-right row
        // that gives x offsets of -5 - 60 = -65 and -5 + 0 = -5.
        Vec2 offsetMin, offsetMax;
    };
    // Size is the anchor span of the 400 x 200 panel plus sizeDelta. For the partial anchors, half
    // of 400 plus 10 gives 210 and half of 200 plus 0 gives 100. The pivot is the local origin, so
    // a pivot of (0, 0) puts the rect at (0, 0), and the lower anchor at a quarter of the width
    // puts the place at -200 + 100 = -100.
    const std::vector<Case> cases = {
        {"defaults", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
         {-50, -50, 100, 100}, {0, 0}, {-50, -50}, {50, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30},
         {0, 0, 50, 30}, {-190, -80}, {10, 20}, {60, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
         {-190, -95, 380, 190}, {0, 0}, {10, 5}, {-10, -5}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40},
         {-60, -40, 60, 40}, {195, 95}, {-65, -45}, {-5, -5}},
        {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 50},
         {-200, -50, 400, 50}, {0, 90}, {0, -60}, {0, -10}},
        {"partial anchors", {.25f, 0}, {.75f, .5f}, {0, 0}, {0, 0}, {10, 0},
         {0, 0, 210, 100}, {-100, -100}, {0, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row adds another child to the same panel. Earlier children stay, which does no harm
        // because a rectangle depends on its parent and not on its siblings. The position and size
        // given here are replaced by the setters below.
        RectTransform* rt = Element(c.name, &panel->gameObject(), {0, 0}, {100, 100});
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->rect(), c.rect);
        ExpectVec(rt->transform().localPosition().xy(), c.local);
        ExpectVec(rt->offsetMin(), c.offsetMin);
        ExpectVec(rt->offsetMax(), c.offsetMax);
        // The canvas sits at the screen centre with scale 1: world = screen.
        ExpectVec(rt->transform().position().xy(), Vec2{500, 400} + c.local);
    }
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* rt = Element("Inset", &panel->gameObject(), {0, 0}, {0, 0});
    rt->Stretch();
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Stretched over 400 x 200, the insets leave 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    EXPECT_EQ(rt->size(), (Vec2{360, 140}));
    const auto corners = rt->WorldCorners();  // bottom left ... top right
    ExpectVec(corners[0].xy(), Vec2{500 - 190, 400 - 80});
    ExpectVec(corners[2].xy(), Vec2{500 + 170, 400 + 60});
    // Moving the lower corner again leaves the upper one where it was.
    rt->SetOffsetMin({0, 0});
    ExpectVec(rt->offsetMax(), {-30, -40});
    ExpectVec(rt->WorldCorners()[2].xy(), Vec2{500 + 170, 400 + 60});
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsSizeAtOnce) {
    RectTransform* corner = Element("Corner", &panel->gameObject(), {-5, -5}, {60, 40});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    RectTransform* fill = Element("Fill", &panel->gameObject(), {0, 0}, {0, 0});
    fill->Stretch();

    // No frame runs between this resize and the checks, so the children must answer from the
    // panel's new size straight away. The panel's top-right corner moves to (300, 150), which puts
    // the corner's pivot at (295, 145) with its size unchanged, while the fill takes on the full
    // new size.
    panel->SetSizeDelta({600, 300});
    ExpectVec(corner->transform().localPosition().xy(), {295, 145});
    EXPECT_EQ(fill->size(), (Vec2{600, 300}));
    EXPECT_EQ(corner->size(), (Vec2{60, 40}));
}

TEST_F(LayoutTest, AMoveOfTheTransformBecomesTheAnchoredPosition) {
    RectTransform* rt = Element("Moved", &panel->gameObject(), {0, 0}, {50, 50});
    rt->SetAnchors({0, 0}, {0, 0});  // anchored to the panel's lower-left corner (-200, -100)
    // Writing the transform directly must be turned back into an anchored position: (-150, -50)
    // less the anchor at (-200, -100) is (50, 50).
    rt->transform().SetLocalPosition({-150, -50, 0});
    ExpectVec(rt->anchoredPosition(), {50, 50});
    // It now keeps that place relative to its anchor when the panel grows.
    panel->SetSizeDelta({600, 300});
    // The panel's lower-left corner is now (-300, -150), and adding the kept (50, 50) gives (-250,
    // -100).
    ExpectVec(rt->transform().localPosition().xy(), {-250, -100});

    // A world-space tween of the transform and the anchored position agree.
    engine::DoMove(rt->transform(), {500, 400, 0}, 0.5f);
    // The checks expect the tween's end point, so enough frames must run to cover its whole
    // duration. World (500, 400) is the panel's centre, which lies (300, 150) from the lower-left
    // anchor.
    Frames(40);
    ExpectVec(rt->transform().position().xy(), {500, 400});
    ExpectVec(rt->anchoredPosition(), {300, 150});
    // And an anchored-position tween moves the transform.
    engine::DoAnchorPos(*rt, {0, 0}, 0.25f);
    Frames(30);
    ExpectVec(rt->transform().localPosition().xy(), {-300, -150});
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsAndNativeSize) {
    RectTransform* band = Element("Band", &panel->gameObject(), {0, 0}, {0, 0});
    band->SetAnchors({0, 0}, {1, 0});
    band->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 30);
    // The anchors already span the panel's 400 width, so a width of 250 is stored as a sizeDelta
    // of 250 - 400 = -150. Vertically the anchors coincide, and the sizeDelta is the height
    // itself.
    band->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 250);
    EXPECT_EQ(band->size(), (Vec2{250, 30}));
    EXPECT_EQ(band->sizeDelta(), (Vec2{-150, 30}));

    engine::Sprites::Register("icon_coin", {64, 48});
    auto* image = band->gameObject().AddComponent<engine::Image>();
    image->SetSprite("icon_coin");
    image->SetNativeSize();
    EXPECT_EQ(band->size(), (Vec2{64, 48}));
    // A native size must not vary with the parent, so the stretched anchors are collapsed to one
    // point.
    EXPECT_EQ(band->anchorMax(), band->anchorMin());
    image->SetSprite("never_registered");
    image->SetNativeSize();
    EXPECT_EQ(band->size(), engine::Sprites::kDefaultSize);
    // The sprite table is reached through static calls and outlives the fixture, so it is emptied
    // here. EXPECT failures do not leave the test early, so this line still runs after one.
    engine::Sprites::Clear();
}

TEST_F(LayoutTest, FilledImagesShowTheirPart) {
    engine::GameObject* go = ImageObject("Bar", nullptr, {0, 0}, {200, 20});
    auto* image = go->GetComponent<engine::Image>();
    image->SetType(engine::ImageType::Filled);
    // A fill amount above 1 is clamped when it is set, as the getter shows.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        Rect shown;
    };
    // The bar's rect is (-100, -10, 200, 20). A quarter filled horizontally is 50 wide: origin 0
    // keeps it at the left edge, and origin 1 starts it at 100 - 50 = 50. A radial fill cannot be
    // expressed as a smaller rectangle, so it reports the whole rect whatever the amount.
    const std::vector<Case> cases = {
        {engine::FillMethod::Horizontal, 0, 0.25f, {-100, -10, 50, 20}},
        {engine::FillMethod::Horizontal, 1, 0.25f, {50, -10, 50, 20}},
        {engine::FillMethod::Vertical, 0, 0.5f, {-100, -10, 200, 10}},
        {engine::FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 10}},
        {engine::FillMethod::Radial360, 0, 0.5f, {-100, -10, 200, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        ExpectRect(image->FilledRect(), c.shown);
    }
}

// --- canvases -------------------------------------------------------------------

TEST_F(LayoutTest, ScaleFactorFollowsTheMatchBetweenWidthAndHeight) {
    canvas->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1080, 1920});
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The match blends the two axis ratios geometrically, not by a plain average. At 1920 x 1080
    // the ratios are 1.777778 and 0.5625; halfway between them is sqrt(1.777778 x 0.5625) = 1,
    // where an average would give about 1.17.
    const std::vector<Case> cases = {
        {1080, 1920, 0, 1},          {1080, 1920, 1, 1},          {540, 960, 0.5f, 0.5f},
        {1440, 2560, 0, 1.333333f},  {1080, 2340, 0, 1},          {1080, 2340, 1, 1.21875f},
        {1080, 2340, 0.5f, 1.103970f}, {1536, 2048, 0, 1.422222f}, {1536, 2048, 1, 1.066667f},
        {1536, 2048, 0.5f, 1.231680f}, {1920, 1080, 0, 1.777778f}, {1920, 1080, 1, 0.5625f},
        {1920, 1080, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        eng().device().SetScreenSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const Rect r = canvas->canvasRect();
        // Whatever the match, the canvas rect times the scale must cover the screen exactly, so
        // the axis that is not matched grows or shrinks in canvas units.
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 1e-2f);
        // Matching one axis fully keeps that axis at the reference size.
        if (c.match == 0) {
            EXPECT_NEAR(r.width, 1080, 1e-2f);
        }
        if (c.match == 1) {
            EXPECT_NEAR(r.height, 1920, 1e-2f);
        }
    }
}

TEST_F(LayoutTest, AScreenResizeReachesTheLayoutAtTheNextFrame) {
    canvas->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1000, 800});
    RectTransform* corner = Element("Corner", nullptr, {0, 0}, {100, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    Frames(1);
    ExpectVec(corner->ScreenCenter(), {950, 750});

    // The canvas becomes 2000 / 2 = 1000 by 1000 / 2 = 500 units. The frame that follows lets the
    // canvas pick up the new screen before the positions are read.
    eng().device().SetScreenSize(2000, 1000);  // scale 2 on the matched width
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f);
    ExpectVec(canvas->transform().position().xy(), {1000, 500});
    // 100 canvas units are 200 pixels now, in the new top-right corner.
    ExpectVec(corner->ScreenCenter(), {1900, 900});
    ExpectVec(corner->transform().position().xy(), {2000, 1000});  // the pivot, at the corner
}

TEST_F(LayoutTest, NestedCanvasesTakeTheirRootsScale) {
    canvas->SetScaleFactor(2);
    RectTransform* inner = Element("Inner", nullptr, {0, 0}, {100, 100});
    auto* nested = inner->gameObject().AddComponent<engine::Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_EQ(nested->scaleFactor(), 2.0f);
    // Only the scale comes from the root; the nested canvas keeps its own element's rect instead
    // of the screen's.
    EXPECT_EQ(nested->canvasRect(), (Rect{-50, -50, 100, 100}));
}

TEST_F(LayoutTest, ScreenPointsMapThroughTheCanvasCamera) {
    engine::GameObject* camObject = world().CreateObject("Main Camera");
    // The camera stands away from the world origin, so the checks fail if the canvas is not placed
    // relative to it.
    camObject->transform().SetPosition({10, 0, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();  // orthographic size 5
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    RectTransform* corner = Element("Corner", nullptr, {0, 0}, {100, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    Frames(1);

    // The canvas covers the camera's view: 800 pixels high = 10 world units.
    EXPECT_NEAR(canvas->transform().localScale().x, 10.0f / 800.0f, 1e-6f);
    EXPECT_EQ(corner->eventCamera(), cam);
    ExpectVec(corner->ScreenCenter(), {950, 750}, 1e-2f);
    const engine::Vec3 cornerWorld = corner->transform().position();
    // The view is 12.5 x 10 world units, so the pivot lies at x 10 + 6.25 = 16.25 and y 5, which
    // projects to the top-right pixel corner.
    ExpectVec(RectTransform::WorldToScreenPoint(cam, cornerWorld), {1000, 800}, 1e-2f);

    Vec2 local;
    // One canvas unit is one pixel here and the pivot is at (1000, 800), so (940, 760) becomes
    // (-60, -40). Local x runs from -100 to 0, which is why 890, at -110, misses below. ASSERT
    // stops the test before an unset point is compared.
    ASSERT_TRUE(corner->ScreenPointToLocalPoint({940, 760}, cam, local));
    ExpectVec(local, {-60, -40}, 1e-2f);
    EXPECT_TRUE(corner->ContainsScreenPoint({940, 760}, cam));
    EXPECT_FALSE(corner->ContainsScreenPoint({890, 760}, cam));

    // Without a live camera the canvas falls back to overlay placement.
    world().Destroy(camObject);
    Frames(1);
    EXPECT_EQ(canvas->eventCamera(), nullptr);
    ExpectVec(corner->ScreenCenter(), {950, 750}, 1e-2f);
}

TEST_F(LayoutTest, AZeroScaleRectangleHasNoLocalPoint) {
    RectTransform* rt = Element("Popup", nullptr, {0, 0}, {100, 100});
    rt->transform().SetLocalScale({0, 0, 1});
    Vec2 local;
    // The point is the popup's own centre, so only the zero scale can make it fail. A scale of
    // zero has no inverse, and the conversion reports that through its result; the hit test then
    // counts as a miss.
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({500, 400}, nullptr, local));
    EXPECT_FALSE(rt->ContainsScreenPoint({500, 400}, nullptr));
}

}  // namespace
