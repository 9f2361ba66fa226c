// The roster screen's showing side: the show sequence, the preview, the
// cells, the navigation, the skin choice and the select-skin tutorial. The
// purchases and upgrades are in CharacterPopupPurchases.cpp.
#include "meta/CharacterPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/CharacterSkinPath.h"
#include "combat/CharacterState.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Sound.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/util/Utils.h"
#include "meta/ItemCharacterUI.h"
#include "meta/ItemSkinCharacterUi.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

// The lambda runs once, when this file's static data is initialised, and binds each text name to a
// handler. The strings are independent of the method names: renaming a method leaves its string
// alone, while changing a string changes the name under which the handler is looked up.
const bool kRegistered = [] {
    using engine::Operations;
    Operations::Register<CharacterPopup>("PreCharater", &CharacterPopup::PreCharater);
    Operations::Register<CharacterPopup>("NextCharater", &CharacterPopup::NextCharater);
    Operations::Register<CharacterPopup>("CharacterClickBtn", &CharacterPopup::CharacterClickBtn);
    Operations::Register<CharacterPopup>("SwapSkin", &CharacterPopup::SwapSkin);
    Operations::Register<CharacterPopup>("SelectSkinButtonClick", &CharacterPopup::SelectSkinButtonClick);
    Operations::Register<CharacterPopup>("CoinBuySkin", &CharacterPopup::CoinBuySkin);
    Operations::Register<CharacterPopup>("DiamonBuySkin", &CharacterPopup::DiamonBuySkin);
    Operations::Register<CharacterPopup>("AdsBuySkin", &CharacterPopup::AdsBuySkin);
    Operations::Register<CharacterPopup>("DiamondBuyCharacter", &CharacterPopup::DiamondBuyCharacter);
    Operations::Register<CharacterPopup>("CoinUpgrade", &CharacterPopup::CoinUpgrade);
    Operations::Register<CharacterPopup>("DiamonUpGrade", &CharacterPopup::DiamonUpGrade);
    Operations::Register<CharacterPopup>("AdsUpgrade", &CharacterPopup::AdsUpgrade);
    Operations::Register<CharacterPopup>("Close", &CharacterPopup::Close);
    Operations::Register<CharacterPopup>("StopAudioClip", &CharacterPopup::StopAudioClip);
    Operations::Register<CharacterPopup>("SetLockedScroll", &CharacterPopup::SetLockedScroll);
    return true;
}();

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr const char* kComingSoonName = "Cooming Soon";
constexpr const char* kComingSoonSkin = "COMMING SOON";
constexpr const char* kShowSoundPrefix = "CharIdleShow";
constexpr const char* kWitchPortalIntro = "idle2_fake";
// Length of the portal's opening and, separately, of its closing.
constexpr float kPortalSeconds = 0.5f;
// Hero ids are the numeric values of CharacterNameType, so they compare directly with idPreview.
// They are not roster positions.
constexpr int kWitchId = static_cast<int>(CharacterNameType::Witch);
constexpr int kAk47Id = static_cast<int>(CharacterNameType::Ak47);
constexpr int kAkHeadSkin = 3;

// A null reference is skipped, so callers can pass parts that are not set.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Switches the whole object that carries the component, not just the component. A Ref to a
// GameObject picks the plain overload above.
template <class T>
void Show(const engine::Ref<T>& component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// The roster list turns a position into a hero id. Two kinds of number run through this popup:
// positions (indexCharPreview, CharacterType()) and ids (idPreview). With a list of 4, 0, 2,
// position 0 is hero 4 and PositionOf(2) is 2.
const std::vector<int>& Order() { return GameConfiguration::listIDCharacter; }
int OrderCount() { return static_cast<int>(Order().size()); }

// Returns -1 for an id that is not in the roster, so the result must be checked before it is used
// as an index.
int PositionOf(int id) {
    const auto it = std::find(Order().begin(), Order().end(), id);
    return it == Order().end() ? -1 : static_cast<int>(it - Order().begin());
}

// A float as a short decimal text ("1.2", "0.85", "2").
std::string Decimal(float value) {
    // "%g" keeps six significant digits and drops trailing zeros. The float 1.2, which widens to
    // about 1.20000005, therefore prints as "1.2", and 2 prints without a decimal point.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

engine::TweenManager& Tweens() { return engine::Engine::Current().tweens(); }

}  // namespace

// ---- Engine callbacks ---------------------------------------------------------------

void CharacterPopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    cellListeners_.clear();
    for (size_t i = 0; i < listItemCharacterUi.size(); ++i) {
        ItemCharacterUI* cell = listItemCharacterUi[i].get();
        if (!cell) continue;
        cell->SetUpStart(static_cast<int>(i));
        if (cell->button) {
            // The listener holds a Ref and tests it, so a click that arrives after the cell is
            // gone does nothing. The position is read at click time, not when the listener is
            // bound.
            engine::Ref<ItemCharacterUI> ref(cell);
            const engine::ListenerId id = cell->button->onClick.AddListener([this, ref] {
                if (ref) CharacterClickBtn(ref->indexCharacter);
            });
            // Kept so that OnRemove can unbind the listener, which captures this popup.
            cellListeners_.emplace_back(cell->button, id);
        }
    }
}

