#pragma once
// One hero card of the quick-upgrade list under the home view: the hero's
// icon, name, level and damage, the coin price of the next level with its
// upgrade button, an ad upgrade for the hero upgraded last once its next
// level is out of reach in coins, and a diamond unlock for a hero that is
// available but not owned. A card also unlocks a free hero by itself the
// moment it sees it available.
//
// `id` is the card's position in the roster order (GameConfiguration::
// listIDCharacter), set by the template before the card is created;
// `idCharacter` is the hero at that position (-10 outside the order, a
// state the card only logs).
//
// Refreshing: on show, on every `UpdatePlayerStats` and on `ChangeSkin`;
// the upgrade buttons also on `UpdateData` while the hero is owned. The
// listeners are registered on show and removed on hide, keyed by the card.
//
// Paying: a balance below the price pushes the store ("Popup/IAPShopPopup")
// on its coin page {3} or diamond page {2} and takes nothing. Before
// anything is charged the card checks that the grant can happen (the hero
// is owned for an upgrade, available and not owned for an unlock) and that
// the price it charges is the one it shows; a card showing an old price is
// refreshed instead of charging.
//
// Ads: the button that asked is disabled until the answer; the card asks
// for one ad at a time, and each ad is answered once. An ad that was earned
// after the card went away (the home view closed, the scene changed) is
// still credited to the progress, once.
//
// Buttons the card keeps hidden: the diamond upgrade and the ad unlock;
// their operations still work when called.
//
// Main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/CharacterConfig.h"
#include "data/CharacterStatsBaseData.h"
#include "data/GameDataSave.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class UpgradeCharacter : public engine::Component {
public:
    // The id of a card whose position lies outside the roster order.
    static constexpr int kNoCharacter = -10;
    static constexpr const char* kStorePopup = "Popup/IAPShopPopup";
    static constexpr int kStoreCoinPage = 3;
    static constexpr int kStoreDiamondPage = 2;

    // Position in the roster order (set by the template).
    int id = 0;
    int idCharacter = kNoCharacter;
    // Read again at every refresh: the roster entry, the saved record (a
    // copy; none while the hero is not owned) and row 0 of its stats.
    std::optional<CharConfig> charConfig;
    std::optional<CharacterData> characterData;
    std::optional<CharacterStatsInfo> charStatsInfo;
    // Avatar tint of a hero that is not available yet.
    engine::Color colorOnLock{0.25f, 0.25f, 0.3f, 1};

    engine::Ref<engine::Image> avatarImage;
    // Level and damage of an owned hero; `commingSoon` takes their place
    // for a hero not owned.
    engine::Ref<engine::GameObject> stats;
    engine::Ref<engine::GameObject> commingSoon;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> currDmgTxt;
    engine::Ref<engine::Text> priceCoinTxt;
    engine::Ref<engine::Text> priceDiamondTxt;
    engine::Ref<engine::Text> nameSkinText;
    engine::Ref<engine::Text> txtUnlockAt;
    engine::Ref<engine::Text> displayDiamondBuyCharBtnText;
    engine::Ref<engine::Button> buyCoinBtn;
    engine::Ref<engine::Button> buyDiamondBtn;
    engine::Ref<engine::Button> buyAdsBtn;
    engine::Ref<engine::Button> getCharacterBtn;
    engine::Ref<engine::Button> getCharacterDiamondBtn;
    // The card's flourish after a change (kept paused, restarted).
    engine::TweenRef displayCharDoAnim;

    // idCharacter from id.
    void OnCreate() override;
    // The buttons' click listeners.
    void OnFirstFrame() override;
    // The bus listeners, then CheckCharacterUnlock.
    void OnShow() override;
    void OnHide() override;

    // Reads the hero again and shows it; unlocks a free hero that is
    // available and not owned (UpdateData posted). A hero not owned whose
    // unlock condition is DefeatBoss is left as the card showed it.
    void CheckCharacterUnlock();
    // The coin and ad upgrade buttons of an owned hero: for the hero
    // upgraded last, the coin button while the coins are above its price
    // and the ad button otherwise; for any other hero the coin button.
    void CheckShowButtonUpgrade();
    // The avatar: the icon of the owned hero's selected skin, else of the
    // roster entry's default skin.
    void SetSkin();
    void SetUICheckCharacterUnlock();
    // Level, damage at that level and both upgrade prices.
    void UpdateStats();

    // The card's actions (see the header comment).
    void CoinUpgradeStats();
    void DiamondUpgradeStats();
    void AdsUpgradeStats();
    void GetCharacterAds();
    void GetCharacterDiamond();

    // Skin 0's name ("No Name" without skin rows).
    std::string GetNameByCharDefault() const;
    std::string GetnameByCharNotAvailable() const;
    // The selected skin's name (skin 0's past the rows).
    std::string GetnameByChar() const;

    // Prices at the level the card shows (0 without an owned hero / a roster entry).
    int64_t CoinUpgradePrice() const;
    int64_t DiamondUpgradePrice() const;
    int64_t DiamondUnlockPrice() const;

    // An ad asked by this card has not answered yet.
    bool adPending() const { return adPending_; }

private:
    enum class AdKind { Upgrade, Unlock };

    void OnUpdateData(engine::Component*, const std::any&);
    void OnUpdatePlayerStats(engine::Component*, const std::any&);
    void OnChangeSkin(engine::Component*, const std::any&);
    void SetButtonActive(const engine::Ref<engine::Button>& button, bool on);
    void Animate();
    // The shared steps after a price was paid or an ad earned.
    void AfterUpgrade(const char* analyticsEvent);
    void AfterUnlock();
    void AskAd(AdKind kind);
    void OnAdAnswered(AdKind kind);
    // The price on the card is still the price asked now; otherwise the
    // card is refreshed and false returned.
    bool PriceStillShown(const std::optional<int64_t>& shown, int64_t now);

    bool adPending_ = false;
    // What the card shows right now, for the shown-is-charged check.
    std::optional<int64_t> shownCoinPrice_;
    std::optional<int64_t> shownDiamondPrice_;
    std::optional<int64_t> shownUnlockPrice_;
    bool warnedNoCharacter_ = false;
};
