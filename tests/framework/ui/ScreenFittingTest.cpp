// Fitting the UI to the device and to the advertising banner: the aspect
// table of CanvasFollowDevice, the banner insets, the cover scale of
// ImageAutoFit, override sorting, rectangle conversion and particle sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SortingLayer.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "services/framework/CanvasDetechBanner.h"
#include "framework/ui/CanvasFollowDevice.h"
#include "framework/ui/CanvasOverrideSetup.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/ImageAutoFit.h"
#include "framework/ui/SortingOrderParticle.h"
#include "framework/ui/SwitchRectTransform.h"
#include "services/API.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

// ---- CanvasFollowDevice ----------------------------------------------------

class CanvasFollowDeviceTest : public testsupport::EngineTest {
protected:
    // The fitter adopts the camera tagged "MainCamera", so the tag has to be set before a canvas
    // is created. The size 5 is a baseline that differs from the row sizes in Table(), so a camera
    // still at 5 shows that no fit touched it.
    void SetUp() override {
        EngineTest::SetUp();
        cameraObject = eng().world().CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
    }

    // The default aspects with a match and a camera size per row; the last
    // row (aspect 2) carries values no fit may ever use.
    static std::vector<ResolutionInfor> Table() {
        // The aspects come from a default-constructed component, so the expected numbers in the
        // tests depend on the built-in table and shift if its aspects change.
        CanvasFollowDevice defaults;
        std::vector<ResolutionInfor> rows = defaults.Resolutions;
        // Both arrays are indexed by row and hold five values, so the default table must not have
        // more than five rows. Neighbouring rows differ in both columns, which lets a result tell
        // which rows it came from.
        const float scaler[] = {0, 0.2f, 0.6f, 1.0f, 0.9f};
        const float cam[] = {10, 9, 8, 6, 100};
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].Scaler = scaler[i];
            rows[i].CamSize = cam[i];
        }
        return rows;
    }

    // A canvas carrying the fitter, configured before it is created.
    CanvasFollowDevice* MakeFitter(bool invert, bool changeCamSize) {
        engine::GameObject* go = eng().world().CreateObject("Canvas");
        // The object stays inactive while it is put together, so the fitter starts with its flags
        // and table already set. Activating it is what runs the first fit.
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        canvas = go->AddComponent<engine::Canvas>();
        // 0.123 matches none of the row values, so finding it again after activation means the fit
        // did not write the match.
        canvas->SetMatchWidthOrHeight(0.123f);
        auto* fitter = go->AddComponent<CanvasFollowDevice>();
        fitter->IsInvert = invert;
        fitter->changeCamSize = changeCamSize;
        fitter->Resolutions = Table();
        go->SetActive(true);
        return fitter;
    }

    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Checks the fit made on activation, for screens that hit a row, fall between two rows or lie
