// The grants of the paid offers, one row per kind (balances through the
// fly-in, stock, saved flags, the hero, the events, the banner), the
// purchase through the store (unavailable, approved, failed, checks before
// asking), the products asset, and the subscription's daily payout across
// day, month and year ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/PhaseManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "tests/meta/IAPFixture.h"

namespace iaptest {

using Kind = BuyIAP::ItemType;
using engine::DateTime;
using engine::services::PurchaseResult;

// Remote values of the table: distinct, so a wrong field shows.
void SetTableRemote(IAPTest& t) {
    // This factor of 3 comes back as coinPerUpgrade in the buyCoin and buyRemoveAdsPack rows,
    // where the coins are 3 times the highest next-upgrade cost.
    t.SetRemote("GameConfig", "ValueXCoinShopFollowUpgrade", 3);
    t.SetRemote("IAPConfig", "AmountDiamonPack1", 101);
    t.SetRemote("IAPConfig", "AmountDiamonPackRemoveAds", 51);
    t.SetRemote("IAPConfig", "AmountDiamonPackStarter", 61);
    // An odd amount keeps the three uses of this field apart: the item pack halves it (5 / 2 = 2),
    // the starter pack gives it as it is (5), and the weapon pack doubles it (10).
    t.SetRemote("IAPConfig", "AmountItemInGameEvent", 5);
    t.SetRemote("IAPConfig", "AmountDiamondBillionarePack", 2501);
    t.SetRemote("IAPShopConfig", "BagOfDiamond", 121);
    t.SetRemote("IAPShopConfig", "PileOfDiamond", 301);
    t.SetRemote("IAPShopConfig", "BoxOfDiamond", 651);
    t.SetRemote("IAPShopConfig", "FineBoxOfDiamond", 1401);
    t.SetRemote("IAPShopConfig", "EpicOfDiamond", 3001);
    t.SetRemote("IAPShopConfig", "GunslingerRecruitGold", 5001);
    t.SetRemote("IAPShopConfig", "GunslingerRecruitDiamond", 99);
    t.SetRemote("IAPShopConfig", "VipMemberGold", 501);
    t.SetRemote("IAPShopConfig", "VipMemberDiamond", 21);
}

// One bit for each saved flag, so a row can join several with | and the test can check that the
// other flags stayed off.
enum Flag { kAds = 1, kStarter = 2, kRambo = 4, kWeapon = 8, kBillion = 16 };

// What one purchase must change. Coins, diamonds and stock are differences from the balance before
// the purchase, and the two coin fields are added together.
struct GrantRow {
    Kind kind;
    int64_t coinPerUpgrade;  // coins as a multiple of the highest next-upgrade cost
    int64_t coinFixed;
    int64_t diamond;
    int64_t heal, rocket;
    int flags;
    bool hero;  // character 2 owned afterwards
    std::vector<EventID> events;  // sent by the manager, in order
    // Compared as a total and not as a difference, because SetUp makes a new ads component for
    // each row.
    int bannerHides;
};

// Buys each kind directly through ProcessPurchase, without the store, and compares balances,
// flags, events and banner calls with its row. It then restarts to see that coins and the ads flag
// were saved.
TEST_F(IAPTest, EveryPaidKindGrantsItsRowOnce) {
    SetTableRemote(*this);
    // Read once for the whole table. That holds because each row goes back to the same fresh
    // progress, so the cost is the same at every purchase.
    const int64_t h = Data().HighestCoinUpgradeCharacterCurrent();
    // With a cost of 0 the coin rows would expect 3 * 0 = 0 and pass even if nothing was granted.
    ASSERT_GT(h, 0);
    const std::vector<GrantRow> rows = {
        {Kind::buyRemoveAds, 0, 0, 0, 0, 0, kAds, false, {EventID::BuyRemoveAds}, 1},
        {Kind::buyCoin, 3, 0, 0, 0, 0, 0, false, {}, 0},
        {Kind::buyDiamond, 0, 0, 101, 0, 0, 0, false, {}, 0},
        {Kind::buySub, 0, 501, 21, 0, 0, kAds, false, {}, 1},
        {Kind::buyRemoveAdsPack, 3, 0, 51, 0, 0, kAds, false, {EventID::BuyRemoveAds}, 1},
        // 5 / 2: two of each.
        {Kind::buyItemPack, 0, 0, 0, 2, 2, 0, false, {EventID::UpdateItem}, 0},
        {Kind::buyStarterPack, 0, 0, 61, 5, 5, kAds | kStarter, false,
         {EventID::BuyRemoveAds, EventID::BuyStarterPack, EventID::UpdateItem}, 1},
        {Kind::buyBagOfDiamondPack, 0, 0, 121, 0, 0, 0, false, {}, 0},
        {Kind::buyPileOfDiamondPack, 0, 0, 301, 0, 0, 0, false, {}, 0},
        {Kind::buyBoxOfDiamondPack, 0, 0, 651, 0, 0, 0, false, {}, 0},
        {Kind::buyFineBoxOfDiamondPack, 0, 0, 1401, 0, 0, 0, false, {}, 0},
        {Kind::buyEpicBoxOfDiamondPack, 0, 0, 3001, 0, 0, 0, false, {}, 0},
        {Kind::buyRamboRecruit, 0, 5001, 99, 0, 0, kAds | kRambo, true,
         {EventID::ChangeSkin, EventID::UpdateData, EventID::UpdatePlayerStats, EventID::UnlockCharacterInShopIAP,
          EventID::BuyRemoveAds, EventID::BuyRamboPack},
         1},
        // The card's promise: twice the event amount of each.
        {Kind::buyWeaponSupport, 0, 0, 0, 10, 10, kAds | kWeapon, false,
         {EventID::BuyRemoveAds, EventID::BuyWeaponPack, EventID::UpdateItem}, 1},
        {Kind::buyBillionarePack, 20, 0, 2501, 0, 0, kAds | kBillion, false,
         {EventID::BuyRemoveAds, EventID::BuyBillionarePack}, 1},
    };
    // A new paid kind needs both a row above and a higher number here.
    ASSERT_EQ(rows.size(), 15u);  // every kind granted when bought
    for (const GrantRow& row : rows) {
        SCOPED_TRACE(std::string(EnumName(row.kind)));
        // Each row starts from fresh progress.
        TearDown();
        // Called by hand, so one test can start over for each row. The first pass replaces the
        // state the framework had just set up, and the framework's own TearDown clears away the
        // last one.
        SetUp();
        // SetUp has loaded the shipped defaults again, so the table's values must be put back
        // before the purchase.
        SetTableRemote(*this);
        // Taken after SetUp, since the checks measure differences and must not depend on what a
        // new player starts with.
        const int64_t coin0 = Data().Coin(), diamond0 = Data().Diamond();
        const int64_t heal0 = Data().AmountItemIngame(ItemIngameType::Heal);
        const int64_t rocket0 = Data().AmountItemIngame(ItemIngameType::RocketRain);
        posted.clear();
        ASSERT_TRUE(Manager().ProcessPurchase(row.kind));
        // Coins and diamonds reach the balance through the fly-ins, so reading them earlier would
        // miss part of the grant.
        LandFlyIns();
        // For buyCoin this is 3 * h + 0, for buySub 0 * h + 501.
        EXPECT_EQ(Data().Coin() - coin0, row.coinPerUpgrade * h + row.coinFixed);
        EXPECT_EQ(Data().Diamond() - diamond0, row.diamond);
        EXPECT_EQ(Data().AmountItemIngame(ItemIngameType::Heal) - heal0, row.heal);
        EXPECT_EQ(Data().AmountItemIngame(ItemIngameType::RocketRain) - rocket0, row.rocket);
        EXPECT_EQ(Data().RemoveAds(), (row.flags & kAds) != 0);
        EXPECT_EQ(Data().RemoveStartPack(), (row.flags & kStarter) != 0);
        EXPECT_EQ(Data().RemoveRamboPack(), (row.flags & kRambo) != 0);
        EXPECT_EQ(Data().RemoveWeaponSupportPack(), (row.flags & kWeapon) != 0);
        EXPECT_EQ(Data().RemoveBillionarePack(), (row.flags & kBillion) != 0);
        EXPECT_EQ(Data().IsCharacterUnlocked(2), row.hero);
        // Events from other senders, such as the fly-ins, are left out, because their timing is
        // not part of the manager's order.
        std::vector<EventID> events;
        for (const Posted& p : posted)
            if (p.byManager) events.push_back(p.id);
        // Comparing whole lists catches a wrong order, a missing event and a doubled one, but just
        // among the events the fixture listens for.
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(ads->bannerHides, row.bannerHides);
        EXPECT_EQ(IAPManager::SubscriptionHeld(), row.kind == Kind::buySub);
        // The flags and balances are in the save: a restart keeps them.
        const int64_t coin = Data().Coin();
        const bool ads1 = Data().RemoveAds();
        // Restart replaces the engine and the scene, so Data() reads another GameData afterwards.
        // The values to compare are therefore copied first.
        Restart();
        EXPECT_EQ(Data().Coin(), coin);
        EXPECT_EQ(Data().RemoveAds(), ads1);
    }
}

// With the hero already owned, the pack still gives its coins, diamonds and both flags, but must
// leave the hero and the hero's events alone.
TEST_F(IAPTest, RamboWithHeroOwnedGrantsGoodsAndFlagsButNoHeroEvents) {
    SetTableRemote(*this);
    Data().SetCharacterAvailable(2);
    Data().UnlockCharacter(2);
    // A level other than the starting one serves as a marker: unlocking the hero again would show
    // as a lost level.
    Data().GetCharacterData(2)->level = 4;
    const int64_t coin0 = Data().Coin(), diamond0 = Data().Diamond();
    // Drops any events that the setup calls above may have sent, so the counts below belong to the
    // purchase.
    posted.clear();
    ASSERT_TRUE(Manager().ProcessPurchase(Kind::buyRamboRecruit));
    LandFlyIns();
    EXPECT_EQ(Data().Coin() - coin0, 5001);
    EXPECT_EQ(Data().Diamond() - diamond0, 99);
    EXPECT_TRUE(Data().RemoveRamboPack());
    EXPECT_TRUE(Data().RemoveAds());
    EXPECT_EQ(Data().GetCharacterData(2)->level, 4);  // not unlocked afresh
    // These are the four events that lead the buyRamboRecruit row in the table when the hero is
    // new.
    for (EventID hero : {EventID::ChangeSkin, EventID::UpdateData, EventID::UpdatePlayerStats,
                         EventID::UnlockCharacterInShopIAP})
        EXPECT_EQ(Count(hero), 0) << EventIDName(hero);
    EXPECT_EQ(Count(EventID::BuyRamboPack), 1);
}

// The coin amount is worked out when the purchase is processed, not when the scene starts. Raising
// character 0 in between must change the grant from 20 * before to 20 * after.
TEST_F(IAPTest, BillionareCoinsFollowTheUpgradeCostAtThePress) {
    const int64_t before = Data().HighestCoinUpgradeCharacterCurrent();
    Data().GetCharacterData(0)->level = 12;
    const int64_t after = Data().HighestCoinUpgradeCharacterCurrent();
    // If both costs were equal, the final check could not tell which of them was used.
    ASSERT_GT(after, before);
    const int64_t coin0 = Data().Coin();
    Manager().ProcessPurchase(Kind::buyBillionarePack);
    LandFlyIns();
    EXPECT_EQ(Data().Coin() - coin0, 20 * after);
}

// Both ways in must refuse these kinds: the direct grant and the request to the store. Each
// returns false and logs a warning.
TEST_F(IAPTest, KindsThatAreNotPurchasesAreRefused) {
    for (Kind kind : {Kind::coinFree, Kind::diamonFree, Kind::buyBoxOfGoldPack, Kind::buyBigBoxOfGoldPack,
                      Kind::buyLargeBoxOfGoldPack, static_cast<Kind>(42)}) {
        const int64_t coin0 = Data().Coin(), diamond0 = Data().Diamond();
        // Made anew on each pass, so the count of 2 is one warning from ProcessPurchase and one
        // from BuyProduct for this kind alone.
        engine::LogCapture capture;
        EXPECT_FALSE(Manager().ProcessPurchase(kind));
        EXPECT_FALSE(Manager().BuyProduct(kind));
        // Gives a wrongly started fly-in the time to land, so that it would show in the balances.
        LandFlyIns();
        EXPECT_EQ(Data().Coin(), coin0);
        EXPECT_EQ(Data().Diamond(), diamond0);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, "not"), 2);
    }
    EXPECT_TRUE(Store().requests().empty());
}

