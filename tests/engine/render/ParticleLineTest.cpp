// Particles and lines: their own simulation and how they enter the draw list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Color;
using engine::Vec3;
using rendertest::kCentreX;
using rendertest::kCentreY;
using rendertest::kPixelsPerUnit;

class ParticleLineTest : public rendertest::DrawTest {
protected:
    // Makes a system with fixed numbers so that the tests can count: a burst of four, no steady
    // rate, and one cycle of one second. The flag of Play and the first flag of Stop say whether
    // child systems follow; the second flag of Stop also removes the living particles.
    engine::ParticleSystem* Particles(const char* name, engine::GameObject* parent = nullptr) {
        auto* go = world().CreateObject(name, parent ? &parent->transform() : nullptr);
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->rateOverTime = 0;
        p->burstCount = 4;
        p->startLifetime = 1;
        p->startSpeed = 1;
        p->duration = 1;
        p->looping = false;
        p->startColor = {1, 0, 0, 1};
        p->endColor = {0, 0, 1, 0};
        // It played on activation with the default settings; start again with these.
        p->Stop(false, true);
        p->Play(false);
        return p;
    }
};

// The age is advanced by four frames of 0.25 s. After two of them it is 0.5 of a lifetime of 1, so
// red and alpha have fallen from 1 to 0.5 and blue has risen from 0 to 0.5. After four the
// lifetime is used up and the particles are gone.
TEST_F(ParticleLineTest, BurstLivesItsLifetimeFadingToTheEndColour) {
    auto* p = Particles("sparks");
    p->SetSortingLayerName("Item");
    p->SetSortingOrder(2);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 4);  // the burst is out at once

    Frame(0.25f);
    Frame(0.25f);
    ASSERT_EQ(list().size(), 4u);
    for (const auto& item : list().items()) {
        EXPECT_EQ(item.kind, engine::DrawKind::Rect);
        EXPECT_EQ(item.layer, "Item");
        EXPECT_EQ(item.order, 2);
        // Half way through its life: half way between the colours.
        EXPECT_NEAR(item.color.r, 0.5f, 1e-3);
        EXPECT_NEAR(item.color.b, 0.5f, 1e-3);
        EXPECT_NEAR(item.alpha(), 0.5f, 1e-3);
        // 0.5 s at 1 unit a second: half a unit from where they started.
        EXPECT_NEAR(Vec3::Distance(item.position, {}), 0.5f, 1e-3);
    }
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());  // not looping: done after one cycle
    EXPECT_TRUE(list().empty());
}

