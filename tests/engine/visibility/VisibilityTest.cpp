#include "engine/visibility/RendererBounds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/visibility/VisibilitySystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// Keeps an on-screen flag from the callbacks, as the game's characters do,
// and optionally hides its bounds' component while off screen.
class OnScreen : public engine::Component {
public:
    bool onScreen = false;
    bool hideWhenOff = false;
    // One letter per callback in the order heard, so a repeated or missing call shows up as well
    // as a wrong final state.
    std::string heard;
    void OnVisible() override {
        onScreen = true;
        heard += "V";
        // This call has to arrive while the bounds are disabled, otherwise an object hidden by
        // OnInvisible would stay hidden.
        if (hideWhenOff) GetComponent<engine::RendererBounds>()->SetEnabled(true);
    }
    void OnInvisible() override {
        onScreen = false;
        heard += "I";
        if (hideWhenOff) GetComponent<engine::RendererBounds>()->SetEnabled(false);
    }
};

class VisibilityTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().device().SetScreenSize(1080, 1920);  // view: 2 x 2.8125 wide, 10 high
        auto* go = eng().world().CreateObject("camera");
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
    }
    OnScreen* MakeThing(const char* name, Vec3 at, engine::Vec2 size = {1, 1}) {
        auto* go = eng().world().CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::RendererBounds>()->SetSize(size);
        return go->AddComponent<OnScreen>();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(VisibilityTest, CallbacksFollowTheBoundsInAndOutOfView) {
    struct Case {
        Vec3 position;
        bool onScreen;
    };
    const float edge = 5.0f * 1080 / 1920;  // half the view's width
    // A 1 x 1 box reaches 0.5 past its centre: at edge + 0.6 its near side is 0.1 outside the
    // view, at edge + 0.4 it is 0.1 inside. Vertically, 5.6 leaves the bottom at 5.1, above the
    // limit of 5, and -5.4 leaves the top at -4.9, inside.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true},
        {{edge + 0.6f, 0, 0}, false},
        {{edge + 0.4f, 0, 0}, true},   // half a box still shows
        {{0, 5.6f, 0}, false},
        {{0, -5.4f, 0}, true},
        {{-20, 0, 0}, false},
    };
    OnScreen* thing = MakeThing("zombie", {0, 0, 0});
    std::string expected;
    bool was = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        thing->transform().SetPosition(c.position);
        Frames(1);
        EXPECT_EQ(thing->onScreen, c.onScreen);
        EXPECT_EQ(thing->GetComponent<engine::RendererBounds>()->isVisible(), c.onScreen);
        // Only a change adds a letter; the six cases alternate, so this ends as VIVIVI.
        if (c.onScreen != was) expected += c.onScreen ? "V" : "I";
        was = c.onScreen;
    }
    EXPECT_EQ(thing->heard, expected) << "one callback per change";
}

TEST_F(VisibilityTest, TestedAfterTheCameraMovedInTheSameFrame) {
    OnScreen* thing = MakeThing("box", {10, 0, 0});
    Frames(1);
    EXPECT_EQ(thing->heard, "");  // starts invisible: nothing to say
    // A follow that moves the camera late in the frame is seen that frame.
    class Follow : public engine::Component {
    public:
        void LateTick() override { transform().SetPosition({10, 0, -10}); }
    };
    camera->gameObject().AddComponent<Follow>();
    Frames(2);
    EXPECT_EQ(thing->heard, "V");
    EXPECT_GE(engine::VisibilitySystem::Of(eng()).tests(), 3u);
}

TEST_F(VisibilityTest, DisabledBoundsAreStillTestedSoTheyCanComeBack) {
    OnScreen* thing = MakeThing("member", {0, 0, 0});
    thing->hideWhenOff = true;
    Frames(1);
    thing->transform().SetPosition({30, 0, 0});
    Frames(1);
    EXPECT_FALSE(thing->GetComponent<engine::RendererBounds>()->enabled());
    thing->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(thing->heard, "VIV");
    EXPECT_TRUE(thing->GetComponent<engine::RendererBounds>()->enabled());
}

TEST_F(VisibilityTest, InactiveObjectsHearNothingAndKeepTheirState) {
    OnScreen* thing = MakeThing("pooled", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(thing->heard, "V");
    thing->gameObject().SetActive(false);
    // Moved while inactive: the change is not heard until the object is active again, and then as
    // a single I.
    thing->transform().SetPosition({30, 0, 0});
    Frames(2);
    EXPECT_EQ(thing->heard, "V");
    thing->gameObject().SetActive(true);  // back from the pool off screen
    Frames(1);
    EXPECT_EQ(thing->heard, "VI");
    EXPECT_FALSE(thing->onScreen);
}

TEST_F(VisibilityTest, WithoutACameraNothingIsInView) {
    OnScreen* thing = MakeThing("box", {0, 0, 0});
    Frames(1);
    camera->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(thing->heard, "VI");
}

TEST_F(VisibilityTest, BoundsTurnAndScaleWithTheTransform) {
    // At y = 7 a unit box spans 6.5 to 7.5, above the view's top at 5.
    OnScreen* thing = MakeThing("beam", {0, 7, 0}, {1, 1});
    Frames(1);
    EXPECT_FALSE(thing->onScreen);
    thing->transform().SetLocalScale({1, 6, 1});  // now reaches down to y = 4
    Frames(1);
    EXPECT_TRUE(thing->onScreen);
    // Wide instead of tall: y is back to 6.5 to 7.5, so the box is out again.
    thing->transform().SetLocalScale({6, 1, 1});
    Frames(1);
    EXPECT_FALSE(thing->onScreen);
    thing->transform().SetRotation(90);  // the long side points down again
    Frames(1);
    EXPECT_TRUE(thing->onScreen);
    // After the quarter turn the side of length 6 along local x has become the world height.
    const engine::Rect b = thing->GetComponent<engine::RendererBounds>()->worldBounds();
    EXPECT_NEAR(b.height, 6, 1e-4);
    EXPECT_NEAR(b.width, 1, 1e-4);
}

}  // namespace
