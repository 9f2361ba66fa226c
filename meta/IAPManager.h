#pragma once
// The grants of the offers: what every offer kind gives, the purchase of the
// paid kinds through the store, and the subscription's daily payout.
//
// Paid goods are granted only after the store approves (BuyProduct asks the
// purchase service of engine/services/Purchases.h and grants on an approved
// answer); "store unavailable" and a failed purchase show a toast and grant
// nothing. A purchase is granted at most once, whenever its answer comes:
// after the popup of its button closed too, and also after a scene load (the
// answer then reaches the IAPManager of the new scene).
//
// What each kind gives (`Contents`) is one table read by both the grants and
// the buttons' amount texts, so a button shows what it grants. Amounts come
// from the remote records in force (GameConfiguration's IAPRecord,
// IAPShopRecord, GameRecord) and the roster's upgrade costs at the moment
// of the press. A pack whose amounts fail the checks (a negative amount, or
// nothing at all to grant in a pack of goods) is refused before anything is
// charged: a warning, no purchase, no grant.
//
// Coins and diamonds are credited through the reward fly-in
// (AddItemEffectManager::ShowItemsUI, which credits as its icons land and
// settles at once when cut short); in a scene without one they are credited
// at once. In-level items go to the stock (GameData::SetAmountItemIngame).
//
// Product ids and the store prices shown on the paid buttons are data: the
// asset "IAPProducts", {"products": [{"kind": "<ItemType name>",
// "productId": "<store id>", "price": "<price text>"}]}. An entry with an
// unknown or unpaid kind, or a product id that is not dotted letters, digits
// and underscores, is skipped with a warning; a paid kind without an entry
// cannot be bought (a warning at the press).
//
// The held subscription is remembered in the preference "SubscriptionHeld"
// (1 once bought). When the manager starts it waits until the remote
// records are in (FirebaseRemote::IsFirebaseGetDataCompleted), then, while
// the subscription is held, runs SubscriptionReward(false) once.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"
#include "meta/BuyIAP.h"

// One store product of a paid offer kind.
struct IAPProduct {
    BuyIAP::ItemType kind = BuyIAP::ItemType::buyRemoveAds;
    std::string productId;
    std::string price;  // as the store charges it ("$1.99"); may be empty
};

// What one press of an offer kind grants.
struct IAPPackContents {
    int64_t coin = 0;
    int64_t diamond = 0;
    int64_t heal = 0;    // in-level stock of ItemIngameType::Heal
    int64_t rocket = 0;  // in-level stock of ItemIngameType::RocketRain
    // The pack sets a flag or unlocks something besides its goods (remove
    // ads, a limited pack, the subscription, a hero): a pack of nothing but
    // goods must hold some.
    bool grantsMore = false;
};

class IAPManager : public SingletonBehaviour<IAPManager> {
public:
    static constexpr const char* kProductsAsset = "IAPProducts";
    static constexpr const char* kSubscriptionHeldKey = "SubscriptionHeld";
    static constexpr int kIcons = 10;
    // The Rambo recruit's hero.
    static constexpr int kRamboCharacterId = 2;
    // The billionaire pack's coins in next-upgrade costs.
    static constexpr int64_t kBillionareUpgrades = 20;

    void OnCreate() override;
    // Starts the wait for the remote records and the subscription payout.
    void OnFirstFrame() override;

    // The goods of one press of `kind`, from the records in force and the
    // given highest next-upgrade cost (GameData's
    // HighestCoinUpgradeCharacterCurrent). Products saturate.
    static IAPPackContents Contents(BuyIAP::ItemType kind, int64_t highestUpgrade);
    // Contents with the upgrade cost of the roster now.
    static IAPPackContents Contents(BuyIAP::ItemType kind);
    // The checks a pack passes before anything is charged; `why` tells the
    // failure.
    static bool IsSound(const IAPPackContents& contents, std::string* why = nullptr);

    // The product of a paid kind; none when the asset lists none.
    std::optional<IAPProduct> Product(BuyIAP::ItemType kind);

    using Done = std::function<void(bool granted)>;
    // Buys a paid kind: checks the pack and its product, asks the store,
    // and on approval grants it (ProcessPurchase). `done` runs once with the
    // outcome on the main thread, at a later frame. False (a warning, no
    // request, `done` never runs) for a kind that is not paid, a pack that
    // fails its checks or a kind without product.
    bool BuyProduct(BuyIAP::ItemType kind, Done done = {});

    // The grant of a paid kind, at once (the store has approved). False, and
    // nothing granted, for a kind that is not paid (a warning) or without
    // progress (an error line).
    bool ProcessPurchase(BuyIAP::ItemType kind);
    // The subscription's payout: paid when the local calendar date now is
    // after the date of the last payout (GameData::SubDate, whole dates,
    // year included; a text that does not parse counts as no payout yet),
    // or when `justBought`. Then: SubDate = now (saved), ads removed (no
    // event) and the banner hidden, and the fly-ins of
    // IAPShopConfig.VipMemberGold coins and VipMemberDiamond diamonds.
    // True when paid.
    bool SubscriptionReward(bool justBought);
    static bool SubscriptionHeld();

    // Coins or diamonds through the fly-in (or at once without one);
    // `done` runs when the credit has ended. Nothing for an amount <= 0
    // (`done` runs at once).
    static void Credit(ItemResourceType type, int64_t amount, std::function<void()> done = {});

private:
    engine::Sequence WaitRemoteThenReward();
    void LoadProducts();
    void RemoveAds(bool postEvent);
    void UnlockRambo();

    bool productsLoaded_ = false;
    std::vector<IAPProduct> products_;
};
