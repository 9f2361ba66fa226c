// The on-screen joystick: direction and magnitude from a held pointer,
// fixed and floating, with the keyboard feeding the same direction.
#include "engine/ui/Joystick.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"

namespace {

using engine::Vec2;

// A 400 x 400 touch zone at the canvas centre holding a background of
// radius 50 (centred at canvas (-100, -100)) with its handle.
class JoystickTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The zone is centred on the canvas, so positions given relative to it are canvas
        // positions too, and it reaches from -200 to 200 on both axes.
        zone = ImageObject("JoystickZone", nullptr, {0, 0}, {400, 400});
        background = Element("Background", zone, {-100, -100}, {100, 100});
        background->gameObject().AddComponent<engine::Image>();
        handle = Element("Handle", &background->gameObject(), {0, 0}, {40, 40});
        handle->gameObject().AddComponent<engine::Image>();
        stick = zone->AddComponent<engine::Joystick>();
        stick->background = background;
        stick->handle = handle;
        // Off by default, so that the tests measure the pointer alone; those about keys switch it
        // on themselves.
        stick->useKeyboard = false;
        Frames(1);
    }
    static Vec2 Centre() { return Screen({-100, -100}); }

    engine::GameObject* zone = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* handle = nullptr;
    engine::Joystick* stick = nullptr;
};

