// Achievements on screen: the toast stack's limit and backlog, how a row or
// toast draws an achievement, and the claim that pays a reward once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "framework/core/EventDispatcher.h"
#include "meta/AchievementTemplates.h"
#include "meta/AchievenmentStack.h"
#include "meta/UIAchievement.h"
#include "tests/data/AchievementFixture.h"

namespace {

using achievementfixture::Counter;
using achievementfixture::Counters;
using achievementfixture::Single;
using AchievementViewTest = achievementfixture::AchievementTest;

// The cast is not checked, so the store must already have a Stack and it must be an
// AchievenmentStack.
AchievenmentStack& StackOf(AchievementManager& store) { return static_cast<AchievenmentStack&>(*store.Stack); }

// Returns the titles of the live toasts on the current panel, in sibling order, and not their
// keys: k0 comes back as "Counter k0". Toasts that wait in the backlog are not included.
std::vector<std::string> ShownKeys(AchievementManager& store) {
    std::vector<std::string> keys;
    engine::RectTransform* panel = StackOf(store).GetCurrentStack();
    for (engine::Transform* child : panel->transform().children())
        if (child->gameObject().IsAlive())
            keys.push_back(child->gameObject().GetComponent<UIAchievement>()->Title->text());
    return keys;
}

// Three unlocks in one frame meet a limit of two. The first two go on the panel, and the third is
// created but kept inactive in BackLog until a place is free.
TEST_F(AchievementViewTest, ToastsBeyondTheLimitWaitForAPlace) {
    AchievementManager& store = Store(Counters(3), [](AchievementManager& s) {
        s.NumberOnScreen = 2;
        s.DisplayTime = 3;
        s.StackLocation = AchievementStackLocation::BottomRight;
    });
    Frames(1);
    for (const char* key : {"k0", "k1", "k2"}) store.Unlock(key);
    EXPECT_EQ(ShownKeys(store), (std::vector<std::string>{"Counter k0", "Counter k1"}));
    ASSERT_EQ(StackOf(store).BackLog.size(), 1u);
    EXPECT_FALSE(StackOf(store).BackLog[0]->gameObject().activeSelf());
    // BottomRight is served by the panel at index 3.
    EXPECT_EQ(StackOf(store).GetCurrentStack(), StackOf(store).StackPanels[3].get());

    // The first two end DisplayTime + 0.1 s later; the third takes a place then.
    const float dt = 0.05f;
    // Counts the frames until the backlog empties. The cap of 200 frames is 10 s of game time, so
    // a toast that never ends fails the time check below instead of hanging the test.
    int frames = 0;
    while (StackOf(store).BackLog.size() == 1u && frames < 200) {
        Frames(1, dt);
        ++frames;
    }
    // 3.1 s is 62 frames of 0.05 s. The tolerance is one frame plus a little for rounding, because
    // the change is only noticed at a frame boundary.
    EXPECT_NEAR(frames * dt, 3.1f, dt + 1e-4f);
    // One more frame lets the two finished toasts leave the panel, so that k2 stands there alone.
    Frames(1, dt);
    EXPECT_EQ(ShownKeys(store), (std::vector<std::string>{"Counter k2"}));
    // The third toast has its own full life of 3.1 s, counted from when it took its place, so 3.2
    // s is just enough to see it go.
    Frames(static_cast<int>(3.2f / dt), dt);
    EXPECT_TRUE(ShownKeys(store).empty());
}

// A toast's life runs on scaled time. With the scale at 0, 120 frames of 0.05 s are 6 s of real
// time and do not age it. Back at 1, 30 frames give 1.5 s, which is more than its life of 1.1 s.
TEST_F(AchievementViewTest, ToastsStayWhileTheGameIsStopped) {
    AchievementManager& store = Store(Counters(1), [](AchievementManager& s) { s.DisplayTime = 1; });
    Frames(1);
    store.Unlock("k0");
    eng().clock().SetTimeScale(0);
    Frames(120, 0.05f);
    EXPECT_EQ(ShownKeys(store).size(), 1u);
    eng().clock().SetTimeScale(1);
    Frames(30, 0.05f);
    EXPECT_TRUE(ShownKeys(store).empty());
}

// With a DisplayTime of 1 the toast starts to shrink at 1 s and is gone 0.1 s later. 21 frames
// reach 1.05 s, inside that short window, and 3 more reach 1.2 s, past its end.
TEST_F(AchievementViewTest, AToastShrinksBeforeItGoes) {
    AchievementManager& store = Store(Counters(1), [](AchievementManager& s) { s.DisplayTime = 1; });
    Frames(1);
    store.Unlock("k0");
    UIAchievement* toast = StackOf(store).GetCurrentStack()->transform().children()[0]->gameObject().GetComponent<UIAchievement>();
    ASSERT_NE(toast, nullptr);
    // The toast keeps a link back to the stack that shows it.
    EXPECT_EQ(toast->AS.get(), &StackOf(store));
    Frames(21, 0.05f);  // just past DisplayTime
    EXPECT_TRUE(toast->GetComponent<engine::Animator>()->IsInState("ScaleDown"));
    // The Ref turns false once the object is destroyed, so the end can be tested without touching
    // the raw pointer, which is dangling by then.
    engine::Ref<UIAchievement> held = toast;
    Frames(3, 0.05f);
    EXPECT_FALSE(held);
}

// One drawing of a row: the definition and state that go in, the ShowExactProgress setting, and
// the text, fill and sprite name expected. In barSprite, "bar" stands for the row's
// progressBarNotComplete and "full" for its progressBarComplete.
struct DrawCase {
    const char* name;
    AchievementInfromation definition;
    AchievementState state;
    bool exact;
    std::string percent;
    float fill;
    const char* barSprite;
};

// The counter has a goal of 10 and steps of 2. By default a row shows whole steps, so with
// LastProgressUpdate at 3 it reads 3 * 2 = 6 of 10 although the progress is 7.5. With exact
// progress on it reads 7.5 and fills to 0.75.
TEST_F(AchievementViewTest, ARowDrawsProgressAsTheStoreSettingsSay) {
    AchievementInfromation counter = Counter("a", 10, 2);
    AchievementInfromation kills = counter;
    kills.ProgressSuffix = " kills";
    AchievementState milestone3(7.5f, false);
    // Set by hand, because this state does not pass through AddAchievementProgress. The
    // constructor takes only the progress and the achieved flag.
    milestone3.LastProgressUpdate = 3;
    const std::vector<DrawCase> cases = {
        {"last milestone", counter, milestone3, false, "6 / 10", 0.6f, "bar"},
        {"exact progress", counter, milestone3, true, "7.5 / 10", 0.75f, "bar"},
        {"with a unit", kills, milestone3, false, "6 kills / 10 kills", 0.6f, "bar"},
        {"achieved", counter, AchievementState(10, true), false, "10 / 10", 1, "bar"},
        {"single, locked", Single("b"), AchievementState(), false, "(Locked)", 0, "full"},
        {"single, achieved", Single("b"), AchievementState(0, true), false, "(Achieved)", 1, "full"},
    };
    // Each case starts afresh with its own store, since the drawing depends on the store's
    // settings as well as on the row's arguments.
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        Store({c.definition}, [&](AchievementManager& s) { s.ShowExactProgress = c.exact; });
        auto* row = AchievementTemplates::BuildView(eng().world(), /*row=*/true)->GetComponent<UIAchievement>();
        // The sprite names must be in place before Set(), which does the drawing. Achievements
        // without a counter use the "full" sprite even while locked, with a fill of 0; counters
        // use "bar" even when achieved.
        row->progressBarNotComplete = "bar";
        row->progressBarComplete = "full";
        row->Set(c.definition, c.state);
        EXPECT_EQ(row->Percent->text(), c.percent);
        EXPECT_FLOAT_EQ(row->ProgressBar->fillAmount(), c.fill);
        EXPECT_EQ(row->ProgressBar->sprite(), c.barSprite);
        EXPECT_EQ(row->Title->text(), c.definition.DisplayName);
        // The lock icon needs both conditions: the achievement is not yet achieved and its
        // definition asks for the overlay.
        EXPECT_EQ(row->OverlayIcon->gameObject().activeSelf(), !c.state.Achieved && c.definition.LockOverlay);
    }
}

