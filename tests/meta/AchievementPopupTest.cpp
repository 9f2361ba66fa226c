// The achievement list popup pushed as the home view pushes it (no
// parameters): the order of its rows, the range it shows, a claim from the
// list, and a reward still flying when the popup closes.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "data/AchievementManager.h"
#include "data/AddItemEffectManager.h"
#include "data/AddItemEffectTemplates.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/AchievementPopup.h"
#include "meta/AchievementPopupTemplate.h"
#include "meta/UIAchievement.h"
#include "tests/data/AchievementFixture.h"

namespace {

using achievementfixture::Single;

// Fixture for the popup tests. SetUp leaves an empty canvas with the templates registered; each
// test then calls Start(), fills a store with StoreWith() if it needs one, and calls Open(). The
// store has to be filled before Open(), because the rows are built from it while the popup opens.
class AchievementPopupTest : public achievementfixture::AchievementTest {
protected:
    void SetUp() override {
        AchievementTest::SetUp();
        eng().device().SetScreenSize(1920, 1080);
        RegisterFrameworkTemplates(eng());
        RegisterAchievementPopupTemplate(eng());
        AddItemEffectTemplates::Register(eng().templates());
        canvas = engine::RectTransform::Create(eng().world(), "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<CanvasManager>();
    }

    // Achievements "a0".."a4"; each state given as one letter: 'o' open,
    // 'a' achieved (claimable), 'c' collected.
    AchievementManager& StoreWith(const std::string& states) {
        // The number in each key is the store position, so the indices that Order() returns can be
        // compared with positions in the states string. The flags are written straight into
        // States, without Unlock(). 'a' gives Achieved without Collected, 'c' gives both and 'o'
        // gives neither.
        std::vector<AchievementInfromation> list;
        for (size_t i = 0; i < states.size(); ++i) list.push_back(Single("a" + std::to_string(i)));
        AchievementManager& store = Store(list);
        for (size_t i = 0; i < states.size(); ++i) {
            store.States[i].Achieved = states[i] != 'o';
            store.States[i].Collected = states[i] == 'c';
        }
        return store;
    }

    AchievementPopup* Open() {
        // The cast gives null when the pushed popup is of another type. EXPECT_NE does not stop
        // the test, so callers repeat the check with ASSERT_NE before they use the pointer.
        auto* popup = dynamic_cast<AchievementPopup*>(CanvasManager::Push(GlobalUIInfo::AchievementPopup));
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return popup;
    }
    // Steps whole frames until the unscaled clock has moved on by the given seconds, so a time
    // scale of 0 would not hang the loop. The 1e-9 absorbs rounding in the summed frame times;
    // without it a sum a hair under the end would cost one more frame.
    void Run(double seconds, float dt = 1.0f / 60) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(dt);
    }

    // Gives the rows in sibling order, which is the order the list shows. Rows already destroyed
    // but still attached to the content are skipped, so a rebuild does not count twice.
    static std::vector<UIAchievement*> Rows(AchievementPopup* popup) {
        std::vector<UIAchievement*> rows;
        for (engine::Transform* child : popup->scrollContent->transform().children())
            if (child->gameObject().IsAlive()) rows.push_back(child->gameObject().GetComponent<UIAchievement>());
        return rows;
    }
    // The row titles in list order, as indices ("Single a3" -> 3).
    static std::vector<int> Order(AchievementPopup* popup) {
        // Dropping 8 characters removes "Single a" and leaves the number. A row with a shorter
        // title, such as a hidden spoiler with its blank title, would make substr throw.
        std::vector<int> order;
        for (UIAchievement* row : Rows(popup)) order.push_back(std::stoi(row->Title->text().substr(8)));
        return order;
    }

    // The fly-in of the home view: pools, counters and the manager.
    void MakeFlyIn() {
        // Call this before the popup opens and run a frame after it, as the flying reward test
        // does, so the pools and the manager are in place before a claim needs them.
        engine::World& w = eng().world();
        auto* pools = w.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        const auto entries = AddItemEffectTemplates::PoolEntries();
        pools->gameObjectPoolingInfo.insert(pools->gameObjectPoolingInfo.end(), entries.begin(), entries.end());
        // Makes a small rect under the canvas for the manager to use as a position. The coin and
        // diamond counters sit on opposite sides, 220 units left and right of the reward spot's
        // column.
        auto spot = [&](const char* name, engine::Vec2 at) {
            auto* rt = engine::RectTransform::Create(w, name, &canvas->transform());
            rt->SetSizeDelta({10, 10});
            rt->SetAnchoredPosition(at);
            return rt;
        };
        auto* flyIn = w.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
        flyIn->canvasUI = canvas->gameObject().GetComponent<engine::Canvas>();
        flyIn->posRewardUI = spot("RewardSpot", {0, 0});
        flyIn->posCoinUI = spot("CoinCounter", {-220, 400});
        flyIn->posDiamondUI = spot("DiamondCounter", {220, 400});
    }