void CharacterPopup::OnShow() {
    if (API::Exists()) API::Instance()->HideBanner(false);
    // Clearing both remembered values makes SetMainCharacterSkin treat the hero as new. Otherwise,
    // reopening on the same hero and skin would take its early return and skip the entrance
    // animation and sound.
    previousIdCharPreview = -1;
    previousIdSkinPreview = -1;
    // The last showing may have ended in the middle of the witch's portal sequence, so its parts
    // go back to their closed state first.
    if (upgradeParticle) upgradeParticle->Stop(true);
    if (portalWitchParticle) portalWitchParticle->Stop(true);
    if (groundPortalBehideImage) groundPortalBehideImage->transform().SetLocalScale({0, 0, 1});
    if (fadePortalWitchImage) fadePortalWitchImage->SetEnabled(false);
    // An ad asked for at an earlier showing may still be out.
    SetAdButtonsInteractable(!adPending_);

    const GameData* data = GameData::I();
    // The stored value is a roster position, not a hero id. Without game data it falls back to 0,
    // and a value outside the roster is logged and replaced by 0 before it is used as an index.
    int position = data ? data->CharacterType() : 0;
    if (position < 0 || position >= OrderCount()) {
        engine::Log::Warning("CharacterPopup: roster position " + std::to_string(position) +
                             " is outside the roster; showing the first hero");
        position = 0;
    }
    idPreview = Order()[static_cast<size_t>(position)];
    // A locked hero has no chosen skin to start from, so its preview begins at skin 0.
    idSkinPreview = data && data->IsCharacterUnlocked(idPreview) ? data->GetSkinByIdCharacter(idPreview) : 0;
    indexCharPreview = PositionOf(idPreview);

    // InitData has to come first: the two calls after it read charConfig and isCharacterUnlocked,
    // which it sets for the new idPreview.
    InitData();
    SetMainCharacterSkin();
    ReloadIconSkin();
    BaseUIPopup::OnShow();  // the opening animation
    CheckTutorialSelectSkin();

    // Both registrations last only while the popup is shown. OnHide removes them with callbacks
    // built from the same methods, so the two lists must be kept in step.
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateData,
                                               EventCallback(this, &CharacterPopup::OnUpdateData));
    EventDispatcherExtension::RegisterListener(this, EventID::UnlockCharacterInShopIAP,
                                               EventCallback(this, &CharacterPopup::OnUnlockCharacterInShop));
}

void CharacterPopup::OnHide() {
    if (API::Exists())
        API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateData,
                                             EventCallback(this, &CharacterPopup::OnUpdateData));
    EventDispatcherExtension::RemoveListener(this, EventID::UnlockCharacterInShopIAP,
                                             EventCallback(this, &CharacterPopup::OnUnlockCharacterInShop));
    BaseUIPopup::OnHide();
}

void CharacterPopup::OnRemove() {
    for (const auto& [button, id] : cellListeners_)
        if (button) button->onClick.RemoveListener(id);
    cellListeners_.clear();
    BaseUIPopup::OnRemove();
}

// Of the upgrade buttons' inputs only the live balance and the last upgraded hero are read again
// here. The price compared is the one InitData last cached.
void CharacterPopup::OnUpdateData(engine::Component*, const std::any&) { CheckShowButtonUpgrade(); }

void CharacterPopup::OnUnlockCharacterInShop(engine::Component*, const std::any&) {
    // Reads the unlock flags again first, because ReloadIconSkin uses isCharacterUnlocked to
    // decide which skin to mark as worn.
    InitData();
    ReloadIconSkin();
}

void CharacterPopup::OnOpenPlayed() {
    // Scrolls the hero list to the previewed cell, then posts the mute event. Its counterpart is
    // posted by EndEventAnimClosePopup, after the base class has popped the popup.
    CheckSnapToItem();
    EventDispatcherExtension::PostEvent(this, EventID::ShowPopupMuteAudioGameplay);
}

void CharacterPopup::EndEventAnimClosePopup() {
    BaseUIPopup::EndEventAnimClosePopup();  // pops
    EventDispatcherExtension::PostEvent(this, EventID::ClosePopupUnMuteAudioGameplay);
}

void CharacterPopup::Close() { CloseAnimator(); }

void CharacterPopup::StopAudioClip() {
    if (audioSource) audioSource->Stop();
}

// ---- Data and texts -------------------------------------------------------------------