// ---- Through the store --------------------------------------------------

TEST_F(IAPTest, StoreUnavailableToastsAndGrantsNothing) {
    ASSERT_FALSE(eng().device().sandboxStore());  // off unless a setting turns it on
    const int64_t diamond0 = Data().Diamond();
    // Empty means the callback has not run, which a plain bool could not tell from an answer of
    // false.
    std::optional<bool> outcome;
    // A true result means that the request went out, not that anything was granted. The outcome
    // comes later through the callback.
    ASSERT_TRUE(Manager().BuyProduct(Kind::buyDiamond, [&](bool granted) { outcome = granted; }));
    EXPECT_FALSE(outcome.has_value());  // never inside the call
    Answer();
    Frames(1);  // the toast shows at the next queue point
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(ToastText(), "Store unavailable");
    LandFlyIns();
    EXPECT_EQ(Data().Diamond(), diamond0);
    // The request did reach the store, once; the refusal came back as the store's answer and not
    // from a check beforehand.
    EXPECT_EQ(Store().requests(), std::vector<std::string>{"com.brelvo.squad.diamond_pack"});
}

TEST_F(IAPTest, SandboxStoreApprovesAndGrantsOnce) {
    SetRemote("IAPConfig", "AmountDiamonPack1", 100);
    eng().device().SetSandboxStore(true);
    const int64_t diamond0 = Data().Diamond();
    int answers = 0;
    ASSERT_TRUE(Manager().BuyProduct(Kind::buyDiamond, [&](bool granted) {
        ++answers;
        EXPECT_TRUE(granted);
    }));
    Answer();
    LandFlyIns();
    // The callback runs once for one request, even though many frames pass while the fly-ins land.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Data().Diamond() - diamond0, 100);
    EXPECT_EQ(ToastText(), "");
}