// outside the table.
TEST_F(CanvasFollowDeviceTest, AspectPicksOrInterpolatesTheRows) {
    struct Case {
        const char* what;
        int width, height;  // a portrait screen, measured height over width
        float match;        // 0.123 = left alone
        float camSize;      // 5 = left alone
        float curCamSize;   // 0 = not recorded
    };
    // Both values are interpolated linearly over the aspect with one shared factor. At 1.5 the
    // factor is about 0.374, so the match is 0.2 + 0.374 * 0.4 = 0.3496 and the size 9 - 0.374 =
    // 8.626. At 2.0 it is about 0.572 between rows three and four, giving 0.6 + 0.572 * 0.4 =
    // 0.829 and 8 - 0.572 * 2 = 6.856. Using the last row instead would give 0.9 and 100.
    const std::vector<Case> cases = {
        {"16:9 is the third row exactly", 1080, 1920, 0.6f, 8, 0},
        {"1.5 lies between the second and third rows", 1000, 1500, 0.34963f, 8.62592f, 0},
        {"2.0 lies between the third and fourth rows, never on the last", 1000, 2000, 0.82883f, 6.85584f, 0},
        {"near 16:9 interpolates, it is not an exact match", 768, 1366, 0.60089f, 7.99553f, 0},
        {"below the table changes nothing", 1000, 1100, 0.123f, 5, 5},
        {"above the table changes nothing", 1000, 2500, 0.123f, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen size has to be set before MakeFitter, since the fit reads it on activation.
        eng().device().SetScreenSize(c.width, c.height);
        // The cases share one camera, so the size left by the previous case is put back to the
        // baseline first.
        camera->SetOrthographicSize(5);
        CanvasFollowDevice* fitter = MakeFitter(true, true);
        EXPECT_NEAR(fitter->Aspect, static_cast<float>(c.height) / static_cast<float>(c.width), 1e-6f);
        EXPECT_NEAR(canvas->matchWidthOrHeight(), c.match, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize(), c.camSize, 1e-4f);
        // A successful fit leaves CurCamSize at 0. Outside the table it holds the size the camera
        // already had, here 5.
        EXPECT_NEAR(fitter->CurCamSize, c.curCamSize, 1e-6f);
    }
}

// With IsInvert false the aspect is 1920 / 1080, which lands on the same third row as the 1080 x
// 1920 portrait screen. That row has camera size 8, so the camera staying at 5 comes from
// changeCamSize being false.
TEST_F(CanvasFollowDeviceTest, LandscapeMeasuresWidthOverHeightAndCameraStaysUnlessAsked) {
    eng().device().SetScreenSize(1920, 1080);
    MakeFitter(false, false);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 0.6f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
}

TEST_F(CanvasFollowDeviceTest, RefitFollowsANewScreenOnlyWhenAsked) {
    eng().device().SetScreenSize(1080, 1920);
    CanvasFollowDevice* fitter = MakeFitter(true, true);
    eng().device().SetScreenSize(1000, 1500);
    // The screen now has aspect 1.5, yet the match stays at the 16:9 value: running frames does
    // not refit, and a caller has to ask through FixCamSizeFollowScreen.
    Frames(2);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 0.6f);
    fitter->FixCamSizeFollowScreen();
    EXPECT_NEAR(canvas->matchWidthOrHeight(), 0.34963f, 1e-4f);

    // While disabled, even an explicit request does nothing. The screen is back at 16:9, so a
    // refit would have returned the match to 0.6.
    fitter->SetEnabled(false);
    eng().device().SetScreenSize(1080, 1920);
    fitter->FixCamSizeFollowScreen();
    EXPECT_NEAR(canvas->matchWidthOrHeight(), 0.34963f, 1e-4f);
}

// A camera assigned beforehand does not survive activation: the fitter swaps it for the tagged one
// and also hands that one to the canvas as its world camera.
TEST_F(CanvasFollowDeviceTest, EditorCameraIsReplacedByTheMainCameraAndLogsTheScreen) {
    eng().device().SetScreenSize(1080, 1920);
    auto* other = eng().world().CreateObject("Editor Camera")->AddComponent<engine::Camera>();
    engine::LogCapture log;
    engine::GameObject* go = eng().world().CreateObject("Canvas");
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    auto* fitter = go->AddComponent<CanvasFollowDevice>();
    // This is set while the object is inactive, so the fitter finds a camera already in place when
    // it starts.
    fitter->_cam = other;
    go->SetActive(true);
    EXPECT_EQ(fitter->_cam.get(), camera);
    EXPECT_EQ(c->worldCamera(), camera);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Resolution: 1080/1920"));
}

// Fields are matched by name, and one missing from the JSON keeps its default instead of failing
// the read. The last check writes the row out and reads it back, so both directions must agree on
// the names.
TEST_F(CanvasFollowDeviceTest, RowsReadByFieldName) {
    const auto row = nlohmann::json::parse(R"({"Name": "iPad", "Aspect": 1.3339844, "CamSize": 9.5, "Scaler": 1})")
                         .get<ResolutionInfor>();
    EXPECT_EQ(row.Name, "iPad");
    EXPECT_FLOAT_EQ(row.Aspect, 1.3339844f);
    EXPECT_FLOAT_EQ(row.CamSize, 9.5f);
    EXPECT_FLOAT_EQ(row.PerspectiveSize, 60);  // absent: its default
    EXPECT_FLOAT_EQ(row.Scaler, 1);
    EXPECT_EQ(nlohmann::json(row).get<ResolutionInfor>().Name, "iPad");
}

