// The charging boss: one attack in five is a charge from up to 5 units at
// any height, thrown at the target with the body solid; the others are a
// melee strike within the attack range and 1 unit of height.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/combat/BossFixture.h"

namespace {

using bossfixture::BossTest;
using bossfixture::Clip;

// Gives an empty name when there is no skeleton or nothing plays on the track, so a comparison
// with "idle" or "attack" simply fails instead of dereferencing null.
std::string Track0(ZombieBase& boss) {
    const engine::TrackEntry* e = boss.mainSkeleton ? boss.mainSkeleton->state.GetCurrent(0) : nullptr;
    return e ? e->name() : std::string();
}

// Every test here needs a running progress, so it is started once, after the base set-up has
// created the pools and the recording objects.
class Boss10Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        StartProgress();
    }
    Boss10ZombieController* Spawn(engine::Vec2 at = {0, 0}) {
        return SpawnBoss<Boss10ZombieController>(BossType::Boss_10, 1, &room, at);
    }
    // A stand-in target `offset` away from the boss.
    engine::GameObject* TargetAt(ZombieBase& boss, engine::Vec2 offset) {
        // The offset counts from where the boss stands now, not from its spawn point, because
        // spawning has already run a frame.
        engine::GameObject* t = eng().world().CreateObject("Target");
        const engine::Vec3 p = boss.transform().position();
        t->transform().SetPosition({p.x + offset.x, p.y + offset.y, 0});
        return t;
    }
};

TEST_F(Boss10Test, TheNextAttackIsAChargeWhenTheDrawIsAtMostOneFifth) {
    auto* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    struct Case {
        double unit;
        bool charge;
    };
    // The limit belongs to the charge: 0.2 still charges and 0.2001 already strikes. The ends 0
    // and 1 of the range are covered as well.
    for (const Case& c : {Case{0.0, true}, Case{0.2, true}, Case{0.2001, false}, Case{0.7, false}, Case{1.0, false}}) {
        SCOPED_TRACE(c.unit);
        // The scripted value has to be in place before the call, which takes it as its draw.
        engine::Random::Script({c.unit});
        boss->RandomAttackAnim();
        EXPECT_EQ(boss->attack, c.charge ? "attack" : "attack2");
    }
    // Unscripted, about one attack in five is a charge.
    int charges = 0;
    // The tolerance accepts 340 to 460 charges out of 2000. The share's standard deviation is
    // about 0.009, so 0.03 is more than three of them and chance alone rarely fails the test.
    for (int i = 0; i < 2000; ++i) {
        boss->RandomAttackAnim();
        charges += boss->IsChargeNext();
    }
    EXPECT_NEAR(charges / 2000.0, 0.2, 0.03);
}

