// Projectiles: first-contact hits, what ends a flight, the rocket's blast,
// shurikens, the flame effect, misses going back to their pools, and a
// pooled projectile starting each flight afresh.
#include <gtest/gtest.h>

#include "combat/BulletController.h"
#include "combat/RocketController.h"
#include "combat/ShurikenController.h"
#include "engine/Log.h"
#include "engine/render/ParticleSystem.h"
#include "ShotFixture.h"

namespace {

using shots::PushedZombie;
using shots::RecordingBox;
using Trigger = BulletBase::TypeBulletTrigger;

// Records the end kinds it is given.
class EndRecordingBullet : public BulletController {
public:
    std::vector<Trigger> ends;
    void DestroyBullet(Trigger kind) override {
        ends.push_back(kind);
        BulletController::DestroyBullet(kind);
    }
};

class BulletTest : public shots::ShotTest {};

TEST_F(BulletTest, OnlyTheFirstOfTwoOverlappingZombiesIsHurt) {
    Pools({NamePrefabPool::PistolBullet0, NamePrefabPool::PistolBulletHit0});
    PushedZombie* first = Zombie({3, 0});
    PushedZombie* second = Zombie({3.2f, 0});
    BulletBase* b = Fire(NamePrefabPool::PistolBullet0, {0, 0.4f}, 0, 12, true);
    ASSERT_NE(b, nullptr);
    Seconds(0.3);
    const size_t total = first->hits.size() + second->hits.size();
    EXPECT_EQ(total, 1u);
    ASSERT_EQ(first->hits.size(), 1u);  // the collider made first is the first contact of the step
    EXPECT_EQ(first->hits[0].dame, 12);
    EXPECT_TRUE(first->hits[0].critical);
    EXPECT_FALSE(b->bulletTakeDame);
    EXPECT_EQ(b->rb->velocity().Length(), 0.0f);
    EXPECT_FALSE(b->myCollider->enabled());
    // Its hit effect shows at once; the projectile goes back 1 s after the hit, the effect after 3 s.
    EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 1);
    EXPECT_TRUE(b->gameObject().activeSelf());
    Seconds(1.0);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 1);
    Seconds(2.0);
    EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 0);
}