TEST_F(IAPTest, FailedPurchaseToastsAndGrantsNothing) {
    eng().device().SetSandboxStore(true);
    // With the sandbox on, a request is otherwise approved, so the failure has to be scripted
    // before the purchase.
    Store().ScriptAnswer(PurchaseResult::Failed);
    // The outcome callback is optional; the toast appears without one.
    ASSERT_TRUE(Manager().BuyProduct(Kind::buyRemoveAds));
    Answer();
    Frames(1);
    EXPECT_EQ(ToastText(), "Purchase failed");
    EXPECT_FALSE(Data().RemoveAds());
    EXPECT_EQ(Count(EventID::BuyRemoveAds), 0);
}

TEST_F(IAPTest, ApprovalAfterASceneLoadIsGrantedByTheNewScene) {
    eng().device().SetSandboxStore(true);
    // Must be set before the purchase, or the answer could arrive before the scene is replaced.
    Store().SetHoldAnswers(true);
    ASSERT_TRUE(Manager().BuyProduct(Kind::buyWeaponSupport));
    // BuildScene makes another IAPManager here, so the approval has to find its way to the manager
    // now in the scene rather than to the one that asked.
    eng().scenes().LoadScene("Play");
    Frames(2);
    Store().ReleaseHeld();
    Answer();
    EXPECT_TRUE(Data().RemoveWeaponSupportPack());
    // posted has not been cleared since the setup, so a count of 1 also rules out a second grant.
    EXPECT_EQ(Count(EventID::BuyWeaponPack), 1);
}