void CharacterPopup::InitData() {
    // Rebuilds the cached state from idPreview and idSkinPreview, then rewrites the texts and
    // buttons. Callers set both ids first. The config, stats row and character record are copies,
    // so a later change to the game data shows only after another call.
    GameData* data = GameData::I();
    isCharacterAvalable = data && data->IsCharacterAvailable(idPreview);
    isCharacterUnlocked = data && data->IsCharacterUnlocked(idPreview);
    const CharConfig* entry = data ? data->GetConfigCharaterById(idPreview) : nullptr;
    if (entry) {
        charConfig = *entry;
    } else {
        // An empty charConfig is the mark of a coming-soon hero, which SetUI, ReloadBtnOnSwapSkin
        // and SetMainCharacterSkin all test. Keeping the previous hero's copy would show its stats
        // and prices under the wrong hero.
        charConfig.reset();
    }
    if (!charConfig) {
        // Coming soon: no stats, prices or buttons.
        charStatsInfo.reset();
        SetText(txtNameSkin, kComingSoonName);
        Show(objOnlocked, true);
        SetText(titleLevelCurrent, "Level 1");
        for (const auto* label : {&txtHeath, &txtDamage, &txtSpeedShoot}) SetText(*label, "?");
    } else {
        if (const CharacterStatsInfo* row = charConfig->FirstStatsRow()) {
            charStatsInfo = *row;
        } else {
            // With no stats row SetUI falls back to question marks instead of the previous hero's
            // figures.
            charStatsInfo.reset();
        }
        // The data pointer needs no test here, since charConfig is filled only when game data
        // exists. A hero without a record gets a fresh one at level 1, so its coin upgrade price
        // is the one for level 1 and its diamond price the one for level 0.
        if (const CharacterData* owned = data->GetCharacterData(idPreview)) {
            characterData = *owned;
        } else {
            characterData = CharacterData{};
            characterData.id = idPreview;
            characterData.level = 1;
        }
        // Skin prices depend on the previewed skin as well as the hero, so a skin change has to
        // pass through InitData before the price texts are right.
        coinBuySkin = GameConfiguration::GetCoinUnlockSkinChar(idPreview, idSkinPreview);
        diamonBuySkin = GameConfiguration::GetDiamondUnlockSkinChar(idPreview, idSkinPreview);
        diamondBuyCharacter = GameConfiguration::GetDiamondUnlockChar(idPreview);
        coinUpgradeChar = GameConfiguration::GetCoinUpgradeChar(idPreview, characterData.level);
        // The diamond price is that of the level below, as the game has always shown and charged it.
        diamonUgradeChar = GameConfiguration::GetDiamondUpgradeChar(idPreview, characterData.level - 1);
        SetUI();
    }
    // Runs last and for both branches, since it reads the flags and prices set above and handles
    // the missing config itself.
    ReloadBtnOnSwapSkin();
}

void CharacterPopup::SetUI() {
    const int level = characterData.level;
    SetText(titleLevelCurrent, "Level " + std::to_string(level));
    // Valid skin ids run from 0 to skinCount - 1. With a skinCount of 4, skin 3 is real and skin 4
    // is a coming-soon slot, as is -1.
    const bool validSkin = charConfig && idSkinPreview != -1 && idSkinPreview < charConfig->skinCount;
    if (!validSkin) {
        SetText(txtNameSkin, kComingSoonName);
    } else {
        const auto& names = charConfig->skinStatsBaseData.listSkinStatsInfoData;
        SetText(txtNameSkin, names.empty() ? std::string("No Name") : names.front().skinName);
    }
    // Real stats appear only for an unlocked hero. Health and damage go through the upgrade
    // formula with the current level, while shoot speed is the row's plain value.
    if (isCharacterUnlocked && charStatsInfo) {
        const CharacterStatsInfo& row = *charStatsInfo;
        SetText(txtCharacterLevel, std::to_string(level));
        SetText(txtHeath, AbbrevationUtility::AbbreviateNumber(GameConfiguration::CharacterStatsUpgradeFormula(
                              row.maxHealth, row.upgradeHealthCoefficient, level)));
        SetText(txtDamage, AbbrevationUtility::AbbreviateNumber(GameConfiguration::CharacterStatsUpgradeFormula(
                               row.damage, row.upgradeDamageCoefficient, level)));
        SetText(txtSpeedShoot, Decimal(row.shootSpeed));
    } else {
        // Replaces the title written at the top, so a locked hero, or one without a stats row,
        // reads as level 1 whatever its record says.
        SetText(titleLevelCurrent, "Level 1");
        SetText(txtCharacterLevel, "1");
        for (const auto* label : {&txtHeath, &txtDamage, &txtSpeedShoot}) SetText(*label, "?");
    }
    CheckShowButtonUpgrade();
}

void CharacterPopup::CheckShowButtonUpgrade() {
    const GameData* data = GameData::I();
    // The ad takes the coin button's place only for the hero upgraded last, and only while the
    // balance is below the price. At a price of 500, 499 coins bring the ad button and 500 bring
    // the coin button. The diamond button stays in both cases.
    const bool adOffered = data && data->LastCharacterUpgrade() == idPreview && data->Coin() < coinUpgradeChar;
    Show(btnUpgradeCoin, !adOffered);
    Show(btnUpgradeDiamond, true);
    Show(btnUpgradeAds, adOffered);
}

