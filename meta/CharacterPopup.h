#pragma once
// The hero roster ("Popup/CharacterPopup", no parameters): the ten heroes
// in the roster order, a preview of the hero and skin chosen, and the
// purchases of heroes and skins, the choice of the skin worn and the hero
// upgrades. It opens on the hero at roster position GameData::CharacterType,
// in its selected skin when owned and in skin 0 when not, and follows the
// shared popup protocol (BaseUIPopup.h) with two additions: when the opening
// clip starts the roster row scrolls to the previewed hero and
// `ShowPopupMuteAudioGameplay` is posted; after the closing clip, once the
// popup is popped, `ClosePopupUnMuteAudioGameplay` is posted (the battle
// state mutes and restores the battle sounds on them). While it is open the
// banner is hidden.
//
// Payments. Before anything is taken, the purchase is checked for what its
// grant needs: a skin other than 0 needs the hero owned and the skin not yet
// owned; skin 0 and the hero purchase need the hero available and not yet
// owned; an upgrade needs the hero owned. A purchase that could not be
// granted is refused with a warning and charges nothing. Then the balance is
// compared with the price: short, the store opens on its coin page {3} or
// diamond page {2} and nothing is taken. Balances are written through the
// GameData setters (saved at once).
//
// Rewarded ads (a skin on the hero's ad list, the upgrade of the hero
// upgraded last once its next level is out of reach in coins): while one is
// pending both ad buttons are not interactable and a second tap asks for
// nothing. The answer grants what was asked for (that hero, that skin),
// exactly once, also when it comes after the popup closed; the screen is
// refreshed only while it is open. A refused or failed ad grants nothing.
//
// Main thread only. Operations callable by name from bound controls
// (engine/Operations.h): "PreCharater", "NextCharater", "SwapSkin" (int),
// "SelectSkinButtonClick", "CoinBuySkin", "DiamonBuySkin", "AdsBuySkin",
// "DiamondBuyCharacter", "CoinUpgrade", "DiamonUpGrade", "AdsUpgrade",
// "Close", "StopAudioClip", "SetLockedScroll" (int), with the protocol's.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/CharacterConfig.h"
#include "data/CharacterStatsBaseData.h"
#include "data/GameDataSave.h"
#include "engine/EventList.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"
#include "services/AnalyticID.h"

class ItemCharacterUI;
class ItemSkinCharacterUi;

namespace engine {
class AudioSource;
class Button;
class Component;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class SkeletonGraphic;
class Text;
}  // namespace engine

class CharacterPopup : public BaseUIPopup {
public:
    static constexpr const char* kIdentifier = "Popup/CharacterPopup";
    static constexpr const char* kStorePopup = "Popup/IAPShopPopup";
    static constexpr int kStoreCoinPage = 3;
    static constexpr int kStoreDiamondPage = 2;
    // The skin column: this wide, each skin cell this tall, at most this high.
    static constexpr float kSkinRowWidth = 300;
    static constexpr float kSkinCellHeight = 220;
    static constexpr float kSkinRowMaxHeight = 723;
    static constexpr float kSkinRowResizeSeconds = 0.25f;
    // Completed dance loops before the figure goes back to its idle.
    static constexpr int kDanceLoops = 3;
    // The tutorial's target draws above its overlay with this sorting.
    static constexpr int kTutorialSortingOrder = 70;

    // ---- Preview state ------------------------------------------------------
    int idPreview = 0;         // character id
    int indexCharPreview = 0;  // its position in the roster order
    int idSkinPreview = 0;     // -1: none
    int previousIdCharPreview = -1;
    int previousIdSkinPreview = -1;
    bool isCharacterAvalable = false;
    bool isCharacterUnlocked = false;
    std::optional<CharConfig> charConfig;
    std::optional<CharacterStatsInfo> charStatsInfo;
    // A copy of the saved record of an owned hero; for one not owned a fresh
    // record {id, level 1} that is never saved.
    CharacterData characterData;
    int64_t coinBuySkin = 0;
    int64_t diamonBuySkin = 0;
    int64_t diamondBuyCharacter = 0;
    int64_t coinUpgradeChar = 0;
    int64_t diamonUgradeChar = 0;
    bool isShowTutorialSelectSkin = false;

    // ---- Set by the template --------------------------------------------------
    engine::Ref<engine::ScrollRect> scrollRectCharacter;
    engine::Ref<engine::RectTransform> contentCharacter;
    std::vector<engine::Ref<ItemCharacterUI>> listItemCharacterUi;
    std::vector<engine::Ref<ItemSkinCharacterUi>> listItemCharacterSkinUi;
    engine::Ref<engine::RectTransform> scr;  // the skin column

