// The drone in the arena: whom it targets, what its bullets carry, that it
// holds fire without a target, how it follows, and its laser skill cycle.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "combat/DroneController.h"
#include "combat/DroneTemplates.h"
#include "combat/LaserBeam.h"
#include "combat/LaserDroneController.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "support/SquadArena.h"
#include "support/WeaponPools.h"

namespace {

using squadarena::StandInZombie;

class DroneTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        weapontest::StartWeaponPools(eng());
    }

    // Runs one frame before handing out the controller, so whatever a test sets on it comes after
    // the drone's first frame. A failed instantiation is recorded and gives null, which callers
    // must assert on before use.
    DroneController* Drone(engine::Vec2 at = {0, 0}) {
        engine::InstantiateOptions o;
        o.position = engine::Vec3{at.x, at.y, 0};
        engine::GameObject* go = eng().templates().Instantiate(DroneTemplates::kDrone, nullptr, o);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        arena().Frames(1);
        return go->GetComponent<DroneController>();
    }
    static size_t Bullets() { return weapontest::TakenCount(NamePrefabPool::LaserDroneBullet); }
};

TEST_F(DroneTest, TargetsOnlyVisibleZombiesInSight) {
    struct Case {
        const char* name;
        bool onScreen;
        bool walled;
        bool targeted;
    };
    const Case cases[] = {
        {"visible, clear line", true, false, true},
        {"off screen", false, false, false},
        {"behind a wall", true, true, false},
    };
    // Each case destroys its own drone, zombie and wall and then runs a frame, so the next drone
    // cannot pick a zombie left from the case before.
    for (const Case& c : cases) {
        DroneController* drone = Drone({-6, 0});
        ASSERT_NE(drone, nullptr);
        StandInZombie* z = arena().SpawnZombie({2, -1}, c.onScreen);
        // The line from the drone at (-6, 0) to the zombie at (2, -1) crosses x = -2 at y = -0.5,
        // well inside the wall's height.
        engine::GameObject* wall = c.walled ? arena().AddWall({-2, 0}, {0.5f, 6}) : nullptr;
        const size_t before = Bullets();
        const float muzzleAngle = drone->posSpawnBullet->transform().rotation();
        arena().Seconds(1);
        EXPECT_EQ(drone->zombieTransformTarget.get() == &z->gameObject(), c.targeted) << c.name;
        EXPECT_EQ(Bullets() > before, c.targeted) << c.name;
        if (!c.targeted) {
            // No target: no turn, no bullets.
            EXPECT_EQ(drone->posSpawnBullet->transform().rotation(), muzzleAngle) << c.name;
        }
        eng().world().Destroy(&drone->gameObject());
        eng().world().Destroy(&z->gameObject());
        if (wall) eng().world().Destroy(wall);
        arena().Frames(1);
    }
}

TEST_F(DroneTest, BulletsCarrySevenToTenAndFourteenToThirtyOnCriticals) {
    struct Case {
        float critPercent;
        int64_t lo, hi;
        bool critical;
    };
    // The critical range runs from twice the lowest plain hit (2 x 7 = 14) to three times the
    // highest (3 x 10 = 30). Chances of 0 and 100 percent leave no mixed results, so every hit can
    // be held to one range.
    for (const Case& c : {Case{0, 7, 10, false}, Case{100, 14, 30, true}}) {
        DroneController* drone = Drone({-6, 0});
        ASSERT_NE(drone, nullptr);
        drone->SetDame(10);
        drone->percentCriticalDamage = c.critPercent;
        drone->angleInscreaseRandomBullet = 0;  // keep the stream on the zombie
        StandInZombie* z = arena().SpawnZombie({2, -1}, true, 0.8f);
        arena().Seconds(3);
        ASSERT_GE(z->hits.size(), 10u);
        std::set<int64_t> seen;
        for (const auto& hit : z->hits) {
            EXPECT_GE(hit.dame, c.lo);
            EXPECT_LE(hit.dame, c.hi);
            EXPECT_EQ(hit.critical, c.critical);
            seen.insert(hit.dame);
        }
        // A fixed damage would pass the range checks, so several different values are required.
        // The plain range holds just four, 7 to 10, and three of them are enough here.
        EXPECT_GE(seen.size(), 3u);
        eng().world().Destroy(&drone->gameObject());
        eng().world().Destroy(&z->gameObject());
        arena().Seconds(BulletBase::kReturnDelay + 5.5);  // no bullet of this case is left
    }
}

