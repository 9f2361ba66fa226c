// The item card on the home view: what it shows (the price abbreviated while
// the shop shows it in plain digits, the stock, the catalogue's name and
// detail), its purchases for diamonds and for ads with their follow events,
// and its refusals.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "data/ItemResourceData.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ContentShopItem.h"
#include "meta/ContentShopItemTemplate.h"
#include "support/ShopItemFixture.h"

namespace contentshopitemtest {

using shopitem::kHealPrice;
using shopitem::kRocketPrice;
using shopitem::kShieldPrice;
using shopitem::StoreProbe;

// Drives one item card in a running engine world and checks what it shows, grants and saves. SetUp
// gives the progress a three-entry catalogue, MakeCard builds a card under home, and the tests tap
// its buttons or call its handlers directly. Ad answers are given by calling the callbacks kept in
// ads->rewards, so a test decides when and how often a request is answered. Diamonds, stock and
// recorded events outlive a card, so the table loops reset them before building the next one.
class ContentShopItemTest : public shopitem::ShopItemTest {
protected:
    void SetUp() override {
        ShopItemTest::SetUp();
        auto catalogue = std::make_shared<ItemResourceData>();
        catalogue->listItemResource = {
            {"Rocket rain", ItemResourceType::RocketRain, "Sprites/Items/RocketRain", "Missiles fall on every zombie."},
            {"Health pack", ItemResourceType::Heal, "Sprites/Items/Heal", "Heals the squad."},
            {"Shield", ItemResourceType::Shield, "Sprites/Items/Shield", "Nothing gets through."},
        };
        Data().itemResourceData = catalogue;
    }
    // Kind and catalogue entry are separate arguments, so a test can pair a kind without an entry,
    // such as Coin, with the Shield entry. One frame passes before the card is handed over to be
    // read or tapped.
    ContentShopItem* MakeCard(ItemIngameType type, ItemResourceType resource) {
        ContentShopItem* card = MakeContentShopItem(eng().world(), home->transform(), "Card", {0, 0}, type, resource);
        Frames(1);
        return card;
    }
};

TEST_F(ContentShopItemTest, ShowsThePriceAbbreviatedTheStockAndTheCatalogueEntry) {
    SetStock(ItemIngameType::RocketRain, 3);
    ContentShopItem* card = MakeCard(ItemIngameType::RocketRain, ItemResourceType::RocketRain);
    EXPECT_EQ(card->price, kRocketPrice);
    EXPECT_EQ(card->txtPriceDiamond->text(), "1.5K");
    EXPECT_EQ(card->txtAmountItem->text(), "x3");
    EXPECT_EQ(card->nameText->text(), "ROCKET RAIN");
    EXPECT_EQ(card->detailText->text(), "Missiles fall on every zombie.");
    ASSERT_TRUE(card->itemIngameInfo.has_value());
    EXPECT_EQ(card->iconItemSelected->sprite(), card->itemIngameInfo->icon);

    // The shop shows the same price in plain digits.
    auto* popup = dynamic_cast<ShopItemIngamePopup*>(CanvasManager::Push(ShopItemIngamePopup::kIdentifier));
    ASSERT_NE(popup, nullptr);
    popup->ShowItemSelected(ItemIngameType::RocketRain);
    EXPECT_EQ(popup->txtPriceDiamond->text(), "1500");

    // Each show reads the stock again.
    SetStock(ItemIngameType::RocketRain, 4);
    // Switching the object off and on shows the same card again, so x4 proves the text is not
    // fixed when the card is built.
    card->gameObject().SetActive(false);
    card->gameObject().SetActive(true);
    EXPECT_EQ(card->txtAmountItem->text(), "x4");
}

TEST_F(ContentShopItemTest, Purchases) {
    RegisterStore();
    enum class Pay { Diamonds, Ad };
    struct Case {
        const char* name;
        ItemIngameType kind;
        ItemResourceType resource;
        int64_t diamonds;
        Pay pay;
        int taps;
        // Handed in turn to the row's single ad request; a second entry answers that same request
        // again.
        std::vector<bool> answers;
        int64_t diamondsAfter, stockAfter;
        bool storeOpened;
        std::vector<std::string> follows;  // "UI_ShopItem" values of "screen_follow"
    };
    // Both sides of the price are covered: a heal with exactly kHealPrice ends at 0 diamonds with
    // one item, while a missile with 1499 of 1500 keeps the 1499, grants nothing and opens the
    // store. Shields are granted but expect no follow event, whichever way they are paid.
    const std::vector<Case> cases = {
        {"missile for diamonds", ItemIngameType::RocketRain, ItemResourceType::RocketRain, 2000, Pay::Diamonds, 1, {},
         2000 - kRocketPrice, 1, false, {"buy_missile_diamond"}},
        {"heal for exactly the price", ItemIngameType::Heal, ItemResourceType::Heal, kHealPrice, Pay::Diamonds, 1, {},
         0, 1, false, {"buy_heal_diamond"}},
        {"shield for diamonds: not followed", ItemIngameType::Shield, ItemResourceType::Shield, 10, Pay::Diamonds, 1,
         {}, 10 - kShieldPrice, 1, false, {}},
        {"missile, too few diamonds", ItemIngameType::RocketRain, ItemResourceType::RocketRain, kRocketPrice - 1,
         Pay::Diamonds, 1, {}, kRocketPrice - 1, 0, true, {}},
        {"heal for an ad", ItemIngameType::Heal, ItemResourceType::Heal, 0, Pay::Ad, 1, {true}, 0, 1, false,
         {"buy_heal_ads"}},
        {"missile, ad failed", ItemIngameType::RocketRain, ItemResourceType::RocketRain, 0, Pay::Ad, 1, {false}, 0, 0,
         false, {}},
        {"missile, ad double tap", ItemIngameType::RocketRain, ItemResourceType::RocketRain, 0, Pay::Ad, 2, {true}, 0,
         1, false, {"buy_missile_ads"}},
        {"shield, ad answered twice", ItemIngameType::Shield, ItemResourceType::Shield, 0, Pay::Ad, 1, {true, true},
         0, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasManager::PopAllLayer(eUILayer::Popup);
        StoreProbe::openings.clear();
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        SetStock(c.kind, 0);
        Data().SetDiamond(c.diamonds);
        // Cleared after the stock and balance are prepared, so anything that preparation recorded
        // is not counted as part of the purchase.
        backend->events.clear();
        updateItems = 0;
        ContentShopItem* card = MakeCard(c.kind, c.resource);

        if (c.pay == Pay::Diamonds) {
            for (int i = 0; i < c.taps; ++i) Tap(card->buyDiamondBtn);
        } else {
            for (int i = 0; i < c.taps; ++i) Tap(card->buyAdsBtn);
            card->BuyWithAdsButtonClick();  // as code while waiting: ignored
            ASSERT_EQ(ads->rewards.size(), 1u) << "one request until the answer";
            EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::GetDiamiondAds);
            EXPECT_FALSE(card->buyAdsBtn->IsInteractable());
            for (bool answer : c.answers) ads->rewards[0](answer);
            // The button must work again after any answer, a failed one included, otherwise the
            // player could not ask for another ad.
            EXPECT_TRUE(card->buyAdsBtn->IsInteractable());
        }

        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Stock(c.kind), c.stockAfter);
        const shopitem::SavedItems saved = Saved();
        EXPECT_EQ(saved.diamond, c.diamondsAfter);
        EXPECT_EQ(saved.Stock(c.kind), c.stockAfter);
        EXPECT_EQ(card->txtAmountItem->text(), "x" + std::to_string(c.stockAfter));
        // Stock starts at 0 and a row grants at most one item, so the stock afterwards is also the
        // expected number of updates: 1 for a grant, 0 for a refusal.
        EXPECT_EQ(updateItems, static_cast<int>(c.stockAfter));
        EXPECT_EQ(ShopFollows(), c.follows);
        const bool paidDiamonds = c.pay == Pay::Diamonds && c.stockAfter > 0;
        // The event carries the balance after the charge, for example 2000 - 1500 = 500 for the
        // first missile row. Ads and refusals expect -1, meaning no such event.
        EXPECT_EQ(Sent("diamond_tracking", "current_diamond"), paidDiamonds ? c.diamondsAfter : -1);
        ASSERT_EQ(StoreProbe::openings.size(), c.storeOpened ? 1u : 0u);
        for (const InitParams& params : StoreProbe::openings) {
            ASSERT_EQ(params.size(), 1u);
            EXPECT_EQ(std::any_cast<int>(params[0]), ShopItemPurchase::kStoreDiamondPage);
        }
        eng().world().Destroy(&card->gameObject());
        Frames(1);
    }
}

