// The chain lightning: probe, restart, pruning at the radius, walls, dead
// links, drawing and the edge collider's damage; the laser segment and the
// end object that follows a line.
#include <gtest/gtest.h>

#include "combat/ChainLaserBeam.h"
#include "combat/ChainLightning.h"
#include "combat/LaserBeam.h"
#include "combat/LightningBolt.h"
#include "engine/Engine.h"
#include "ShotFixture.h"

namespace {

using shots::PushedZombie;

// Queries answer the first collider by creation order, so each case makes
// its zombies in the order that decides which one a search finds first.
class ChainLightningTest : public shots::ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        Pools({NamePrefabPool::LightningChain});
        engine::GameObject* go = pools_->GetObject(NamePrefabPool::LightningChain, engine::Vec3{0, 0, 0});
        chain = go->GetComponent<ChainLightning>();
        ASSERT_NE(chain, nullptr);
        start = eng().world().CreateObject("Hand");
        start->transform().SetPosition({-6, 1, 0});
        end = eng().world().CreateObject("End");
        chain->SetStartPosTrans(&start->transform(), &end->transform());
        chain->SetDame(9, false, nullptr);
        EXPECT_FALSE(chain->enabled());  // made off; its owner switches it on to fire
        chain->SetEnabled(true);
    }

    void AimAt(engine::Vec2 p) {
        end->transform().SetPosition({p.x, p.y, 0});
        Step();
    }
    void Step() { eng().step(0.02f); }
    std::vector<engine::GameObject*> Expect(std::initializer_list<PushedZombie*> zs) {
        std::vector<engine::GameObject*> out;
        for (PushedZombie* z : zs) out.push_back(&z->gameObject());
        return out;
    }

    ChainLightning* chain = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* end = nullptr;
};

TEST_F(ChainLightningTest, GrowsFromTheProbedZombieAndRestartsOnANewOne) {
    PushedZombie* b = Zombie({3, 0});
    PushedZombie* a = Zombie({0, 0});
    PushedZombie* c = Zombie({-10, 0});
    AimAt({0, 0.4f});
    EXPECT_EQ(chain->Links(), Expect({a, b}));
    AimAt({-10, 0.4f});  // another zombie under the end point: a new chain from it
    EXPECT_EQ(chain->Links(), Expect({c}));
    AimAt({8, 8});  // nothing there: empty
    EXPECT_TRUE(chain->Links().empty());
}