// One amount of progress toward a goal of 10 in steps of 1, with the text and fill expected for
// it.
struct MilestoneCase {
    const char* name;
    float progress;
    bool exact;
    std::string percent;
    float fill;
};

// The milestone a row shows is the last whole step the progress reached.
TEST_F(AchievementViewTest, ARowShowsTheLastMilestoneTheProgressReached) {
    // Steps are cut down, not rounded: 2.9 shows 2, exactly 3 shows 3, and 0.5 shows 0.
    const std::vector<MilestoneCase> cases = {
        {"2.9 of steps of 1", 2.9f, false, "2 / 10", 0.2f},
        {"exactly 3", 3, false, "3 / 10", 0.3f},
        {"below the first step", 0.5f, false, "0 / 10", 0},
        {"exact progress on", 2.9f, true, "2.9 / 10", 0.29f},
    };
    for (const MilestoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        AchievementManager& store =
            Store({Counter("a", 10, 1)}, [&](AchievementManager& s) { s.ShowExactProgress = c.exact; });
        // The progress goes through the store here, so the step count that the row draws is the
        // one the store worked out.
        store.AddAchievementProgress("a", c.progress);
        auto* row = AchievementTemplates::BuildView(eng().world(), /*row=*/true)->GetComponent<UIAchievement>();
        row->Set(store.AchievementList[0], store.States[0]);
        EXPECT_EQ(row->Percent->text(), c.percent);
        EXPECT_NEAR(row->ProgressBar->fillAmount(), c.fill, 1e-6f);
        // None of the cases reaches the goal of 10, so none may be claimed.
        EXPECT_FALSE(row->ClaimButton->interactable());
    }
}