TEST_F(BulletTest, WhatEndsAFlightAndWhatItHurts) {
    struct Case {
        const char* what;
        const char* tag;   // "" = a plain collider
        bool wall;         // on the wall layer instead
        bool component;    // the box carries its hit component
        bool ends;
        Trigger kind;
        bool boxHurt;
    };
    const Case cases[] = {
        {"wood box", "WoodBoxBuff", false, true, true, Trigger::Decor, true},
        {"dynamite box", "DynamiteBox", false, true, true, Trigger::Decor, true},
        {"dynamite box without its component", "DynamiteBox", false, false, true, Trigger::Decor, false},
        {"wall", "", true, false, true, Trigger::Wall, false},
        {"untagged collider on another layer", "", false, false, false, Trigger::None, false},
    };
    Pools({NamePrefabPool::PistolBulletHit0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBox* box = nullptr;
        engine::GameObject* obstacle = nullptr;
        if (c.wall) {
            obstacle = arena().AddWall({3, 0}, {0.5f, 2});
        } else if (c.tag[0]) {
            box = Box({3, 0}, c.tag, c.component);
            if (!box) obstacle = lastBox_;
        } else {
            obstacle = eng().world().CreateObject("Plain");
            obstacle->SetLayer(arena().LayerOf("Character"));
            obstacle->transform().SetPosition({3, 0, 0});
            obstacle->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
        }
        // A hand-made projectile of the ordinary kind that records how it ended.
        engine::GameObject* go = eng().world().CreateObject("Probe");
        go->SetLayer(arena().LayerOf("Bullet"));
        auto* body = go->AddComponent<engine::PhysicsBody>();
        auto* box2 = go->AddComponent<engine::BoxCollider>();
        box2->SetSize({0.3f, 0.15f});
        box2->SetIsTrigger(true);
        auto* bullet = go->AddComponent<EndRecordingBullet>();
        bullet->rb = body;
        bullet->myCollider = box2;
        bullet->speed = 10;
        bullet->SetDame(7, false);
        bullet->MoveBullet();
        Seconds(0.5);
        EXPECT_EQ(!bullet->ends.empty(), c.ends);
        if (c.ends) {
            ASSERT_EQ(bullet->ends.size(), 1u);
            EXPECT_EQ(bullet->ends[0], c.kind);
        } else {
            EXPECT_GT(go->transform().position().x, 3.5f);  // flew on through
        }
        if (box) {
            EXPECT_EQ(box->hits, c.boxHurt ? std::vector<int64_t>{7} : std::vector<int64_t>{});
        }
        if (box) {
            eng().world().Destroy(&box->gameObject());
        }
        if (obstacle) eng().world().Destroy(obstacle);
        eng().world().Destroy(go);
        Seconds(0.05);
    }
}

TEST_F(BulletTest, PushAndSlowOnlyWhereSet) {
    Pools({NamePrefabPool::ShotgunBullet0, NamePrefabPool::ShotgunBulletHit0, NamePrefabPool::PistolBullet0,
           NamePrefabPool::PistolBulletHit0});
    PushedZombie* z = Zombie({3, 0});
    Fire(NamePrefabPool::ShotgunBullet0, {0, 0.4f}, 0);  // shotgun pellets push
    Seconds(0.3);
    ASSERT_EQ(z->pushes.size(), 1u);
    EXPECT_NEAR(z->pushes[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(z->pushes[0].y, 0.0f, 1e-5f);
    Fire(NamePrefabPool::PistolBullet0, {0, 0.4f}, 0);  // pistol bullets do not
    Seconds(0.3);
    EXPECT_EQ(z->hits.size(), 2u);
    EXPECT_EQ(z->pushes.size(), 1u);
}

TEST_F(BulletTest, ASlowShotPassesOnlyItsSlowFactor) {
    Pools({NamePrefabPool::TurretBulletSlow, NamePrefabPool::TurretBulletSlowHit});
    struct Case {
        float percent;
        float time;  // stored with the factor; the zombie's own slow time holds
    };
    for (const Case& c : {Case{0.8f, 1}, Case{0.3f, 9}}) {
        SCOPED_TRACE(c.percent);
        PushedZombie* z = Zombie({3, 0});
        BulletBase* b = Fire(NamePrefabPool::TurretBulletSlow, {0, 0.4f}, 0);
        ASSERT_NE(b, nullptr);
        b->SetSlowEffectConfig(c.percent, c.time);
        Seconds(0.3);
        ASSERT_EQ(z->hits.size(), 1u);
        EXPECT_FLOAT_EQ(z->currentPercentSlow, c.percent);
        Seconds(z->timeCountDownSlow + 0.1);
        EXPECT_FLOAT_EQ(z->currentPercentSlow, 0);
        eng().world().Destroy(&z->gameObject());
    }
}

TEST_F(BulletTest, EveryFlameHitGivesItsOwnFreshDebuff) {
    Pools({NamePrefabPool::TurretBulletFlame, NamePrefabPool::TurretBulletFlameHit});
    PushedZombie* z = Zombie({3, 0});
    BulletBase* first = Fire(NamePrefabPool::TurretBulletFlame, {0, 0.4f}, 0);
    ASSERT_NE(first, nullptr);
    first->SetFlameEffectConfig(2, 4, 30);  // read at the hit, so it holds for this flight
    Seconds(0.3);
    BulletBase* second = Fire(NamePrefabPool::TurretBulletFlame, {0, 0.4f}, 0);
    ASSERT_NE(second, nullptr);
    Seconds(0.3);
    ASSERT_EQ(z->debuffsApplied.size(), 2u);
    EXPECT_NE(z->debuffsApplied[0], z->debuffsApplied[1]);
    auto* applied = dynamic_cast<FlameDebuff*>(z->debuffsApplied[0].get());
    ASSERT_NE(applied, nullptr);
    EXPECT_FLOAT_EQ(applied->Duration, 2);
    EXPECT_EQ(applied->TickDamage, 30);
    EXPECT_NE(applied, first->debuff.get());  // the zombie gets a clone, never the kept one
    EXPECT_EQ(applied->zombie.get(), z);
    EXPECT_EQ(applied->character.get(), nullptr);
}

TEST_F(BulletTest, RocketHurtsTheStruckZombieTwiceAndEverythingInItsBlast) {
    Pools({NamePrefabPool::BazookaRocketBullet0, NamePrefabPool::BazookaRocketBulletHit0});
    PushedZombie* struck = Zombie({4, 0});
    PushedZombie* near = Zombie({4, 2.5f});   // within 3 of the blast
    PushedZombie* far = Zombie({4, -4.5f});   // out of reach
    RecordingBox* wood = Box({5.5f, 2}, "WoodBoxBuff");
    RecordingBox* dynamite = Box({4, 3}, "DynamiteBox");
    BulletBase* rocket = Fire(NamePrefabPool::BazookaRocketBullet0, {0, 0.4f}, 0, 40);
    ASSERT_NE(dynamic_cast<RocketController*>(rocket), nullptr);
    Seconds(0.5);
    ASSERT_EQ(struck->hits.size(), 2u);
    EXPECT_EQ(struck->hits[0].dame + struck->hits[1].dame, 80);
    EXPECT_EQ(struck->pushes.size(), 1u);  // the direct hit pushes, the blast does not
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(wood->hits, std::vector<int64_t>{40});
    EXPECT_EQ(dynamite->hits, std::vector<int64_t>{40});
    EXPECT_FALSE(static_cast<RocketController*>(rocket)->spriteObj->activeSelf());
}

TEST_F(BulletTest, RocketDetonatesOnAWallToo) {
    Pools({NamePrefabPool::BazookaRocketBullet0, NamePrefabPool::BazookaRocketBulletHit0});
    arena().AddWall({4, 0}, {0.5f, 4});
    PushedZombie* behind = Zombie({5.5f, -0.4f});  // behind the wall, within the radius
    Fire(NamePrefabPool::BazookaRocketBullet0, {0, 0.2f}, 0, 25);
    Seconds(0.5);
    ASSERT_EQ(behind->hits.size(), 1u);  // only the blast, through the wall
    EXPECT_EQ(behind->hits[0].dame, 25);
}

TEST_F(BulletTest, ShurikenSpinsByFacingAndAlwaysShowsThePistolHit) {
    Pools({NamePrefabPool::Shuriken0, NamePrefabPool::PistolBulletHit0, NamePrefabPool::AKBulletHit0});
    struct Case {
        bool isRight;
        bool canRotate;
        float end;  // expected end rotation of the spin
        int sign;   // of the star's rotation after a moment (0: paused)
    };
    for (const Case& c : {Case{true, true, -360, -1}, Case{false, true, 360, 1}, Case{true, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "isRight " << c.isRight << " canRotate " << c.canRotate);
        engine::GameObject* go = pools_->GetObject(NamePrefabPool::Shuriken0, engine::Vec3{0, 5, 0});
        auto* s = go->GetComponent<ShurikenController>();
        ASSERT_NE(s, nullptr);
        s->canRotate = c.canRotate;
        s->SetDame(5, false);
        const float endBefore = s->spinEndRotation();
        s->SetDirectionRotate(c.isRight);
        const float r0 = s->childObject->transform().localRotation();
        s->MoveBullet();
        Seconds(0.1);
        const float r = s->childObject->transform().localRotation();
        if (c.sign == 0) {
            EXPECT_FLOAT_EQ(s->spinEndRotation(), endBefore);  // untouched
            EXPECT_FLOAT_EQ(r, r0);                            // not turning
        } else {
            EXPECT_FLOAT_EQ(s->spinEndRotation(), c.end);
            EXPECT_FLOAT_EQ(r0, 0);  // every throw spins from upright
            EXPECT_GT(r * static_cast<float>(c.sign), 0.0f);
        }
        go->SetActive(false);
    }
    PushedZombie* z = Zombie({3, 0});
    BulletBase::ShotRequest r;
    r.bulletKey = NamePrefabPool::Shuriken0;
    r.hitKey = NamePrefabPool::AKBulletHit0;
    r.position = {0, 0.4f, 0};
    r.dame = 9;
    BulletBase* s = BulletBase::Fire(r);
    ASSERT_NE(s, nullptr);
    Seconds(0.5);
    EXPECT_EQ(z->hits.size(), 1u);
    EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 1);
    EXPECT_EQ(ActiveIn(NamePrefabPool::AKBulletHit0), 0);
    EXPECT_FALSE(static_cast<ShurikenController*>(s)->childObject->activeSelf());
}

TEST_F(BulletTest, AMissGoesBackAfterFiveSecondsOrOnLeavingTheBounds) {
    Pools({NamePrefabPool::PistolBullet0, NamePrefabPool::PistolBulletHit0});
    // A slow projectile that stays inside the room: back after 5 s of flight.
    engine::GameObject* go = pools_->GetObject(NamePrefabPool::PistolBullet0, engine::Vec3{0, 0, 0});
    auto* slow = go->GetComponent<BulletBase>();
    slow->speed = 0.5f;
    slow->SetDame(5, false);
    slow->MoveBullet();
    Seconds(4.9);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 0);  // no hit effect for a miss
    slow->speed = 50;

    // The lent level bounds: a fast shot is back as soon as it leaves them,
    // long before it would reach the room's wall.
    engine::GameObject* boundsObject = eng().world().CreateObject("Bounds");
    auto* bounds = boundsObject->AddComponent<engine::CameraBounds>();
    bounds->left = -3;
    bounds->right = 3;
    bounds->bottom = -3;
    bounds->top = 3;
    ProjectileBounds::Lend(bounds);
    struct Case {
        float angle;
        bool useSide;  // the side it leaves by is in use
    };
    for (const Case& c : {Case{0, true}, Case{90, true}, Case{180, true}, Case{270, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " side in use " << c.useSide);
        bounds->useRight = c.useSide;
        BulletBase* b = Fire(NamePrefabPool::PistolBullet0, {0, 0}, c.angle);
        ASSERT_NE(b, nullptr);
        // 50 units a second: out of the bounds within 0.1 s; the wall is 15 units away.
        Seconds(0.12);
        EXPECT_EQ(b->gameObject().activeSelf(), !c.useSide);
        Seconds(0.6);
        EXPECT_FALSE(b->inFlight());  // by then it left, or struck the room's wall
        Seconds(1.0);
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
    bounds->useRight = true;
    // A projectile's own bounds replace the lent ones.
    engine::GameObject* wide = eng().world().CreateObject("Wide");
    auto* own = wide->AddComponent<engine::CameraBounds>();
    own->left = own->bottom = -100;
    own->right = own->top = 100;
    BulletBase::ShotRequest r;
    r.bulletKey = NamePrefabPool::PistolBullet0;
    r.position = {0, 0, 0};
    r.angle = 0;
    r.flightBounds = own;
    BulletBase* b = BulletBase::Fire(r);
    Seconds(0.12);
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(BulletTest, APooledProjectileStartsEveryFlightAfresh) {
    Pools({NamePrefabPool::PistolBullet0, NamePrefabPool::PistolBulletHit0, NamePrefabPool::BazookaRocketBullet0,
           NamePrefabPool::BazookaRocketBulletHit0});
    // Only one projectile of each kind exists, so every shot reuses it.
    for (NamePrefabPool key : {NamePrefabPool::PistolBullet0, NamePrefabPool::BazookaRocketBullet0}) {
        SCOPED_TRACE(std::string(ToString(key)));
        const ParrentPoolInfo* pool = pools_->FindPool(key);
        ASSERT_NE(pool, nullptr);
        PushedZombie* z = Zombie({4, 0});
        BulletBase* first = Fire(key, {0, 0.4f}, 0, 10);
        ASSERT_NE(first, nullptr);
        Seconds(1.5);  // hit, then back in the pool
        ASSERT_FALSE(first->gameObject().activeSelf());
        ASSERT_FALSE(z->hits.empty());
        eng().world().Destroy(&z->gameObject());
        Seconds(0.05);

        // Fired again, upwards, it is the same object with nothing of the last flight.
        BulletBase* again = Fire(key, {-5, -5}, 90, 3);
        ASSERT_EQ(again, first);
        EXPECT_TRUE(again->bulletTakeDame);
        EXPECT_TRUE(again->myCollider->enabled());
        EXPECT_EQ(again->dame, 3);
        EXPECT_NEAR(again->rb->velocity().x, 0.0f, 1e-4f);
        EXPECT_NEAR(again->rb->velocity().y, again->speed, 1e-4f);
        EXPECT_FLOAT_EQ(again->flightTime(), 0);
        for (auto& ps : again->listParticle) {
            EXPECT_TRUE(ps->gameObject().activeSelf());
            EXPECT_TRUE(ps->isEmitting());
        }
        if (auto* rocket = dynamic_cast<RocketController*>(again)) {
            EXPECT_TRUE(rocket->spriteObj->activeSelf());
        }
        again->gameObject().SetActive(false);

        // A flight that timed out is not carried into the next one either.
        engine::GameObject* go = pools_->GetObject(key, engine::Vec3{0, 0, 0});
        auto* b = go->GetComponent<BulletBase>();
        ASSERT_EQ(b, first);
        const float speed = b->speed;
        b->speed = 0.2f;
        b->SetDame(1, false);
        b->MoveBullet();
        Seconds(5.1);
        ASSERT_FALSE(go->activeSelf());
        go = pools_->GetObject(key, engine::Vec3{0, 0, 0});
        b = go->GetComponent<BulletBase>();
        b->SetDame(1, false);
        b->MoveBullet();
        Seconds(4.0);
        EXPECT_TRUE(go->activeSelf());  // a fresh 5 s, not what was left of the last
        EXPECT_NEAR(b->rb->velocity().Length(), 0.2f, 1e-4f);  // one impulse: nothing adds up across flights
        b->speed = speed;
        go->SetActive(false);
    }
}

TEST_F(BulletTest, DamageBelowZeroCountsAsZero) {
    Pools({NamePrefabPool::PistolBullet0, NamePrefabPool::PistolBulletHit0});
    PushedZombie* z = Zombie({3, 0});
    RecordingBox* box = Box({3, 3}, "WoodBoxBuff");
    Fire(NamePrefabPool::PistolBullet0, {0, 0.4f}, 0, -40);
    Fire(NamePrefabPool::PistolBullet0, {0, 3}, 0, -1);
    Seconds(0.3);
    ASSERT_EQ(z->hits.size(), 1u);
    EXPECT_EQ(z->hits[0].dame, 0);
    EXPECT_EQ(box->hits, std::vector<int64_t>{0});
}

TEST_F(BulletTest, AShotFromAMissingPoolFiresNothingAndSaysWhy) {
    Pools({NamePrefabPool::PistolBulletHit0});
    struct Case {
        NamePrefabPool key;
        const char* line;
    };
    const Case cases[] = {
        {NamePrefabPool::AKBullet2, "BulletBase: no pool for key 'AKBullet2'; nothing fired"},
        {NamePrefabPool::None, "BulletBase: no pool for key 'None'; nothing fired"},
        // A pool whose objects are no projectiles (the hit effect's).
        {NamePrefabPool::PistolBulletHit0,
         "BulletBase: object of pool 'PistolBulletHit0' carries no projectile; nothing fired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine::LogCapture log;
        EXPECT_EQ(Fire(c.key, {0, 0}, 0), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.line), 1);
        EXPECT_EQ(ActiveIn(NamePrefabPool::PistolBulletHit0), 0);
    }
}

}  // namespace
