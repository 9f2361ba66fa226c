// The world health bar: shown on every change, a trailing fill that follows
// a fall, hidden once the change settles, its colours by what it hangs
// over, the boss gauge, and the status slots' countdowns.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SurvivalFixture.h"
#include "combat/BossHealthDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "support/SquadArena.h"

namespace survivaltest {
namespace {

// Stands in for the boss gauge and keeps the pairs it receives in arrival order, so a test can
// compare the whole call history at once. Registration follows the component's life: creating it
// makes it the gauge, and removing it withdraws it, so a later boss update has no destroyed object
// to reach.
class BossGauge : public engine::Component, public IBossHealthDisplay {
public:
    void OnCreate() override { IBossHealthDisplay::Register(this, this); }
    void OnRemove() override { IBossHealthDisplay::Withdraw(this); }
    void CheckBossProgress(float current, float total) override { seen.push_back({current, total}); }
    std::vector<std::pair<float, float>> seen;
};

class HealthBarTest : public SurvivalTest {
protected:
    // A bar over a bare object (no squad member): an enemy's bar.
    CanvasCharacterController* EnemyBar(bool isBoss) {
        engine::GameObject* zombie = eng().world().CreateObject("Zombie");
        zombie->AddComponent<TestZombie>();
        return CanvasCharacterController::Build(*zombie, isBoss);
    }
    // A full bar is 2 units wide, so an expected width is current / maximum * 2: 25 of 100 gives
    // 0.5.
    static float Width(const engine::Ref<engine::Image>& image) { return image->rectTransform()->sizeDelta().x; }
    // Asks for activity in the hierarchy, so a bar under an inactive parent counts as hidden too.
    static bool Shown(const CanvasCharacterController& bar) { return bar.healthParentObj->activeInHierarchy(); }
};

TEST_F(HealthBarTest, AFallShowsAtOnceTheTrailFollowsAfterADelayAndTheBarHidesOnceSettled) {
    CanvasCharacterController* bar = EnemyBar(false);
    EXPECT_FALSE(Shown(*bar)) << "hidden until the first change";
    ASSERT_FLOAT_EQ(Width(bar->fillHealthImage), 2);

    bar->UpdateDisplayHealth(25, 100);
    struct Probe {
        float at;  // seconds since the change
        float fill, trailMin, trailMax;
        bool shown;
    };
    // The timeline is 0.2 s of waiting, 0.1 s of sliding and 1 s of rest, which puts the hide at
    // 1.3 s. The probes sit on both sides of these limits and not on them, so frame rounding
    // cannot decide the result. Halfway through the slide the trail need only lie strictly between
    // 0.5 and 2.
    const std::vector<Probe> probes = {
        {0, 0.5f, 2, 2, true},
        {0.125f, 0.5f, 2, 2, true},            // the trail waits 0.2 s
        {0.25f, 0.5f, 0.5001f, 1.9999f, true},  // and slides over 0.1 s
        {0.375f, 0.5f, 0.5f, 0.5f, true},
        {1.25f, 0.5f, 0.5f, 0.5f, true},  // hidden 1 s after the slide ends (0.3 s)
        {1.375f, 0.5f, 0.5f, 0.5f, false},
    };
    float now = 0;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.at);
        // Seconds takes a duration, while a probe holds a time since the change; the difference is
        // what is left to run. The probes must therefore stay in ascending order.
        Seconds(p.at - now);
        now = p.at;
        EXPECT_FLOAT_EQ(Width(bar->fillHealthImage), p.fill);
        // Equal limits pin the trail to one width; the open range is used just for the probe taken
        // during the slide.
        EXPECT_GE(Width(bar->fillHealthFakeImage), p.trailMin);
        EXPECT_LE(Width(bar->fillHealthFakeImage), p.trailMax);
        EXPECT_EQ(Shown(*bar), p.shown);
    }
}

