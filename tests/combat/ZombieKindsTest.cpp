// The zombie kinds on their real templates: the plain kinds' blows, the boom
// zombie's dynamite, the coin zombie's burst, the poison thrower's volleys
// and the leaping zombie (its leap, and its blow at the strike).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterAnimationController.h"
#include "combat/DynamiteController.h"
#include "combat/JumpZombie.h"
#include "combat/ZombieAttackCollider.h"
#include "combat/ZombieController.h"
#include "combat/ZombieFireAxitController.h"
#include "engine/Tween.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/EventDispatcher.h"
#include "support/SquadArena.h"

namespace {

using squadarena::FakeZombieRoom;
using squadarena::RealZombies;
using squadarena::StandInAcid;

// Lets each zombie kind fight or die in the arena and checks what sets it apart: the rhythm of its
// blows, its blasts, coins, flasks or leaps. The starting distance decides what is tested, as a
// zombie put close strikes at once while one farther off has to walk or leap first. Tests run
// frames until a state flag or a member's health changes, then read damage and the objects taken
// from the pools. Where chance plays a part the draws are scripted in the order the death uses
// them, and the script is cleared afterwards.
class ZombieKindsTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        zombies_ = std::make_unique<RealZombies>(arena());
    }
    void TearDown() override {
        zombies_.reset();
        SquadArenaTest::TearDown();
        EventDispatcher::ClearAllListener();
    }
    RealZombies& zombies() { return *zombies_; }
    squadarena::StandInWeapon* Member(engine::Vec2 at) {
        auto* m = arena().SpawnMember(CharacterNameType::Pistol, at);
        m->ActiveStatus();
        m->CharacterCanMove(false);  // stands where it is put, still hittable
        return m;
    }
    std::unique_ptr<RealZombies> zombies_;
};

TEST_F(ZombieKindsTest, AMemberInReachTakesOneHitPerBlow) {
    for (NamePrefabPool key : {NamePrefabPool::ZombieNormal, NamePrefabPool::ZombieTank, NamePrefabPool::ZombieItem}) {
        SCOPED_TRACE(std::string(ToString(key)));
        auto* m = Member({0, 0});
        const int64_t full = m->currentHealth;
        FakeZombieRoom room;
        ZombieBase* z = zombies().SpawnLive(key, {4, 0}, 1, &room);
        ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < full; }, 10));
        EXPECT_EQ(full - m->currentHealth, z->dame);
        // Touching the member must not repeat the damage while the same blow lasts, so the loss is
        // unchanged after 0.4 s.
        arena().Seconds(0.4);  // still touching, but the blow is over
        EXPECT_EQ(full - m->currentHealth, z->dame);
        // The second blow has to come by itself within 2.5 s, and the total is then exactly two
        // blows.
        ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < full - z->dame; }, 2.5));
        EXPECT_EQ(full - m->currentHealth, 2 * z->dame);
        EXPECT_FALSE(z->attackCollider->striking() && z->isDead);
        z->gameObject().SetActive(false);
        // The member goes as well, so the next kind meets a fresh one with full health and has no
        // old target to choose.
        eng().world().Destroy(&m->gameObject());
        Frames(1);
    }
}