// ---- CanvasDetechBanner ---------------------------------------------------

class CanvasDetechBannerTest : public uitest::UiTest {
protected:
    // Listeners live in static state shared between tests. Clearing them on both sides keeps a
    // layout from another test from reacting to a post, and makes the listener count below exact.
    void SetUp() override {
        UiTest::SetUp();
        EventDispatcher::ClearAllListener();
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        UiTest::TearDown();
    }

    // A full-screen panel under the canvas and the layout that moves it.
    CanvasDetechBanner* MakeLayout(bool useForAnchor) {
        // The panel is stretched to fill its parent, so its offsets start at zero and directly
        // show the insets the layout applies.
        panel = Element("Panel", nullptr, {0, 0}, {0, 0});
        panel->Stretch();
        engine::GameObject* go = world().CreateObject("Layout");
        // The layout reads its settings and the current banner state when it is enabled, so it has
        // to be filled in while inactive.
        go->SetActive(false);
        auto* layout = go->AddComponent<CanvasDetechBanner>();
        layout->rectTransform = panel;
        layout->top = 40;
        layout->bottom = 150;
        layout->anchorPosBanner = {0, 150};
        layout->anchorPosNormal = {0, 0};
        layout->useForAnchor = useForAnchor;
        go->SetActive(true);
        return layout;
    }
    // The parameter is std::any so that tests can also post payloads of the wrong shape. The
    // expected payload is a vector<bool> whose first element says whether the banner shows.
    static void PostBanner(std::any param) { EventDispatcher::PostEvent(EventID::BannerShowing, nullptr, param); }

    engine::RectTransform* panel = nullptr;
};

TEST_F(CanvasDetechBannerTest, EnabledWhileABannerShowsInsetsAtOnceAndReturnsWhenItHides) {
    // The flag is raised before the layout exists and no event is posted, so the insets must come
    // from reading the flag on enable.
    API::IsBannerShowing = true;
    MakeLayout(false);
    EXPECT_TRUE(CanvasDetechBanner::isShowBanner);
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 150}));
    // The top inset appears negated because offsetMax is measured from the upper right anchor, and
    // moving inwards is negative. With 150 below and 40 above, the 800 high panel shrinks to 610.
    EXPECT_EQ(panel->offsetMax(), (Vec2{0, -40}));
    EXPECT_FLOAT_EQ(panel->size().y, 800 - 150 - 40);

    PostBanner(std::vector<bool>{false});
    EXPECT_FALSE(CanvasDetechBanner::isShowBanner);
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(panel->offsetMax(), (Vec2{0, 0}));
}

// With useForAnchor the layout swaps between anchorPosNormal and anchorPosBanner and leaves top
// and bottom unused. The starting position relies on no banner showing when the layout is enabled.
TEST_F(CanvasDetechBannerTest, AnchorModeMovesBetweenThePositions) {
    MakeLayout(true);
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 0}));
    PostBanner(std::vector<bool>{true});
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 150}));
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 150}));  // moved, not inset: same size
    EXPECT_FLOAT_EQ(panel->size().y, 800);
    PostBanner(std::vector<bool>{false});
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 0}));
}

// A disabled layout misses the posts, so the static isShowBanner stays false as well. Enabling it
// catches up from API::IsBannerShowing, without a new post.
TEST_F(CanvasDetechBannerTest, FollowsOnlyWhileEnabled) {
    CanvasDetechBanner* layout = MakeLayout(false);
    layout->SetEnabled(false);
    PostBanner(std::vector<bool>{true});
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 0}));
    EXPECT_FALSE(CanvasDetechBanner::isShowBanner);

    API::IsBannerShowing = true;  // what the facade believes when it comes back
    layout->SetEnabled(true);
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 150}));
}

