// The opacity fade: one step per frame on scaled time, a fixed share of the
// remaining distance per step, a snap to the target when close, and its end
// on the step after the target was reached.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PresentationFixture.h"

namespace {

using combattest::Figure;

class FadeOpacityTest : public combattest::PresentationTest {
protected:
    float Alpha(const Figure& f) const { return f.skeleton->skeleton.color.a; }
    int Fades(const Figure& f) const { return f.wrapper->RunningSequences("FadeOpacity"); }
};

TEST_F(FadeOpacityTest, AtSixtyFramesASecondEachStepTakesAThirtiethAndTheEightyNinthSnapsToZero) {
    Figure f = MakeFigure();  // the last frame lasted 1/60 s
    f.wrapper->SetFadeOpacity(0);  // step 1 runs in the call
    std::vector<float> alphas{1.0f, Alpha(f)};
    for (int step = 2; step <= 89; ++step) {
        Frames(1);
        alphas.push_back(Alpha(f));
    }
    for (int step = 1; step <= 88; ++step) {
        SCOPED_TRACE(step);
        const float before = alphas[static_cast<size_t>(step - 1)];
        const float after = alphas[static_cast<size_t>(step)];
        EXPECT_NEAR((before - after) / before, 1.0f / 30, 1e-4f);
    }
    EXPECT_GT(alphas[88], 0.05f);       // not yet close enough after 88 steps
    EXPECT_EQ(alphas[89], 0.0f);        // snapped on the 89th
    EXPECT_EQ(Fades(f), 1);             // still running: it tests for the end first
    Frames(1);
    EXPECT_EQ(Fades(f), 0);             // ended on the 90th step
    EXPECT_EQ(Alpha(f), 0.0f);
}

TEST_F(FadeOpacityTest, AtTimeScaleZeroItMakesNoProgressAndKeepsRunning) {
    Figure f = MakeFigure();
    f.wrapper->SetOpacity(0);
    eng().clock().SetTimeScale(0);
    Frames(1);
    f.wrapper->SetFadeOpacity(1);
    Frames(30);
    EXPECT_EQ(Alpha(f), 0.0f);
    EXPECT_EQ(Fades(f), 1);
    eng().clock().SetTimeScale(1);
    Frames(1);
    EXPECT_NEAR(Alpha(f), 1.0f / 30, 1e-5f);
}

TEST_F(FadeOpacityTest, EachStepMovesByTwiceTheFrameTimeCappedAtTheWholeWay) {
    struct Case {
        float alpha, target, frameTime, expected;
    };
    const std::vector<Case> cases = {
        {1.0f, 0.0f, 0.1f, 0.8f},      // a fifth of the way at 0.1 s
        {0.0f, 1.0f, 0.25f, 0.5f},     // half way at 0.25 s
        {0.2f, 0.9f, 0.75f, 0.9f},     // 2 x frame time is capped at 1: lands on the target
        {0.5f, 0.0f, -0.2f, 0.5f},     // a negative frame time counts as 0
        {0.06f, 0.0f, 0.1f, 0.0f},     // within 0.05 after the step: snapped
        {0.3f, 0.3f, 0.02f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " -> " << c.target << " dt " << c.frameTime);
        EXPECT_NEAR(CharacterAnimationController::FadeStep(c.alpha, c.target, c.frameTime), c.expected, 1e-6f);
    }
}

TEST_F(FadeOpacityTest, ALaterFadeDoesNotStopAnEarlierOneAndDeactivationEndsBoth) {
    Figure f = MakeFigure();
    f.wrapper->SetFadeOpacity(0);
    f.wrapper->SetFadeOpacity(0.5f);
    Frames(3);
    EXPECT_EQ(Fades(f), 2);
    f.object->SetActive(false);
    EXPECT_EQ(Fades(f), 0);
}

}  // namespace