TEST_F(ChainLightningTest, PruningDropsLinksCloserThanTheRadiusNotThoseAtIt) {
    struct Case {
        const char* what;
        float bx;       // b's distance from a (a at 0, c at 10)
        bool withC;
        std::vector<int> order;  // expected links after a second frame: 0 a, 1 b, 2 c
    };
    const Case cases[] = {
        {"b exactly at the radius stays", 5.0f, true, {0, 1, 2}},
        {"b nearer is dropped; c, out of a's reach, stays behind a", 4.9f, true, {0, 2}},
        {"b nearer is dropped and found again in the same frame", 4.9f, false, {0, 1}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        PushedZombie* c = cs.withC ? Zombie({10, 0}) : nullptr;
        PushedZombie* b = Zombie({cs.bx, 0});
        PushedZombie* a = Zombie({0, 0});
        AimAt({0, 0.4f});
        EXPECT_EQ(chain->Links().size(), cs.withC ? 3u : 2u);  // first frame: a, b (and c)
        Step();
        std::vector<engine::GameObject*> want;
        const PushedZombie* all[] = {a, b, c};
        for (int i : cs.order) want.push_back(&all[i]->gameObject());
        EXPECT_EQ(chain->Links(), want);
        for (PushedZombie* z : {a, b, c})
            if (z) {
                eng().world().Destroy(&z->gameObject());
            }
        AimAt({8, 8});
    }
}

TEST_F(ChainLightningTest, AWallBetweenTwoZombiesBlocksTheLink) {
    PushedZombie* b = Zombie({3, 0});
    PushedZombie* a = Zombie({0, 0});
    AimAt({0, 0.4f});
    EXPECT_EQ(chain->Links(), Expect({a, b}));
    engine::GameObject* wall = arena().AddWall({1.5f, 1}, {0.3f, 3});
    AimAt({8, 8});
    AimAt({0, 0.4f});
    EXPECT_EQ(chain->Links(), Expect({a}));
    eng().world().Destroy(wall);
}

TEST_F(ChainLightningTest, ADeadLinkIsRemovedAtTheNextSearch) {
    // Links exactly the radius apart, so distance never prunes them.
    PushedZombie* c = Zombie({8, 6});
    PushedZombie* b = Zombie({4, 3});
    PushedZombie* a = Zombie({0, 0});
    AimAt({0, 0.4f});
    ASSERT_EQ(chain->Links(), Expect({a, b, c}));
    c->Kill();  // its collider off, but not dead: it stays linked
    Step();
    EXPECT_EQ(chain->Links(), Expect({a, b, c}));
    c->isDead = true;  // dead: dropped, and not found again with its collider off
    Step();
    EXPECT_EQ(chain->Links(), Expect({a, b}));
}

TEST_F(ChainLightningTest, DrawsBoltsAndLaysTheColliderAtMostEveryRefresh) {
    // Bodies tall enough for the chain's points (1 above the feet) to lie inside.
    PushedZombie* b = Zombie({4, 3}, 0.6f);
    PushedZombie* a = Zombie({0, 0}, 0.6f);
    chain->SetStartTriger(true);
    chain->StartLightning();
    AimAt({0, 0.4f});
    ASSERT_EQ(chain->Links(), Expect({a, b}));
    ASSERT_EQ(chain->LightningBolts.size(), 2u);
    // Link 0 from the hand (-6, 1) to a's point (0, 1): 6 units, 30 + 2 points.
    const LightningBolt& first = chain->LightningBolts[0];
    EXPECT_TRUE(first.IsActive);
    EXPECT_EQ(first.segments, 32);
    ASSERT_EQ(first.lineRenderer.size(), 3u);
    for (const auto& line : first.lineRenderer) {
        ASSERT_EQ(line->positionCount(), 32);
        EXPECT_EQ(line->GetPosition(0), (engine::Vec3{-6, 1, 0}));
        EXPECT_EQ(line->GetPosition(31), (engine::Vec3{0, 1, 0}));
        for (int j = 1; j < 31; ++j) {
            const engine::Vec3 p = line->GetPosition(j);
            EXPECT_LE(std::abs(p.y - 1), LightningBolt::kJag + 1e-5f);
        }
    }
    EXPECT_NE(first.lineRenderer[0]->positions(), first.lineRenderer[1]->positions());  // own jags each
    // Link 1 from a's point to b's point (4, 4): 5 units, 27 points.
    EXPECT_EQ(chain->LightningBolts[1].segments, 27);
    const std::vector<engine::Vec2> want{{-6, 1}, {0, 1}, {4, 4}};
    ASSERT_EQ(chain->edgeCollider->points().size(), 3u);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(chain->edgeCollider->points()[i].x, want[i].x, 1e-4f);
        EXPECT_NEAR(chain->edgeCollider->points()[i].y, want[i].y, 1e-4f);
    }
    // The chain touches both zombies: contact damage reaches them.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_FALSE(a->hits.empty());
    EXPECT_FALSE(b->hits.empty());
    EXPECT_EQ(a->hits[0].dame, 9);

    // Time scale 0: searches go on, drawing stands still.
    eng().clock().SetTimeScale(0);
    AimAt({8, 8});
    EXPECT_TRUE(chain->Links().empty());
    EXPECT_TRUE(chain->LightningBolts[0].IsActive);
    eng().clock().SetTimeScale(1);
    Step();
    Step();  // the next rebuild is due within two steps of 0.02 s
    EXPECT_FALSE(chain->LightningBolts[0].IsActive);
    EXPECT_FALSE(chain->LightningBolts[1].IsActive);
    EXPECT_EQ(chain->edgeCollider->pointCount(), 0);
}