// One remote field given an unusable value, and the kind whose grant depends on it.
struct UnsoundRow {
    const char* what;
    const char* key;
    const char* field;
    int value;
    Kind kind;
};

TEST_F(IAPTest, APackThatFailsItsChecksIsNeitherAskedForNorGranted) {
    // With the store approving, a request that slipped past the checks would be recorded and
    // granted, and so would be noticed.
    eng().device().SetSandboxStore(true);
    // The rows cover a negative amount, a zero, an amount that becomes zero by division (1 / 2 =
    // 0), and a pack in which one part alone is bad. The last shows that a pack is refused as a
    // whole.
    const std::vector<UnsoundRow> rows = {
        {"negative diamonds", "IAPConfig", "AmountDiamonPack1", -5, Kind::buyDiamond},
        {"no diamonds", "IAPShopConfig", "BagOfDiamond", 0, Kind::buyBagOfDiamondPack},
        {"an event amount of 1 gives no item", "IAPConfig", "AmountItemInGameEvent", 1, Kind::buyItemPack},
        {"negative coins", "IAPShopConfig", "GunslingerRecruitGold", -1, Kind::buyRamboRecruit},
    };
    for (const UnsoundRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A copy is needed because SetRemote changes the fixture's own record; without putting it
        // back, one row's bad value would remain for the next.
        const nlohmann::json saved = remote;
        SetRemote(row.key, row.field, row.value);
        engine::LogCapture capture;
        EXPECT_FALSE(Manager().BuyProduct(row.kind));
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, "not offered"), 1);
        remote = saved;
        eng().assets().Put("RemoteDefaults", remote);
    }
    Answer();
    EXPECT_TRUE(Store().requests().empty());
    EXPECT_FALSE(Data().RemoveRamboPack());
}

