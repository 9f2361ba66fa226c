/*
 * Sells packs through the platform's store and turns an approved purchase into coins, diamonds,
 * items and lasting unlocks on the player's progress. Contents works out what a kind holds;
 * BuyProduct checks that before asking the store, and ProcessPurchase grants from it once the
 * answer arrives. Product ids come from a JSON asset that is read on first use. The subscription
 * has a path of its own: a flag in the preferences marks it as held, and SubscriptionReward pays
 * when it is bought and on later calendar days, once the remote values have arrived.
 */
#include "meta/IAPManager.h"

#include <any>
#include <limits>
#include <memory>
#include <regex>
#include <utility>

#include "battle/PhaseManager.h"
#include "data/AddItemEffectManager.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/services/Platform.h"
#include "engine/services/Purchases.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/ToastMgr.h"

using Kind = BuyIAP::ItemType;
using engine::services::PurchaseResult;

namespace {

// Clamps at the ends of the 64-bit range, where a plain signed product would be undefined. For
// example, 5e18 times 3 gives the maximum and -5e18 times 3 the minimum.
int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    // An overflow needs two factors other than zero, so their signs alone tell at which end the
    // true product lies.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// Falls back to the number for a kind without a name, so a log line still tells which one was
// meant.
std::string KindName(Kind kind) {
    const std::string_view name = EnumName(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

void Toast(const std::string& message) {
    // The message goes to the log when the scene has no toast manager.
    if (ToastMgr::Exists()) ToastMgr::Instance()->Show(message);
    else engine::Log::Warning("IAPManager: no toast to say '" + message + "'");
}

void HideBanner() {
    if (API::Exists()) API::Instance()->HideBanner(false);
}

void Post(EventID id, const std::any& param = {}) {
    // The sender is null when no manager exists, so listeners must not count on having one.
    EventDispatcher::PostEvent(id, IAPManager::Exists() ? IAPManager::Instance() : nullptr, param);
}

void AddStock(GameData& data, const IAPPackContents& c) {
    // An amount of 0 leaves that stock untouched. No event is posted here; callers post UpdateItem
    // afterwards.
    if (c.heal > 0) data.SetAmountItemIngame(ItemIngameType::Heal, c.heal);
    if (c.rocket > 0) data.SetAmountItemIngame(ItemIngameType::RocketRain, c.rocket);
}

}  // namespace

void IAPManager::OnCreate() { CheckInstance(); }

void IAPManager::OnFirstFrame() {
    // Only the manager in force goes on. A duplicate would start a second sequence for the
    // subscription's payout.
    if (instance != this) return;
    StartSequence("WaitRemoteThenReward", WaitRemoteThenReward());
}

engine::Sequence IAPManager::WaitRemoteThenReward() {
    // The payout reads its amounts from the configuration, so it waits until the remote values are
    // reported complete.
    co_await engine::Wait::Until(
        [] { return static_cast<bool>(Brelvo::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted); });
    // False means that this is no fresh purchase, so a payout already made today is not repeated.
    if (SubscriptionHeld()) SubscriptionReward(false);
}

// ---- What each kind grants ---------------------------------------------

IAPPackContents IAPManager::Contents(Kind kind, int64_t highestUpgrade) {
    // Only the configuration and the argument decide the result; the progress is neither read nor
    // changed here.
    const auto& iap = GameConfiguration::IAPRecord();
    const auto& shop = GameConfiguration::IAPShopRecord();
    // The coin offer grows with the player's highest upgrade cost: 1200 with a factor of 5 offers
    // 6000 coins.
    const int64_t coinOffer = SaturatingMul(highestUpgrade, GameConfiguration::GameRecord().ValueXCoinShopFollowUpgrade);
    IAPPackContents c;
    switch (kind) {
        // No amounts at all, so grantsMore is what keeps IsSound from refusing this kind as empty.
        case Kind::buyRemoveAds: c.grantsMore = true; break;
        case Kind::buyCoin: c.coin = coinOffer; break;
        case Kind::buyDiamond: c.diamond = iap.AmountDiamonPack1; break;
        // One day's payout; the subscription itself is what is bought.
        case Kind::buySub:
            // SubscriptionReward reads the same two values from the configuration itself, so a
            // change to the payout has to be made in both places.
            c.coin = shop.VipMemberGold;
            c.diamond = shop.VipMemberDiamond;
            c.grantsMore = true;
            break;
        case Kind::buyRemoveAdsPack:
            c.coin = coinOffer;
            c.diamond = iap.AmountDiamonPackRemoveAds;
            c.grantsMore = true;
            break;
        case Kind::buyItemPack:
            // Whole-number halves: an event amount of 5 gives 2 heals and 2 rockets. An amount of
            // 1 gives none of either, and IsSound then refuses the pack.
            c.heal = iap.AmountItemInGameEvent / 2;
            c.rocket = iap.AmountItemInGameEvent / 2;
            break;
        case Kind::buyStarterPack:
            c.diamond = iap.AmountDiamonPackStarter;
            c.heal = iap.AmountItemInGameEvent;
            c.rocket = iap.AmountItemInGameEvent;
            c.grantsMore = true;
            break;
        // The two free kinds have amounts here, but ProcessPurchase does not grant them.
        case Kind::coinFree: c.coin = shop.BagOfGoldPack; break;
        case Kind::diamonFree: c.diamond = shop.HandfulOfDiamond; break;
        case Kind::buyBoxOfGoldPack: c.coin = shop.BoxOfGoldPack; break;
        case Kind::buyBigBoxOfGoldPack: c.coin = shop.BigBoxOfGoldPack; break;
        case Kind::buyLargeBoxOfGoldPack: c.coin = shop.LargeBoxOfGoldPack; break;
        case Kind::buyBagOfDiamondPack: c.diamond = shop.BagOfDiamond; break;
        case Kind::buyPileOfDiamondPack: c.diamond = shop.PileOfDiamond; break;
        case Kind::buyBoxOfDiamondPack: c.diamond = shop.BoxOfDiamond; break;
        case Kind::buyFineBoxOfDiamondPack: c.diamond = shop.FineBoxOfDiamond; break;
        case Kind::buyEpicBoxOfDiamondPack: c.diamond = shop.EpicOfDiamond; break;
        // Beyond the amounts, grantsMore stands here for the character and the removal of ads.
        case Kind::buyRamboRecruit:
            c.coin = shop.GunslingerRecruitGold;
            c.diamond = shop.GunslingerRecruitDiamond;
            c.grantsMore = true;
            break;
        // The store's card promises twice the event amount of rockets and
        // heals; a paid pack gives what its card shows.
        case Kind::buyWeaponSupport:
            c.heal = SaturatingMul(iap.AmountItemInGameEvent, 2);
            c.rocket = SaturatingMul(iap.AmountItemInGameEvent, 2);
            c.grantsMore = true;
            break;
        case Kind::buyBillionarePack:
            // Scales with the same upgrade cost as the coin offer, but with a fixed factor in
            // place of the configured one.
            c.coin = SaturatingMul(highestUpgrade, kBillionareUpgrades);
            c.diamond = iap.AmountDiamondBillionarePack;
            c.grantsMore = true;
            break;
    }
    return c;
}

// Without progress the upgrade cost counts as 0. buyCoin then holds nothing and is refused as
// unsound, while packs marked grantsMore still pass.
IAPPackContents IAPManager::Contents(Kind kind) {
    const GameData* data = GameData::I();
    return Contents(kind, data ? data->HighestCoinUpgradeCharacterCurrent() : 0);
}

// `why` may be null and is written only on a refusal.
bool IAPManager::IsSound(const IAPPackContents& c, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    // Checked first, so a negative amount is refused even for a pack that grants more than
    // amounts.
    if (c.coin < 0 || c.diamond < 0 || c.heal < 0 || c.rocket < 0) return fail("a negative amount");
    if (!c.grantsMore && c.coin == 0 && c.diamond == 0 && c.heal == 0 && c.rocket == 0)
        return fail("nothing to grant");
    return true;
}

// ---- Products ----------------------------------------------------------

void IAPManager::LoadProducts() {
    if (productsLoaded_) return;
    // Set before anything is read, so a missing or broken asset is reported once and not tried
    // again; the product list then stays empty.
    productsLoaded_ = true;
    engine::Assets& assets = engine::Engine::Current().assets();
    if (!assets.Exists(kProductsAsset)) {
        engine::Log::Warning(std::string("IAPManager: no asset ") + kProductsAsset + ", nothing can be bought");
        return;
    }
    const engine::JsonAsset asset = assets.LoadJson(kProductsAsset);
    if (!asset) return;
    const auto list = asset->find("products");
    if (list == asset->end() || !list->is_array()) {
        engine::Log::Warning(std::string("IAPManager: ") + kProductsAsset + " holds no \"products\" list");
        return;
    }
    // Letters, digits and underscores in parts joined by single dots: "game.coin_1" passes, while
    // "game..coin", ".coin" and "coin-1" do not. Static, so the pattern is compiled once.
    static const std::regex kProductId("^[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)*$");
    for (const auto& entry : *list) {
        const std::string kindName = entry.is_object() ? entry.value("kind", std::string()) : std::string();
        const std::optional<Kind> kind = EnumFromName<Kind>(kindName);
        // Kinds that are not paid for in the store are kept out of the list, and a bad entry costs
        // only itself, not the rest of the list.
        if (!kind || !BuyIAP::IsPaidKind(*kind)) {
            engine::Log::Warning("IAPManager: product of an unknown or unpaid kind '" + kindName + "' skipped");
            continue;
        }
        const auto id = entry.find("productId");
        const auto price = entry.find("price");
        // The product id is required, while the price may be missing. If there is a price, it must
        // be a string.
        if (id == entry.end() || !id->is_string() || !std::regex_match(id->get<std::string>(), kProductId) ||
            (price != entry.end() && !price->is_string())) {
            engine::Log::Warning("IAPManager: product of " + kindName + " without a sound product id skipped");
            continue;
        }
        // A kind listed twice is stored twice; Product returns the first of them.
        products_.push_back({*kind, id->get<std::string>(), price == entry.end() ? "" : price->get<std::string>()});
    }
}

std::optional<IAPProduct> IAPManager::Product(Kind kind) {
    // Loads on first use, so callers need not prepare anything.
    LoadProducts();
    for (const IAPProduct& p : products_)
        if (p.kind == kind) return p;
    return std::nullopt;
}

// True means only that the store was asked, not that anything was bought. `done` runs when the
// store answers; after a false return it is not called at all.
bool IAPManager::BuyProduct(Kind kind, Done done) {
    if (!BuyIAP::IsPaidKind(kind)) {
        engine::Log::Warning("IAPManager: " + KindName(kind) + " is not bought from the store");
        return false;
    }
    std::string why;
    // Refused before the store is asked, so no money is taken for a pack that would grant nothing.
    if (!IsSound(Contents(kind), &why)) {
        engine::Log::Warning("IAPManager: " + KindName(kind) + " not offered: " + why);
        return false;
    }
    const std::optional<IAPProduct> product = Product(kind);
    if (!product) {
        engine::Log::Warning("IAPManager: no product for " + KindName(kind) + ", nothing bought");
        return false;
    }
    // The store answers once; the flag keeps a second answer from granting again.
    auto answered = std::make_shared<bool>(false);
    // The manager itself is not captured, since its scene may be gone when the answer comes. The
    // flag is shared, so copies of this callback still see one and the same state.
    engine::services::Platform::Purchases().Buy(product->productId, [kind, answered, done = std::move(done)](PurchaseResult r) {
        if (*answered) {
            engine::Log::Warning("IAPManager: a second answer for " + KindName(kind) + " ignored");
            return;
        }
        *answered = true;
        bool granted = false;
        switch (r) {
            // The grant goes to the progress through the manager of the scene
            // in force, whatever became of the button that asked.
            case PurchaseResult::Approved: granted = IAPManager::Instance()->ProcessPurchase(kind); break;
            case PurchaseResult::StoreUnavailable: Toast("Store unavailable"); break;
            case PurchaseResult::Failed: Toast("Purchase failed"); break;
        }
        // False covers an unavailable store, a failed purchase and a grant that ProcessPurchase
        // refused.
        if (done) done(granted);
    });
    return true;
}

// ---- Grants ------------------------------------------------------------

void IAPManager::Credit(ItemResourceType type, int64_t amount, std::function<void()> done) {
    // `done` runs even when there is nothing to credit, so a caller waiting for it is not left
    // hanging. Callers can therefore pass both currencies without testing for 0.
    if (amount <= 0 || (type != ItemResourceType::Coin && type != ItemResourceType::Diamond)) {
        if (done) done();
        return;
    }
    if (AddItemEffectManager::Exists()) {
        // The effect manager takes over both the amount and `done`, so nothing more may be
        // credited here.
        AddItemEffectManager::Instance()->ShowItemsUI(type, amount, kIcons, std::move(done));
        return;
    }
    // No fly-in in this scene: at once (owed to the next progress without one).
    if (CreditReward(engine::Engine::Current(), type, amount) && GameData::I())
        EventDispatcher::PostEvent(EventID::UpdateData, GameData::I());
    if (done) done();
}

// The progress must exist, as it is used unchecked; the callers below test for it first.
void IAPManager::RemoveAds(bool postEvent) {
    GameData::I()->SetRemoveAds(true);
    if (postEvent) Post(EventID::BuyRemoveAds);
}

void IAPManager::UnlockRambo() {
    GameData& data = *GameData::I();
    // An owner gets neither a second spawn nor any of the events below.
    if (data.IsCharacterUnlocked(kRamboCharacterId)) return;
    // Only an available character can be owned.
    data.SetCharacterAvailable(kRamboCharacterId);
    data.UnlockCharacter(kRamboCharacterId);
    // Reads the result back, so the spawn and the events follow only a real unlock.
    if (!data.IsCharacterUnlocked(kRamboCharacterId)) {
        engine::Log::Warning("IAPManager: character 2 could not be unlocked");
        return;
    }
    // Only a scene with a PhaseManager gets the new character at once.
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(kRamboCharacterId);
    // Needed only for the type that two of the events carry. Without it the unlock still stands
    // and the other two events are posted.
    const CharConfig* config = data.GetConfigCharaterById(kRamboCharacterId);
    if (!config) engine::Log::Warning("IAPManager: character 2 has no roster entry, its look is not refreshed");
    if (config) Post(EventID::ChangeSkin, config->type);
    Post(EventID::UpdateData);
    if (config) Post(EventID::UpdatePlayerStats, config->type);
    Post(EventID::UnlockCharacterInShopIAP);
}

bool IAPManager::ProcessPurchase(Kind kind) {
    if (!BuyIAP::IsPaidKind(kind)) {
        engine::Log::Warning("IAPManager: ProcessPurchase of " + KindName(kind) + ", which is not a purchase");
        return false;
    }
    GameData* data = GameData::I();
    // Tested before the first grant, so a refusal leaves nothing half given.
    if (!data) {
        engine::Log::Error("IAPManager: no progress to grant " + KindName(kind) + " to");
        return false;
    }
    // Worked out afresh when the answer arrives, so a coin offer follows the upgrade cost of that
    // moment.
    const IAPPackContents c = Contents(kind);
    switch (kind) {
        case Kind::buyRemoveAds:
            RemoveAds(true);
            HideBanner();
            break;
        case Kind::buyCoin:
        case Kind::buyDiamond:
        case Kind::buyBagOfDiamondPack:
        case Kind::buyPileOfDiamondPack:
        case Kind::buyBoxOfDiamondPack:
        case Kind::buyFineBoxOfDiamondPack:
        case Kind::buyEpicBoxOfDiamondPack:
            // One body serves both currencies: the one a kind does not hold is 0, and Credit
            // passes over it.
            Credit(ItemResourceType::Coin, c.coin);
            Credit(ItemResourceType::Diamond, c.diamond);
            break;
        case Kind::buySub:
            // Stored and saved before the payout, so that a later start finds the subscription
            // held.
            engine::Engine::Current().preferences().SetInt(kSubscriptionHeldKey, 1);
            engine::Engine::Current().preferences().Save();
            // True lets the payout through even if one was already made today.
            SubscriptionReward(true);
            break;
        case Kind::buyRemoveAdsPack:
            Credit(ItemResourceType::Coin, c.coin);
            Credit(ItemResourceType::Diamond, c.diamond);
            RemoveAds(true);
            HideBanner();
            break;
        case Kind::buyStarterPack:
            Credit(ItemResourceType::Diamond, c.diamond);
            AddStock(*data, c);
            RemoveAds(true);
            // Marked in the progress before the event goes out, so a listener that looks there
            // finds the pack already bought. The other one-time packs keep the same order.
            data->SetRemoveStartPack(true);
            Post(EventID::BuyStarterPack);
            HideBanner();
            Post(EventID::UpdateItem);
            break;
        case Kind::buyItemPack:
            AddStock(*data, c);
            Post(EventID::UpdateItem);
            break;
        case Kind::buyRamboRecruit:
            Credit(ItemResourceType::Coin, c.coin);
            Credit(ItemResourceType::Diamond, c.diamond);
            // Does nothing when the character is already owned; the currencies and the removal of
            // ads are granted all the same.
            UnlockRambo();
            RemoveAds(true);
            data->SetRemoveRamboPack(true);
            Post(EventID::BuyRamboPack);
            HideBanner();
            break;
        case Kind::buyWeaponSupport:
            // The stock changes first and UpdateItem is posted last, so listeners read the new
            // amounts.
            AddStock(*data, c);
            RemoveAds(true);
            data->SetRemoveWeaponSupportPack(true);
            Post(EventID::BuyWeaponPack);
            HideBanner();
            Post(EventID::UpdateItem);
            break;
        case Kind::buyBillionarePack:
            Credit(ItemResourceType::Coin, c.coin);
            Credit(ItemResourceType::Diamond, c.diamond);
            RemoveAds(true);
            data->SetRemoveBillionarePack(true);
            Post(EventID::BuyBillionarePack);
            HideBanner();
            break;
        default: return false;  // the free and diamond-paid kinds, refused above
    }
    return true;
}

// Returns true when a payout was made, false without progress or when today's is already done.
bool IAPManager::SubscriptionReward(bool justBought) {
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("IAPManager: no progress for the subscription's payout");
        return false;
    }
    const engine::DateTime now = engine::Engine::Current().device().clock().NowLocal();
    // A date that cannot be parsed leaves this empty, which counts as a new day.
    const std::optional<engine::DateTime> last = engine::DateTime::Parse(data->SubDate());
    // Whole calendar dates: the first of January follows the last of December.
    const bool newDay = !last || now.DayNumber() > last->DayNumber();
    if (!newDay && !justBought) return false;
    // Stored ahead of the credits, so another call on the same day finds it and pays nothing.
    data->SetSubDate(now.ToText());
    // Applied again with each payout, but without the BuyRemoveAds event.
    RemoveAds(false);
    HideBanner();
    const auto& shop = GameConfiguration::IAPShopRecord();
    Credit(ItemResourceType::Coin, shop.VipMemberGold);
    Credit(ItemResourceType::Diamond, shop.VipMemberDiamond);
    return true;
}

bool IAPManager::SubscriptionHeld() {
    // A missing key reads as 0, not held; the buySub case above writes the 1.
    return engine::Engine::Current().preferences().GetInt(kSubscriptionHeldKey, 0) == 1;
}
