// The battle state's use of an item: every use is counted, slot 3 is freed
// by every item but Heal and RocketRain, the stock is taken through
// TakeItemFromStock (which tells the buttons), the heal and the shield reach
// the squad, and a kind that is no item only logs.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "engine/Log.h"

namespace battletest {
namespace {

// Calls the battle state's item methods directly and reads the outcome back from the battle, the
// saved data, the squad and the effect pools. The listener component here tallies UpdateItem
// posts, so a stock test can tell one notice from two or from none. It hears nothing posted before
// it registers, so it has to be added ahead of the first stock change under test. The slot test
// runs its uses one after another in a single battle and lets time pass between them.
class UpdateItemPosts : public engine::Component {
public:
    int posts = 0;
    void OnCreate() override {
        EventDispatcher::RegisterListener(
            EventID::UpdateItem, EventCallback(this, "count", [this](engine::Component*, const std::any&) { ++posts; }));
    }
};

class ItemUseTest : public ItemBattleTest {};

// The kind used need not be the kind held: a Shield use empties a slot that holds BlackHole, while
// a Heal use leaves BlackHole where it is.
TEST_F(ItemUseTest, SlotThreeIsFreedByEveryItemButHealAndRocketRain) {
    struct Case {
        ItemIngameType used;
        ItemIngameType slotAfter;
    };
    const std::vector<Case> cases = {
        {ItemIngameType::Shield, ItemIngameType::None},       {ItemIngameType::Shockware, ItemIngameType::None},
        {ItemIngameType::BlackHole, ItemIngameType::None},    {ItemIngameType::FreezeArea, ItemIngameType::None},
        {ItemIngameType::Heal, ItemIngameType::BlackHole},    {ItemIngameType::RocketRain, ItemIngameType::BlackHole},
    };
    Join({1, 0});
    // Read once and then advanced by hand, one step per case, so a use that is counted twice or
    // not at all breaks the comparison.
    int used = battle->usedItemCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.used)));
        // The case before ends with slot 3 full (FreezeArea after a Shield, BlackHole after a
        // Heal) and a full slot refuses a new booster, so it is emptied by hand before BlackHole
        // goes in.
        battle->itemCollectTypeSlot3 = ItemIngameType::None;
        battle->CollectItemSlot3(ItemIngameType::BlackHole);
        battle->UseItemIngame(c.used);
        EXPECT_EQ(battle->itemCollectTypeSlot3, c.slotAfter);
        EXPECT_EQ(battle->usedItemCount, ++used);
        // A freed slot takes the next booster, which the third button shows.
        display->slot3.clear();
        battle->CollectItemSlot3(ItemIngameType::FreezeArea);
        // A slot still full keeps BlackHole and the display gets no entry; a freed one takes
        // FreezeArea and the display gets exactly one.
        const bool freed = c.slotAfter == ItemIngameType::None;
        EXPECT_EQ(battle->itemCollectTypeSlot3, freed ? ItemIngameType::FreezeArea : ItemIngameType::BlackHole);
        EXPECT_EQ(display->slot3.size(), freed ? 1u : 0u);
        Seconds(5);
    }
}

TEST_F(ItemUseTest, TakingFromTheStockPostsUpdateItemOnEveryChange) {
    auto* posts = eng().world().CreateObject("Posts")->AddComponent<UpdateItemPosts>();
    // The call takes a change, not a total, hence target minus current: with 3 in stock it passes
    // -1, with none it passes 2. The listener is already in place, so the count of 1 after the
    // first take also shows that this direct change posts nothing.
    data->SetAmountItemIngame(ItemIngameType::Shield, 2 - data->AmountItemIngame(ItemIngameType::Shield));
    ASSERT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 2);
    EXPECT_TRUE(battle->TakeItemFromStock(ItemIngameType::Shield));
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 1);
    EXPECT_EQ(posts->posts, 1);
    EXPECT_TRUE(battle->TakeItemFromStock(ItemIngameType::Shield));
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 0);
    EXPECT_EQ(posts->posts, 2);
    // An empty stock gives nothing and changes nothing.
    EXPECT_FALSE(battle->TakeItemFromStock(ItemIngameType::Shield));
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 0);
    EXPECT_EQ(posts->posts, 2);
    EXPECT_FALSE(battle->TakeItemFromStock(ItemIngameType::FreezeArea));  // never owned
    EXPECT_EQ(posts->posts, 2);
    // The use itself leaves the stock alone (an ad chest's heal is free).
    data->SetAmountItemIngame(ItemIngameType::Heal, 3 - data->AmountItemIngame(ItemIngameType::Heal));
    battle->UseItemIngame(ItemIngameType::Heal);
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Heal), 3);
    EXPECT_EQ(posts->posts, 2);
}

