// Scroll views: normalized positions, one value change per frame whoever
// moved the content, inertia and its stop, elastic spring-back on real time,
// clamping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Clock.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ScrollMovement;
using engine::Vec2;

// A 200 x 200 vertical scroll view in the middle of the screen; the content
// is 600 high, hung from the top, so its anchored y is 400 - 400 x (vertical
// normalized position).
class ScrollRectTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* view = ImageObject("Scroll", nullptr, {0, 0}, {200, 200});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        content = Element("Content", view, {0, 0}, {0, 600});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](Vec2 p) { changes.push_back(p.y); });
        Frames(1);
    }
    float y() const { return content->anchoredPosition().y; }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionsPlaceTheContent) {
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // the top shows
    struct Case {
        float normalized;
        float anchoredY;
    };
    const std::vector<Case> cases = {{0, 400}, {0.5f, 200}, {0.25f, 300}, {1, 0}, {-0.1f, 440}, {1.2f, -80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalized);
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(y(), c.anchoredY, 1e-3f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // The horizontal axis is off: content as wide as the view answers 0 there and never moves.
    scroll->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_EQ(content->anchoredPosition().x, 0);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ValueChangesAreReportedOncePerFrameWhoeverMovesTheContent) {
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    scroll->SetVerticalNormalizedPosition(0.75f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_TRUE(changes.empty());  // reported at the frame's LateTick
    Frames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.5f, 1e-5f);
    Frames(3);
    EXPECT_EQ(changes.size(), 1u);

    // Growing the content changes the position too.
    content->SetSizeDelta({0, 1000});
    Frames(1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[1], (800.0f - 200.0f) / 800.0f, 1e-5f);

    // A tween of the position (real time, so at time scale 0 too): one report per moving frame.
    changes.clear();
    eng().clock().SetTimeScale(0);
    engine::DoVerticalNormalizedPos(*scroll, 0, 0.1f)->SetUpdate(true);
    Frames(10, 0.02f);
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_NEAR(changes.back(), 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, AFlingCarriesOnAfterReleaseUntilStopped) {
    scroll->SetVerticalNormalizedPosition(0.5f);  // room both ways
    Frames(1);
    input().InjectPointerDown({500, 400});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        input().InjectPointerMove({500, 400 + 20.0f * static_cast<float>(i)});
        Frames(1);
    }
    input().InjectPointerUp({500, 500});
    Frames(1);
    const float released = y();
    EXPECT_GT(scroll->velocity().y, 100);  // content units a second, upwards
    Frames(3);
    const float after = y();
    EXPECT_GT(after, released);
    const float speed = scroll->velocity().y;
    Frames(3);
    EXPECT_LT(scroll->velocity().y, speed);  // slowing down
    scroll->StopMovement();
    const float stopped = y();
    Frames(5);
    EXPECT_EQ(y(), stopped);
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
}

TEST_F(ScrollRectTest, AnElasticPullSpringsBackOnRealTime) {
    eng().clock().SetTimeScale(0);
    scroll->SetVerticalNormalizedPosition(-0.5f);  // pulled 200 past the bottom end
    EXPECT_NEAR(y(), 600, 1e-3f);
    Frames(6, 1.0f / 60);
    EXPECT_LT(y(), 600);
    EXPECT_GT(y(), 400);
    Frames(60, 1.0f / 60);
    EXPECT_NEAR(y(), 400, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 2e-3f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds) {
    scroll->SetMovementType(ScrollMovement::Clamped);
    scroll->SetInertia(false);
    // A drag starts once the pointer has moved 10 pixels; the content follows from there.
    input().InjectPointerDown({500, 400});
    input().InjectPointerMove({500, 410});
    input().InjectPointerMove({500, 300});  // pulls the top end down: not allowed
    Frames(1);
    EXPECT_EQ(y(), 0);
    input().InjectPointerMove({500, 1000});  // far up: stops at the bottom end
    input().InjectPointerUp({500, 1000});
    Frames(2);
    EXPECT_NEAR(y(), 400, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);

    // Elastic, the same pull goes past the end with resistance, then comes back.
    scroll->SetMovementType(ScrollMovement::Elastic);
    input().InjectPointerDown({500, 400});
    input().InjectPointerMove({500, 410});
    input().InjectPointerMove({500, 700});
    Frames(1);
    EXPECT_GT(y(), 400);
    EXPECT_LT(y(), 400 + 300);
    input().InjectPointerUp({500, 700});
    Frames(90);
    EXPECT_NEAR(y(), 400, 0.5f);
}

}  // namespace