void CharacterPopup::ReloadBtnOnSwapSkin() {
    // Cleared up front because only some of the branches below write it; otherwise the note of the
    // skin shown before would remain.
    SetText(txtAvailableSkinInfo, "");
    // The branches go from the most to the least restrictive state: coming soon, not yet
    // available, unlocked, then locked but available. Each ends the method, so it must set every
    // button group that an earlier preview could have left on.
    if (idSkinPreview == -1 || !charConfig) {
        Show(objOnlocked, true);
        for (const auto* go : {&objNotAvalable, &listBtnBuySkin, &listBtnSelectSkin, &listBtnBuyCharacter})
            Show(*go, false);
        return;
    }
    if (!isCharacterAvalable) {
        for (const auto* go : {&objNotAvalable, &objOnlocked, &objInfoLock}) Show(*go, true);
        // The number shown is one less than the stored condition: a worldCompleteID of 6 reads
        // "Available at level 5".
        SetText(txtUnlockAt,
                "Available at level " + std::to_string(charConfig->conditionCharacterUnlock.worldCompleteID - 1));
        for (const auto* go : {&listBtnBuySkin, &listBtnSelectSkin, &listBtnBuyCharacter}) Show(*go, false);
        return;
    }
    Show(objInfoLock, false);
    Show(objNotAvalable, false);
    SetText(txtPriceCoinBuySkin, std::to_string(coinBuySkin));
    SetText(txtPriceDiamonBuySkin, std::to_string(diamonBuySkin));
    SetText(txtPriceDiamondBuyCharacter, std::to_string(diamondBuyCharacter));

    const GameData* data = GameData::I();
    if (isCharacterUnlocked) {
        Show(listBtnBuyCharacter, false);
        Show(objOnlocked, false);
        SetText(txtPriceCoinUpgradeChar, AbbrevationUtility::AbbreviateNumber(coinUpgradeChar));
        SetText(txtPriceDiamonUpgradeChar, std::to_string(diamonUgradeChar));
        // Tested before the ownership and purchase checks, so a slot past the hero's last skin
        // never shows a buy or select button.
        if (idSkinPreview >= charConfig->skinCount) {
            Show(listBtnBuySkin, false);
            Show(listBtnSelectSkin, false);
            SetText(txtAvailableSkinInfo, kComingSoonSkin);
        } else if (data && data->CheckSkinUnlockByCharId(idPreview, idSkinPreview)) {
            // An owned skin shows exactly one of two buttons: the "selected" one when it is the
            // skin stored for this hero, the "select" one otherwise.
            Show(listBtnSelectSkin, true);
            Show(listBtnBuySkin, false);
            const bool worn = data->GetSkinByIdCharacter(idPreview) == idSkinPreview;
            Show(btnSelectedSkin, worn);
            Show(btnSelectSkin, !worn);
        } else if (data && data->CheckIdSkinBuyWithAds(charConfig->type, idSkinPreview)) {
            // A skin listed for ads is offered through the ad alone; its coin and diamond buttons
            // are hidden.
            Show(listBtnBuySkin, true);
            Show(listBtnSelectSkin, false);
            Show(btnBuySkinAds, true);
            SetText(buySkinAdsBtnText, "GET SKIN");
            Show(btnBuySkinCoin, false);
            Show(btnBuySkinDiamond, false);
        } else {
            // Skins outside the ad list are sold for coins here. The diamond button stays hidden,
            // though its label is still written.
            Show(listBtnBuySkin, true);
            Show(listBtnSelectSkin, false);
            Show(btnBuySkinCoin, true);
            Show(btnBuySkinAds, false);
            Show(btnBuySkinDiamond, false);
            SetText(buySkinCoinBtnText, "BUY SKIN");
            SetText(buySkinDiamondBtnText, "BUY SKIN");
        }
        return;
    }

    Show(objOnlocked, true);
    // Heroes unlock in sequence: the buy button appears only once PreviousCharacterUnlocked
    // accepts this hero. Skins are not sold before the hero itself, so every skin button goes off.
    if (data && data->PreviousCharacterUnlocked(idPreview)) {
        Show(objInfoLock, false);
        Show(listBtnBuyCharacter, true);
        Show(btnBuyCharacterDiamond, true);
        for (const auto* go : {&listBtnBuySkin, &listBtnSelectSkin}) Show(*go, false);
        for (const auto* b : {&btnBuySkinCoin, &btnBuySkinDiamond, &btnBuySkinAds}) Show(*b, false);
        SetText(txtAvailableSkinInfo, idSkinPreview < charConfig->skinCount ? "Unlock The Character" : kComingSoonSkin);
        return;
    }
    for (const auto* go : {&listBtnBuyCharacter, &listBtnBuySkin, &listBtnSelectSkin}) Show(*go, false);
    for (const auto* b : {&btnBuySkinCoin, &btnBuySkinDiamond, &btnBuySkinAds, &btnBuyCharacterDiamond}) Show(*b, false);
    const int position = PositionOf(idPreview);
    // Position 0 has no hero before it, and -1 means the hero is not in the roster. In both cases
    // there is no name to show, and the index below would fall outside the list.
    if (position <= 0) {
        Show(objInfoLock, false);
        return;
    }
    Show(objInfoLock, true);
    // The predecessor is taken by roster position, not by id: for the hero at position 3 the text
    // names the one at position 2.
    const int before = Order()[static_cast<size_t>(position - 1)];
    SetText(txtUnlockAt, "Unlock " + GameConfiguration::GetNameCharById(before, 0) + " first");
}