TEST_F(HealthBarTest, ARiseOrAnUnchangedValueSetsBothFillsAtOnceAndHidesOneSecondLater) {
    struct Case {
        const char* what;
        float first, second;
    };
    const std::vector<Case> cases = {{"a rise", 50, 75}, {"no change", 50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bar for each case starts full and hidden, so the timers of the case before cannot
        // reach into this one.
        CanvasCharacterController* bar = EnemyBar(false);
        bar->UpdateDisplayHealth(c.first, 100);
        // The first value is a fall from full, which settles after 1.3 s. Waiting 2 s makes sure
        // that what follows comes from the second update alone.
        Seconds(2);
        ASSERT_FALSE(Shown(*bar));
        bar->UpdateDisplayHealth(c.second, 100);
        EXPECT_TRUE(Shown(*bar));
        // Dividing by 50 is the same as value / 100 * 2: 75 gives 1.5 and 50 gives 1. No time
        // passes before these checks, so a trail that waited would fail here.
        EXPECT_FLOAT_EQ(Width(bar->fillHealthImage), c.second / 50);
        EXPECT_FLOAT_EQ(Width(bar->fillHealthFakeImage), c.second / 50);
        // The two waits end at 0.875 s and 1.125 s, around the hide at 1 s. The second also lies
        // before 1.3 s, so a bar that wrongly took the path of a fall would still be shown.
        Seconds(0.875f);
        EXPECT_TRUE(Shown(*bar));
        Seconds(0.25f);
        EXPECT_FALSE(Shown(*bar));
    }
}

TEST_F(HealthBarTest, ABarWithoutAMaximumShowsEmpty) {
    CanvasCharacterController* bar = EnemyBar(false);
    // With a maximum of 0 there is no fraction to form; the width must come out as 0 and not as
    // the result of 50 / 0.
    bar->UpdateDisplayHealth(50, 0);
    EXPECT_FLOAT_EQ(Width(bar->fillHealthImage), 0);
    // Half a second is past the end of the trail's slide at 0.3 s.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Width(bar->fillHealthFakeImage), 0);
}

TEST_F(HealthBarTest, EveryChangeOfAMemberShowsTheBarAHitOfZeroIncluded) {
    TestMember* m = MakeMember(100);
    CanvasCharacterController* bar = m->canvasCharacterController.get();
    ASSERT_FALSE(Shown(*bar));
    // Health stays at 100, so this takes the path of an unchanged value, with its hide due 1 s
    // later.
    m->Hit(0, nullptr);
    EXPECT_TRUE(Shown(*bar));
    EXPECT_EQ(m->currentHealth, 100);
    Seconds(0.875f);
    m->Hit(40, nullptr);  // a later change puts the hide off again
    Seconds(0.875f);
    // This is 1.75 s after the first hit, well past its hide at 1 s, so the second hit must have
    // cancelled that timer. The trail has also arrived: 60 of 100 gives 1.2.
    EXPECT_TRUE(Shown(*bar));
    EXPECT_FLOAT_EQ(Width(bar->fillHealthFakeImage), 1.2f);
    // Brings the time since the second hit to 1.375 s, just past the 1.3 s that a fall takes to
    // hide.
    Seconds(0.5f);
    EXPECT_FALSE(Shown(*bar));
}

TEST_F(HealthBarTest, ColoursFollowWhatTheBarHangsOver) {
    TestMember* m = MakeMember(100);
    CanvasCharacterController* memberBar = m->canvasCharacterController.get();
    CanvasCharacterController* enemyBar = EnemyBar(false);
    engine::Color orange, yellow;
    ASSERT_TRUE(engine::TryParseHtmlColor("#EC6234", orange));
    ASSERT_TRUE(engine::TryParseHtmlColor("#FFB444", yellow));
    EXPECT_EQ(memberBar->fillHealthImage->sprite(), memberBar->greenHealthSprite);
    // Colours are compared as HTML text, which leaves out tiny differences between float channels.
    EXPECT_EQ(engine::ToHtmlColor(memberBar->fillHealthFakeImage->color()), engine::ToHtmlColor(orange));
    EXPECT_EQ(enemyBar->fillHealthImage->sprite(), enemyBar->redHealthSprite);
    EXPECT_EQ(engine::ToHtmlColor(enemyBar->fillHealthFakeImage->color()), engine::ToHtmlColor(yellow));
    EXPECT_TRUE(memberBar->canvas->isWorldSpace());
}

TEST_F(HealthBarTest, ABarOverARealMemberTemplateIsTheSquadsGreen) {
    squadarena::SquadArena arena(eng());
    CharacterZombieBase* m = arena.SpawnMember(CharacterNameType::Pistol, {0, 0});
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->canvasCharacterController);
    CanvasCharacterController* bar = m->canvasCharacterController.get();
    EXPECT_EQ(bar->fillHealthImage->sprite(), bar->greenHealthSprite);
    // Longer than the 1.3 s of a fall, so the bar must be hidden whichever way the first refresh
    // went.
    arena.Seconds(1.5);
    EXPECT_FALSE(Shown(*bar)) << "the first frame's health refresh has settled";

    // Its corpse and bubble as the template keeps them.
    m->ActiveStatus();
    m->ActiveShieldTime(false);
    EXPECT_TRUE(m->skeletonShield->gameObject().activeInHierarchy() && m->skeletonShield->renderer.enabled);
    // The shield flags are cleared by hand before a hit for the whole of the current health, which
    // has to kill the member for the corpse checks to mean anything.
    m->isTimeShield = m->shieldActivated = false;
    m->Hit(m->currentHealth, nullptr);
    ASSERT_TRUE(m->isDead);
    EXPECT_TRUE(m->deadSkeleton->gameObject().activeInHierarchy() && m->deadSkeleton->renderer.enabled);
    // Death swaps two skeletons: the living one loses its renderer while the corpse's object is
    // switched on. Revive has to undo both halves, or the two would be drawn together or not at
    // all.
    EXPECT_FALSE(m->mainSkeleton->renderer.enabled);
    m->Revive();
    EXPECT_FALSE(m->deadSkeleton->gameObject().activeInHierarchy());
    EXPECT_TRUE(m->mainSkeleton->renderer.enabled);
}