TEST_F(DroneTest, RandomDameFollowsItsThreeBands) {
    DroneController* drone = Drone();
    ASSERT_NE(drone, nullptr);
    struct Case {
        int dame;
        int64_t lo, hi;
    };
    // A dame of 10 rolls 7 to 10, while 3 rolls 1 to 3 because the result does not fall below 1.
    // For 1, zero and negative values the roll is 1.
    for (const Case& c : {Case{10, 7, 10}, Case{3, 1, 3}, Case{1, 1, 1}, Case{0, 1, 1}, Case{-5, 1, 1}}) {
        drone->SetDame(c.dame);
        std::set<int64_t> seen;
        for (int i = 0; i < 300; ++i) {
            const int64_t d = drone->RandomDame();
            EXPECT_GE(d, c.lo) << c.dame;
            EXPECT_LE(d, c.hi) << c.dame;
            seen.insert(d);
        }
        // Together with the range checks, this count proves that both ends and every whole number
        // between them occur: 10 - 7 + 1 = 4 values for a dame of 10.
        EXPECT_EQ(static_cast<int64_t>(seen.size()), c.hi - c.lo + 1) << c.dame;
    }
}

TEST_F(DroneTest, FiresTenTimesASecondAndStopsOnStopAll) {
    DroneController* drone = Drone({-6, 0});
    ASSERT_NE(drone, nullptr);
    arena().SpawnZombie({2, -1});
    arena().Seconds(0.25);  // the first search
    const size_t start = Bullets();
    ASSERT_GT(start, 0u);
    // A shot every 0.1 + 1/60 = 0.117 s gives about 17.1 bullets in two seconds, so 16 to 19 pass.
    // Twenty, the count without the extra frame, would fail.
    arena().Seconds(2);
    // One bullet per 0.1 s, and the timer counts the frame it fires in too.
    EXPECT_NEAR(static_cast<double>(Bullets() - start), 2 / (0.1 + 1.0 / 60), 2.0);
    // The zombie stays in sight throughout, so the silence comes from the stop and not from a lost
    // target, and the same drone must fire again once resumed.
    drone->StopAll();
    const size_t stopped = Bullets();
    arena().Seconds(1);
    EXPECT_EQ(Bullets(), stopped);
    drone->ResumeActive();
    arena().Seconds(0.5);
    EXPECT_GT(Bullets(), stopped);
}

TEST_F(DroneTest, HoversAboveWhatItFollows) {
    DroneController* drone = Drone({0, 0});
    ASSERT_NE(drone, nullptr);
    engine::GameObject* owner = eng().world().CreateObject("Owner");
    owner->transform().SetPosition({4, -2, 0});
    drone->SetCharacterFollow(&owner->transform());
    // Three seconds let the drone settle. It ends at the owner's x and 3.5 above its y: -2 + 3.5 =
    // 1.5.
    arena().Seconds(3);
    const engine::Vec3 p = drone->transform().position();
    EXPECT_NEAR(p.x, 4, 0.05f);
    EXPECT_NEAR(p.y, 1.5f, 0.05f);
}