// ---- Preview ----------------------------------------------------------------------------

void CharacterPopup::SetMainCharacterSkin() {
    // The remembered position and skin decide how much work is done: a new hero reloads the
    // skeleton, a new skin only swaps it, and no change at all refreshes just the tint.
    const bool sameHero = previousIdCharPreview == indexCharPreview;
    if (!sameHero) {
        previousIdCharPreview = indexCharPreview;
        // Forces the skin block below to run. Without it, going from skin 0 of one hero to skin 0
        // of another would look unchanged and keep the old skeleton.
        previousIdSkinPreview = -1;
        Show(maskWitchCharacter, false);
        // The column lists the skins this hero has.
        SetLockedScroll(charConfig ? charConfig->skinCount : 0);
    }
    const bool validSkin = charConfig && idSkinPreview != -1 && idSkinPreview < charConfig->skinCount;
    // Black hides the look of a coming-soon skin, and colorOnLock marks a locked hero. This is
    // applied before the early return below, so a hero that has just been unlocked changes colour
    // even when neither hero nor skin changed.
    const engine::Color tint = !validSkin ? kBlack : isCharacterUnlocked ? kWhite : colorOnLock;
    if (skeleton) skeleton->skeleton.color = tint;
    if (aKHeadSkeleton) aKHeadSkeleton->skeleton.color = tint;
    if (aKHeadImage) aKHeadImage->SetColor(tint);

    if (idSkinPreview != previousIdSkinPreview) {
        previousIdSkinPreview = idSkinPreview;
        Show(AKHead, false);
        // A skin id that is not valid borrows the hero's last real skin as a black silhouette:
        // with 4 skins, slot 4 draws skin 3.
        const int shown = validSkin ? idSkinPreview : (charConfig ? charConfig->skinCount - 1 : 0);
        const std::string skinName = CharacterSkinPath::CharacterPath + std::to_string(shown);
        // The same hero keeps its loaded skeleton and changes only the skin. A new hero needs its
        // own skeleton asset, which comes from the config.
        if (sameHero) {
            MixSkinManager::SetSkinSkeletonGraphic(skeleton.get(), skinName);
        } else if (charConfig) {
            MixSkinManager::SetSkeletonDataAsset(skeleton.get(), charConfig->skeletonDataAsset, skinName);
        }
        // The separate head object belongs to one skin of one hero. It was hidden above for every
        // skin change, so no other case has to switch it off.
        if (validSkin && idPreview == kAk47Id && idSkinPreview == kAkHeadSkin) Show(AKHead, true);
    } else if (sameHero) {
        // Same hero and same skin: stopping here keeps a refresh from restarting the running
        // animation and the entrance sound.
        return;
    }

    if (fadePortalWitchImage) fadePortalWitchImage->SetEnabled(false);
    if (idPreview == kWitchId) {
        PlayWitchPortal();
    } else {
        Show(maskWitchCharacter, false);
        for (engine::Component* portal : {static_cast<engine::Component*>(portalWitchParticle.get()),
                                         static_cast<engine::Component*>(groundPortalBehideImage.get())}) {
            if (!portal) continue;
            // Killed before the object goes off. If the witch's opening tween ran on, its
            // completion handler would start idle animations on the hero now shown.
            Tweens().Kill(portal->transform());
            portal->gameObject().SetActive(false);
        }
        PlayIdle();
    }

    if (audioSource && AudioManager::Exists()) {
        // The clip name ends in the hero id, not the position: hero 4 uses "CharIdleShow4".
        // Without such a clip the audio source is left untouched.
        if (engine::AudioClipRef clip =
                AudioManager::Instance()->GetAudioClip(kShowSoundPrefix + std::to_string(idPreview))) {
            audioSource->SetClip(clip);
            audioSource->Play();
        }
    }
}

void CharacterPopup::PlayIdle() {
    engine::SkeletonGraphic* figure = skeleton.get();
    // Idle2 plays once as an entrance and its callback switches to the looping Idle. A skeleton
    // without Idle2 goes straight to the loop.
    if (MixSkinManager::HasAnimation(figure, CharacterState::Idle2)) {
        // The figure is this popup's child: the callback cannot outlive it.
        MixSkinManager::SetAnimation(figure, CharacterState::Idle2, false, 1, [this] {
            MixSkinManager::SetAnimation(skeleton.get(), CharacterState::Idle, true, 1);
        });
    } else {
        MixSkinManager::SetAnimation(figure, CharacterState::Idle, true, 1);
    }
}

