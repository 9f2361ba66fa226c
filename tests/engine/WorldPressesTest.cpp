// Presses on world colliders: which object hears OnPressed, through the main
// camera, topmost first, and never through the UI.
#include "engine/WorldPresses.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Writes its object's name to a shared list whenever a press arrives. The name goes in before any
// throw, so a handler that fails still leaves proof that it ran.
class PressLog : public engine::Component {
public:
    // Not owned, and dereferenced without a check, so it must be set before the first press
    // reaches the component.
    std::vector<std::string>* log = nullptr;
    bool throws = false;
    void OnPressed() override {
        log->push_back(name());
        if (throws) throw std::runtime_error("broken slot");
    }
};

// 1000 x 1000 screen, camera at (0, 0) of size 5: 100 pixels a unit, the
// world origin at the screen point (500, 500).
class WorldPressesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes before the first use of eng() below.
        EngineTest::SetUp();
        eng().device().SetScreenSize(1000, 1000);
        auto* cam = eng().world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
    }
    // Makes an object with a collider and a PressLog wired to the fixture's list. The default size
    // of 2 x 2 reaches one unit to each side of the position, 100 pixels on this screen.
    engine::GameObject* Slot(const std::string& name, Vec3 at, Vec2 size = {2, 2}) {
        auto* go = eng().world().CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        go->AddComponent<PressLog>()->log = &log;
        return go;
    }
    // Assumes the camera's starting position and doesn't follow it when a test moves it: (0.95,
    // -0.95) becomes (595, 405) wherever the camera is.
    static Vec2 Screen(Vec2 world) { return {500 + world.x * 100, 500 + world.y * 100}; }
    // Queues down and up at the same point, then runs one frame, so the log can be read as soon as
    // this returns. Only the down carries the button; the up is matched by pointer number.
    void Press(Vec2 world, int pointer = 0, engine::PointerButton button = engine::PointerButton::Left) {
        eng().input().InjectPointerDown(Screen(world), pointer, button);
        eng().input().InjectPointerUp(Screen(world), pointer);
        Frames(1);
    }

    engine::Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(WorldPressesTest, APressReachesTheColliderUnderItOnceAndNothingElse) {
    Slot("slot", {0, 0, 0});
    // This one spans x from 5 to 7 and the first from -1 to 1, so x = 1.05 falls just outside and
    // (6.5, 0.5) hits only this one.
    Slot("far", {6, 0, 0});
    Frames(1);
    struct Case {
        const char* name;
        Vec2 at;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"centre", {0, 0}, {"slot"}},
        {"inside the edge", {0.95f, -0.95f}, {"slot"}},
        {"just outside", {1.05f, 0}, {}},
        {"empty floor", {3, 3}, {}},
        {"the other one", {6.5f, 0.5f}, {"far"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting empty lets the exact comparison catch a press heard twice or by the wrong
        // object.
        log.clear();
        Press(c.at);
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(WorldPressesTest, GoesThroughTheMainCameraAsItStandsNow) {
    // Far outside the starting view, which reaches five units each way, so the press can only land
    // if the camera's present position is used.
    Slot("slot", {20, 10, 0});
    camera->transform().SetPosition({20, 10, -10});
    Frames(1);
    Press({0, 0});  // the screen's centre is now (20, 10) in the world
    EXPECT_EQ(log, std::vector<std::string>{"slot"});
    log.clear();
    // The collider still lies under the point; switching the camera off is the only change.
    camera->SetEnabled(false);
    Press({0, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldPressesTest, OnlyTheTopmostHearsByDrawingThenDepthThenLastMade) {
    struct Case {
        const char* name;
        // Two overlapping slots, made in this order: layer, order, z of each.
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        // An undrawn slot gets no renderer, so its layer and order in the row go unused, like
        // "Item" for B in the third case.
        bool drawnA, drawnB;
        const char* heard;
    };
    // B is made last and would win a tie, so each row expecting A shows that an earlier rule
    // decided. In the first row the layer also has to outweigh B's order of 50 against 0.
    const std::vector<Case> cases = {
        {"higher layer", "Item", 0, 0, "Character", 50, 0, true, true, "A"},
        {"higher order", "Character", 2, 0, "Character", 1, 0, true, true, "A"},
        {"drawn over undrawn", "Default", -100, 0, "Item", 0, 0, true, false, "A"},
        {"nearer the camera", "Character", 0, -1, "Character", 0, 0, true, true, "A"},
        {"same everything: the later", "Character", 0, 0, "Character", 0, 0, true, true, "B"},
        {"neither drawn: the later", "", 0, 0, "", 0, 0, false, false, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Slot("A", {0, 0, c.zA});
        // A covers x from -1 to 1 and B from -0.5 to 1.5, so the press at 0.25 lies in both.
        auto* b = Slot("B", {0.5f, 0, c.zB});
        auto draw = [](engine::GameObject* go, const char* layer, int order) {
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->SetSprite("slot");
            r->SetSortingLayerName(layer);
            r->SetSortingOrder(order);
        };
        if (c.drawnA) draw(a, c.layerA, c.orderA);
        if (c.drawnB) draw(b, c.layerB, c.orderB);
        Frames(1);
        log.clear();
        Press({0.25f, 0});
        EXPECT_EQ(log, std::vector<std::string>{c.heard});
        // Both slots go, and a frame passes, before the next row; leftovers would compete with its
        // pair at the same spot.
        eng().world().Destroy(a);
        eng().world().Destroy(b);
        Frames(1);
    }
}

TEST_F(WorldPressesTest, ARendererOnAParentRanksAChildCollider) {
    auto* low = Slot("low", {0, 0, 0});
    low->AddComponent<engine::SpriteRenderer>()->SetSortingLayerName("Decor");
    auto* figure = eng().world().CreateObject("figure");
    auto* r = figure->AddComponent<engine::SpriteRenderer>();
    r->SetSortingLayerName("Character");
    // The hitbox has no renderer of its own. Ranked as undrawn it would lose to the drawn "low",
    // so hearing the press proves that the parent's layer counted.
    Slot("hitbox", {0, 0, 0})->transform().SetParent(&figure->transform());
    Frames(1);
    Press({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"hitbox"});
}

TEST_F(WorldPressesTest, ASkeletonRanksItsObjectAsARendererWould) {
    auto* floor = Slot("floor", {0, 0, 0});
    auto* tile = floor->AddComponent<engine::SpriteRenderer>();
    tile->SetSortingLayerName("Decor");
    // A high order in a lower layer: the figure must win by its layer, not by order.
    tile->SetSortingOrder(100);
    auto* hero = Slot("hero", {0, 0, 0});
    hero->SetActive(false);  // fields set before it comes alive, as a template does
    auto* figure = hero->AddComponent<engine::SkeletonAnimation>();
    figure->renderer.sortingLayer = "Character";
    hero->SetActive(true);
    Frames(1);
    Press({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"hero"});
    log.clear();
    figure->renderer.enabled = false;  // an undrawn figure lies under the floor
    Press({0, 0});
    // The hero was made later and its collider is still on, so the floor wins only because it is
    // drawn and the hero no longer is.
    EXPECT_EQ(log, std::vector<std::string>{"floor"});
}

TEST_F(WorldPressesTest, RightButtonsSwitchedOffCollidersAndComponentsHearNothing) {
    auto* slot = Slot("slot", {0, 0, 0});
    Frames(1);
    // The slot lies under this press too, so the silence comes from the button; the left press
    // after it shows that the slot does respond.
    Press({0, 0}, -2, engine::PointerButton::Right);
    EXPECT_TRUE(log.empty());
    Press({0, 0}, -1, engine::PointerButton::Left);  // the desktop's left button
    EXPECT_EQ(log, std::vector<std::string>{"slot"});

    log.clear();
    slot->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Press({0, 0});
    EXPECT_TRUE(log.empty());
    // The collider comes back on before the listener goes off, so each silence has a single cause.
    slot->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    slot->GetComponent<PressLog>()->SetEnabled(false);
    Press({0, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldPressesTest, AThrowingHandlerIsLoggedAndTheNextOneStillHears) {
    auto* slot = Slot("slot", {0, 0, 0});
    slot->GetComponent<PressLog>()->throws = true;
    // Both components log the same object name, so two entries mean both ran: the first before its
    // throw, the second after it.
    auto* second = slot->AddComponent<PressLog>();
    second->log = &log;
    Frames(1);
    // Has to exist before the press to catch the error; a count of one fits, as only the first
    // component throws.
    engine::LogCapture capture;
    Press({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"slot", "slot"}));
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "broken slot"), 1);
}

TEST_F(WorldPressesTest, UiThatTakesThePointerBlocksTheWorldBelowIt) {
    Slot("slot", {0, 0, 0});
    auto* canvasObject = eng().world().CreateObject("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
    auto* button = engine::RectTransform::Create(eng().world(), "Button", &canvasObject->transform());
    // At 100 pixels a unit the button covers only the middle of the slot, which reaches to 1 on
    // each side. The press at (0.8, 0.8) lands on pixel (580, 580), past the button's edge at 550.
    button->SetSizeDelta({100, 100});  // the screen's centre square: world (-0.5..0.5)
    auto* image = button->gameObject().AddComponent<engine::Image>();
    Frames(1);

    Press({0, 0});
    EXPECT_TRUE(log.empty());
    Press({0.8f, 0.8f});  // beside the button, still on the slot
    EXPECT_EQ(log, std::vector<std::string>{"slot"});

    log.clear();
    image->SetRaycastTarget(false);  // a picture that lets taps through
    Press({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"slot"});

    // A world-space canvas (a health bar) never takes the pointer.
    log.clear();
    // Taking raycasts again makes the render mode the only reason left for the press to get
    // through.
    image->SetRaycastTarget(true);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    Press({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"slot"});
}

}  // namespace