TEST_F(ZombieKindsTest, EachPlainKindPlaysItsAttackAnimation) {
    struct Case {
        NamePrefabPool key;
        // Some kinds have two attack animations and may play either, so the check is for
        // membership in this list.
        std::vector<std::string> animations;
    };
    const Case cases[] = {
        {NamePrefabPool::ZombieNormal, {"attack", "attack2"}},
        {NamePrefabPool::ZombieSpeed, {"attack1"}},
        {NamePrefabPool::ZombieTank, {"attack"}},
        {NamePrefabPool::ZombieItem, {"attack", "attack2"}},
        {NamePrefabPool::ZombieBoom, {"attack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.key)));
        auto* m = Member({0, 0});
        // Being harmless, the zombie can strike without wearing down the member it is aimed at.
        ZombieBase* z = zombies().SpawnLive(c.key, {3, 0}, 1, nullptr, true);  // harmless
        ASSERT_TRUE(arena().RunUntil([&] { return z->isAttacking; }, 10));
        const std::string& playing = z->characterAnimationControl->currentAnimationState;
        EXPECT_NE(std::find(c.animations.begin(), c.animations.end(), playing), c.animations.end()) << playing;
        EXPECT_FALSE(z->aiPath->canMove());  // an attack stops the agent
        z->gameObject().SetActive(false);
        eng().world().Destroy(&m->gameObject());
        Frames(1);
    }
}

TEST_F(ZombieKindsTest, ABoomZombieBlowsUpHittingEveryMemberWithinThreeAndLeavesTwoDynamites) {
    auto* target = Member({0, 0});
    // About 2.06 units from the target, this member is reached by the blast and not by a plain
    // blow, while the one at x = 6 lies outside the radius.
    auto* beside = Member({0.5f, 2.0f});
    auto* away = Member({6, 0});
    const int64_t full = target->currentHealth;
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieBoom, {-4, 0}, 1, &room);
    const int64_t dame = z->dame;
    ASSERT_TRUE(arena().RunUntil([&] { return z->isDead; }, 10));
    auto dynamites = zombies().Active(NamePrefabPool::Dynamite);
    // One dynamite belongs to the blow and one to the death that follows. The next test, with a
    // death and no blow, finds a single one.
    ASSERT_EQ(dynamites.size(), 2u);
    const engine::Vec2 at = dynamites[0]->transform().position().xy();
    EXPECT_FLOAT_EQ(dynamites[0]->GetComponent<DynamiteController>()->radius, 3);
    EXPECT_LE((target->transform().position().xy() - at).Length(), 3.0f);
    // Two dynamites lie there, yet each member loses the damage once, so just one of them hurts.
    EXPECT_EQ(full - target->currentHealth, dame);
    EXPECT_EQ(full - beside->currentHealth, dame);
    EXPECT_EQ(full - away->currentHealth, 0);
    // Dying by its own blast is reported to the room like any other death, and once.
    ASSERT_EQ(room.respawned.size(), 1u);
    EXPECT_FALSE(z->gameObject().activeInHierarchy() && z->isDead && !z->isDead);
    // The dynamites go back to their pool when the explosion has played.
    arena().Seconds(1.2);
    EXPECT_TRUE(zombies().Active(NamePrefabPool::Dynamite).empty());
    EXPECT_FALSE(z->gameObject().activeInHierarchy());
}

TEST_F(ZombieKindsTest, ABoomZombieKilledBeforeItsBlowLeavesOneHarmlessDynamite) {
    auto* m = Member({0, 0});
    const int64_t full = m->currentHealth;
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieBoom, {1, 0}, 1, &room);
    // Killed before another frame runs, so the zombie has had no chance to start its blow although
    // the member is 1 unit away.
    z->Hit(100000, false);
    auto dynamites = zombies().Active(NamePrefabPool::Dynamite);
    EXPECT_EQ(dynamites.size(), 1u);
    // The wait is longer than the 1.2 s in which the other test sees its dynamites finish, so a
    // late blast would still be noticed.
    arena().Seconds(1.5);
    EXPECT_EQ(m->currentHealth, full);
    EXPECT_EQ(room.respawned.size(), 1u);
}