// Of the five entries just the first is usable. The others have an unknown kind, a kind that is
// not a purchase, an id with spaces and a slash, and an id that is a number.
TEST_F(IAPTest, ProductsComeFromTheAssetAndBadEntriesAreSkipped) {
    eng().assets().Put("IAPProducts", nlohmann::json::parse(R"({"products": [
        {"kind": "buyDiamond", "productId": "shop.diamonds_1", "price": "1,99 EUR"},
        {"kind": "buyNothing", "productId": "shop.nothing"},
        {"kind": "coinFree", "productId": "shop.free"},
        {"kind": "buyCoin", "productId": "rm -rf /"},
        {"kind": "buyRemoveAds", "productId": 7}
    ]})"));
    // A manager made after the asset reads it.
    eng().scenes().LoadScene("Play");
    Frames(2);
    // Started after the scene load, so the four warnings counted below come from the Product
    // calls. The asset is read on first use, and later calls do not log its bad entries again.
    engine::LogCapture capture;
    const std::optional<IAPProduct> diamond = Manager().Product(Kind::buyDiamond);
    ASSERT_TRUE(diamond.has_value());
    EXPECT_EQ(diamond->productId, "shop.diamonds_1");
    EXPECT_EQ(diamond->price, "1,99 EUR");
    EXPECT_FALSE(Manager().Product(Kind::buyCoin).has_value());
    EXPECT_FALSE(Manager().Product(Kind::buyRemoveAds).has_value());
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, "skipped"), 4);
    // A valid kind whose entry was skipped has no product, so the purchase stops before the store
    // is asked.
    EXPECT_FALSE(Manager().BuyProduct(Kind::buyCoin));
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, "no product for buyCoin"), 1);
    EXPECT_TRUE(Store().requests().empty());
}

// ---- The subscription's daily payout -----------------------------------

struct PayoutRow {
    const char* what;
    const char* lastPayout;  // GameData::SubDate
    DateTime now;            // local
    // Handed to SubscriptionReward; it makes the payout go ahead even if the day is already paid.
    bool justBought;
    bool pays;
};