void CharacterPopup::PlayWitchPortal() {
    Show(maskWitchCharacter, true);
    for (engine::Component* portal : {static_cast<engine::Component*>(portalWitchParticle.get()),
                                     static_cast<engine::Component*>(groundPortalBehideImage.get())}) {
        if (!portal) continue;
        // A tween left from an earlier run would fight the new one, so it is killed before the
        // portal is set back to zero size. The object is switched on again because other heroes'
        // previews turn it off.
        Tweens().Kill(portal->transform());
        portal->transform().SetLocalScale({0, 0, 1});
        portal->gameObject().SetActive(true);
    }
    if (portalWitchParticle) portalWitchParticle->Play(true);
    MixSkinManager::SetAnimation(skeleton.get(), kWitchPortalIntro, false, 1);
    if (groundPortalBehideImage)
        engine::DoScale(groundPortalBehideImage->transform(), 1.0f, kPortalSeconds)
            ->SetEase(engine::Ease::InOutQuad)
            ->SetUpdate(true);
    // Second stage, run when the portal has opened: Idle2 plays once with the fade image on, then
    // the looping Idle starts and the portal shrinks away. The whole sequence is 0.5 s of opening,
    // the length of Idle2, then 0.5 s of closing.
    auto opened = [this] {
        auto closePortal = [this] {
            for (engine::Component* portal : {static_cast<engine::Component*>(portalWitchParticle.get()),
                                             static_cast<engine::Component*>(groundPortalBehideImage.get())}) {
                if (portal)
                    engine::DoScale(portal->transform(), 0.0f, kPortalSeconds)
                        ->SetEase(engine::Ease::InOutQuad)
                        ->SetUpdate(true);
            }
        };
        if (MixSkinManager::HasAnimation(skeleton.get(), CharacterState::Idle2)) {
            if (fadePortalWitchImage) fadePortalWitchImage->SetEnabled(true);
            // closePortal is captured by value because this callback runs after the enclosing
            // lambda has returned and its locals are gone.
            MixSkinManager::SetAnimation(skeleton.get(), CharacterState::Idle2, false, 1, [this, closePortal] {
                MixSkinManager::SetAnimation(skeleton.get(), CharacterState::Idle, true, 1);
                if (fadePortalWitchImage) fadePortalWitchImage->SetEnabled(false);
                closePortal();
            });
        } else {
            if (fadePortalWitchImage) fadePortalWitchImage->SetEnabled(false);
            MixSkinManager::SetAnimation(skeleton.get(), CharacterState::Idle, true, 1);
        }
    };
    // The particle's tween drives the next stage. Without a particle there is no tween to wait
    // for, so the stage starts at once and the figure still reaches an idle animation.
    if (portalWitchParticle) {
        engine::DoScale(portalWitchParticle->transform(), 1.0f, kPortalSeconds)
            ->SetEase(engine::Ease::InOutQuad)
            ->SetUpdate(true)
            ->OnComplete(opened);
    } else {
        opened();
    }
}

void CharacterPopup::CharacterDanceAnim() {
    engine::SkeletonGraphic* figure = skeleton.get();
    // A dance does not interrupt Idle2, whose callback would otherwise not get to run its switch
    // to Idle in the normal way. The sound below plays in either case.
    if (!MixSkinManager::IsCurrentAnimation(figure, CharacterState::Idle2)) {
        danceLoops_ = 0;
        const std::string dance = Utils::GetRandom(CharacterState::Dances);
        MixSkinManager::SetAnimation(figure, dance, true, 1, [this] {
            // Counts the dance's callbacks from the zero set above. Testing for equality makes the
            // change to Idle happen once, even if the callback were to fire again.
            if (++danceLoops_ == kDanceLoops) MixSkinManager::SetAnimation(skeleton.get(), CharacterState::Idle, true, 1);
        });
    }
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Yeah");
}

// ---- Cells ------------------------------------------------------------------------------

void CharacterPopup::ReloadIconSkin() {
    const GameData* data = GameData::I();
    const CharConfig* config = charConfig ? &*charConfig : nullptr;
    // A locked hero has no worn skin, so the previewed one stands in and gets both marks.
    const int worn = data && isCharacterUnlocked ? data->GetSkinByIdCharacter(idPreview) : idSkinPreview;
    for (const auto& cell : listItemCharacterSkinUi) {
        if (!cell) continue;
        cell->SetData(idPreview, config);
        // Two separate marks: SetSelected is for the worn skin, SetSelect for the previewed one.
        // They fall on different cells while the player looks at a skin that is not worn.
        cell->SetSelected(cell->indexskin == worn);
        cell->SetSelect(cell->indexskin == idSkinPreview);
    }
    for (const auto& cell : listItemCharacterUi) {
        if (!cell) continue;
        cell->UpdateData();
        // Hero cells are matched by roster position, so the comparison is with indexCharPreview
        // and not idPreview.
        cell->SetSelected(cell->indexCharacter == indexCharPreview);
    }
}

