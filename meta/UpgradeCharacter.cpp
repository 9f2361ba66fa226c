/*
 * Shows one hero as a card and carries out the upgrades and unlocks asked on it.
 * CheckCharacterUnlock copies the roster entry, saved record and first stats row into the card,
 * and SetUICheckCharacterUnlock paints them and remembers the prices shown. A paid action checks
 * that the grant is possible, that the price is still the one shown and that the balance covers
 * it, in that order, before it takes currency and changes the saved progress. The events posted
 * afterwards lead back to the refresh, so the progress must be written first. Ad rewards run
 * through free functions that need just a hero id, because the answer can outlive the card.
 */
#include "meta/UpgradeCharacter.h"

#include <any>
#include <string>
#include <utility>

#include "battle/PhaseManager.h"
#include "battle_ui/GamePlayUI.h"
#include "data/AchivementController.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "meta/HeroCardList.h"
#include "meta/LoadIconByID.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

constexpr const char* kTag = "UpgradeCharacter: ";
constexpr engine::Color kWhite{1, 1, 1, 1};

using Brelvo::Analytics::AnalyticsParameters;
using Brelvo::Analytics::TrackingManager;

void Track(std::string_view name, const AnalyticsParameters& parameters) {
    if (TrackingManager::Exists()) TrackingManager::Instance()->TrackEvent(name, parameters);
}

// Empty when there is no GameData or the id has no roster entry, as with kNoCharacter; callers
// then skip the step that needs a type.
std::optional<CharacterNameType> TypeOf(int heroId) {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(heroId) : nullptr;
    if (!config) return std::nullopt;
    return config->type;
}

// Works from the id alone, so an ad reward can still be reported after its card is gone. Without
// GameData it asks for skin 0.
std::string SelectedSkinName(int heroId) {
    const GameData* data = GameData::I();
    return GameConfiguration::GetNameCharById(heroId, data ? data->GetSkinByIdCharacter(heroId) : 0);
}

// UpdateData, then UpdatePlayerStats with the hero's type. The sender may
// be gone (an ad answered after the card was destroyed).
void PostHeroEvents(engine::Component* sender, int heroId) {
    // The progress must be saved before this point. UpdateData makes a card choose its upgrade
    // buttons again from the record it already holds, which may still have the old level;
    // UpdatePlayerStats is the event that makes it read the new record.
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    if (const auto type = TypeOf(heroId)) EventDispatcherExtension::PostEvent(sender, EventID::UpdatePlayerStats, *type);
}

void HeroAchievements(int heroId) {
    if (!AchivementController::Exists()) return;
    if (const auto type = TypeOf(heroId)) AchivementController::Instance()->CheckBuyCharacterAchievement(*type);
    AchivementController::Instance()->CheckAchievementCharacterUnlock();
}

// One level more on the saved record; false when the hero is not owned.
bool LevelUp(int heroId) {
    GameData* data = GameData::I();
    CharacterData* owned = data ? data->GetCharacterData(heroId) : nullptr;
    if (!owned) return false;
    // The whole record is copied and written back, so the fields other than the level, such as the
    // selected skin, are carried over unchanged.
    CharacterData next = *owned;
    next.level += 1;
    data->SetCharacterData(next);
    return true;
}

// Makes the hero owned and places it on the home battlefield.
void GiveHero(int heroId) {
    // Used without a null check: both paid and ad unlocks call CanGrantCharacter on GameData
    // before they get here.
    GameData* data = GameData::I();
    data->SetCharacterAvailable(heroId);
    data->UnlockCharacter(heroId);
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(heroId);
}

void PlayYeah() {
    // Only a sound manager of the scene is asked: a sound must not make one.
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Yeah");
}

void OpenStore(int page) {
    const std::string path = CanvasManager::DefaultDataPath() + UpgradeCharacter::kStorePopup;
    // Looked up under the full data path, while Push below takes the short name. The check keeps a
    // scene that has no store from being asked to open one.
    if (!engine::Engine::Current().templates().Has(path)) {
        engine::Log::Warning(std::string(kTag) + "no store popup (" + UpgradeCharacter::kStorePopup +
                             "); nothing bought");
        return;
    }
    // The page travels as an int inside std::any, so the popup has to read it back as exactly int;
    // another integer type would not match.
    CanvasManager::Push(UpgradeCharacter::kStorePopup, {std::any(page)});
}