// The callback is held by the ads service and can run after its card is destroyed, so the grant
// must not depend on the card. Both answers are positive, and the stock would reach 2 if each were
// credited.
TEST_F(ContentShopItemTest, AnAdAnsweredAfterTheCardWentAwayIsCreditedOnce) {
    SetStock(ItemIngameType::Heal, 0);
    ContentShopItem* card = MakeCard(ItemIngameType::Heal, ItemResourceType::Heal);
    Tap(card->buyAdsBtn);
    ASSERT_EQ(ads->rewards.size(), 1u);
    eng().world().Destroy(&card->gameObject());
    Frames(1);
    ads->rewards[0](true);
    ads->rewards[0](true);
    EXPECT_EQ(Stock(ItemIngameType::Heal), 1);
    EXPECT_EQ(Saved().Stock(ItemIngameType::Heal), 1);
    EXPECT_EQ(ShopFollows(), (std::vector<std::string>{"buy_heal_ads"}));
}

TEST_F(ContentShopItemTest, BadInputIsNeitherChargedNorGranted) {
    struct Case {
        const char* name;
        ItemIngameType kind;
        bool priced;
        const char* warning;
        bool adOffered;
    };
    // Coin is refused as a kind, which closes both ways of paying. Shield without a price record
    // is closed for diamonds only, and its ad button stays usable.
    const std::vector<Case> cases = {
        {"a kind that is not sold", ItemIngameType::Coin, true, "Coin is not sold", false},
        {"no price record", ItemIngameType::Shield, false, "no diamond price for Shield", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng().assets().Put("RemoteDefaults", c.priced ? shopitem::Prices() : nlohmann::json::object());
        // 100 diamonds would cover a shield, which the purchase table sells to a balance of 10, so
        // a refusal here cannot come from being short.
        Data().SetDiamond(100);
        SetStock(c.kind, 0);
        ads->rewards.clear();
        engine::LogCapture log;
        ContentShopItem* card = MakeCard(c.kind, ItemResourceType::Shield);
        EXPECT_EQ(card->txtPriceDiamond->text(), "-");
        EXPECT_FALSE(card->buyDiamondBtn->IsInteractable());
        EXPECT_EQ(card->buyAdsBtn->IsInteractable(), c.adOffered);
        // Called directly because the button is disabled; the handler has to refuse by itself as
        // well.
        card->BuyWithDiamondButtonClick();
        EXPECT_EQ(Data().Diamond(), 100);
        EXPECT_EQ(Stock(c.kind), 0);
        EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, c.warning), 1);
        if (!c.adOffered) {
            card->BuyWithAdsButtonClick();
            EXPECT_TRUE(ads->rewards.empty());
            EXPECT_EQ(Stock(c.kind), 0);
        }
        eng().world().Destroy(&card->gameObject());
        Frames(1);
    }
}

}  // namespace contentshopitemtest
