// The shot recipes: every pool entry builds an object that draws and carries
// the parts its kind needs, and each projectile is wired to its own hit effect.
#include <gtest/gtest.h>

#include "combat/BulletController.h"
#include "combat/ChainLightning.h"
#include "combat/FlameThrowerBulletController.h"
#include "combat/LightningController.h"
#include "combat/RocketController.h"
#include "combat/ShurikenController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "ShotFixture.h"

namespace {

// Checks the shot recipes by instantiating the registered templates directly and reading the parts
// they carry, so no bullet is fired here. The recipe tests call Register themselves, while the
// lightning test gets it through Pools, which also builds the one pool it needs. The bounds test
// uses neither: it works on the bounds lent through ProjectileBounds, which are shared between
// tests, and the fixture's TearDown takes the loan back so that the next test starts with none.
class ShotTemplatesTest : public shots::ShotTest {};

TEST_F(ShotTemplatesTest, EveryEntryBuildsAVisibleObjectOfItsKind) {
    ShotTemplates::Register(eng().templates());
    const std::vector<PoolingInfo> entries = ShotTemplates::PoolEntries();
    ASSERT_FALSE(entries.empty());
    // Counted because an entry that lost its BulletBase would skip the projectile checks below
    // without failing; only the total at the end shows it.
    int projectiles = 0;
    for (const PoolingInfo& info : entries) {
        const std::string name(ToString(info.namePrefab));
        SCOPED_TRACE(name);
        EXPECT_GT(info.countStartSpawn, 0);
        engine::GameObject* go = eng().templates().Instantiate(info.prefab);
        ASSERT_NE(go, nullptr);
        const bool draws = !go->GetComponentsInChildren<engine::SpriteRenderer>(true).empty() ||
                           !go->GetComponentsInChildren<engine::ParticleSystem>(true).empty() ||
                           go->GetComponent<ChainLightning>() != nullptr;  // draws through its bolts
        EXPECT_TRUE(draws);
        if (auto* b = go->GetComponent<BulletBase>()) {
            ++projectiles;
            EXPECT_EQ(go->layer(), arena().LayerOf("Bullet"));
            ASSERT_TRUE(b->rb);
            ASSERT_TRUE(b->myCollider);
            EXPECT_TRUE(b->myCollider->isTrigger());
            EXPECT_TRUE(b->characterAudioController);
            // nameHit is a pool key, so it is turned into a path and must lead to a registered
            // template. Which key it should be is left to the next test.
            EXPECT_NE(eng().templates().Find(ShotTemplates::PathOf(b->nameHit)), nullptr);
        }
        if (auto* f = go->GetComponent<FlameThrowerBulletController>()) {
            EXPECT_TRUE(f->flameThrowerParticle);
            ASSERT_TRUE(f->colliderFlame);
            // Being set is not enough: the trigger must be the component on the same object as the
            // flame's collider.
            EXPECT_EQ(f->flameTriggerDame.get(), f->colliderFlame->GetComponent<TriggerDamageEnemyController>());
            EXPECT_TRUE(f->flameAudioSource);
        }
        eng().world().Destroy(go);
    }
    // The sum is 20 + 4 + 4 + 4 + 1 + 3 = 36. A projectile added to or removed from the pool
    // entries needs this number changed with it.
    EXPECT_EQ(projectiles, 5 * 4 + 4 + 4 + 4 + 1 + 3);  // five gun families, rockets, shurikens, arrows, drone, turrets
    for (auto line : {ShotTemplates::kLightningLine, ShotTemplates::kLightningLight, ShotTemplates::kLaserLine}) {
        engine::GameObject* go = eng().templates().Instantiate(line);
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<engine::LineRenderer>(), nullptr);
    }
}

TEST_F(ShotTemplatesTest, ProjectilesHitWithTheEffectOfTheirFamily) {
    ShotTemplates::Register(eng().templates());
    struct Case {
        NamePrefabPool bullet;
        NamePrefabPool hit;
        BulletBase::BulletEffect effect;
    };
    // The rows use different levels on purpose: PistolBullet2 must name hit 2 and TwoPistolBullet3
    // hit 3, so a recipe that gives one hit effect to a whole family fails. The two turret rows
    // also pin the status effect.
    const Case cases[] = {
        {NamePrefabPool::PistolBullet2, NamePrefabPool::PistolBulletHit2, BulletBase::BulletEffect::None},
        {NamePrefabPool::TwoPistolBullet3, NamePrefabPool::TwoPistolBulletHit3, BulletBase::BulletEffect::None},
        {NamePrefabPool::BazookaRocketBullet1, NamePrefabPool::BazookaRocketBulletHit1, BulletBase::BulletEffect::None},
        {NamePrefabPool::LaserDroneBullet, NamePrefabPool::LaserDroneImpact, BulletBase::BulletEffect::None},
        {NamePrefabPool::TurretBulletSlow, NamePrefabPool::TurretBulletSlowHit, BulletBase::BulletEffect::Slow},
        {NamePrefabPool::TurretBulletFlame, NamePrefabPool::TurretBulletFlameHit, BulletBase::BulletEffect::Flame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.bullet)));
        engine::GameObject* go = eng().templates().Instantiate(ShotTemplates::PathOf(c.bullet));
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<BulletBase>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->nameHit, c.hit);
        EXPECT_EQ(b->bulletEffect, c.effect);
    }
}