// While a spoiler is not achieved, the row blanks its title and percent text and shows the store's
// message instead. The same row is then set again as achieved, which proves that Set() also undoes
// the hidden look and leaves nothing over from the earlier call.
TEST_F(AchievementViewTest, AHiddenSpoilerShowsOnlyItsMessage) {
    AchievementInfromation secret = Single("s", /*spoiler=*/true);
    secret.LockOverlay = true;
    Store({secret}, [](AchievementManager& s) { s.SpoilerAchievementMessage = "???"; });
    auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
    row->Set(secret, AchievementState());
    EXPECT_TRUE(row->SpoilerOverlay->activeSelf());
    EXPECT_EQ(row->SpoilerText->text(), "???");
    EXPECT_EQ(row->Title->text(), "");
    EXPECT_EQ(row->Percent->text(), "");
    EXPECT_FALSE(row->ClaimButton->interactable());

    row->Set(secret, AchievementState(0, true));
    EXPECT_FALSE(row->SpoilerOverlay->activeSelf());
    EXPECT_EQ(row->Title->text(), "Single s");
}

// ---- the claim ------------------------------------------------------------------

struct ClaimCase {
    // coins and diamonds are the whole amounts the player should gain, after the fraction of
    // reward is dropped.
    const char* name;
    AchievementRewardType type;
    float reward;
    int64_t coins, diamonds;  // gained
};