TEST_F(ParticleLineTest, RateEmitsOverTheCycleAndStopLetsParticlesPlayOut) {
    auto* p = Particles("smoke");
    // Clears the helper's burst first, or its four particles would be part of the counts below.
    p->Stop(true, true);
    p->burstCount = 0;
    p->rateOverTime = 10;
    p->looping = true;
    // Longer than all the frames of this test together, so no particle expires and the count shows
    // emission alone.
    p->startLifetime = 5;
    p->Play();
    Frame(0.25f);  // 2.5 particles owed: 2 out
    EXPECT_EQ(p->particleCount(), 2);
    // The fraction must carry over: 0.5 left from the first frame plus 2.5 gives 3 more. Dropping
    // it would leave 4.
    Frame(0.25f);  // 5 owed in total
    EXPECT_EQ(p->particleCount(), 5);
    // Without the clear flag only emission ends; the system counts as playing for as long as
    // particles live.
    p->Stop();
    Frame(0.25f);
    EXPECT_EQ(p->particleCount(), 5);  // no new ones, the old ones live on
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    p->Stop(true, true);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

// Both systems start with the same four particles. The two frames add up to 1.2 s, longer than the
// lifetime of 1 s, so the unscaled system empties while the scaled one does not age at all.
TEST_F(ParticleLineTest, ScaledSystemsFreezeAtTimeScaleZeroUnscaledOnesRun) {
    auto* scaled = Particles("scaled");
    auto* real = Particles("real");
    real->useUnscaledTime = true;
    engine_->clock().SetTimeScale(0);
    Frame(0.6f);
    Frame(0.6f);
    EXPECT_EQ(scaled->particleCount(), 4);
    EXPECT_EQ(real->particleCount(), 0);
}

// The helper starts each system on its own, so both are playing at first. Stopping the parent with
// its children clears both, which lets the two Play calls show the difference between false and
// the default.
TEST_F(ParticleLineTest, PlayAndStopReachChildrenUnlessAskedNot) {
    auto* parent = Particles("parent");
    auto* child = Particles("child", &parent->gameObject());
    parent->Stop(true, true);
    EXPECT_EQ(child->particleCount(), 0);
    parent->Play(false);
    EXPECT_TRUE(parent->isEmitting());
    EXPECT_FALSE(child->isEmitting());
    parent->Play();
    EXPECT_TRUE(child->isEmitting());
    EXPECT_EQ(child->particleCount(), 4);
}

TEST_F(ParticleLineTest, HidingClearsAndShowingPlaysAgain) {
    auto* p = Particles("hit");
    p->gameObject().SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject().SetActive(true);
    // No Play call is needed: activation itself starts the system, now with the helper's settings,
    // so the burst of four is out again.
    EXPECT_EQ(p->particleCount(), 4);
}

TEST_F(ParticleLineTest, LinePointsWidthAndColoursReachTheScreen) {
    auto* go = world().CreateObject("beam");
    go->transform().SetPosition({1, 0, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetSortingOrder(9);
    line->SetPositionCount(1);
    Frame();
    EXPECT_TRUE(list().empty());  // one point is no line

    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {1, 1, 0});
    line->SetPosition(2, {2, 0, 0});
    line->SetPosition(7, {9, 9, 9});  // out of range: ignored
    line->SetStartWidth(0.5f);
    line->SetEndWidth(0.25f);
    // Multiplies both ends: 0.5 * 2 is 1 unit at the start and 0.25 * 2 is 0.5 at the end.
    line->SetWidthMultiplier(2);
    line->SetStartColor({1, 1, 1, 1});
    line->SetEndColor({1, 1, 1, 0});
    line->SetLoop(true);
    Frame();
    ASSERT_EQ(list().size(), 1u);
    const engine::DrawItem& item = list().items()[0];
    EXPECT_EQ(item.kind, engine::DrawKind::Line);
    EXPECT_EQ(item.order, 9);
    ASSERT_EQ(item.points.size(), 3u);
    // Points are in world space by default, so the object's own position of x = 1 is not added:
    // the point (1, 1) lands one unit from the centre, not two.
    EXPECT_NEAR(item.points[1].x, kCentreX + kPixelsPerUnit, 1e-3);
    EXPECT_NEAR(item.points[1].y, kCentreY + kPixelsPerUnit, 1e-3);
    EXPECT_NEAR(item.startWidth, 1.0f * kPixelsPerUnit, 1e-3);
    EXPECT_NEAR(item.endWidth, 0.5f * kPixelsPerUnit, 1e-3);
    EXPECT_FLOAT_EQ(item.endColor.a, 0);
    EXPECT_TRUE(item.loop);

    // Local points follow the object.
    line->SetUseWorldSpace(false);
    Frame();
    // Point 0 is at the local origin, so it now lands on the object, one unit to the right of the
    // centre.
    EXPECT_NEAR(list().items()[0].points[0].x, kCentreX + kPixelsPerUnit, 1e-3);
}

TEST_F(ParticleLineTest, SharedMaterialChangesReachEveryUser) {
    auto* a = world().CreateObject("a")->AddComponent<engine::LineRenderer>();
    auto* b = world().CreateObject("b")->AddComponent<engine::LineRenderer>();
    // Both renderers now hold the same material, so the changes made through a afterwards are read
    // back through b and reach both draw items.
    b->SetSharedMaterial(a->sharedMaterial());
    a->sharedMaterial()->textureOffset = {0.25f, 0};
    a->sharedMaterial()->sprite = "beam";
    EXPECT_FLOAT_EQ(b->sharedMaterial()->textureOffset.x, 0.25f);
    // Two points each, since a line with a single point is not drawn.
    for (auto* l : {a, b}) l->SetPositions({{0, 0, 0}, {1, 0, 0}});
    Frame();
    ASSERT_EQ(list().size(), 2u);
    for (const auto& item : list().items()) EXPECT_EQ(item.sprite, "beam");
}

}  // namespace