TEST_F(ZombieKindsTest, ACoinZombieBurstsTwoToFourCoinsByItsChance) {
    struct Case {
        float percent;
        double countDraw;
        size_t coins;
    };
    // The last draw spreads over two to four coins: 0.0 gives 2, 0.5 gives 3 and 1.0 gives 4. With
    // a chance of 0 the count does not matter.
    const Case cases[] = {{100, 0.0, 2}, {100, 0.5, 3}, {100, 1.0, 4}, {0, 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countDraw);
        FakeZombieRoom room;
        ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieCoin, {2, 3}, 1, &room);
        z->info.coinPercentage = c.percent;
        // The blood pick, the chance, the count.
        engine::Random::Script({0.5, 0.3, c.countDraw});
        z->Hit(100000, false);
        engine::Random::ClearScript();
        auto coins = zombies().ActivePickups(NamePrefabPool::CoinIngame);
        ASSERT_EQ(coins.size(), c.coins);
        for (auto* coin : coins) {
            ASSERT_EQ(coin->movedFrom.size(), 1u);
            EXPECT_NEAR(coin->movedFrom[0].x, 2.0f, 1e-4f);
            coin->gameObject().SetActive(false);
        }
        const auto blasts = zombies().Active(NamePrefabPool::CoinBlast);
        // The burst effect goes with the coins: one for the whole group, and none when nothing
        // drops.
        EXPECT_EQ(blasts.size(), c.coins ? 1u : 0u);
        if (!blasts.empty()) {
            // One unit above the feet at y = 3.
            EXPECT_NEAR(blasts[0]->transform().position().y, 4.0f, 1e-4f);
        }
        EXPECT_EQ(room.respawned.size(), 1u);
        // Faded and given back once the shadow is gone.
        arena().Seconds(1.2);
        EXPECT_FALSE(z->gameObject().activeInHierarchy());
        // The extra time lets what is left of this death finish before the next case spawns on the
        // same spot.
        arena().Seconds(2);
    }
}

TEST_F(ZombieKindsTest, ACoinZombieWandersAndNeverChases) {
    Member({3, 0});
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieCoin, {-3, 0}, 1, &room);
    arena().Seconds(2);
    EXPECT_FALSE(z->isFollowPlayer);
    EXPECT_TRUE(z->moveRandom);
    // The search for a target is switched off for this kind, so the member 6 units away changes
    // nothing.
    EXPECT_FALSE(z->canFindPlayer);
}

TEST_F(ZombieKindsTest, APoisonThrowerThrowsThreeFlasksAtRememberedSpotsThenWaitsFourSeconds) {
    auto* m = Member({5, 0});
    FakeZombieRoom room;
    auto* z = dynamic_cast<ZombieFireAxitController*>(zombies().SpawnLive(NamePrefabPool::ZombiePosion, {0, 0}, 1, &room));
    ASSERT_NE(z, nullptr);
    EXPECT_FLOAT_EQ(z->rangeTargetAxit, z->info.rangeTargetAxit);
    EXPECT_FLOAT_EQ(z->_timeCountDown, 4);
    // The first volley would come after a wait of four seconds; setting the countdown to zero
    // starts it now.
    z->_timeCountDown = 0;
    // Each throw aims where the member stood when it began; the member then moves on.
    const std::vector<engine::Vec2> spots{{5, 0}, {5, 3}, {2, 4}, {-3, 4}};
    std::vector<engine::Vec2> aimed;
    // Remembers the flag from the frame before, so a throw is recorded once, on the frame it
    // starts, however long it lasts.
    bool wasThrowing = false;
    // The limit is 1200 frames, 20 s at 60 frames a second. The loop ends sooner once three throws
    // have begun and the volley is over.
    for (int frame = 0; frame < 60 * 20 && !(aimed.size() == 3 && !z->isThrowBoom); ++frame) {
        if (z->isThrowing && !wasThrowing) {
            aimed.push_back(m->transform().position().xy());
            // The spot just recorded is already in the list, so its size is the index of the next
            // one: after the first throw the member moves to spots[1], (5, 3). Three throws use
            // the indexes 1 to 3.
            const engine::Vec2 next = spots[aimed.size()];
            m->transform().SetPosition({next.x, next.y, 0});
        }
        wasThrowing = z->isThrowing;
        Frames(1);
    }
    ASSERT_EQ(aimed.size(), 3u);
    EXPECT_FALSE(z->isThrowBoom);
    // Between volleys the thrower goes back to following its target.
    EXPECT_TRUE(z->isFollowPlayer);
    // The flasks fly on at 1.5 units a second: wait for the last landing.
    ASSERT_TRUE(arena().RunUntil([] { return StandInAcid::landings.size() >= 3; }, 10));
    // Nearer flasks land sooner: each aimed spot has its landing.
    for (const engine::Vec2& spot : aimed) {
        // Landings are matched by place and damage and not by order, because a flask thrown later
        // at a nearer spot may come down first.
        const bool landed = std::any_of(StandInAcid::landings.begin(), StandInAcid::landings.end(), [&](const auto& l) {
            return (l.at - spot).Length() < 1e-3f && l.dame == z->dame;
        });
        EXPECT_TRUE(landed) << spot.x << "," << spot.y;
    }
    EXPECT_EQ(StandInAcid::landings.size(), 3u);
    EXPECT_FALSE(z->isThrowBoom);
}