TEST_F(CanvasDetechBannerTest, MalformedPostIsIgnoredAndTheLayoutKeepsListening) {
    MakeLayout(false);
    engine::LogCapture log;
    // An empty vector has no flag to read and a string is the wrong type. Each gives one warning
    // and leaves the layout registered, so the valid post that follows still moves the panel.
    PostBanner(std::vector<bool>{});
    PostBanner(std::string("true"));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "BannerShowing without its flag"), 2);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::BannerShowing), 1);
    PostBanner(std::vector<bool>{true});
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 150}));
}

// ---- ImageAutoFit, override sorting, conversions, particles -----------------

class LayoutHelpersTest : public uitest::UiTest {};

// The factor turns a sprite fitted inside the rectangle into one that covers it: the larger of the
// two side ratios divided by the smaller. For a 100 x 200 sprite in 200 x 100 the ratios are 2 and
// 0.5, so the factor is 4. A rectangle without height has no usable ratio and keeps its scale.
TEST_F(LayoutHelpersTest, ImageAutoFitCoversItsRectangleOnceAndRemovesItself) {
    struct Case {
        const char* what;
        Vec2 sprite, rect;
        float factor;
    };
    const std::vector<Case> cases = {
        {"square sprite, 2:1 rectangle", {64, 64}, {200, 100}, 2},
        {"square sprite, 1:2 rectangle", {64, 64}, {100, 200}, 2},
        {"same proportions", {400, 200}, {200, 100}, 1},
        {"wide sprite, less wide rectangle", {400, 100}, {200, 100}, 2},
        {"tall sprite, wide rectangle", {100, 200}, {200, 100}, 4},
        {"rectangle of no height: left alone", {64, 64}, {200, 0}, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sprites are registered by name, so a fresh name per case keeps one case's size from
        // being mixed up with another's.
        const std::string sprite = "fit_" + std::to_string(i++);
        engine::Sprites::Register(sprite, c.sprite);
        engine::GameObject* go = ImageObject("Picture", nullptr, {0, 0}, c.rect);
        go->GetComponent<engine::Image>()->SetSprite(sprite);
        // Starting from 1.5 shows that the factor multiplies the existing scale instead of
        // replacing it. The z scale starts at 1 and is multiplied too, so it ends at the bare
        // factor.
        go->transform().SetLocalScale({1.5f, 1.5f, 1});
        go->AddComponent<ImageAutoFit>();
        Frames(1);
        EXPECT_NEAR(go->transform().localScale().x, 1.5f * c.factor, 1e-5f);
        EXPECT_NEAR(go->transform().localScale().y, 1.5f * c.factor, 1e-5f);
        EXPECT_NEAR(go->transform().localScale().z, c.factor, 1e-5f);
        EXPECT_EQ(go->GetComponent<ImageAutoFit>(), nullptr);
        Frames(1);
        EXPECT_NEAR(go->transform().localScale().x, 1.5f * c.factor, 1e-5f);  // once only
    }
}

// With AutoDestroy off the component stays, but it still fits a single time: after two frames the
// scale is 3 (300 / 100 for a square sprite), not 9.
TEST_F(LayoutHelpersTest, ImageAutoFitCanStay) {
    engine::Sprites::Register("fit_stay", {64, 64});
    engine::GameObject* go = ImageObject("Picture", nullptr, {0, 0}, {300, 100});
    go->GetComponent<engine::Image>()->SetSprite("fit_stay");
    go->AddComponent<ImageAutoFit>()->AutoDestroy = false;
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 3);
    EXPECT_NE(go->GetComponent<ImageAutoFit>(), nullptr);
}