TEST_F(ShotTemplatesTest, LentBoundsLimitOnTheSidesInUse) {
    engine::GameObject* level = eng().world().CreateObject("Level");
    auto* bounds = level->AddComponent<engine::CameraBounds>();
    // Holds only if no earlier test left its bounds lent, which is what the fixture's TearDown
    // takes care of.
    EXPECT_EQ(ProjectileBounds::Current(), nullptr);
    ProjectileBounds::Lend(bounds);
    EXPECT_EQ(ProjectileBounds::Current(), bounds);
    struct Case {
        engine::Vec2 p;
        bool outside;
    };
    // The limit itself still counts as inside: x = 10 passes and 10.01 does not. The last two
    // points each cross a different side, below and to the left.
    for (const Case& c : {Case{{0, 0}, false}, Case{{10, 0}, false}, Case{{10.01f, 0}, true}, Case{{0, -10.5f}, true},
                          Case{{-11, 3}, true}}) {
        EXPECT_EQ(ProjectileBounds::Outside(bounds, c.p), c.outside) << c.p.x << ", " << c.p.y;
    }
    // The point (-11, 3) was outside a moment ago. With the left side switched off it passes, so
    // that side alone had rejected it.
    bounds->useLeft = false;
    EXPECT_FALSE(ProjectileBounds::Outside(bounds, {-11, 3}));
    eng().world().Destroy(level);
    Frames(1);
    EXPECT_EQ(ProjectileBounds::Current(), nullptr);  // a destroyed level no longer limits
}

TEST_F(ShotTemplatesTest, LightningControllerMarksEveryPointAfterTheFirst) {
    Pools({NamePrefabPool::LightningMissleTrigger});
    // The farther zombie is spawned first, so the order of the line points checked below, a before
    // b, cannot come from the order of creation.
    shots::PushedZombie* b = Zombie({3, 0});
    shots::PushedZombie* a = Zombie({0, 0});
    engine::GameObject* go = eng().world().CreateObject("Lightning");
    auto* line = go->AddComponent<engine::LineRenderer>();
    auto* lc = go->AddComponent<LightningController>();
    lc->laserLinerender = line;
    lc->characterLayerMask = arena().MaskOf("Character");
    engine::GameObject* start = eng().world().CreateObject("Start");
    start->transform().SetPosition({-4, 0, 0});
    engine::GameObject* end = eng().world().CreateObject("End");
    // The collider of a has radius 0.4 and is offset by 0.4, so its centre is exactly this end
    // point.
    end->transform().SetPosition({0, 0.4f, 0});
    lc->SetStartPosTrans(&start->transform(), &end->transform());
    Frames(1, 0.02f);
    // start, end, a and b raised by 1: three markers, on the points after the first.
    ASSERT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->GetPosition(2), (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(line->GetPosition(3), (engine::Vec3{3, 1, 0}));
    ASSERT_EQ(lc->listLightningTriggerVfx.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lc->listLightningTriggerVfx[static_cast<size_t>(i)]->activeSelf());
        // Marker i belongs to point i + 1: marker 0 sits on the end point and marker 2 on the last
        // zombie.
        EXPECT_EQ(lc->listLightningTriggerVfx[static_cast<size_t>(i)]->transform().position(), line->GetPosition(i + 1));
    }
    // Aimed at nothing: two line points, every marker hidden, none made.
    end->transform().SetPosition({0, 8, 0});
    // At height 8 the end point is far from both colliders. The list keeps its three markers
    // switched off, so its size does not tell how many are showing.
    Frames(1, 0.02f);
    EXPECT_EQ(line->positionCount(), 2);
    ASSERT_EQ(lc->listLightningTriggerVfx.size(), 3u);
    for (const auto& m : lc->listLightningTriggerVfx) EXPECT_FALSE(m->activeSelf());
    (void)a;
    (void)b;
    lc->ClearLine();
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
