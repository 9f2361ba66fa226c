#pragma once
// An offer button: a component on a button object of the store screen or of
// another popup's template. Its offer kind decides what its texts show, what
// a press costs and what it grants:
// - paid kinds (0 to 6 and 12 to 19) go through the purchase service
//   (IAPManager::BuyProduct) and are granted only once the store approves;
// - the two free kinds (coinFree, diamonFree) are paid with a rewarded ad;
// - the three coin boxes (9 to 11) are paid with diamonds.
//
// Every grant happens at most once per press: from the press until the
// answer (the store's, the ad's, or the end of the box's coin fly-in) the
// button is not interactable and a second press is refused. An answer that
// comes after the popup closed (this button hidden or gone) is still
// credited once, to the progress; only the button's own state is skipped.
//
// Texts are written on every show, from the remote records in force then
// and the upgrade costs of the roster at that moment. An amount shown is the
// amount a press grants (IAPManager::Contents), a price shown the price
// charged:
// the coin boxes show the diamond price the press takes, the paid kinds the
// store price of the products asset (IAPManager.h); a kind without a listed
// price keeps its template text.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/core/EnumTable.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

#define BUY_IAP_ITEM_TYPE_MEMBERS(X) \
    X(buyRemoveAds, 0) \
    X(buyCoin, 1) \
    X(buyDiamond, 2) \
    X(buySub, 3) \
    X(buyRemoveAdsPack, 4) \
    X(buyItemPack, 5) \
    X(buyStarterPack, 6) \
    X(coinFree, 7) \
    X(diamonFree, 8) \
    X(buyBoxOfGoldPack, 9) \
    X(buyBigBoxOfGoldPack, 10) \
    X(buyLargeBoxOfGoldPack, 11) \
    X(buyBagOfDiamondPack, 12) \
    X(buyPileOfDiamondPack, 13) \
    X(buyBoxOfDiamondPack, 14) \
    X(buyFineBoxOfDiamondPack, 15) \
    X(buyEpicBoxOfDiamondPack, 16) \
    X(buyRamboRecruit, 17) \
    X(buyWeaponSupport, 18) \
    X(buyBillionarePack, 19)

class BuyIAP : public engine::Component {
public:
    enum class ItemType { BUY_IAP_ITEM_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };

    // The store screen's page of diamond packs, opened when diamonds fall short.
    static constexpr int kDiamondPage = 2;

    ItemType itemType = ItemType::buyRemoveAds;
    // The button of this object (taken before the first frame when unset).
    engine::Ref<engine::Button> button;
    // Price and amount texts; each may be absent. `priceTextmesh` is the
    // rich-text label of templates that style the price.
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> priceTextmesh;
    engine::Ref<engine::Text> txtAmountCoin;
    engine::Ref<engine::Text> txtAmountDiamon;
    engine::Ref<engine::Text> txtOther;
    std::string textOther;
    // Copies of the roster's upgrade costs, taken on every show (the coin
    // offers' amounts follow the highest one).
    int64_t highestCoinUpgrade = 0;
    int64_t averageCoinUpgrade = 0;

    // Writes the amount and price texts; re-enables a button whose last
    // press ended while it was hidden.
    void OnShow() override;
    // Takes the button and binds the press (once).
    void OnFirstFrame() override;
    void OnRemove() override;

    // The press (see the file comment). A press while the last one waits
    // for its answer does nothing.
    void ClickBuy();
    // True from a press until its answer.
    bool waiting() const { return waiting_; }

    // The kinds of each group.
    static bool IsFreeKind(ItemType kind);
    static bool IsDiamondBoxKind(ItemType kind);
    static bool IsPaidKind(ItemType kind);

    // Which amount texts a kind writes on show ("+N" of what a press
    // grants, IAPManager::Contents); the others are left as they are.
    struct ShownTexts {
        bool coin = false, diamond = false, other = false;
    };
    static ShownTexts TextsOf(ItemType kind);

private:
    void WriteTexts();
    void BeginWait();
    void EndWait();
    void StartFreeOffer();
    void BuyWithDiamonds();
    void BuyPaid();

    bool bound_ = false;
    bool waiting_ = false;
    // The current wait is the end of a box's fly-in, which may never report
    // when the fly-in is cut short; a new show ends it.
    bool waitingForFlyIn_ = false;
    engine::ListenerId clickId_ = 0;
};

template <>
struct EnumTable<BuyIAP::ItemType> {
    using Enum = BuyIAP::ItemType;
    static constexpr EnumEntry<Enum> entries[] = {BUY_IAP_ITEM_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<BuyIAP::ItemType>() && EnumIsUnique<BuyIAP::ItemType>());
