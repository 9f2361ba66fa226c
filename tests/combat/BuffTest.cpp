// Buffs and debuffs on a squad member and on a zombie: their start, ticks
// and end, replacement by a newer one of the same name, the shields they
// meet, and the time scale they run on.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SurvivalFixture.h"

namespace survivaltest {
namespace {

// The frames (counted from the one after Apply) in which `value` changed,
// with the value after each.
template <class Read>
std::vector<std::pair<int, int64_t>> Changes(int frames, Read read, const std::function<void()>& frame) {
    std::vector<std::pair<int, int64_t>> out;
    // The starting value is read before the first frame, so a change made by Apply itself is not
    // reported, only what the frames do.
    int64_t last = read();
    for (int i = 1; i <= frames; ++i) {
        frame();
        const int64_t now = read();
        // Values are compared once a frame: two changes within one frame come out as a single
        // entry, and changes that cancel out leave none.
        if (now != last) out.push_back({i, now});
        last = now;
    }
    return out;
}

class BuffTest : public SurvivalTest {
protected:
    void Frame() { Frames(1, kDt); }
};

TEST_F(BuffTest, AHealthBuffHealsAtOnceThenEveryPeriodIncludingTheHealDueAtItsEnd) {
    TestMember* m = MakeMember(1000);
    m->currentHealth = 100;
    // The heal is a percentage of full health: 12.5 % of 1000 gives 125 a tick. No variable here
    // keeps the buff, so the member must share its ownership for it to live on.
    std::make_shared<HealthBuff>(2, 4, 12.5f)->Apply(m, nullptr);
    EXPECT_TRUE(m->buffHealthVFX) << "its effect goes on when applied";
    // Frame 1 takes it into the list, frame 2 is its first update; then every
    // 0.5 s (4 frames of 0.125 s), the last at 2 s, in its final frame.
    const auto changes = Changes(24, [m] { return m->currentHealth; }, [this] { Frame(); });
    // Five heals of 125 take 100 to 725. The first gap is three frames, not four, because frame 2
    // already adds its own 0.125 s: 0.5 s is reached in frame 5, 1 s in frame 9 and 2 s in frame
    // 17.
    const std::vector<std::pair<int, int64_t>> expected = {{2, 225}, {5, 350}, {9, 475}, {13, 600}, {17, 725}};
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(m->buffs.empty());
    EXPECT_FALSE(m->buffHealthVFX->isEmitting()) << "its effect stops with it";
}

// The two buffs scale differently. Damage grows by a fraction, 40 * 1.25 = 50, while speed gains a
// flat amount, 5 + 0.15 = 5.15. A second buff starts from the original value again, so the damage
// stays at 50.
TEST_F(BuffTest, DamageAndSpeedBuffsHoldForTheirDurationAndANewerOneReplacesTheOlder) {
    struct Case {
        const char* what;
        bool damage;  // else speed
        bool second;  // a second one 5 s after the first
        float during, after, afterFirstEnd;
    };
    const std::vector<Case> cases = {
        {"damage 0.25 on 40", true, false, 50, 40, 40},
        {"damage twice: no stacking, the second's end restores", true, true, 50, 40, 50},
        {"speed 0.15 on 5", false, false, 5.15f, 5, 5},
        {"speed twice", false, true, 5.15f, 5, 5.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMember* m = MakeMember(100);
        // The original and the current value start out equal, so the value expected after the buff
        // is the same 40 as before it.
        m->originalDameShoot = m->dameShoot = 40;
        m->originalSpeed = m->moveSpeed = 5;
        auto Read = [&] { return c.damage ? static_cast<float>(m->dameShoot) : m->moveSpeed; };
        auto Give = [&] {
            if (c.damage)
                std::make_shared<DamageBuff>(10, 0.25f)->Apply(m, nullptr);
            else
                std::make_shared<SpeedBuff>(10, 0.15f)->Apply(m, nullptr);
        };
        Give();
        Frames(2, kDt);
        EXPECT_FLOAT_EQ(Read(), c.during);
        EXPECT_TRUE(SlotShown(*m, c.damage ? BuffDebuffType::DamageBuff : BuffDebuffType::SpeedBuff));
        if (c.second) {
            Seconds(5);
            Give();
            Frames(2, kDt);
            EXPECT_EQ(m->buffs.size(), 1u) << "the older one was retired";
        }
        // Past the first one's end (10 s after it).
        Seconds(c.second ? 4 : 9);
        Seconds(1);
        // With two buffs, 10.5 s have passed since the first (0.25 + 5 + 0.25 + 4 + 1) but only
        // 5.25 s since the second, which must still hold. A single buff is 10.25 s old here and
        // has ended.
        EXPECT_FLOAT_EQ(Read(), c.afterFirstEnd);
        // Brings the second buff to 11.25 s, past its own 10 s.
        Seconds(6);
        EXPECT_FLOAT_EQ(Read(), c.after);
        EXPECT_TRUE(m->buffs.empty());
    }
}

TEST_F(BuffTest, NothingAdvancesAtTimeScaleZero) {
    TestMember* m = MakeMember(1000);
    m->currentHealth = 100;
    m->originalDameShoot = m->dameShoot = 40;
    std::make_shared<HealthBuff>(2, 4, 10)->Apply(m, nullptr);
    std::make_shared<DamageBuff>(1, 0.5f)->Apply(m, nullptr);
    // Lets both buffs start before time stops: one heal of 10 % of 1000 gives 200, and 40 * 1.5
    // gives 60.
    Frames(2, kDt);
    ASSERT_EQ(m->currentHealth, 200);
    ASSERT_EQ(m->dameShoot, 60);
    eng().clock().SetTimeScale(0);
    // At normal scale these frames would last 12.5 s, far beyond both durations.
    Frames(100, kDt);
    EXPECT_EQ(m->currentHealth, 200);
    EXPECT_EQ(m->dameShoot, 60);
    EXPECT_EQ(m->buffs.size(), 2u);
    eng().clock().SetTimeScale(1);
    Seconds(2);
    EXPECT_EQ(m->dameShoot, 40);
    EXPECT_TRUE(m->buffs.empty());
}

TEST_F(BuffTest, AFlameDebuffBurnsAZombieAtOnceAndEveryPeriodNeverCritically) {
    engine::GameObject* go = eng().world().CreateObject("Zombie");
    auto* zombie = go->AddComponent<TestZombie>();
    auto flame = std::make_shared<FlameDebuff>(2, 4, 7);
    auto clone = flame->Clone();
    clone->Apply(nullptr, zombie);
    // The clone carries the binding to its zombie, so the same template can serve for further
    // targets.
    EXPECT_EQ(flame->zombie, nullptr) << "the template stays unbound";
    ASSERT_EQ(zombie->effects.size(), 1u);
    EXPECT_TRUE(zombie->effects[0].active);
    std::vector<int> hitFrames;
    for (int i = 1; i <= 24; ++i) {
        const size_t before = zombie->hits.size();
        Frame();
        if (zombie->hits.size() != before) hitFrames.push_back(i);
    }
    // The same rhythm as the health buff: one burn at once, then at 0.5, 1, 1.5 and 2 s, which
    // makes five hits for four periods.
    EXPECT_EQ(hitFrames, (std::vector<int>{2, 5, 9, 13, 17}));
    for (const auto& h : zombie->hits) {
        EXPECT_EQ(h.dame, 7);
        EXPECT_FALSE(h.critical);
    }
    // One entry for the start and one for the stop: the ticks in between do not switch the effect
    // again.
    ASSERT_EQ(zombie->effects.size(), 2u);
    EXPECT_FALSE(zombie->effects[1].active);
    EXPECT_TRUE(zombie->active.empty());
}

TEST_F(BuffTest, PoisonOnAShieldedMemberMeetsTheShieldsAndShowsNothing) {
    struct Case {
        const char* what;
        bool timedShield;
        int64_t healthAfter;  // 4 turns of 5 over 2 s: ticks at 0, 0.5, 1.0, 1.5, 2.0
        int dodges;
    };
    // Five ticks of 5 are due. The timed shield dodges all of them, so health stays at 100. The
    // one-hit shield takes only the first, and the other four leave 100 - 20 = 80.
    const std::vector<Case> cases = {
        {"the timed shield dodges every tick", true, 100, 5},
        {"the one-hit shield absorbs the first tick", false, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMember* m = MakeMember(100);
        m->shieldActivated = true;
        m->isTimeShield = c.timedShield;
        // The sound count runs on across the cases, so only the difference from this value belongs
        // to the current one.
        const int dodgesBefore = Sounds("sfx/DodgeHit.wav");
        std::make_shared<PoisonDebuff>(2, 4, 5)->Apply(m, nullptr);
        EXPECT_FALSE(m->poisonDebuffVFX) << "no poison effect under a shield";
        Seconds(3);
        EXPECT_EQ(m->currentHealth, c.healthAfter);
        EXPECT_EQ(Sounds("sfx/DodgeHit.wav") - dodgesBefore, c.dodges);
        // Holds for the one-hit shield too, although the later ticks do hurt: the slot stays
        // hidden for the whole debuff.
        EXPECT_FALSE(SlotShown(*m, BuffDebuffType::PoisonDebuff));
        EXPECT_TRUE(m->debuffs.empty());
    }
}

TEST_F(BuffTest, PoisonOnAnOpenMemberShowsItsEffectAndSlotAndCanKill) {
    TestMember* m = MakeMember(12);
    std::make_shared<PoisonDebuff>(2, 4, 5)->Apply(m, nullptr);
    ASSERT_TRUE(m->poisonDebuffVFX);
    EXPECT_FLOAT_EQ(m->poisonDebuffVFX->transform().localPosition().y, 1);
    Frames(2, kDt);
    EXPECT_EQ(m->currentHealth, 7);
    EXPECT_TRUE(SlotShown(*m, BuffDebuffType::PoisonDebuff));
    // Covers the ticks at 0.5 and 1 s: health goes from 7 to 2, and the next 5 kills.
    Seconds(1);
    EXPECT_TRUE(m->isDead);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(m->poisonDebuffVFX->isEmitting());
    Seconds(0.5f);
    // Only about 1.6 s of the 2 s have run, so it is the death that removed the debuff and not its
    // duration.
    EXPECT_TRUE(m->debuffs.empty());
}

TEST_F(BuffTest, APoisonTickThatKillsStopsTheHealDueInTheSameFrame) {
    TestMember* m = MakeMember(1000);
    // Exactly one poison tick. Were the heal to come first, the member would have 130 and survive
    // the poison with 125.
    m->currentHealth = 5;
    std::make_shared<HealthBuff>(2, 4, 12.5f)->Apply(m, nullptr);
    std::make_shared<PoisonDebuff>(2, 4, 5)->Apply(m, nullptr);
    Frames(2, kDt);  // both start in this frame: debuffs first
    EXPECT_TRUE(m->isDead);
    EXPECT_EQ(m->currentHealth, 0) << "a corpse is not healed";
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(BuffTest, AnObjectWithoutAHolderOrAnOwnerDoesNothing) {
    TestMember* m = MakeMember(100);
    auto heal = std::make_shared<HealthBuff>(2, 4, 10);
    heal->Apply(nullptr, nullptr);
    std::make_shared<FlameDebuff>(2, 4, 5)->Apply(nullptr, nullptr);
    // No shared_ptr owns this buff, so the member cannot take a share in it. Apply must leave it
    // out, or the list would outlive the object.
    HealthBuff onStack(2, 4, 10);
    onStack.Apply(m, nullptr);
    EXPECT_TRUE(m->newBuffs.empty());
    EXPECT_EQ(heal->character, nullptr);
}

}  // namespace
}  // namespace survivaltest
