// Animator alpha tracks on world objects: sprites and skeletons fade as UI
// graphics do, so the darkness overlay of dark levels is a sprite with an
// animator pulled by its "dark" and "close dark" triggers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;

AnimationClip Fade(float from, float to, float duration, std::string path = {}) {
    AnimationClip clip;
    clip.duration = duration;
    clip.tracks.push_back({std::move(path), AnimatedProperty::Alpha, {{0, from}, {duration, to}}});
    return clip;
}

class AnimatorWorldFadeTest : public testsupport::EngineTest {};

TEST_F(AnimatorWorldFadeTest, AlphaTrackFadesWhateverTheTargetDraws) {
    struct Case {
        const char* what;
        std::function<std::function<float()>(engine::GameObject*)> make;  // adds the drawn part, gives its alpha
    };
    const std::vector<Case> cases = {
        {"world sprite",
         [](engine::GameObject* go) {
             auto* s = go->AddComponent<engine::SpriteRenderer>();
             return std::function<float()>([s] { return s->color().a; });
         }},
        {"world skeleton",
         [](engine::GameObject* go) {
             auto* s = go->AddComponent<engine::SkeletonAnimation>();
             return std::function<float()>([s] { return s->skeleton.color.a; });
         }},
        {"UI skeleton",
         [](engine::GameObject* go) {
             auto* s = go->AddComponent<engine::SkeletonGraphic>();
             return std::function<float()>([s] { return s->skeleton.color.a; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* root = eng().world().CreateObject(std::string("root ") + c.what);
        engine::GameObject* child = eng().world().CreateObject("Body", &root->transform());
        const auto alpha = c.make(child);
        auto* animator = root->AddComponent<Animator>();
        animator->AddState("FadeOut", Fade(1, 0, 1, "Body"));
        animator->Play("FadeOut");
        Frames(1, 0.25f);
        EXPECT_NEAR(alpha(), 0.75f, 1e-4f);
        Frames(4, 0.25f);
        EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the end value lands exactly";
    }
}

// The darkness: hidden content shown, the "dark" trigger fades it in over
// 0.5 s of scaled time, "close dark" fades it out; at time scale 0 it holds.
TEST_F(AnimatorWorldFadeTest, DarknessFadesInAndOutByItsTriggers) {
    engine::GameObject* darkness = eng().world().CreateObject("Darkness");
    auto* sprite = darkness->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("Dark");
    sprite->SetAlpha(0);
    auto* animator = darkness->AddComponent<Animator>();
    animator->AddState("Dark", Fade(0, 1, 0.5f));
    animator->AddState("CloseDark", Fade(1, 0, 0.5f));
    animator->AddTransition("dark", "Dark");
    animator->AddTransition("close dark", "CloseDark");

    animator->SetTrigger("dark");
    Frames(1, 0.25f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4f);
    eng().clock().SetTimeScale(0);
    Frames(3, 0.25f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4f) << "a scaled animator stands still at time scale 0";
    eng().clock().SetTimeScale(1);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);

    animator->SetTrigger("close dark");
    Frames(1, 0.125f);
    EXPECT_NEAR(sprite->color().a, 0.75f, 1e-4f);
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.0f);
    EXPECT_EQ(animator->currentState(), "CloseDark");
}

}  // namespace