// The payout is cut toward zero: 2.9 pays 2 and 150.7 pays 150. A reward of 0.5 pays nothing, yet
// the achievement still counts as collected.
TEST_F(AchievementViewTest, AClaimPaysTheTruncatedRewardOnce) {
    const std::vector<ClaimCase> cases = {
        {"diamonds 2.9", AchievementRewardType::Diamond, 2.9f, 0, 2},
        {"coins 150.7", AchievementRewardType::Coin, 150.7f, 150, 0},
        {"coins 0.5", AchievementRewardType::Coin, 0.5f, 0, 0},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        GameData& data = Start();
        const int64_t coins = data.Coin(), diamonds = data.Diamond();
        AchievementInfromation a = Single("a");
        a.achievementRewardType = c.type;
        a.rewardValue = c.reward;
        // A second achievement stands in front, so the claimed one is at position 1. A claim that
        // always marked or saved position 0 would fail here.
        AchievementManager& store = Store({Single("x"), a});
        store.Unlock("a");
        // Counts UpdateData events. The check below asks for at least one, so the claim is free to
        // send several.
        int updates = 0;
        EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(&store, "count", [&](engine::Component*, const std::any&) { ++updates; }));

        auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
        row->Set(a, store.States[1]);
        ASSERT_TRUE(row->ClaimButton->interactable());
        row->ClaimButton->onClick.Invoke();
        row->ClaimButton->onClick.Invoke();  // a second tap
        // Goes around the button, so the protection against a second payment has to be in Claim()
        // itself and not only in the disabled button.
        row->Claim(a);                       // and a direct call
        EXPECT_EQ(data.Coin() - coins, c.coins);
        EXPECT_EQ(data.Diamond() - diamonds, c.diamonds);
        EXPECT_TRUE(store.States[1].Collected);
        EXPECT_GE(updates, 1);
        // The collected view, saved although autosave is off.
        EXPECT_FALSE(row->RewardContent->activeSelf());
        EXPECT_TRUE(row->AfterRewardContent->activeSelf());
        EXPECT_FALSE(row->ClaimButton->interactable());
        // The saved state is stored under the achievement's position, here 1. The ASSERT stops the
        // test if the text cannot be read, before saved is used.
        auto saved = AchievementState::FromJsonText(PreferencesOnDisk().value("AchievementState_1", ""));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->Collected);
        // The paid amount reached the save file as well.
        EXPECT_EQ(Stored().Diamond - diamonds, c.diamonds);
        EXPECT_EQ(Stored().Coin - coins, c.coins);
    }
}

// A progress of 4 out of 10 leaves the achievement unearned. The row still shows what the reward
// will be, but its button is off and has no listener, and a direct Claim() pays nothing.
TEST_F(AchievementViewTest, NothingIsClaimedBeforeTheAchievementIsEarned) {
    GameData& data = Start();
    const int64_t coins = data.Coin();
    AchievementManager& store = Store({Counter("a", 10, 2)});
    store.AddAchievementProgress("a", 4);
    auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
    row->Set(store.AchievementList[0], store.States[0]);
    EXPECT_FALSE(row->ClaimButton->interactable());
    EXPECT_EQ(row->ClaimButton->onClick.listenerCount(), 0);
    EXPECT_TRUE(row->RewardContent->activeSelf());
    EXPECT_EQ(row->RewardValue->text(), "100");
    row->Claim(store.AchievementList[0]);
    EXPECT_FALSE(store.States[0].Collected);
    EXPECT_EQ(data.Coin(), coins);
}