TEST_F(ItemUseTest, HealGivesHalfTheMaxHealthToEveryAliveMemberCappedAtTheMax) {
    struct Case {
        int64_t maxHealth, before, after;
    };
    // Half of 100 on top of 90 would be 140 and stops at 100; half of 200 on top of 20 is 120; a
    // member already at 300 of 300 stays there.
    const std::vector<Case> cases = {{100, 90, 100}, {200, 20, 120}, {300, 300, 300}};
    std::vector<CharacterZombieBase*> members;
    for (size_t i = 0; i < cases.size(); ++i) {
        CharacterZombieBase* m = Join({static_cast<float>(i), 0});
        m->maxHealth = cases[i].maxHealth;
        m->currentHealth = cases[i].before;
        members.push_back(m);
    }
    battle->UseItemIngame(ItemIngameType::Heal);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(members[i]->currentHealth, cases[i].after);
    }
    // One flash over each member, 1 above it, for 3 s.
    const auto flashes = Out(NamePrefabPool::BuffHealthOnceVFX);
    // The member at full health gains nothing but still gets its flash.
    ASSERT_EQ(flashes.size(), cases.size());
    for (engine::GameObject* flash : flashes) EXPECT_FLOAT_EQ(flash->transform().position().y, 1);
    Seconds(3.1);
    EXPECT_TRUE(Out(NamePrefabPool::BuffHealthOnceVFX).empty());
}

TEST_F(ItemUseTest, ShieldGivesEveryMemberTheTimedShield) {
    CharacterZombieBase* a = Join({0, 0});
    CharacterZombieBase* b = Join({1, 0});
    battle->UseItemIngame(ItemIngameType::Shield);
    EXPECT_TRUE(a->isTimeShield);
    EXPECT_TRUE(b->isTimeShield);
    // The extra 0.1 s carries the check past the moment the shield ends, so it does not hang on a
    // single frame.
    Seconds(ItemIngameStatsConfig::ShieldNormalTimeActive + 0.1);
    EXPECT_FALSE(a->isTimeShield);
    EXPECT_FALSE(b->isTimeShield);
}

TEST_F(ItemUseTest, AKindThatIsNoItemLogsAWarningAndSpawnsNothing) {
    // The zombie and the wounded member are there to show an unwanted effect: a strike would be
    // recorded in the zombie's hits, a heal would lift the member above 50.
    squadarena::StandInZombie* z = Zombie({1, 0});
    CharacterZombieBase* m = Join({0, 0});
    m->currentHealth = 50;
    engine::LogCapture log;
    for (ItemIngameType kind : {ItemIngameType::Coin, ItemIngameType::BuffSpeed, ItemIngameType::None}) {
        SCOPED_TRACE(std::string(ToString(kind)));
        battle->UseItemIngame(kind);
        // The capture spans all three kinds, so the kind's name in the text is what limits the
        // count to this round's warning.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "UseItemIngame: " + std::string(ToString(kind))), 1);
    }
    Seconds(1);
    EXPECT_EQ(battle->usedItemCount, 3);  // every call counts
    EXPECT_EQ(m->currentHealth, 50);
    EXPECT_FALSE(m->isTimeShield);
    EXPECT_TRUE(z->hits.empty());
    for (NamePrefabPool key : ItemEffectTemplates::Keys()) EXPECT_TRUE(Out(key).empty()) << EnumName(key);
}

}  // namespace
}  // namespace battletest