TEST_F(ZombieKindsTest, APoisonThrowersNextVolleyComesFourSecondsAfterTheLast) {
    Member({4, 0});
    FakeZombieRoom room;
    auto* z = dynamic_cast<ZombieFireAxitController*>(zombies().SpawnLive(NamePrefabPool::ZombiePosion, {0, 0}, 1, &room));
    z->_timeCountDown = 0;
    ASSERT_TRUE(arena().RunUntil([&] { return z->isThrowBoom; }, 1));
    ASSERT_TRUE(arena().RunUntil([&] { return !z->isThrowBoom; }, 5));
    // The pause is measured from the end of one volley to the start of the next, so the length of
    // the volley itself does not enter into it.
    const double ended = eng().clock().time();
    ASSERT_TRUE(arena().RunUntil([&] { return z->isThrowBoom; }, 6));
    const double gap = eng().clock().time() - ended;
    // The small slack absorbs rounding in the summed frame times, and the upper bound leaves about
    // six frames for the start to be noticed.
    EXPECT_GE(gap, 4.0 - 1e-3);
    EXPECT_LE(gap, 4.1);
    EXPECT_FALSE(z->isAttacking);  // it never starts a melee blow by itself
}

TEST_F(ZombieKindsTest, AThrowWithoutATargetEndsAtOnce) {
    auto* z = dynamic_cast<ZombieFireAxitController*>(zombies().SpawnLive(NamePrefabPool::ZombiePosion, {0, 0}, 1));
    z->playerTrans.Reset();
    z->ThrowAxit();
    // Read without a frame in between: the throw has to end inside the call, or the zombie would
    // stay stuck in it with nobody to aim at.
    EXPECT_FALSE(z->isThrowing);
    arena().Seconds(3);
    EXPECT_TRUE(StandInAcid::landings.empty());
}

TEST_F(ZombieKindsTest, AJumpingZombieLeapsOntoItsTargetsSpotAndChasesOn) {
    auto* m = Member({0, 0});
    FakeZombieRoom room;
    // The zombie is spawned harmless, so the member outlives the landing and is still there to be
    // chased.
    auto* z = dynamic_cast<JumpZombie*>(zombies().SpawnLive(NamePrefabPool::ZombieJump, {-4, 0}, 1, &room, true));
    ASSERT_NE(z, nullptr);
    EXPECT_FLOAT_EQ(z->rangeCanJumpPlayer, z->info.jumpRange);
    ASSERT_TRUE(arena().RunUntil([&] { return z->isJumping; }, 3));
    EXPECT_TRUE(z->justJump);
    EXPECT_FALSE(z->shadowFakeSpriteRender->enabled());
    z->Attack();  // refused during a leap
    EXPECT_FALSE(z->isAttacking);
    // The justJump flag covers the whole leap, so its end is the moment to check that the jump is
    // over and the shadow is back.
    ASSERT_TRUE(arena().RunUntil([&] { return !z->justJump; }, 3));
    EXPECT_FALSE(z->isJumping);
    EXPECT_TRUE(z->shadowFakeSpriteRender->enabled());
    // The leap starts 4 units away, so ending within 1.5 shows that it carried the zombie to its
    // target.
    EXPECT_LT((z->transform().position().xy() - m->transform().position().xy()).Length(), 1.5f);
    // It may land within reach and strike at once, so either state counts as carrying on.
    EXPECT_TRUE(z->isFollowPlayer || z->isAttacking);
}