void CharacterPopup::CheckSnapToItem() {
    if (!contentCharacter) return;
    ItemCharacterUI* target = nullptr;
    for (const auto& cell : listItemCharacterUi)
        if (cell && cell->indexCharacter == indexCharPreview) target = cell.get();
    if (!target) return;
    // Layout is brought up to date first, since the anchored positions read below could otherwise
    // be those from before the layout pass.
    engine::Canvas::ForceUpdateCanvases(gameObject().world());
    float viewportX = 0;
    if (scrollRectCharacter) {
        engine::RectTransform* viewport = scrollRectCharacter->viewport();
        // A viewport that is the scroll view's own object adds no offset; only a separate child
        // viewport does.
        if (viewport && &viewport->gameObject() != &scrollRectCharacter->gameObject())
            viewportX = viewport->anchoredPosition().x;
        // Leftover scrolling motion would carry the content away from the position set below.
        scrollRectCharacter->StopMovement();
    }
    float cellX = 0;
    if (auto* rt = target->gameObject().GetComponent<engine::RectTransform>()) cellX = rt->anchoredPosition().x;
    // Moves the content left by the cell's distance from its origin: a viewport at x 20 and a cell
    // at x 300 give a content x of -320.
    contentCharacter->SetAnchoredPosition({-(viewportX + cellX), 0});
}

void CharacterPopup::SetLockedScroll(int skinCount) {
    // Cells are shown by list index: a count of 4 leaves cells 0 to 3 on and hides the rest, and a
    // count of 0 hides them all.
    for (size_t i = 0; i < listItemCharacterSkinUi.size(); ++i)
        if (listItemCharacterSkinUi[i]) Show(listItemCharacterSkinUi[i], static_cast<int>(i) < skinCount);
    if (!scr) return;
    // The column grows by one cell height per skin until it reaches the maximum, and a negative
    // count gives 0.
    const float height = std::clamp(static_cast<float>(skinCount) * kSkinCellHeight, 0.0f, kSkinRowMaxHeight);
    // Quick hero changes can start a resize while the last one is still running; ending the old
    // one leaves a single tween in charge of the size.
    Tweens().Kill(*scr);
    engine::DoSizeDelta(*scr, {kSkinRowWidth, height}, kSkinRowResizeSeconds)->SetUpdate(true);
}

// ---- Navigation and skin choice ---------------------------------------------------------

void CharacterPopup::ShowPreviewOf(int position) {
    // The position is used as an index without a check, so callers must pass one inside the
    // roster; the three methods below wrap or replace theirs first. As in OnShow, InitData must
    // come before the other two calls.
    indexCharPreview = position;
    idPreview = Order()[static_cast<size_t>(position)];
    const GameData* data = GameData::I();
    idSkinPreview = data && data->IsCharacterUnlocked(idPreview) ? data->GetSkinByIdCharacter(idPreview) : 0;
    InitData();
    SetMainCharacterSkin();
    ReloadIconSkin();
}

void CharacterPopup::PreCharater() {
    // Wraps round: stepping back from position 0 goes to the last hero.
    const int position = indexCharPreview - 1;
    ShowPreviewOf(position < 0 ? OrderCount() - 1 : position);
}

void CharacterPopup::NextCharater() {
    // Wraps the other way: stepping past the last hero returns to position 0.
    const int position = indexCharPreview + 1;
    ShowPreviewOf(position >= OrderCount() ? 0 : position);
}

void CharacterPopup::CharacterClickBtn(int position) {
    ShowPreviewOf(position >= 0 && position < OrderCount() ? position : 0);
}

void CharacterPopup::SwapSkin(int skinId) {
    // The id is taken as given. One at or above the hero's skinCount is previewed as coming soon,
    // and nothing is stored until SelectSkinButtonClick.
    idSkinPreview = skinId;
    Refresh();
}

void CharacterPopup::Refresh() {
    ReloadIconSkin();
    InitData();
    SetMainCharacterSkin();
}

void CharacterPopup::SelectSkinButtonClick() {
    GameData* data = GameData::I();
    // A previewed skin may still be locked; it must not be stored as the hero's skin.
    if (!data || !data->CheckSkinUnlockByCharId(idPreview, idSkinPreview)) return;
    // Stored before anything else, because ReloadIconSkin reads the worn skin back from the game
    // data, and listeners of the events below may do the same.
    data->SetSkinByIdCharacter(idPreview, idSkinPreview);
    Show(btnSelectSkin, false);
    Show(btnSelectedSkin, true);
    ReloadIconSkin();
    SetUI();
    const CharacterNameType type = charConfig ? charConfig->type : static_cast<CharacterNameType>(idPreview);
    EventDispatcherExtension::PostEvent(this, EventID::ChangeSkin, type);
    EventDispatcherExtension::PostEvent(this, EventID::UpdatePlayerStats, type);
}

// ---- Select-skin tutorial ---------------------------------------------------------------

engine::GameObject* CharacterPopup::TutorialSkinCell() const {
    const GameData* data = GameData::I();
    // -1 stands for no tutorial skin. When no cell matches, the slot reference already held is
    // used instead.
    const int skin = data ? data->IdSelectSkinTut() : -1;
    for (const auto& cell : listItemCharacterSkinUi)
        if (cell && cell->indexskin == skin) return &cell->gameObject();
    return slotSkinClickTutorialObj.get();
}