void ExpectVec(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

TEST_F(JoystickTest, FixedStickSteersFromItsCentreClampedToLengthOne) {
    struct Case {
        const char* name;
        Vec2 pointer;  // from the background's centre, pixels
        Vec2 direction;
    };
    // An offset is divided by the radius of 50 and shortened when longer than 1: (25, 0) gives
    // 0.5, (0, -150) gives -3 and is cut to -1, and (100, 100) gives (2, 2), cut to about (0.71,
    // 0.71). (-15, 20) has length 0.5 and stays as it is.
    const std::vector<Case> cases = {
        {"half right", {25, 0}, {0.5f, 0}},
        {"full up", {0, 50}, {0, 1}},
        {"past the rim: clamped", {0, -150}, {0, -1}},
        {"diagonal past the rim", {100, 100}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"inside, both axes", {-15, 20}, {-0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Down anywhere in the zone (its corner), then moved.
        input().InjectPointerDown(Screen({150, 150}));
        // The press is far from the background, yet the direction is still measured from the
        // background's centre: a fixed stick does not move to the finger.
        Frames(1);
        input().InjectPointerMove(Centre() + c.pointer);
        Frames(1);
        ExpectVec(stick->Direction(), c.direction);
        EXPECT_NEAR(stick->Magnitude(), std::hypot(c.direction.x, c.direction.y), 1e-4);
        // The handle shows it: direction x radius (50) in the background's units.
        ExpectVec(handle->anchoredPosition(), c.direction * 50);
        // Without this release, the next row's press would count as a move of a pointer that is
        // already down.
        input().InjectPointerUp(Centre() + c.pointer);
        Frames(1);
        ExpectVec(stick->Direction(), {});
        ExpectVec(handle->anchoredPosition(), {});
    }
}

// Reads the joystick in its PhysicsTick, as squad members do.
class Walker : public engine::Component {
public:
    // Must be set before the next frame runs, since PhysicsTick uses it without a check.
    engine::Joystick* stick = nullptr;
    Vec2 seen;
    void PhysicsTick() override { seen = stick->Direction(); }
};

// seen keeps the last direction read. If the physics step ran before the pointer was handled, it
// would still hold the previous frame's direction after each single frame below.
TEST_F(JoystickTest, TheSameFramesPhysicsStepSeesThePointerOfThatFrame) {
    auto* walker = world().CreateObject("Walker")->AddComponent<Walker>();
    walker->stick = stick;
    Frames(1);
    input().InjectPointerDown(Centre() + Vec2{50, 0});
    Frames(2, 0.02f);
    ExpectVec(walker->seen, {1, 0});
    input().InjectPointerMove(Centre() + Vec2{0, -50});
    Frames(1, 0.02f);
    ExpectVec(walker->seen, {0, -1});
    input().InjectPointerUp(Centre());
    Frames(1, 0.02f);
    ExpectVec(walker->seen, {});
}

TEST_F(JoystickTest, FloatingStickAppearsWhereThePressIsAndHidesOnRelease) {
    stick->kind = engine::JoystickKind::Floating;
    // The stick has already run as a fixed one in SetUp. Switching the zone off and on makes it
    // start again as a floating one, with its background hidden.
    zone->SetActive(false);
    zone->SetActive(true);
    EXPECT_FALSE(background->gameObject().activeSelf());

    const Vec2 press = Screen({120, 60});
    input().InjectPointerDown(press);
    Frames(1);
    EXPECT_TRUE(background->gameObject().activeSelf());
    ExpectVec(background->ScreenCenter(), press);
    // The background is now centred under the finger, so the offset, and with it the direction,
    // starts at zero.
    ExpectVec(stick->Direction(), {});
    // (-40, 30) is exactly 50 long, so it gives (-0.8, 0.6) at full length without any clamping.
    input().InjectPointerMove(press + Vec2{-40, 30});
    Frames(1);
    ExpectVec(stick->Direction(), {-0.8f, 0.6f});
    input().InjectPointerUp(press);
    Frames(1);
    EXPECT_FALSE(background->gameObject().activeSelf());
    ExpectVec(stick->Direction(), {});
}

TEST_F(JoystickTest, ASecondFingerDoesNotTakeOverAndTheDeadZoneReadsAsIdle) {
    input().InjectPointerDown(Centre() + Vec2{50, 0}, 0);
    Frames(1);
    // If the second finger took over, the direction would flip to (-1, 0). Its release must not
    // let go of the stick either, as the first finger still holds it.
    input().InjectPointerDown(Centre() + Vec2{-50, 0}, 1);
    Frames(1);
    ExpectVec(stick->Direction(), {1, 0});
    input().InjectPointerUp(Centre(), 1);
    Frames(1);
    ExpectVec(stick->Direction(), {1, 0});

    stick->deadZone = 0.2f;
    // (5, 5) / 50 is (0.1, 0.1), about 0.14 long and under the dead zone of 0.2, so it reads as
    // zero.
    input().InjectPointerMove(Centre() + Vec2{5, 5}, 0);
    Frames(1);
    ExpectVec(stick->Direction(), {});
    input().InjectPointerMove(Centre() + Vec2{15, 0}, 0);
    Frames(1);
    // Beyond the dead zone the value is passed on unchanged: 15 / 50 stays 0.3 and is not rescaled
    // to start from the edge of the zone.
    ExpectVec(stick->Direction(), {0.3f, 0});
}

TEST_F(JoystickTest, KeyboardFeedsTheSameDirectionAndAddsToThePointerWithinLengthOne) {
    stick->useKeyboard = true;
    // The keyboard direction stays in force until it is set again, so it is still (0, 1) when the
    // pointer joins in below.
    input().SetKeyboardDirection({0, 1});
    Frames(1);
    ExpectVec(stick->Direction(), {0, 1});
    ExpectVec(handle->anchoredPosition(), {0, 50});  // the handle shows the keys too

    input().InjectPointerDown(Centre() + Vec2{25, 0});
    Frames(1);
    // The pointer's (0.5, 0) plus the keys' (0, 1) is about 1.12 long, so the sum is shortened to
    // about (0.45, 0.89).
    const Vec2 sum{0.5f, 1};
    ExpectVec(stick->Direction(), sum * (1 / std::hypot(sum.x, sum.y)));

    stick->useKeyboard = false;
    // No frame runs in between: Direction takes account of the switch, and of the hidden zone
    // below, at the moment it is asked.
    ExpectVec(stick->Direction(), {0.5f, 0});
    // A hidden joystick gives nothing, keys or not.
    stick->useKeyboard = true;
    zone->SetActive(false);
    ExpectVec(stick->Direction(), {});
}

TEST_F(JoystickTest, SwitchingTheStickOffLetsGoOfThePointer) {
    input().InjectPointerDown(Centre() + Vec2{0, 50});
    Frames(1);
    ExpectVec(stick->Direction(), {0, 1});
    // No release is injected, so the pointer is still down when the zone comes back. The stick
    // must not take it up again without a new press.
    zone->SetActive(false);
    zone->SetActive(true);
    Frames(1);
    EXPECT_FALSE(stick->held());
    ExpectVec(stick->Direction(), {});
}

}  // namespace

namespace {

// What the desktop window hands the engine: the left mouse button as
// pointer -1 (down, moves while held, up) and the arrow keys or WASD as the
// keyboard direction. The joystick steers by either, in the same frame.
TEST_F(JoystickTest, TheDesktopMouseDragAndKeysSteerTheStick) {
    constexpr int kMouse = -1;
    stick->kind = engine::JoystickKind::Floating;
    stick->useKeyboard = true;
    zone->SetActive(false);
    zone->SetActive(true);

    const Vec2 press = Screen({60, 20});
    input().InjectPointerDown(press, kMouse, engine::PointerButton::Left);
    Frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_TRUE(background->gameObject().activeSelf());
    // 50 pixels is exactly the radius, so both the direction and the handle reach full length.
    input().InjectPointerMove(press + Vec2{0, -50}, kMouse);
    Frames(1);
    ExpectVec(stick->Direction(), {0, -1});
    ExpectVec(handle->anchoredPosition(), {0, -50});
    input().InjectPointerUp(press + Vec2{0, -50}, kMouse);
    Frames(1);
    EXPECT_FALSE(stick->held());
    ExpectVec(stick->Direction(), {});

    // The four flags stand in the order in which KeyboardDirectionOf takes them.
    struct Keys {
        const char* name;
        bool left, right, down, up;
        Vec2 expected;
    };
    const float d = 1 / std::sqrt(2.0f);
    const Keys keys[] = {
        {"none", false, false, false, false, {0, 0}},
        {"right", false, true, false, false, {1, 0}},
        {"up and left: one diagonal of length one", true, false, false, true, {-d, d}},
        {"left and right cancel", true, true, false, false, {0, 0}},
        {"all four", true, true, true, true, {0, 0}},
        {"down", false, false, true, false, {0, -1}},
    };
    for (const Keys& k : keys) {
        SCOPED_TRACE(k.name);
        input().SetKeyboardDirection(engine::Input::KeyboardDirectionOf(k.left, k.right, k.down, k.up));
        Frames(1);
        ExpectVec(stick->Direction(), k.expected);
        // The mouse has been let go by now, so the floating stick is not held; the keys alone move
        // the handle.
        ExpectVec(handle->anchoredPosition(), k.expected * 50);
    }
}

}  // namespace