TEST_F(ChainLightningTest, AShortLinkHasNoJags) {
    for (float d : {0.2f, 0.1f}) {
        LightningBolt bolt(0.2f, 0);
        bolt.Init(2, std::string(ShotTemplates::kLightningLine), std::string(ShotTemplates::kLightningLight));
        bolt.DrawLightning(0, 1, d, 1);
        EXPECT_EQ(bolt.segments, 2);
        EXPECT_EQ(bolt.lineRenderer[0]->positionCount(), 2);
    }
}

TEST_F(ChainLightningTest, AChainSetUpWithoutTriggerDrawsButNeverHurts) {
    PushedZombie* a = Zombie({0, 0});
    chain->SetStartTriger(false);
    chain->StartLightning();
    AimAt({0, 0.4f});
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(chain->Links(), Expect({a}));
    EXPECT_TRUE(chain->LightningBolts[0].IsActive);
    EXPECT_FALSE(chain->edgeCollider->enabled());
    EXPECT_TRUE(a->hits.empty());
    chain->EndLightning();
    EXPECT_FALSE(chain->edgeCollider->enabled());
}

TEST_F(ChainLightningTest, LaserScrollsItsSharedTextureAndKeepsItsScale) {
    LaserBeam one(0), two(1);
    one.Init(std::string(ShotTemplates::kLaserLine));
    two.Init(std::string(ShotTemplates::kLaserLine));
    ASSERT_NE(one.GetLineRenderer(), nullptr);
    auto material = std::make_shared<engine::LineMaterial>();
    one.GetLineRenderer()->SetSharedMaterial(material);
    two.GetLineRenderer()->SetSharedMaterial(material);
    one.InitLineRenderer();
    one.Activate();
    eng().step(0.02f);
    one.DrawLightning(0, 0, 6, 0);
    EXPECT_FLOAT_EQ(material->textureScale.x, 2);
    EXPECT_NEAR(material->textureOffset.x, -0.16f, 1e-5f);
    two.DrawLightning(0, 0, 1.5f, 0);  // the same material: scrolled again, scale of the last draw
    EXPECT_FLOAT_EQ(material->textureScale.x, 0.5f);
    EXPECT_NEAR(material->textureOffset.x, -0.32f, 1e-5f);
    // The end object follows the drawn line; switched off, it hides.
    eng().step(0.02f);
    LightningRendererController* follow = one.GetLightningRendererControl();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->EndLightningBeamObjectTrans(), nullptr);
    EXPECT_TRUE(follow->endLightningBeamObject->activeSelf());
    EXPECT_EQ(follow->EndLightningBeamObjectTrans()->position(), (engine::Vec3{6, 0, 0}));
    one.Deactive();
    EXPECT_FALSE(one.GetIsActive());
    EXPECT_FALSE(follow->endLightningBeamObject->activeSelf());
}

TEST_F(ChainLightningTest, ChainLaserLinksWithRaisedPointsAndNoDamage) {
    PushedZombie* b = Zombie({3, 0});
    PushedZombie* a = Zombie({0, 0});
    engine::GameObject* go = eng().world().CreateObject("ChainLaser");
    auto* laser = go->AddComponent<ChainLaserBeam>();
    laser->lineRendererPrefab = std::string(ShotTemplates::kLaserLine);
    laser->characterLayerMask = arena().MaskOf("Character");
    laser->SetStartPosTrans(&start->transform(), &end->transform());
    laser->SetDame(50, true, nullptr);
    AimAt({0, 0.4f});
    Step();
    ASSERT_EQ(laser->listLaserBeam.size(), 2u);
    engine::LineRenderer* second = laser->listLaserBeam[1].GetLineRenderer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPosition(0), (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(second->GetPosition(1), (engine::Vec3{3, 1, 0}));
    EXPECT_TRUE(a->hits.empty());
    EXPECT_TRUE(b->hits.empty());
    AimAt({8, 8});
    Step();
    EXPECT_FALSE(laser->listLaserBeam[0].GetIsActive());
}

}  // namespace