void CharacterPopup::CheckTutorialSelectSkin() {
    const GameData* data = GameData::I();
    // The tutorial starts only if it has not been completed and a skin has been named for it.
    if (!data || data->SelectSkinTut() || data->IdSelectSkinTut() == -1) return;
    // HideTutorialSelectSkin does nothing unless this is set, so it must be on before any step can
    // lead there.
    isShowTutorialSelectSkin = true;
    ShowTutorialSelectSkin(0);
}

void CharacterPopup::ShowTutorialSelectSkin(int step) {
    const GameData* data = GameData::I();
    // Checked again because step 1 comes from a later click, by which time the stored state may
    // have changed.
    if (!data || data->SelectSkinTut() || data->IdSelectSkinTut() == -1) return;
    Show(tutorialSelectSkinObj, true);
    if (step == 0) {
        slotSkinClickTutorialObj = TutorialSkinCell();
        engine::GameObject* slot = slotSkinClickTutorialObj.get();
        if (!slot) {
            engine::Log::Warning("CharacterPopup: the select-skin tutorial has no skin cell to point at");
            return;
        }
        if (auto* button = slot->GetComponentInChildren<engine::Button>(true)) {
            tutorialSlotButton_ = button;
            // A listener id of -1 means nothing is bound. Removing the old listener first keeps a
            // second showing of step 0 from making one click advance the tutorial twice.
            if (tutorialSlotListener_ >= 0) button->onClick.RemoveListener(tutorialSlotListener_);
            tutorialSlotListener_ = button->onClick.AddListener([this] { ShowTutorialSelectSkin(1); });
        }
        if (hand1TutorialSelectSkinObj) {
            // The hand rides on the cell it points at, above the overlay with it.
            hand1TutorialSelectSkinObj->transform().SetParent(&slot->transform(), false);
            hand1TutorialSelectSkinObj->transform().SetAsLastSibling();
        }
        Show(hand1TutorialSelectSkinObj, true);
        Show(hand2TutorialSelectSkinObj, false);
        AddTutorialSorting(slot);
        return;
    }
    // Step 1 normally starts inside the call of this very listener, so it is removed while its
    // event is being raised. After this, further clicks on the cell only swap skins.
    if (tutorialSlotButton_ && tutorialSlotListener_ >= 0) tutorialSlotButton_->onClick.RemoveListener(tutorialSlotListener_);
    tutorialSlotListener_ = -1;
    if (btnSelectSkin) {
        if (tutorialSelectListener_ >= 0) btnSelectSkin->onClick.RemoveListener(tutorialSelectListener_);
        tutorialSelectListener_ = btnSelectSkin->onClick.AddListener([this] { HideTutorialSelectSkin(); });
    }
    // The highlight moves from the skin cell to the select button, so one target at a time stands
    // above the overlay.
    RemoveTutorialSorting(slotSkinClickTutorialObj.get());
    Show(hand1TutorialSelectSkinObj, false);
    Show(hand2TutorialSelectSkinObj, true);
    if (btnSelectSkin) AddTutorialSorting(&btnSelectSkin->gameObject());
}

void CharacterPopup::HideTutorialSelectSkin() {
    // Makes repeated calls harmless and keeps the stored tutorial state from being marked done
    // when no tutorial was running.
    if (!isShowTutorialSelectSkin) return;
    Show(tutorialSelectSkinObj, false);
    Show(hand1TutorialSelectSkinObj, false);
    Show(hand2TutorialSelectSkinObj, false);
    if (btnSelectSkin && tutorialSelectListener_ >= 0) btnSelectSkin->onClick.RemoveListener(tutorialSelectListener_);
    tutorialSelectListener_ = -1;
    if (tutorialSlotButton_ && tutorialSlotListener_ >= 0) tutorialSlotButton_->onClick.RemoveListener(tutorialSlotListener_);
    tutorialSlotListener_ = -1;
    // Both targets are cleared whichever step was reached; a target without a canvas is simply
    // skipped.
    RemoveTutorialSorting(slotSkinClickTutorialObj.get());
    if (btnSelectSkin) RemoveTutorialSorting(&btnSelectSkin->gameObject());
    if (GameData* data = GameData::I()) {
        // Records completion and clears the named skin. Either value alone is enough to make
        // CheckTutorialSelectSkin return early the next time.
        data->SetSelectSkinTut(true);
        data->SetIdSelectSkinTut(-1);
    }
    isShowTutorialSelectSkin = false;
}

void CharacterPopup::AddTutorialSorting(engine::GameObject* target) {
    // A target that already has a canvas is left as it is, so repeating a step does not add a
    // second one.
    if (!target || target->GetComponent<engine::Canvas>()) return;
    // Its own sorting group draws it, and so raycasts it, above the overlay.
    auto* canvas = target->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(kTutorialSortingOrder);
}

void CharacterPopup::RemoveTutorialSorting(engine::GameObject* target) {
    if (!target) return;
    // Destroys whatever canvas the target carries, not only one added by AddTutorialSorting, so
    // targets should have none of their own.
    if (auto* canvas = target->GetComponent<engine::Canvas>()) target->world().Destroy(canvas);
}