TEST_F(LayoutHelpersTest, OverrideSetupLiftsANestedCanvasAboveAHigherRootCanvas) {
    engine::RectTransform* popup = Element("Popup", nullptr, {0, 0}, {200, 200});
    // The popup stays inactive until the Hud exists, so the override is applied on activation with
    // both canvases in place.
    popup->gameObject().SetActive(false);
    popup->gameObject().AddComponent<engine::Canvas>();
    auto* setup = popup->gameObject().AddComponent<CanvasOverrideSetup>();
    setup->layerName = "UI";
    setup->sortingOrder = 70;
    engine::GameObject* inPopup = ImageObject("InPopup", &popup->gameObject(), {0, 0}, {50, 50});

    engine::GameObject* hud = world().CreateObject("Hud");
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::Canvas>()->SetSortingOrder(50);
    engine::GameObject* inHud = ImageObject("InHud", hud, {0, 0}, {50, 50});

    // Lists the objects from back to front, so a larger index means drawn later and therefore on
    // top.
    auto order = [&] {
        std::vector<engine::GameObject*> out;
        for (engine::Graphic* g : engine::Canvas::GraphicsInDrawOrder(world())) out.push_back(&g->gameObject());
        return out;
    };
    popup->gameObject().SetActive(true);
    const auto drawn = order();
    const auto at = [&](engine::GameObject* go) { return std::find(drawn.begin(), drawn.end(), go) - drawn.begin(); };
    ASSERT_EQ(setup->overrideCanvas.get(), popup->gameObject().GetComponent<engine::Canvas>());
    EXPECT_GT(at(inPopup), at(inHud));
}

// The conversion returns the anchored position that brings the pivot of `to` onto the pivot of
// `from`, although the two have different parents. The parents differ in place, size and pivot, so
// copying the anchored position across would miss.
TEST_F(LayoutHelpersTest, SwitchRectTransformPutsOneRectangleOverAnother) {
    struct Case {
        const char* what;
        Vec2 fromPivot, toPivot;
    };
    const std::vector<Case> cases = {
        {"centred pivots", {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"corner pivots", {0, 1}, {1, 0}},
        {"mixed", {0.25f, 0.75f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RectTransform* left = Element("Left", nullptr, {200, 100}, {300, 300});
        engine::RectTransform* from = Element("From", &left->gameObject(), {30, -20}, {80, 40});
        from->SetPivot(c.fromPivot);
        engine::RectTransform* right = Element("Right", nullptr, {-150, 50}, {200, 200});
        right->SetPivot({0, 0});
        engine::RectTransform* to = Element("To", &right->gameObject(), {10, 10}, {60, 60});
        to->SetPivot(c.toPivot);

        to->SetAnchoredPosition(SwitchRectTransform::SwitchToRectTransform(*from, *to));
        // The transform's position is the world place of the pivot, so comparing positions
        // compares pivots and not rectangle centres.
        const Vec3 a = from->transform().position();
        const Vec3 b = to->transform().position();
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
}

TEST_F(LayoutHelpersTest, SortingOrderParticleSetsEveryLiveRenderer) {
    auto* a = world().CreateObject("SparkA")->AddComponent<engine::ParticleSystem>();
    auto* b = world().CreateObject("SparkB")->AddComponent<engine::ParticleSystem>();
    engine::GameObject* gone = world().CreateObject("Gone");
    auto* c = gone->AddComponent<engine::ParticleSystem>();
    auto* sorter = world().CreateObject("Sorter")->AddComponent<SortingOrderParticle>();
    // The entry that is about to be destroyed sits in the middle, so a loop that stopped at a dead
    // entry would leave `b` unchanged.
    sorter->listParticleRender = {a, c, b};
    world().Destroy(gone);

    sorter->SetSortingOrder(12);
    EXPECT_EQ(a->sortingOrder(), 12);
    EXPECT_EQ(b->sortingOrder(), 12);

    // The layer can be given by index or by name, and both routes end in the same layer name on
    // the renderers.
    sorter->SetSortingLayer(engine::SortingLayer::IndexOf("UI"));
    EXPECT_EQ(a->sortingLayerName(), "UI");
    EXPECT_EQ(b->sortingLayerName(), "UI");

    sorter->SetSortingLayer("Character");
    EXPECT_EQ(b->sortingLayerName(), "Character");

    engine::LogCapture log;
    // An unknown index falls back to the Default layer. The warning comes once per call, not once
    // per renderer, though two live ones are in the list.
    sorter->SetSortingLayer(999);
    EXPECT_EQ(a->sortingLayerName(), "Default");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no sorting layer 999"), 1);
}

}  // namespace
