// A squad member's survival: hits through the two shields, death with its
// corpse, heals, the revive, and the end of a level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SurvivalFixture.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/DelayedCalls.h"
#include "engine/ui/RectTransform.h"

namespace survivaltest {
namespace {

// Puts squad members through hits, shields, heals, death, revive and the end of a level, and reads
// the results from their public fields. MakeMember supplies a living member without a shield, so a
// first hit lands unless a test raises one. Timed effects move on only when a test calls Seconds
// or Frames, which is why the order of waits and hits matters. Deaths and removals are also
// recorded in lists on the fixture and its battle object, and these keep growing across the
// members made in one test.
TEST_F(SurvivalTest, TheTimedShieldDodgesThenOneHitIsAbsorbedThenTheMemberIsUnhittableBriefly) {
    TestMember* m = MakeMember(100);
    m->ActiveShieldTime(false);
    EXPECT_TRUE(m->skeletonShield->gameObject().activeSelf());
    EXPECT_EQ(Sounds("sfx/ShieldBattle.wav"), 1);
    EXPECT_TRUE(SlotShown(*m, BuffDebuffType::None, ItemIngameType::Shield));

    struct Step {
        const char* what;
        float wait;  // seconds before the hit
        bool hit;
        int64_t health;     // after it
        int dodgeSounds;    // "DodgeHit" so far
        bool timedShield;   // after it
        bool oneHitShield;  // after it
    };
    // The rows share one member and their waits add up: hits at 0 and 1.5 s are dodged, and the
    // timed shield ends at 3 s. The one-hit shield is already on during that time but is not used
    // up until the next hit at 3 s. That hit opens a 0.2 s gap, so the one at 3.125 s does nothing
    // and the one at 3.25 s takes 100 down to 70.
    const std::vector<Step> steps = {
        {"a hit at once is dodged", 0, true, 100, 1, true, true},
        {"and another during the shield", 1.5f, true, 100, 2, true, true},
        {"the shield ends at 3 s", 1.5f, false, 100, 2, false, true},
        {"the next hit is absorbed silently", 0, true, 100, 2, false, false},
        {"within 0.2 s nothing hits", 0.125f, true, 100, 2, false, false},
        {"after 0.2 s the hit lands", 0.125f, true, 70, 2, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The wait comes before the hit, so a row with no hit shows what the passing of time alone
        // changes.
        Seconds(s.wait);
        if (s.hit) m->Hit(30, nullptr);
        EXPECT_EQ(m->currentHealth, s.health);
        EXPECT_EQ(Sounds("sfx/DodgeHit.wav"), s.dodgeSounds);
        EXPECT_EQ(m->isTimeShield, s.timedShield);
        EXPECT_EQ(m->shieldActivated, s.oneHitShield);
    }
    // The bubble went with the timed shield, with its break effect and sound;
    // the hidden one-hit shield showed nothing.
    EXPECT_FALSE(m->skeletonShield->gameObject().activeSelf());
    EXPECT_EQ(Sounds("sfx/DestroyShield.wav"), 1);
    EXPECT_FALSE(SlotShown(*m, BuffDebuffType::None, ItemIngameType::Shield));
}

TEST_F(SurvivalTest, AShieldItemDuringAShieldRestartsItsLength) {
    TestMember* m = MakeMember(100);
    m->ActiveShieldTime(false);
    Seconds(2);
    m->ActiveShieldTime(false);
    EXPECT_EQ(Sounds("sfx/ShieldBattle.wav"), 1) << "the bubble is already up";
    // Now 4 s after the first call, past its end at 3 s. The second call at 2 s moved the end to 5
    // s, and the last wait reaches 5.125 s.
    Seconds(2);
    EXPECT_TRUE(m->isTimeShield) << "the first shield's end was cancelled";
    Seconds(1.125f);
    EXPECT_FALSE(m->isTimeShield);
}

TEST_F(SurvivalTest, AKillingHitEmptiesHealthAndTheMemberDiesOnce) {
    struct Case {
        const char* what;
        int64_t health;
        std::vector<int64_t> hits;
        int64_t left;
        bool dead;
    };
    // Health never goes below 0, so 30 on 20 leaves 0, and reaching exactly 0 also kills. A hit of
    // -50 must not heal 20 up to 70. The last row's hits come with no time between them and both
    // count, 50 - 20 - 20 = 10, so an ordinary hit gives no moment of protection.
    const std::vector<Case> cases = {
        {"30 on 20", 20, {30}, 0, true},
        {"exactly the health", 20, {20}, 0, true},
        {"hits after the death change nothing", 20, {30, 30, 5}, 0, true},
        {"a hit of 0", 20, {0}, 20, false},
        {"a negative hit counts as 0", 20, {-50}, 20, false},
        {"two hits that add up", 50, {20, 20}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists collect over all cases. Emptying them makes index 0 this case's member and
        // lets the size count only its deaths.
        deaths.clear();
        battle->removed.clear();
        TestMember* m = MakeMember(c.health);
        for (int64_t h : c.hits) m->Hit(h, nullptr);
        EXPECT_EQ(m->currentHealth, c.left);
        EXPECT_EQ(m->isDead, c.dead);
        const size_t deathsExpected = c.dead ? 1 : 0;
        // Asserted rather than expected, because deaths[0] is read below.
        ASSERT_EQ(deaths.size(), deathsExpected);
        EXPECT_EQ(battle->removed.size(), deathsExpected);
        EXPECT_EQ(m->deadHooks, static_cast<int>(deathsExpected));
        if (c.dead) {
            EXPECT_EQ(deaths[0], m);
            EXPECT_EQ(battle->removed[0], m);
        }
    }
}

TEST_F(SurvivalTest, DeathShowsTheCorpseFacingTheSameWayAndSwitchesEverythingOff) {
    TestMember* m = MakeMember(20);
    m->shadowFakeSpriteRender->transform().SetLocalPosition({0.25f, -0.1f, 0});
    auto buff = std::make_shared<HealthBuff>(2, 4, 12.5f);
    buff->Apply(m, nullptr);
    // Apply only queues the buff in newBuffs; the frames move it to buffs, where it has to be
    // running before the member dies.
    Frames(2, kDt);
    ASSERT_EQ(m->buffs.size(), 1u);
    const int64_t healthBefore = m->currentHealth;

    m->Hit(30, nullptr);
    EXPECT_TRUE(m->isDead);
    EXPECT_FALSE(m->canAim || m->canMove || m->canShoot || m->isShooting);
    EXPECT_FALSE(m->charCollider->enabled());
    EXPECT_EQ(m->charRigidBody->bodyType(), engine::BodyType::Kinematic);
    EXPECT_FALSE(m->mainSkeleton->renderer.enabled);
    EXPECT_TRUE(m->deadSkeleton->gameObject().activeSelf() && m->deadSkeleton->renderer.enabled);
    // The negative x scale mirrors the corpse to the left, the way the member was facing.
    EXPECT_FLOAT_EQ(m->deadSkeleton->transform().localScale().x, -0.6f);
    ASSERT_NE(m->deadSkeleton->state.GetCurrent(0), nullptr);
    EXPECT_EQ(m->deadSkeleton->state.GetCurrent(0)->name(), "die_red");
    EXPECT_FALSE(m->canvasCharacterController->gameObject().activeSelf());
    // Facing left, the shadow slides 0.5 to the left; its place is kept.
    EXPECT_FLOAT_EQ(m->shadowFakeSpriteRender->transform().localPosition().x, -0.25f);
    // The shadow moves from 0.25 to -0.25, while the saved position keeps the 0.25 from before the
    // slide.
    EXPECT_FLOAT_EQ(m->posShadowFakeSaved.x, 0.25f);
    EXPECT_EQ(Sounds("sfx/Blood.wav"), 1);
    EXPECT_EQ(Sounds("sfx/Die.wav"), 1);
    // The splash may come from any of the three pools, so only their sum is fixed at 1.
    EXPECT_EQ(ActiveEffects(NamePrefabPool::Blood) + ActiveEffects(NamePrefabPool::Blood0) +
                  ActiveEffects(NamePrefabPool::Blood1),
              1);
    EXPECT_EQ(battle->missionsEnded, 1);
    EXPECT_EQ(m->disableHooks, 1);

    // The running buff stays in the list for 0.5 s without healing anyone.
    Seconds(0.375f);
    EXPECT_EQ(m->buffs.size(), 1u);
    EXPECT_EQ(m->currentHealth, 0);
    Seconds(0.125f);
    EXPECT_TRUE(m->buffs.empty());
    EXPECT_LT(0, healthBefore);

    // A buff given to the dead member is not taken.
    std::make_shared<SpeedBuff>(10, 0.15f)->Apply(m, nullptr);
    // Read straight after Apply with no frame between, so an empty queue means the buff was
    // refused and not already moved on.
    EXPECT_TRUE(m->newBuffs.empty());
    Seconds(3);
    EXPECT_EQ(ActiveEffects(NamePrefabPool::Blood) + ActiveEffects(NamePrefabPool::Blood0) +
                  ActiveEffects(NamePrefabPool::Blood1),
              0)
        << "the blood goes back to its pool after 3 s";
}

TEST_F(SurvivalTest, HealsAndHealthBonusesStayWithinTheirBounds) {
    struct Case {
        const char* what;
        int64_t max, current;
        // Picks which of the three methods the case calls. Amounts differ in unit: Percent takes
        // 50 for 50 %, whereas MaxPercent takes a fraction, 0.35 for 35 %.
        enum { Percent, Flat, MaxPercent } kind;
        float amount;
        int64_t maxAfter, currentAfter;
    };
    // Percent heals divide the maximum by 100 in whole numbers first: 199 gives 1, times 50 is 50,
    // so 100 becomes 150; 1000 gives 10, times 12.5 is 125. Percent and flat heals stop at the
    // maximum, so 90 + 35 ends at 100. The teammate bonus adds 200 * 0.35 = 70 to both values,
    // giving 270 and 220, so a wounded member stays wounded.
    const std::vector<Case> cases = {
        {"50 % of 199 heals whole hundredths: 50", 199, 100, Case::Percent, 50, 199, 150},
        {"a heal stops at the maximum", 200, 190, Case::Percent, 50, 200, 200},
        {"12.5 % of 1000", 1000, 100, Case::Percent, 12.5f, 1000, 225},
        {"a flat heal", 100, 40, Case::Flat, 35, 100, 75},
        {"a flat heal past the maximum", 100, 90, Case::Flat, 35, 100, 100},
        {"the teammate bonus grows both", 200, 150, Case::MaxPercent, 0.35f, 270, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMember* m = MakeMember(c.max);
        // Written directly to start the member wounded, so the health bar checked below can only
        // have been shown by the heal.
        m->currentHealth = c.current;
        switch (c.kind) {
            case Case::Percent: m->InscreaseCurrentHealthWithPercent(c.amount); break;
            case Case::Flat: m->InscreaseCurrentHealth(static_cast<int>(c.amount)); break;
            case Case::MaxPercent: m->InscreaseMaxHealthWithPercent(c.amount); break;
        }
        EXPECT_EQ(m->maxHealth, c.maxAfter);
        EXPECT_EQ(m->currentHealth, c.currentAfter);
        EXPECT_EQ(m->IsFullHealth(), c.currentAfter >= c.maxAfter);
        EXPECT_TRUE(m->canvasCharacterController->healthParentObj->activeSelf()) << "every change shows the bar";
    }
}

TEST_F(SurvivalTest, ReviveBringsTheDeadBackWithFullHealthBaseStatsAndTheLongerShieldOfTheFollowUp) {
    TestMember* m = MakeMember(120);
    // Each stat has an original value and a current one. The current ones are doubled here so that
    // the revive visibly puts the originals back.
    m->originalDameShoot = 40;
    m->dameShoot = 80;  // a power-up was on
    m->originalPercentCriticalDamage = 5;
    m->percentCriticalDamage = 10;
    m->originalShootSpeed = 1;
    m->shootSpeed = 2;
    m->Hit(500, nullptr);
    ASSERT_TRUE(m->isDead);
    Seconds(1);

    // The battle state's revive: Revive on the fallen, then FollowNotDead on everyone.
    m->Revive();
    EXPECT_FALSE(m->isDead);
    EXPECT_EQ(m->currentHealth, 120);
    EXPECT_TRUE(m->canAim && m->canMove && m->canShoot);
    EXPECT_EQ(m->dameShoot, 40);
    EXPECT_FLOAT_EQ(m->percentCriticalDamage, 5);
    EXPECT_FLOAT_EQ(m->shootSpeed, 1);
    EXPECT_TRUE(m->mainSkeleton->renderer.enabled);
    EXPECT_FALSE(m->deadSkeleton->gameObject().activeSelf());
    EXPECT_TRUE(m->canvasCharacterController->gameObject().activeSelf());
    // Death slid the shadow sideways; the revive returns it to where it stood.
    EXPECT_FLOAT_EQ(m->shadowFakeSpriteRender->transform().localPosition().x, 0);
    EXPECT_TRUE(m->charCollider->enabled());
    EXPECT_EQ(m->charRigidBody->bodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(m->reviveHooks, 1);
    EXPECT_TRUE(m->isTimeShield);

    m->FollowNotDead();
    // At 2.5 s the revive's own 2 s shield would be over, so the dodged hit of 50 proves the
    // longer one is running. The next wait reaches 3.125 s, past its end.
    Seconds(2.5f);
    EXPECT_TRUE(m->isTimeShield) << "the follow-up's 3 s replaced the revive's 2 s";
    m->Hit(50, nullptr);
    EXPECT_EQ(m->currentHealth, 120);
    Seconds(0.625f);
    EXPECT_FALSE(m->isTimeShield);
    // The timed shield took the hit at 2.5 s, so the one-hit shield is still unspent.
    EXPECT_TRUE(m->shieldActivated);

    // A second Revive of a living member only refills its health.
    m->currentHealth = 10;
    m->Revive();
    EXPECT_EQ(m->currentHealth, 120);
    // Still 1 from the first revive: a living member gets its health back without going through
    // the revival steps again.
    EXPECT_EQ(m->reviveHooks, 1);
}

TEST_F(SurvivalTest, RevivingALoneRevivedMemberGivesTheRevivesTwoSecondShield) {
    TestMember* m = MakeMember(100);
    m->Hit(500, nullptr);
    m->Revive();
    // With no FollowNotDead call the 2 s shield stands: still up at 1.875 s, gone at 2.125 s, and
    // its icon goes with it.
    Seconds(1.875f);
    EXPECT_TRUE(m->isTimeShield);
    EXPECT_TRUE(SlotShown(*m, BuffDebuffType::None, ItemIngameType::Shield));
    Seconds(0.25f);
    EXPECT_FALSE(m->isTimeShield);
    EXPECT_FALSE(SlotShown(*m, BuffDebuffType::None, ItemIngameType::Shield));
}

TEST_F(SurvivalTest, WinAndLoseFreezeTheMemberAndOnlyAReviveClearsALoss) {
    struct Case {
        const char* what;
        bool win;
        bool walkingToGate;
        bool frozen;  // statuses off, hits and buffs refused
        bool stillWonAfterRevive;
    };
    // Winning on the gate walk sets isWin but leaves aiming and moving on, so the member can keep
    // walking. A later FollowNotDead clears a loss but keeps a win.
    const std::vector<Case> cases = {
        {"win", true, false, true, true},
        {"lose", false, false, true, false},
        {"win on the gate walk changes nothing but the flag", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMember* m = MakeMember(100);
        m->isMoveToGate = c.walkingToGate;
        auto speed = std::make_shared<SpeedBuff>(10, 0.15f);
        speed->Apply(m, nullptr);
        // The frame moves the speed buff out of newBuffs, so that queue is empty again before the
        // refusal check below.
        Frames(1, kDt);
        ASSERT_EQ(m->buffs.size(), 1u);
        if (c.win) {
            // Called twice on purpose: the second call must not run the disable hook again.
            m->Win(nullptr);
            m->Win(nullptr);
        } else {
            m->Lose();
            m->Lose();
        }
        EXPECT_EQ(m->isWin, c.win);
        EXPECT_EQ(m->isLose, !c.win);
        EXPECT_EQ(m->disableHooks, c.frozen ? 1 : 0) << "once, however often it is called";
        EXPECT_EQ(m->canAim, !c.frozen);
        EXPECT_EQ(m->canMove, !c.frozen);
        m->Hit(30, nullptr);
        std::make_shared<HealthBuff>(2, 4, 10)->Apply(m, nullptr);
        // Holds in all three rows, so having won is enough to refuse a buff even when the gate
        // walk left the member unfrozen.
        EXPECT_TRUE(m->newBuffs.empty()) << "an ended member takes no buff";
        if (c.frozen) {
            EXPECT_EQ(m->currentHealth, 100);
            // As after a death, running buffs are dropped from the list with a delay of 0.5 s, not
            // at once.
            Seconds(0.5f);
            EXPECT_TRUE(m->buffs.empty());
        }
        // The battle state's revive reaches a living member through FollowNotDead.
        m->FollowNotDead();
        EXPECT_FALSE(m->isLose);
        EXPECT_EQ(m->isWin, c.stillWonAfterRevive);
        // Aiming comes back in the frozen rows too, even for the winner whose isWin stays set.
        EXPECT_TRUE(m->canAim);
    }
}

TEST_F(SurvivalTest, AHitSwitchesTheObjectItIsGivenOffForOneSecondOfRealTimeEvenWhenItKills) {
    TestMember* m = MakeMember(10);
    engine::GameObject* collider = eng().world().CreateObject("BossCollider");
    // The second argument is the object to switch off. The hit kills, so its return must not
    // depend on the member staying alive.
    m->Hit(50, collider);
    EXPECT_TRUE(m->isDead);
    EXPECT_FALSE(collider->activeSelf());
    // Game time is stopped from here, so only a timer on real time can switch the object back on.
    // It is still off after 7 frames and back after 9, once the second has passed.
    eng().clock().SetTimeScale(0);
    Frames(7, kDt);
    EXPECT_FALSE(collider->activeSelf());
    Frames(2, kDt);
    EXPECT_TRUE(collider->activeSelf());
}

}  // namespace
}  // namespace survivaltest