TEST_F(DroneTest, SkillWaitsForATargetThenRunsItsLasers) {
    DroneController* drone = Drone({0, 0});
    ASSERT_NE(drone, nullptr);
    ASSERT_EQ(drone->listLaser.size(), 3u);
    EXPECT_GE(drone->maxTimeUseSkillLaserBeam, 5);
    EXPECT_LE(drone->maxTimeUseSkillLaserBeam, 10);
    // One second more than the drawn waiting time, so the skill is due and the missing target is
    // all that holds it back.
    arena().Seconds(drone->maxTimeUseSkillLaserBeam + 1);
    EXPECT_FALSE(drone->usingSkill);  // no target yet: the cycle waits
    for (const auto& laser : drone->listLaser) EXPECT_FALSE(laser->isRotate);

    arena().SpawnZombie({3, -1});
    // Much shorter than the minimum wait of 5 s: the skill must start soon after a target appears,
    // without waiting through another cycle.
    arena().Seconds(0.4);
    ASSERT_TRUE(drone->usingSkill);
    for (size_t k = 0; k < drone->listLaser.size(); ++k) {
        LaserDroneController* laser = drone->listLaser[k].get();
        EXPECT_TRUE(laser->isRotate);
        ASSERT_TRUE(laser->laserBeam);
        EXPECT_TRUE(laser->laserBeam->GetIsActive());
        EXPECT_EQ(laser->dame, drone->dame);
    }
    // The skill began somewhere within the 0.4 s above, so a full duration counted from here is
    // sure to pass its end.
    arena().Seconds(drone->timeSkillLaserBeam + 0.1);
    EXPECT_FALSE(drone->usingSkill);
    for (const auto& laser : drone->listLaser) {
        EXPECT_FALSE(laser->isRotate);
        EXPECT_FALSE(laser->laserBeam->GetIsActive());
    }
}

TEST_F(DroneTest, LaserEndRunsOnItsEllipseAndIsCutOnlyWellBelowItsOrigin) {
    DroneController* drone = Drone({0, 6});
    ASSERT_NE(drone, nullptr);
    LaserDroneController* laser = drone->listLaser.at(0).get();
    laser->detectLayer = arena().MaskOf("Wall");
    laser->ActiveSkill();
    laser->SetAngle(0);
    // Radius 0 at first: the end sits 4 below the centre.
    arena().Frames(1);
    EXPECT_NEAR(laser->posX, 0, 1e-3);
    EXPECT_NEAR(laser->posY, 2, 1e-3);
    // The radius grows to 8 and then swings between 3 and 8.
    float lowest = 100, highest = 0;
    // Twelve seconds of frames, of which the first five are left out as the growth from 0 to 8.
    // Sampling them would put the lowest radius below 3.
    for (int i = 0; i < 60 * 12; ++i) {
        arena().Frames(1);
        if (i > 60 * 5) {
            lowest = std::min(lowest, laser->curentRotationRadius);
            highest = std::max(highest, laser->curentRotationRadius);
        }
    }
    EXPECT_NEAR(lowest, 3, 0.1f);
    EXPECT_NEAR(highest, 8, 0.1f);

    // At radius 0 the end lies straight down, 4 below the origin. A wall
    // well below the origin cuts the beam there...
    engine::GameObject* deep = arena().AddWall({0, 3}, {4, 0.4f});
    // Starting the skill again brings the radius back to 0, which puts the end under the origin
    // whatever the angle was. The wall's top is at 3 + 0.2 = 3.2, which is 2.8 below the origin,
    // so the beam stops there.
    laser->ActiveSkill();
    arena().Frames(1);
    EXPECT_NEAR(laser->posX, 0, 1e-3);
    EXPECT_NEAR(laser->posY, 3.2f, 0.02f);
    // ...but the first wall met less than 1 unit below it does not, and
    // the beam then runs to its ellipse point.
    arena().AddWall({0, 5.5f}, {0.2f, 0.2f});
    // This wall's top is at 5.6, only 0.4 below the origin. The deep wall still stands beneath it,
    // yet the end reaches y = 2, so a near first hit also keeps the walls behind it from cutting
    // the beam.
    laser->ActiveSkill();
    arena().Frames(1);
    EXPECT_NEAR(laser->posY, 2, 1e-3);
    (void)deep;
}

}  // namespace