// A payout is due when the local date is later than the stored one, when the subscription was just
// bought, or when the stored date cannot be read. The hours that have passed do not matter.
TEST_F(IAPTest, SubscriptionPaysOncePerLocalCalendarDay) {
    SetRemote("IAPShopConfig", "VipMemberGold", 500);
    SetRemote("IAPShopConfig", "VipMemberDiamond", 20);
    // With no zone offset, the local times in the rows are the clock's own times.
    eng().device().clock().SetZoneOffsetMinutes(0);
    // 90 seconds across midnight pay, while nearly 16 hours within one day do not. Day numbers
    // alone would mislead: 1 June 2027 is day 152 and 31 December 2026 is day 365, yet the June
    // date is later and pays.
    const std::vector<PayoutRow> rows = {
        {"later the same day", "2026-03-10 08:00:00", DateTime::FromParts(2026, 3, 10, 23, 59, 59), false, false},
        {"the next day, even a minute later", "2026-03-10 23:59:00", DateTime::FromParts(2026, 3, 11, 0, 0, 30), false, true},
        {"across a month end", "2026-01-31 12:00:00", DateTime::FromParts(2026, 2, 1, 9, 0, 0), false, true},
        {"across a year end", "2026-12-31 20:00:00", DateTime::FromParts(2027, 1, 1, 8, 0, 0), false, true},
        {"a year later on a smaller day of the year", "2026-12-31 20:00:00", DateTime::FromParts(2027, 6, 1), false, true},
        {"the clock set back a day", "2026-03-10 08:00:00", DateTime::FromParts(2026, 3, 9, 12, 0, 0), false, false},
        {"the same day of the year a year earlier", "2026-03-10 08:00:00", DateTime::FromParts(2025, 3, 11), false, false},
        {"just bought on a paid day", "2026-03-10 08:00:00", DateTime::FromParts(2026, 3, 10, 9, 0, 0), true, true},
        {"a date that does not parse", "soon", DateTime::FromParts(2026, 3, 10), false, true},
    };
    for (const PayoutRow& row : rows) {
        SCOPED_TRACE(row.what);
        eng().device().clock().SetNow(row.now);
        Data().SetSubDate(row.lastPayout);
        // The rows share one progress and a payout sets this flag, so it is cleared for each row.
        Data().SetRemoveAds(false);
        const int64_t coin0 = Data().Coin(), diamond0 = Data().Diamond();
        posted.clear();
        EXPECT_EQ(Manager().SubscriptionReward(row.justBought), row.pays);
        LandFlyIns();
        EXPECT_EQ(Data().Coin() - coin0, row.pays ? 500 : 0);
        EXPECT_EQ(Data().Diamond() - diamond0, row.pays ? 20 : 0);
        // A payout stores the current time as the new date. Without one the old text stays, also
        // when the clock was set back, so the same day cannot be paid again.
        EXPECT_EQ(Data().SubDate(), row.pays ? row.now.ToText() : std::string(row.lastPayout));
        EXPECT_EQ(Data().RemoveAds(), row.pays);
        EXPECT_EQ(Count(EventID::BuyRemoveAds), 0);  // no event for the payout
    }
}

// Follows one subscription through a purchase, a restart on the same day, a restart on the next
// day and a plain scene load, with gold as the measure.
TEST_F(IAPTest, AHeldSubscriptionPaysOnceAStartOnANewDay) {
    SetRemote("IAPShopConfig", "VipMemberGold", 500);
    eng().device().clock().SetZoneOffsetMinutes(0);
    // Set before the purchase, because the purchase pays the first day and later starts are
    // measured against that date.
    eng().device().clock().SetNow(DateTime::FromParts(2026, 5, 1, 10, 0, 0));
    Manager().ProcessPurchase(Kind::buySub);
    LandFlyIns();
    const int64_t afterPurchase = Data().Coin();

    // A start later that day pays nothing; one the next day pays once,
    // after the remote records are in.
    auto start = [&](DateTime now) {
        // Restart brings a new engine and the shipped records, so the gold, zone and time are set
        // again. The scene is then loaded once more, so that a manager starts under these values.
        Restart();
        SetRemote("IAPShopConfig", "VipMemberGold", 500);
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(now);
        eng().scenes().LoadScene("Play");
        Frames(5);
        EXPECT_EQ(AddItemEffectManager::Instance()->RunningFlyIns(), 0);  // waits for the records
        // The payout at a start waits for this flag. The frames before it show that nothing flies
        // in while it is unset.
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted = true;
        Frames(2);
        LandFlyIns();
    };
    start(DateTime::FromParts(2026, 5, 1, 18, 0, 0));
    EXPECT_EQ(Data().Coin(), afterPurchase);
    start(DateTime::FromParts(2026, 5, 2, 7, 0, 0));
    EXPECT_EQ(Data().Coin(), afterPurchase + 500);
    // Another load in the same run, on a day already paid: the total stays at 500 above the
    // purchase and does not reach 1000.
    eng().scenes().LoadScene("Play");
    Frames(3);
    LandFlyIns();
    EXPECT_EQ(Data().Coin(), afterPurchase + 500);
}

}  // namespace iaptest
