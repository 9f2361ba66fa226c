// The leaping zombie's melee blow: its "attack1" animation springs at the
// "jump" event and strikes at the later "attack" event; the blow lands at
// the strike, once.
#include <gtest/gtest.h>

#include <memory>

#include "combat/CharacterAnimationController.h"
#include "combat/JumpZombie.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "framework/core/EventDispatcher.h"
#include "support/SquadArena.h"

namespace {

using squadarena::RealZombies;

class JumpZombieBlowTest : public squadarena::SquadArenaTest {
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
    std::unique_ptr<RealZombies> zombies_;
};

// The time of the first event `name` of `animation`, or -1.
float EventTime(const engine::SkeletonData& data, const char* animation, const char* name) {
    if (const engine::SkeletonAnimationData* anim = data.FindAnimation(animation))
        for (const engine::SkeletonEvent& e : anim->events)
            if (e.name == name) return e.time;
    return -1;
}

TEST_F(JumpZombieBlowTest, TheBlowLandsAtTheAttackEventNotAtTheJump) {
    auto* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->ActiveStatus();
    m->CharacterCanMove(false);
    const int64_t full = m->currentHealth;
    squadarena::FakeZombieRoom room;
    // Within reach: it strikes instead of leaping.
    auto* z = dynamic_cast<JumpZombie*>(zombies_->SpawnLive(NamePrefabPool::ZombieJump, {1.0f, 0}, 1, &room));
    ASSERT_NE(z, nullptr);
    const engine::SkeletonData& data = *z->characterAnimationControl->characterSkeleton->skeleton.data();
    const float jumpAt = EventTime(data, "attack1", "jump");
    const float strikeAt = EventTime(data, "attack1", "attack");
    ASSERT_GE(jumpAt, 0);
    ASSERT_GT(strikeAt, jumpAt + 0.1f);  // far enough apart to tell them by frames

    ASSERT_TRUE(arena().RunUntil([&] { return z->isAttacking; }, 5));
    EXPECT_EQ(z->characterAnimationControl->currentAnimationState, "attack1");
    double elapsed = 0;
    const float dt = 1.0f / 60;
    ASSERT_TRUE(arena().RunUntil(
        [&] {
            if (m->currentHealth < full) return true;
            elapsed += dt;
            return false;
        },
        3, dt));
    const double jumpSeconds = jumpAt / z->attackSpeed, strikeSeconds = strikeAt / z->attackSpeed;
    EXPECT_GT(elapsed, (jumpSeconds + strikeSeconds) / 2) << "struck at the jump";
    EXPECT_LT(elapsed, strikeSeconds + 3 * dt);
    EXPECT_EQ(full - m->currentHealth, z->dame);  // one blow
}

}  // namespace