// A claimed row slides its content to the left, and only then does the row become the last child
// and its content return home. The rows need a shared parent for the sibling order to mean
// anything.
TEST_F(AchievementViewTest, AClaimedRowSlidesAwayAndMovesToTheEnd) {
    Start();
    AchievementManager& store = Store({Single("a"), Single("b")});
    store.Unlock("a");
    engine::GameObject* list = eng().world().CreateObject("List");
    std::vector<UIAchievement*> rows;
    for (int i = 0; i < 2; ++i) {
        auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
        row->transform().SetParent(&list->transform(), false);
        row->Set(store.AchievementList[i], store.States[i]);
        rows.push_back(row);
    }
    eng().clock().SetTimeScale(0);  // the slide runs on real time
    rows[0]->ClaimButton->onClick.Invoke();
    // 0.2 s into the slide the content is more than 100 units left of its home, but the row still
    // holds its place.
    Frames(10, 0.02f);
    EXPECT_LT(rows[0]->Content->transform().localPosition().x, UIAchievement::kContentHomeX - 100);
    EXPECT_EQ(rows[0]->transform().GetSiblingIndex(), 0);
    // At 0.44 s the slide is over: the row has swapped places with the other one, and its content
    // is back for the collected view.
    Frames(12, 0.02f);
    EXPECT_EQ(rows[0]->transform().GetSiblingIndex(), 1);
    EXPECT_FLOAT_EQ(rows[0]->Content->transform().localPosition().x, UIAchievement::kContentHomeX);
}

// ---- bad input --------------------------------------------------------------------

TEST_F(AchievementViewTest, AToastOfAPositionTheStoreDoesNotHoldIsRefused) {
    // With two achievements the valid positions are 0 and 1, so 2 tests the first position past
    // the end. Each bad position logs one warning and makes no toast.
    AchievementManager& store = Store(Counters(2));
    Frames(1);
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        engine::LogCapture log;
        StackOf(store).ScheduleAchievementDisplay(index);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no achievement at position"), 1);
        EXPECT_EQ(Toasts(store), 0);
    }
}

// A claim that must fail, with a piece of the warning it should log. type is the reward kind given
// to the achievement.
struct BadClaimCase {
    const char* name;
    std::string key;           // the key the row was drawn with
    AchievementRewardType type;
    const char* warning;
};

// A claim fails when the store does not know the key or when the reward kind matches no currency.
// In both cases the achievement must stay uncollected, so the player does not lose the reward.
TEST_F(AchievementViewTest, AClaimThatCannotBePaidLeavesTheRewardUnclaimed) {
    const std::vector<BadClaimCase> cases = {
        {"unknown achievement", "zz", AchievementRewardType::Coin, "unknown achievement 'zz'"},
        {"reward kind of no currency", "a", static_cast<AchievementRewardType>(7), "unknown reward kind 7"},
    };
    for (const BadClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        GameData& data = Start();
        const int64_t coins = data.Coin(), diamonds = data.Diamond();
        AchievementInfromation a = Single("a");
        a.achievementRewardType = c.type;
        AchievementManager& store = Store({a});
        store.Unlock("a");
        // Only the key differs from the stored definition, so in the first case the row is drawn
        // for "zz" while the store holds "a". In the second case the key stays "a" and only the
        // kind is wrong.
        AchievementInfromation drawn = a;
        drawn.Key = c.key;

        auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
        row->Set(drawn, store.States[0]);
        engine::LogCapture log;
        row->Claim(drawn);
        row->ClaimButton->onClick.Invoke();
        // At least one, because both the direct call and the button press may log the warning.
        EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, c.warning), 1);
        EXPECT_FALSE(store.States[0].Collected);
        EXPECT_EQ(data.Coin(), coins);
        EXPECT_EQ(data.Diamond(), diamonds);
        // The content has not moved: a refused claim does not start the slide.
        EXPECT_FLOAT_EQ(row->Content->transform().localPosition().x, UIAchievement::kContentHomeX);
    }
    // A reward of no currency is never offered.
    AchievementInfromation odd = Single("b");
    odd.achievementRewardType = static_cast<AchievementRewardType>(7);
    auto* row = AchievementTemplates::BuildView(eng().world(), true)->GetComponent<UIAchievement>();
    // The state passed in is achieved and not collected, so the state is not what keeps the button
    // off.
    row->Set(odd, AchievementState(0, true));
    EXPECT_FALSE(row->ClaimButton->interactable());
}

}  // namespace