// The grant of an earned ad, owed to the progress whether or not the card
// that asked still exists. Each checks again that it can happen: the
// answer may come long after the question.
bool GrantAdUpgrade(int heroId, engine::Component* sender) {
    GameData* data = GameData::I();
    if (!data || !data->IsCharacterUnlocked(heroId)) {
        engine::Log::Warning(std::string(kTag) + "ad upgrade earned for hero " + std::to_string(heroId) +
                             ", which is not owned; nothing raised");
        return false;
    }
    // Recorded before the events go out, because CheckShowButtonUpgrade compares this id with its
    // own hero when the cards refresh.
    data->SetLastCharacterUpgrade(heroId);
    LevelUp(heroId);
    PostHeroEvents(sender, heroId);
    return true;
}

bool GrantAdUnlock(int heroId, engine::Component* sender) {
    GameData* data = GameData::I();
    // The hero may have been bought with diamonds while the ad was playing. It is then already
    // owned, so the late reward gives nothing and the caller skips the animation and sound.
    if (!data || !data->CanGrantCharacter(heroId)) {
        engine::Log::Warning(std::string(kTag) + "ad unlock earned for hero " + std::to_string(heroId) +
                             ", which cannot be given; nothing given");
        return false;
    }
    GiveHero(heroId);
    HeroAchievements(heroId);
    PostHeroEvents(sender, heroId);
    return true;
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------

void UpgradeCharacter::OnCreate() {
    const auto& order = GameConfiguration::listIDCharacter;
    // The lower bound is tested before the cast, since -1 as size_t would become a huge index.
    // With 10 heroes in the order, positions 0 to 9 give a hero, and -1 or 10 give kNoCharacter.
    // This runs once, so a later change of id does not move the card to another hero.
    idCharacter = id >= 0 && id < static_cast<int>(order.size()) ? order[static_cast<size_t>(id)] : kNoCharacter;
}

void UpgradeCharacter::OnFirstFrame() {
    // Added on the first frame and not at each show: the card can be shown many times, and
    // listeners added again would run the action more than once per click.
    if (buyCoinBtn) buyCoinBtn->onClick.AddListener([this] { CoinUpgradeStats(); });
    if (buyDiamondBtn) buyDiamondBtn->onClick.AddListener([this] { DiamondUpgradeStats(); });
    if (buyAdsBtn) buyAdsBtn->onClick.AddListener([this] { AdsUpgradeStats(); });
    if (getCharacterBtn) getCharacterBtn->onClick.AddListener([this] { GetCharacterAds(); });
    if (getCharacterDiamondBtn) getCharacterDiamondBtn->onClick.AddListener([this] { GetCharacterDiamond(); });
}

void UpgradeCharacter::OnShow() {
    EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(this, &UpgradeCharacter::OnUpdateData));
    EventDispatcher::RegisterListener(EventID::UpdatePlayerStats,
                                      EventCallback(this, &UpgradeCharacter::OnUpdatePlayerStats));
    EventDispatcher::RegisterListener(EventID::ChangeSkin, EventCallback(this, &UpgradeCharacter::OnChangeSkin));
    // A hidden card hears no events, so it catches up here on whatever changed meanwhile. The
    // listeners are registered first because this call may itself unlock a free hero and post
    // UpdateData.
    CheckCharacterUnlock();
}

void UpgradeCharacter::OnHide() {
    // Each callback is built again from the same card and method as in OnShow, which is what
    // identifies the entry to remove. The two lists must stay in step, or a hidden card would go
    // on being called.
    EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(this, &UpgradeCharacter::OnUpdateData));
    EventDispatcher::RemoveListener(EventID::UpdatePlayerStats,
                                    EventCallback(this, &UpgradeCharacter::OnUpdatePlayerStats));
    EventDispatcher::RemoveListener(EventID::ChangeSkin, EventCallback(this, &UpgradeCharacter::OnChangeSkin));
}

void UpgradeCharacter::OnUpdateData(engine::Component*, const std::any&) {
    // Without a record CoinUpgradePrice is 0 and the button check would put an upgrade button on a
    // hero that is not owned.
    if (characterData) CheckShowButtonUpgrade();
}