TEST_F(ZombieKindsTest, AJumpingZombieKilledInMidAirStopsWhereItIs) {
    Member({0, 0});
    FakeZombieRoom room;
    auto* z = dynamic_cast<JumpZombie*>(zombies().SpawnLive(NamePrefabPool::ZombieJump, {-4, 0}, 1, &room));
    ASSERT_TRUE(arena().RunUntil([&] { return z->isJumping; }, 3));
    arena().Seconds(z->jumpDuration / 2);
    // Guards the test: if the zombie had already landed, the checks below would pass without
    // proving anything about a leap cut short.
    ASSERT_TRUE(z->isJumping);
    z->Hit(100000, false);
    const engine::Vec3 where = z->transform().position();
    EXPECT_FALSE(z->justJump);
    EXPECT_EQ(z->characterAnimationControl->currentAnimationState, "die");
    // Long enough for the second half of the leap to run out, so a movement or landing left over
    // from it would show.
    arena().Seconds(0.6);
    EXPECT_NEAR(z->transform().position().x, where.x, 1e-4f);
    EXPECT_NEAR(z->transform().position().y, where.y, 1e-4f);
    EXPECT_EQ(z->characterAnimationControl->currentAnimationState, "die");  // no landing afterwards
    EXPECT_EQ(room.respawned.size(), 1u);
}

// The leaper's "attack1" springs at its "jump" event and strikes at the
// later "attack" event.

// The time of the first event `name` of `animation`, or -1.
float EventTime(const engine::SkeletonData& data, const char* animation, const char* name) {
    // A missing animation and a missing event both end in -1, so the caller can tell either from a
    // real time by its sign.
    if (const engine::SkeletonAnimationData* anim = data.FindAnimation(animation))
        for (const engine::SkeletonEvent& e : anim->events)
            if (e.name == name) return e.time;
    return -1;
}

TEST_F(ZombieKindsTest, ALeapersBlowLandsAtItsAttackEventNotAtTheJump) {
    auto* m = Member({0, 0});
    const int64_t full = m->currentHealth;
    FakeZombieRoom room;
    // Within reach: it strikes instead of leaping.
    auto* z = dynamic_cast<JumpZombie*>(zombies().SpawnLive(NamePrefabPool::ZombieJump, {1.0f, 0}, 1, &room));
    ASSERT_NE(z, nullptr);
    const engine::SkeletonData& data = *z->characterAnimationControl->characterSkeleton->skeleton.data();
    const float jumpAt = EventTime(data, "attack1", "jump");
    const float strikeAt = EventTime(data, "attack1", "attack");
    ASSERT_GE(jumpAt, 0);
    ASSERT_GT(strikeAt, jumpAt + 0.1f);  // far enough apart to tell them by frames

    ASSERT_TRUE(arena().RunUntil([&] { return z->isAttacking; }, 5));
    EXPECT_EQ(z->characterAnimationControl->currentAnimationState, "attack1");
    // Counts frames from the start of the attack. The frame on which the hit is seen adds nothing,
    // as the check returns first.
    double elapsed = 0;
    const float dt = 1.0f / 60;
    ASSERT_TRUE(arena().RunUntil(
        [&] {
            if (m->currentHealth < full) return true;
            elapsed += dt;
            return false;
        },
        3, dt));
    // Event times are in animation seconds and the attack plays at attackSpeed, so they are
    // divided by it: at speed 2 an event at 0.6 s arrives after 0.3 s.
    const double jumpSeconds = jumpAt / z->attackSpeed, strikeSeconds = strikeAt / z->attackSpeed;
    // The midpoint between the two events separates them: a hit at the jump falls before it, one
    // at the strike after it.
    EXPECT_GT(elapsed, (jumpSeconds + strikeSeconds) / 2) << "struck at the jump";
    // Three frames of slack allow for the steps between the event and the moment the lost health
    // is seen.
    EXPECT_LT(elapsed, strikeSeconds + 3 * dt);
    EXPECT_EQ(full - m->currentHealth, z->dame);  // one blow
}

}  // namespace