    engine::RectTransform* canvas = nullptr;
};

// In "acoao" positions 0 and 3 are claimable, 2 and 4 are open and 1 is collected. Within each
// group the store order is kept, which gives 0, 3, 2, 4, 1.
TEST_F(AchievementPopupTest, ListsClaimableThenOpenThenCollected) {
    Start();
    StoreWith("acoao");
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::AchievementPopup));
    EXPECT_EQ(Order(popup), (std::vector<int>{0, 3, 2, 4, 1}));
    EXPECT_EQ(popup->scrollContent->sizeDelta(), (engine::Vec2{AchievementPopup::kContentWidth, 5 * AchievementPopup::kRowHeight}));
    // The list starts at its top.
    EXPECT_FLOAT_EQ(popup->scrollContent->anchoredPosition().y, 0);
    // One under the other from the top, and only the claimable rows can pay.
    const std::vector<UIAchievement*> rows = Rows(popup);
    // Row 0 sits at y 0 and row 4 at -880. The first two rows are the two 'a' letters, so only
    // they have a live claim button.
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* rect = rows[i]->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -220.0f * static_cast<float>(i));
        EXPECT_EQ(rows[i]->ClaimButton->interactable(), i < 2) << "row " << i;
    }
    // The last row is a1, the only collected one, so it shows its after-reward view.
    EXPECT_TRUE(rows[4]->AfterRewardContent->activeSelf());
}

// start and end are store positions, with end left out of the range and -1 meaning the end of the
// list. order is what the rows show after sorting, and warnings is how many log lines the range
// causes.
struct RangeCase {
    const char* name;
    int start, end;
    std::vector<int> order;
    float height;
    int warnings;
};

// The range picks store positions first and the sort runs on what is left. Positions 1 to 3 of
// "acoao" are collected, open and claimable, so they show as 3, 2, 1. A range that leaves the list
// is cut to it with one warning: 3 to 9 becomes 3 and 4.
TEST_F(AchievementPopupTest, ShowsTheRangeItIsGiven) {
    Start();
    StoreWith("acoao");
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::vector<RangeCase> cases = {
        {"middle", 1, 4, {3, 2, 1}, 3 * 220, 0},
        {"to the end of the list", 2, -1, {3, 2, 4}, 3 * 220, 0},
        {"past the end", 3, 9, {3, 4}, 2 * 220, 1},
        {"before the start", -2, 2, {0, 1}, 2 * 220, 1},
        {"empty", 2, 2, {}, 0, 0},
    };
    // All cases rebuild the list of the same open popup, so each one also proves that the previous
    // rows are gone. The log capture is new for each case, which keeps the warning counts apart.
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        popup->startAchievementID = c.start;
        popup->endAchievementID = c.end;
        engine::LogCapture log;
        popup->AddAchievements();
        Frames(1);
        EXPECT_EQ(Order(popup), c.order);
        EXPECT_FLOAT_EQ(popup->scrollContent->sizeDelta().y, c.height);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "AchievementPopup"), c.warnings);
    }
}

// In "oaoa" positions 1 and 3 can be claimed, so a3 is the second row. Its reward of 7.8 pays 7,
// because the fraction is cut off. The reward is set in the store before Open(), since the rows
// take their definitions from there.
TEST_F(AchievementPopupTest, AClaimFromTheListPaysOnceAndTheRowGoesLast) {
    GameData& data = Start();
    AchievementManager& store = StoreWith("oaoa");
    store.AchievementList[3].achievementRewardType = AchievementRewardType::Diamond;
    store.AchievementList[3].rewardValue = 7.8f;
    const int64_t diamonds = data.Diamond();
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Order(popup), (std::vector<int>{1, 3, 0, 2}));

    // The pointer stays good after the claim because the row is moved, not rebuilt. It ends in the
    // fourth place, at y -660.
    UIAchievement* row = Rows(popup)[1];
    row->ClaimButton->onClick.Invoke();
    row->ClaimButton->onClick.Invoke();  // a double tap
    Run(0.5);
    EXPECT_EQ(data.Diamond() - diamonds, 7);
    EXPECT_TRUE(store.States[3].Collected);
    EXPECT_EQ(Order(popup), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_FLOAT_EQ(row->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y, -3 * 220.0f);
    EXPECT_TRUE(row->AfterRewardContent->activeSelf());

    // Closed and opened again: the list is rebuilt from the saved states.
    popup->Close();
    // The popup is checked only after half a second, which gives its closing time to finish.
    Run(0.5);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::AchievementPopup));
    // Opening again returns the same object, so the old rows have to be cleared before new ones
    // are added. Otherwise the list would hold eight rows instead of four.
    EXPECT_EQ(Open(), popup);
    EXPECT_EQ(Order(popup), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(Rows(popup).size(), 4u);
    EXPECT_EQ(data.Diamond() - diamonds, 7);
    EXPECT_EQ(Stored().Diamond - diamonds, 7);
}

// The claim and the close happen with no frame between them, so the payment must not depend on the
// popup staying open.
TEST_F(AchievementPopupTest, ARewardStillFlyingWhenThePopupClosesIsPaidOnce) {
    GameData& data = Start();
    MakeFlyIn();
    AchievementManager& store = StoreWith("a");
    store.AchievementList[0].rewardValue = 105;
    const int64_t coins = data.Coin();
    Frames(1);
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Rows(popup)[0]->ClaimButton->onClick.Invoke();
    popup->Close();
    Frames(1);
    // Less than 105 rather than exactly 0, so a part that has already landed does not fail the
    // test.
    EXPECT_LT(data.Coin() - coins, 105);  // still in the air
    Run(6);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::AchievementPopup));
    EXPECT_EQ(data.Coin() - coins, 105);
    EXPECT_EQ(Stored().Coin - coins, 105);
    EXPECT_TRUE(store.States[0].Collected);
}

// StoreWith() is left out here, so the popup opens with nothing to list. The capture starts before
// Open(), because the warning is logged while the popup opens.
TEST_F(AchievementPopupTest, WithoutAStoreTheListIsEmpty) {
    Start();
    engine::LogCapture log;
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Order(popup).empty());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no achievement store"), 1);
    popup->HandleSafeChoice();  // the back key closes it
    Run(0.5);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::AchievementPopup));
}

}  // namespace