// The hero type sent with the event is ignored on purpose of the refresh: an upgrade of one hero
// also changes which hero was upgraded last and the coins left, and both decide the buttons on
// other cards.
void UpgradeCharacter::OnUpdatePlayerStats(engine::Component*, const std::any&) { CheckCharacterUnlock(); }

void UpgradeCharacter::OnChangeSkin(engine::Component*, const std::any&) {
    // The selected skin may have changed under the card.
    if (GameData* data = GameData::I(); data && charConfig) {
        // Just the saved record is read again, as it holds the selected skin that SetSkin uses;
        // roster entry, stats and prices stay as they were.
        const CharacterData* owned = data->GetCharacterData(idCharacter);
        characterData = owned ? std::optional<CharacterData>(*owned) : std::nullopt;
    }
    SetSkin();
    if (nameSkinText) nameSkinText->SetText(GetNameByCharDefault());
}

// ---- What the card shows ---------------------------------------------------------------

void UpgradeCharacter::SetButtonActive(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void UpgradeCharacter::CheckCharacterUnlock() {
    // The unlock offer is withdrawn before anything is read, so the paths below that return early
    // cannot leave an old button or price on the card.
    SetButtonActive(getCharacterBtn, false);
    SetButtonActive(getCharacterDiamondBtn, false);
    shownUnlockPrice_.reset();

    GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(idCharacter) : nullptr;
    charConfig = config ? std::optional<CharConfig>(*config) : std::nullopt;
    const CharacterData* owned = data ? data->GetCharacterData(idCharacter) : nullptr;
    // Copies are kept in place of the pointers into GameData, so between refreshes the card shows
    // one consistent state even while the saved progress moves on. That is why the actions read
    // the record again before charging.
    characterData = owned ? std::optional<CharacterData>(*owned) : std::nullopt;
    const CharacterStatsInfo* row = config ? config->FirstStatsRow() : nullptr;
    charStatsInfo = row ? std::optional<CharacterStatsInfo>(*row) : std::nullopt;
    if (txtUnlockAt) txtUnlockAt->SetText("");
    // Refreshes come with every player stats event, so the flag limits the warning to one per
    // card.
    if (!config && !warnedNoCharacter_) {
        warnedNoCharacter_ = true;
        engine::Log::Warning(std::string(kTag) + "card at position " + std::to_string(id) +
                             " has no hero in the roster; it shows coming soon");
    }

    if (data && data->IsCharacterAvailable(idCharacter)) {
        // Undoes the colorOnLock tint that an earlier refresh may have set while the hero was not
        // available.
        if (avatarImage) avatarImage->SetColor(kWhite);
        if (!characterData && config) {
            if (config->isFreeChar) {
                data->SetCharacterAvailable(idCharacter);
                data->UnlockCharacter(idCharacter);
                // The first lookup found no record, so it has to be repeated now that the hero has
                // been unlocked.
                owned = data->GetCharacterData(idCharacter);
                characterData = owned ? std::optional<CharacterData>(*owned) : std::nullopt;
                HeroAchievements(idCharacter);
                SetUICheckCharacterUnlock();
                // Posted after characterData is filled, since OnUpdateData ignores a card without
                // a record. UpdatePlayerStats is not posted here; it would send this card back
                // into CheckCharacterUnlock.
                EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
                return;
            }
            // A hero won by defeating a boss is not sold on its card.
            if (config->conditionCharacterUnlock.typeCondition == TypeConditionCharacterUnlock::DefeatBoss) return;
        }
    } else if (avatarImage) {
        avatarImage->SetColor(colorOnLock);
    }
    SetUICheckCharacterUnlock();
}

void UpgradeCharacter::SetSkin() {
    if (!charConfig) return;
    // An owned hero has its own selected skin; until then the roster entry's skin stands in.
    const int skin = characterData ? characterData->selectedSkin : charConfig->selectedSkin;
    LoadIconByID::ApplyIcon(avatarImage.get(), charConfig->id, skin);
}

void UpgradeCharacter::SetUICheckCharacterUnlock() {
    SetSkin();
    if (characterData) {
        if (stats) stats->SetActive(true);
        if (commingSoon) commingSoon->SetActive(false);
        UpdateStats();
        CheckShowButtonUpgrade();
        if (nameSkinText) nameSkinText->SetText(GetNameByCharDefault());
        return;
    }
    if (levelTxt) levelTxt->SetText("0");
    if (stats) stats->SetActive(false);
    if (commingSoon) commingSoon->SetActive(true);
    // The upgrade buttons belong to an owned hero.
    SetButtonActive(buyCoinBtn, false);
    SetButtonActive(buyAdsBtn, false);
    SetButtonActive(buyDiamondBtn, false);
    // With no price remembered, PriceStillShown refuses. If the hero becomes owned elsewhere
    // before this card is refreshed, an upgrade call refreshes the card and charges nothing.
    shownCoinPrice_.reset();
    shownDiamondPrice_.reset();
    if (!charConfig) {
        if (nameSkinText) nameSkinText->SetText("Comming Soon");
        return;
    }
    if (nameSkinText) nameSkinText->SetText(GetNameByCharDefault());
    const GameData* data = GameData::I();
    if (data && data->IsCharacterAvailable(idCharacter)) {
        // Kept as a number beside the label, because GetCharacterDiamond compares this value with
        // the price at the moment of the click.
        shownUnlockPrice_ = DiamondUnlockPrice();
        if (displayDiamondBuyCharBtnText) displayDiamondBuyCharBtnText->SetText(std::to_string(*shownUnlockPrice_));
        SetButtonActive(getCharacterDiamondBtn, true);
    }
}

void UpgradeCharacter::UpdateStats() {
    if (!characterData) return;
    const int level = characterData->level;
    if (levelTxt) levelTxt->SetText(std::to_string(level));
    // The damage is computed from the base value and coefficient of the first stats row for the
    // current level; without that row the label keeps its former text.
    if (currDmgTxt && charStatsInfo)
        currDmgTxt->SetText(AbbrevationUtility::AbbreviateNumber(GameConfiguration::CharacterStatsUpgradeFormula(
            charStatsInfo->damage, charStatsInfo->upgradeDamageCoefficient, level)));
    // The prices are remembered even when their labels are missing, and unabbreviated: the coin
    // label may be shortened, so its text could not serve for the comparison before charging.
    shownCoinPrice_ = CoinUpgradePrice();
    shownDiamondPrice_ = DiamondUpgradePrice();
    if (priceCoinTxt) priceCoinTxt->SetText(AbbrevationUtility::AbbreviateNumber(*shownCoinPrice_));
    if (priceDiamondTxt) priceDiamondTxt->SetText(std::to_string(*shownDiamondPrice_));
}

void UpgradeCharacter::CheckShowButtonUpgrade() {
    const GameData* data = GameData::I();
    if (!data) return;
    bool coin = true;
    // Only the hero upgraded last can lose its coin button. At a price of 100, 101 coins keep the
    // coin button and 100 coins bring the ad button. Any other hero keeps the coin button whatever
    // the balance, and a click without enough coins leads to the store.
    if (data->LastCharacterUpgrade() == idCharacter) coin = data->Coin() > CoinUpgradePrice();
    SetButtonActive(buyCoinBtn, coin);
    SetButtonActive(buyAdsBtn, !coin);
    SetButtonActive(buyDiamondBtn, false);
}

// ---- Names and prices -------------------------------------------------------------------

std::string UpgradeCharacter::GetNameByCharDefault() const { return GameConfiguration::GetNameCharById(idCharacter, 0); }

std::string UpgradeCharacter::GetnameByCharNotAvailable() const {
    return GameConfiguration::GetNameCharById(idCharacter, 0);
}

std::string UpgradeCharacter::GetnameByChar() const { return SelectedSkinName(idCharacter); }

int64_t UpgradeCharacter::CoinUpgradePrice() const {
    return characterData ? GameConfiguration::GetCoinUpgradeChar(idCharacter, characterData->level) : 0;
}

int64_t UpgradeCharacter::DiamondUpgradePrice() const {
    // The diamond price is looked up with the level less one, so a level 1 hero asks with 0 and a
    // level 6 hero with 5. The coin price above passes the level itself. DiamondUpgradeStats must
    // use the same offset, or its comparison would never match.
    return characterData ? GameConfiguration::GetDiamondUpgradeChar(idCharacter, characterData->level - 1) : 0;
}

int64_t UpgradeCharacter::DiamondUnlockPrice() const {
    return charConfig ? GameConfiguration::GetDiamondUnlockChar(idCharacter) : 0;
}

// A price that was never shown counts as changed. If the card shows 150 and the price is now 180,
// the card is repainted with 180 and the click takes nothing; the next click can then pay 180. The
// argument refers to a member that the refresh rewrites, so it must not be read after
// CheckCharacterUnlock.
bool UpgradeCharacter::PriceStillShown(const std::optional<int64_t>& shown, int64_t now) {
    if (shown && *shown == now) return true;
    engine::Log::Warning(std::string(kTag) + "the price of hero " + std::to_string(idCharacter) +
                         " changed since it was shown; the card shows the new one, nothing charged");
    CheckCharacterUnlock();
    return false;
}

// ---- Actions ---------------------------------------------------------------------------------

void UpgradeCharacter::Animate() {
    if (displayCharDoAnim) displayCharDoAnim->Restart();
}

void UpgradeCharacter::AfterUpgrade(const char* analyticsEvent) {
    // The caller has checked ownership and taken the payment. The level goes up before the events
    // are posted, so the cards that answer them read the new level and its price.
    LevelUp(idCharacter);
    HeroAchievements(idCharacter);
    PostHeroEvents(this, idCharacter);
    Animate();
    Track(analyticsEvent, {{"pack_id", GetnameByChar()}});
}

void UpgradeCharacter::CoinUpgradeStats() {
    GameData* data = GameData::I();
    const CharacterData* owned = data ? data->GetCharacterData(idCharacter) : nullptr;
    if (!owned) {
        engine::Log::Warning(std::string(kTag) + "coin upgrade of hero " + std::to_string(idCharacter) +
                             ", which is not owned; nothing charged");
        return;
    }
    // The price of the level saved now, which the card must be showing.
    const int64_t price = GameConfiguration::GetCoinUpgradeChar(idCharacter, owned->level);
    // The card may lag behind the save: if it was painted at level 4 and the hero is now level 5,
    // the two prices differ and the click ends in a refresh.
    if (!PriceStillShown(shownCoinPrice_, price)) return;
    if (data->Coin() < price) {
        OpenStore(kStoreCoinPage);
        return;
    }
    // Set ahead of the events that AfterUpgrade posts, so the refreshed card already knows it is
    // the one to switch to the ad button when coins run short.
    data->SetLastCharacterUpgrade(idCharacter);
    // The check above keeps this from going below zero: 500 coins at a price of 120 leave 380, and
    // a balance equal to the price leaves 0.
    const int64_t left = data->Coin() - price;
    data->SetCoin(left);
    Track("coin_tracking", {{"current_coin", left}});
    AfterUpgrade("user_coin_spend_quickupgrade");
    // The first upgrade on the upgrade tutorial's level ends that tutorial.
    if (HeroCardList::TutorialPending()) {
        data->SetUpgradeTut(true);
        if (GamePlayUI::Exists()) GamePlayUI::Instance()->SetTutUpgradeItem(false);
    }
}

void UpgradeCharacter::DiamondUpgradeStats() {
    GameData* data = GameData::I();
    const CharacterData* owned = data ? data->GetCharacterData(idCharacter) : nullptr;
    if (!owned) {
        engine::Log::Warning(std::string(kTag) + "diamond upgrade of hero " + std::to_string(idCharacter) +
                             ", which is not owned; nothing charged");
        return;
    }
    // Read from the record saved now, not from the card's copy, with the same level offset as
    // DiamondUpgradePrice.
    const int64_t price = GameConfiguration::GetDiamondUpgradeChar(idCharacter, owned->level - 1);
    if (!PriceStillShown(shownDiamondPrice_, price)) return;
    if (data->Diamond() < price) {
        OpenStore(kStoreDiamondPage);
        return;
    }
    data->SetLastCharacterUpgrade(idCharacter);
    const int64_t left = data->Diamond() - price;
    data->SetDiamond(left);
    Track("diamond_tracking", {{"current_diamond", left}});
    AfterUpgrade("user_diamond_spend_quickupgrade");
}

void UpgradeCharacter::GetCharacterDiamond() {
    GameData* data = GameData::I();
    if (!data || !data->CanGrantCharacter(idCharacter)) {
        engine::Log::Warning(std::string(kTag) + "hero " + std::to_string(idCharacter) +
                             " is not available or already owned; nothing charged");
        // The card was offering a hero that can no longer be given, so it is repainted to match
        // the saved state.
        CheckCharacterUnlock();
        return;
    }
    const int64_t price = DiamondUnlockPrice();
    if (!PriceStillShown(shownUnlockPrice_, price)) return;
    if (data->Diamond() < price) {
        OpenStore(kStoreDiamondPage);
        return;
    }
    const int64_t left = data->Diamond() - price;
    // The diamonds are taken once the hero is known to be grantable and the balance sufficient.
    // The hero is given before AfterUnlock, whose achievement checks and events rely on the new
    // ownership.
    data->SetDiamond(left);
    Track("diamond_tracking", {{"current_diamond", left}});
    GiveHero(idCharacter);
    AfterUnlock();
    Track("user_diamond_character_purchase", {{"pack_id", GetnameByChar()}});
}

// Expects the hero to be given already. Unlike AfterUpgrade it raises no level.
void UpgradeCharacter::AfterUnlock() {
    HeroAchievements(idCharacter);
    PostHeroEvents(this, idCharacter);
    Animate();
    PlayYeah();
}

void UpgradeCharacter::AdsUpgradeStats() {
    const GameData* data = GameData::I();
    if (!data || !data->IsCharacterUnlocked(idCharacter)) {
        engine::Log::Warning(std::string(kTag) + "ad upgrade of hero " + std::to_string(idCharacter) +
                             ", which is not owned; no ad asked");
        return;
    }
    // Nothing is changed yet; the level is raised in GrantAdUpgrade when the ad reports success.
    AskAd(AdKind::Upgrade);
}

void UpgradeCharacter::GetCharacterAds() {
    const GameData* data = GameData::I();
    if (!data || !data->CanGrantCharacter(idCharacter)) {
        engine::Log::Warning(std::string(kTag) + "hero " + std::to_string(idCharacter) +
                             " is not available or already owned; no ad asked");
        return;
    }
    AskAd(AdKind::Unlock);
}

void UpgradeCharacter::AskAd(AdKind kind) {
    // One flag covers both kinds of ad, so a pending upgrade ad also blocks an unlock ad.
    // Disabling the button alone would not stop a direct call.
    if (adPending_) return;
    adPending_ = true;
    const engine::Ref<engine::Button>& button = kind == AdKind::Upgrade ? buyAdsBtn : getCharacterBtn;
    if (button) button->SetInteractable(false);

    const int heroId = idCharacter;
    // The callback holds this reference, which tests false once the card is destroyed, and its own
    // copy of the hero id, so it never has to reach through a raw pointer to the card.
    engine::Ref<UpgradeCharacter> self(this);
    // Shared, so that every copy of the callback sees the same flag and a repeated answer cannot
    // grant the reward twice.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, heroId, kind, answered](bool success) {
        if (*answered) return;  // an ad is answered once
        *answered = true;
        // Done before the result is looked at: a failed or cancelled ad must release the card too,
        // or it could never ask again.
        if (self) self->OnAdAnswered(kind);
        if (!success) return;
        // Owed to the progress even when the card is gone.
        engine::Component* sender = self.get();
        // The sender is null when the card is gone. The grant still goes through, and just the
        // animation is left out.
        if (kind == AdKind::Upgrade) {
            if (!GrantAdUpgrade(heroId, sender)) return;
            if (self) self->Animate();
            Track("user_ads_quickupgrade", {{"pack_id", SelectedSkinName(heroId)}});
        } else {
            if (!GrantAdUnlock(heroId, sender)) return;
            if (self) self->Animate();
            PlayYeah();
        }
    };
    if (!API::Exists()) {
        // Without the service the request is answered as failed at once, which clears adPending_
        // and enables the button again.
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, kind == AdKind::Upgrade ? AnalyticID::LocationTracking::UpgradeCharacterAds
                                                                   : AnalyticID::LocationTracking::NewCharacterHome);
}

void UpgradeCharacter::OnAdAnswered(AdKind kind) {
    adPending_ = false;
    // Must pick the same button as AskAd did for this kind, otherwise the disabled one stays
    // disabled.
    const engine::Ref<engine::Button>& button = kind == AdKind::Upgrade ? buyAdsBtn : getCharacterBtn;
    if (button) button->SetInteractable(true);
}