TEST_F(HealthBarTest, ABossBarPassesEveryChangeToTheBossGauge) {
    auto* gauge = eng().world().CreateObject("GamePlayUI")->AddComponent<BossGauge>();
    CanvasCharacterController* boss = EnemyBar(true);
    CanvasCharacterController* zombie = EnemyBar(false);
    boss->UpdateDisplayHealth(300, 1000);
    // An ordinary enemy's update between two boss updates; the exact list below would show it if
    // it leaked through to the gauge.
    zombie->UpdateDisplayHealth(1, 2);
    boss->UpdateDisplayHealth(1000, 1000);
    EXPECT_EQ(gauge->seen, (std::vector<std::pair<float, float>>{{300, 1000}, {1000, 1000}}));
    eng().world().Destroy(gauge);
    // Runs a frame after Destroy so that the gauge is gone, and withdrawn, before the next boss
    // update.
    Frames(1, kDt);
    boss->UpdateDisplayHealth(10, 1000);  // without a gauge the bar only shows itself
    EXPECT_TRUE(Shown(*boss));
}

TEST_F(HealthBarTest, AStatusSlotCountsDownAndRestartsFromFullWhenStartedAgain) {
    TestMember* m = MakeMember(100);
    CanvasCharacterController* bar = m->canvasCharacterController.get();
    const auto* speed = Slot(*m, BuffDebuffType::SpeedBuff);
    const auto* damage = Slot(*m, BuffDebuffType::DamageBuff);
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(damage, nullptr);
    for (const auto& s : bar->listStatsSlot) EXPECT_FALSE(s->gameObject().activeSelf());

    bar->ActiveBuffAndDebuff(BuffDebuffType::SpeedBuff, 2);
    EXPECT_FLOAT_EQ(speed->fillCountdownImage->fillAmount(), 1);
    Seconds(1);
    // One of two seconds has passed. The tolerance of 0.07 is 0.14 s of this countdown, room for
    // it to move in steps.
    EXPECT_NEAR(speed->fillCountdownImage->fillAmount(), 0.5f, 0.07f);
    bar->ActiveBuffAndDebuff(BuffDebuffType::DamageBuff, 4);
    EXPECT_EQ(damage->transform().GetSiblingIndex(), 0) << "the newest status comes first";
    // Restarted at 1 s, the speed slot now ends at 3 s and not at 2 s; the damage slot, started at
    // the same moment for 4 s, ends at 5 s.
    bar->ActiveBuffAndDebuff(BuffDebuffType::SpeedBuff, 2);
    EXPECT_FLOAT_EQ(speed->fillCountdownImage->fillAmount(), 1) << "restarted from full";
    EXPECT_EQ(speed->transform().GetSiblingIndex(), 0);
    // At 2.5 s the first countdown would be over, so a slot still active proves the restart. The
    // next wait reaches 3.125 s, past the new end but within the damage slot's time.
    Seconds(1.5f);
    EXPECT_TRUE(speed->gameObject().activeSelf());
    Seconds(0.625f);
    EXPECT_FALSE(speed->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(speed->fillCountdownImage->fillAmount(), 0);
    EXPECT_TRUE(damage->gameObject().activeSelf());

    // Kinds the bar has no slot for show nothing.
    bar->ActiveBuffAndDebuff(BuffDebuffType::FlameDebuff, 2);
    bar->ActiveItem(ItemIngameType::Heal, 2);
    int shown = 0;
    for (const auto& s : bar->listStatsSlot) shown += s->gameObject().activeSelf() ? 1 : 0;
    // The one slot left is the damage buff, which DeactiveAll then switches off before its time is
    // up.
    EXPECT_EQ(shown, 1);
    bar->DeactiveAll();
    EXPECT_FALSE(damage->gameObject().activeSelf());
}

}  // namespace
}  // namespace survivaltest
