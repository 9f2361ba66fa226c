// The winged boss: its wings loop on track 1 from each initialisation to its
// death; at the end of "die" it leaves a green burst that goes back to its
// pool only once its particles have played.
#include <string>

#include <gtest/gtest.h>

#include "combat/BossHitGreenEffect.h"
#include "engine/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/combat/BossFixture.h"

namespace {

using bossfixture::BossTest;
using bossfixture::Clip;

// Gives an empty name for a missing skeleton or an empty track, which is how the test below sees
// that the wings have stopped.
std::string Track(ZombieBase& boss, int track) {
    const engine::TrackEntry* e = boss.mainSkeleton ? boss.mainSkeleton->state.GetCurrent(track) : nullptr;
    return e ? e->name() : std::string();
}

TEST_F(BossTest, TheWingsLoopOverEveryBodyAnimationUntilDeath) {
    StartProgress();
    auto* boss = SpawnBoss<Boss12ZombieController>(BossType::Boss_12, 1, &room);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Track(*boss, 1), "wing");
    ASSERT_NE(boss->mainSkeleton->state.GetCurrent(1), nullptr);
    EXPECT_TRUE(boss->mainSkeleton->state.GetCurrent(1)->loop);

    // One draw from each end of the range. The test does not say which attack a draw picks; it
    // compares track 0 with what the boss reports as its last attack, and expects the same sound
    // for both.
    for (double unit : {0.0, 0.99}) {
        audio().ClearStarts();
        engine::Random::Script({unit});
        boss->Attack();
        EXPECT_EQ(Track(*boss, 0), boss->lastAttack());
        EXPECT_EQ(Track(*boss, 1), "wing");
        EXPECT_EQ(OwnSounds(), std::vector<std::string>{Clip("Boss1ZombieAttack1")});
        // Waits until the body is idle again, so the next attack does not start in the middle of
        // this one.
        ASSERT_TRUE(arena().RunUntil([&] { return Track(*boss, 0) == "idle"; }, 2));
    }
    arena().Seconds(2);  // more than three wing loops
    EXPECT_EQ(Track(*boss, 1), "wing");

    // A hit for all the health left kills at once; the second argument marks it as not critical.
    boss->Hit(boss->currentHealth, false);
    // Death has to empty the wing track, while "die" plays on track 0.
    EXPECT_EQ(Track(*boss, 1), "");
    EXPECT_EQ(Track(*boss, 0), "die");
}

TEST_F(BossTest, TheGreenBurstOutlastsTheBossAndGoesBackWhenItsParticlesHavePlayed) {
    StartProgress();
    // Spawned away from the origin, so a burst left at the world's origin would not pass the
    // position check.
    auto* boss = SpawnBoss<Boss12ZombieController>(BossType::Boss_12, 1, &room, {2, 1});
    ASSERT_NE(boss, nullptr);
    boss->Hit(boss->currentHealth, false);
    // Taken at death, as the burst is expected 2 units above this point.
    const engine::Vec3 at = boss->transform().position();
    EXPECT_EQ(boss->hitEffect(), nullptr) << "not before \"die\" ends";

    ASSERT_TRUE(arena().RunUntil([&] { return boss->hitEffect() != nullptr; }, 1.7));
    // Kept in a variable of its own so the burst can still be watched after the boss has been
    // switched off.
    engine::GameObject* burst = boss->hitEffect();
    EXPECT_EQ(burst->name(), "BossHitGreen");
    EXPECT_NEAR(burst->transform().position().x, at.x, 1e-4);
    EXPECT_NEAR(burst->transform().position().y, at.y + 2, 1e-4);
    auto* effect = burst->GetComponent<BossHitGreenEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->particles->isPlaying());

    // The order matters: the boss goes back first, with the burst still active and holding
    // particles, and the burst follows only when its particle count has reached 0.
    ASSERT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 1.2));
    EXPECT_TRUE(burst->activeSelf()) << "the burst is not handed back with the boss";
    EXPECT_GT(effect->particles->particleCount(), 0);
    ASSERT_TRUE(arena().RunUntil([&] { return !burst->activeSelf(); }, 2));
    EXPECT_EQ(effect->particles->particleCount(), 0);

    // Spawned again, the wings are back.
    auto* again = SpawnBoss<Boss12ZombieController>(BossType::Boss_12, 1, &room);
    // The pool hands out the very same object, so the checks below show that a new spawn restarts
    // the wings and forgets the old burst.
    ASSERT_EQ(again, boss);
    EXPECT_EQ(Track(*again, 1), "wing");
    EXPECT_EQ(again->hitEffect(), nullptr);
}

}  // namespace