TEST_F(Boss10Test, TheChargeStartsWithinFiveUnitsAtAnyHeightTheStrikeOnlyLevelAndInRange) {
    struct Case {
        const char* what;
        bool charge;
        engine::Vec2 offset;  // target from the boss
        // Whether the check should start the attack. The offset {3, 4} is exactly 5 long and still
        // counts for the charge. The offset {0, 4} would do for a charge, but a strike fails there
        // twice: 4 is beyond the range of 2.5 and above the height of 1.
        bool attacks;
    };
    // The boss's table gives an attack range of 2.5.
    const Case cases[] = {
        {"charge, high above", true, {0, 4.9f}, true},
        {"charge, diagonal at 5", true, {3, 4}, true},
        {"charge, just beyond 5", true, {5.1f, 0}, false},
        {"strike, level and near", false, {2.4f, 0.5f}, true},
        {"strike, near but 1.5 higher", false, {1, 1.5f}, false},
        {"strike, level but beyond range", false, {3, 0}, false},
        {"strike, within charge range only", false, {0, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* boss = Spawn();
        ASSERT_NE(boss, nullptr);
        // The strike cases are chosen around this range; if the boss's table changes, the test
        // stops here instead of failing in cases that no longer fit.
        ASSERT_FLOAT_EQ(boss->rangeCanAttackPlayer, 2.5f);
        // Set by hand so that no random draw decides which of the two rules the case tests.
        boss->attack = c.charge ? "attack" : "attack2";
        boss->playerTrans = TargetAt(*boss, c.offset);
        boss->isFollowPlayer = true;
        boss->CheckEnemyFollowPlayer();
        EXPECT_EQ(boss->IsAttacking(), c.attacks);
        // Switches this case's boss off before the next one is spawned, so that it takes no
        // further part.
        boss->gameObject().SetActive(false);
    }
}

TEST_F(Boss10Test, TheChargeThrowsTheSolidBodyAtTheTargetThenTheBossStandsAndDrawsAgain) {
    auto* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->myCollider);
    EXPECT_TRUE(boss->myCollider->isTrigger()) << "the boss walks through the squad";
    // The offset is 5 long, so the unit direction expected below is -3/5 and 4/5, that is -0.6 and
    // 0.8.
    boss->playerTrans = TargetAt(*boss, {-3, 4});
    boss->attack = "attack";
    // Drops the sounds started during the spawn, so that the list below holds the attack's alone.
    audio().ClearStarts();
    boss->Attack();
    EXPECT_FALSE(boss->myCollider->isTrigger());
    EXPECT_EQ(OwnSounds(), std::vector<std::string>{Clip("Boss10ZombieAttack1")});
    EXPECT_EQ(Track0(*boss), "attack");
    // The stopped path agent does not cancel the throw: a few steps later
    // the boss flies at the target, fast.
    arena().Frames(3);
    const engine::Vec2 v = boss->myRigidbody->velocity();
    // An impulse changes the speed by impulse divided by mass; half of that is asked for, which
    // leaves room for loss over the three frames. The check is fatal because the next lines divide
    // by the length.
    ASSERT_GT(v.Length(), 0.5f * Boss10ZombieController::kChargeImpulse / boss->myRigidbody->mass());
    EXPECT_NEAR(v.x / v.Length(), -0.6f, 1e-3);
    EXPECT_NEAR(v.y / v.Length(), 0.8f, 1e-3);

    arena().Seconds(0.3);
    EXPECT_LT(boss->transform().position().x, -0.5f) << "it moved towards the target";
    // Scripted while the charge is still running, because the boss draws its next attack when this
    // one ends. As 0.9 is above 0.2, the result is "attack2".
    engine::Random::Script({0.9});  // the next draw: a strike
    ASSERT_TRUE(arena().RunUntil([&] { return Track0(*boss) == "idle"; }, 1.5));
    EXPECT_TRUE(boss->myCollider->isTrigger());
    EXPECT_EQ(boss->attack, "attack2");
    EXPECT_FLOAT_EQ(boss->myRigidbody->velocity().Length(), 0);
}

TEST_F(Boss10Test, WithoutATargetTheChargeGoesTheWayTheBossFaces) {
    auto* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    // Without a target only the facing is left to give the direction, which the sign of the scale
    // then turns round.
    boss->playerTrans.Reset();
    EXPECT_EQ(boss->ChargeDirection(), (engine::Vec2{1, 0}));
    boss->SetScale(-1);
    EXPECT_EQ(boss->ChargeDirection(), (engine::Vec2{-1, 0}));
    // On the target itself: no push at all.
    boss->playerTrans = TargetAt(*boss, {0, 0});
    // The difference to the target has no length here, so the result must be a plain zero vector
    // and not the outcome of a division by zero.
    EXPECT_EQ(boss->ChargeDirection(), (engine::Vec2{0, 0}));
}

TEST_F(Boss10Test, TheStrikeStaysATriggerAndPlaysItsOwnSound) {
    auto* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    boss->playerTrans = TargetAt(*boss, {1, 0});
    boss->attack = "attack2";
    audio().ClearStarts();
    boss->Attack();
    EXPECT_TRUE(boss->myCollider->isTrigger());
    EXPECT_FLOAT_EQ(boss->myRigidbody->velocity().Length(), 0);
    EXPECT_EQ(OwnSounds(), std::vector<std::string>{Clip("Boss10ZombieAttack2")});
    EXPECT_EQ(Track0(*boss), "attack2");
}

TEST_F(Boss10Test, ARevivePutsTheChargingBossBackToATriggerWithAFreshDraw) {
    auto* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    boss->playerTrans = TargetAt(*boss, {2, 0});
    boss->attack = "attack";
    boss->Attack();
    // Makes sure the body really is solid before the event, so that the trigger seen afterwards is
    // the work of the revive.
    ASSERT_FALSE(boss->myCollider->isTrigger());
    engine::Random::Script({0.1});  // the revive's draw: a charge again
    EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr);
    EXPECT_TRUE(boss->myCollider->isTrigger());
    EXPECT_FALSE(boss->IsAttacking());
    EXPECT_EQ(boss->attack, "attack");
    // The first revive draws "attack", the value the boss already had, which alone would not prove
    // a new draw. With 0.5 the second one must change it to "attack2".
    engine::Random::Script({0.5});
    EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr);
    EXPECT_EQ(boss->attack, "attack2");
}

}  // namespace