    engine::Ref<engine::SkeletonGraphic> skeleton;
    engine::Ref<engine::GameObject> AKHead;
    engine::Ref<engine::SkeletonGraphic> aKHeadSkeleton;
    engine::Ref<engine::Image> aKHeadImage;  // the extra head's picture, tinted with the figure
    engine::Color colorOnLock{0.2f, 0.2f, 0.2f, 1};
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::ParticleSystem> upgradeParticle;
    engine::Ref<engine::ParticleSystem> portalWitchParticle;
    engine::Ref<engine::GameObject> maskWitchCharacter;
    engine::Ref<engine::Image> fadePortalWitchImage;
    engine::Ref<engine::Image> groundPortalBehideImage;

    engine::Ref<engine::Text> titleLevelCurrent, txtNameSkin, txtCharacterLevel, txtHeath, txtDamage, txtSpeedShoot,
        txtUnlockAt, txtAvailableSkinInfo, txtPriceCoinBuySkin, txtPriceDiamonBuySkin, txtPriceDiamondBuyCharacter,
        txtPriceCoinUpgradeChar, txtPriceDiamonUpgradeChar, buySkinAdsBtnText, buySkinCoinBtnText,
        buySkinDiamondBtnText;

    engine::Ref<engine::GameObject> objOnlocked, objInfoLock, objNotAvalable;
    engine::Ref<engine::GameObject> listBtnBuySkin, listBtnSelectSkin, listBtnBuyCharacter;
    engine::Ref<engine::Button> btnBuySkinCoin, btnBuySkinDiamond, btnBuySkinAds, btnSelectSkin, btnSelectedSkin,
        btnBuyCharacterDiamond, btnUpgradeCoin, btnUpgradeDiamond, btnUpgradeAds;

    engine::Ref<engine::GameObject> tutorialSelectSkinObj, hand1TutorialSelectSkinObj, hand2TutorialSelectSkinObj;
    // The skin cell the tutorial points at; on show it becomes the cell of
    // the tutorial's skin when the column has one.
    engine::Ref<engine::GameObject> slotSkinClickTutorialObj;

    // ---- Engine callbacks -------------------------------------------------------
    // Each roster cell: SetUpStart(its index), and its tap to CharacterClickBtn.
    void OnCreate() override;
    // The show sequence (see the .cpp), then the two bus listeners.
    void OnShow() override;
    // Bottom banner, the bus listeners removed.
    void OnHide() override;
    // The roster cells' tap listeners removed.
    void OnRemove() override;

    // ---- Bound operations -------------------------------------------------------
    void PreCharater();
    void NextCharater();
    void CharacterClickBtn(int position);
    void SwapSkin(int skinId);
    void SelectSkinButtonClick();
    void CoinBuySkin();
    void DiamonBuySkin();
    void AdsBuySkin();
    void DiamondBuyCharacter();
    void CoinUpgrade();
    void DiamonUpGrade();
    void AdsUpgrade();
    void Close();
    void StopAudioClip();
    // Skin cell i shown when i < count; the column resized over 0.25 s of
    // real time to 300 x clamp(count x 220, 0, 723).
    void SetLockedScroll(int skinCount);

    // ---- Steps, public for the bound calls and the tests -------------------------
    void InitData();
    void SetUI();
    void CheckShowButtonUpgrade();
    void ReloadBtnOnSwapSkin();
    void SetMainCharacterSkin();
    void ReloadIconSkin();
    void CheckSnapToItem();
    void CheckTutorialSelectSkin();
    void ShowTutorialSelectSkin(int step);
    void HideTutorialSelectSkin();

    // A rewarded ad asked for by this screen has not answered yet.
    bool adPending() const { return adPending_; }

protected:
    void OnOpenPlayed() override;

public:
    // Pops, then posts ClosePopupUnMuteAudioGameplay.
    void EndEventAnimClosePopup() override;

private:
    // Refresh after a grant: ReloadIconSkin, InitData, SetMainCharacterSkin.
    void Refresh();
    void CharacterDanceAnim();
    void Upgrade();
    void ShowPreviewOf(int position);
    void PlayIdle();
    void PlayWitchPortal();
    void SetAdButtonsInteractable(bool on);
    // Asks for a rewarded ad with both ad buttons off until its one answer;
    // `onEarned` runs once when it was watched, whether or not this screen
    // is still open (it must not use the screen unless it checks).
    void ShowAdOnce(AnalyticID::LocationTracking placement, std::function<void()> onEarned);
    // Whether the previewed skin may be granted now (see the header comment);
    // a warning naming `what` when not.
    bool CanGrantPreviewedSkin(const char* what) const;
    bool CanUpgradePreviewed(const char* what) const;
    void OnUpdateData(engine::Component* sender, const std::any& param);
    void OnUnlockCharacterInShop(engine::Component* sender, const std::any& param);
    void AddTutorialSorting(engine::GameObject* target);
    void RemoveTutorialSorting(engine::GameObject* target);
    engine::GameObject* TutorialSkinCell() const;

    bool adPending_ = false;
    int danceLoops_ = 0;
    engine::ListenerId tutorialSlotListener_ = -1;
    engine::Ref<engine::Button> tutorialSlotButton_;
    engine::ListenerId tutorialSelectListener_ = -1;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerId>> cellListeners_;
};
