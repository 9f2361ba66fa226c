// The roster screen's purchases and upgrades: every check of what a grant
// needs comes before a coin or diamond is taken; a short balance opens the
// store; an ad's answer grants what it was asked for once, also after the
// screen closed.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/PhaseManager.h"
#include "data/AchivementController.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "meta/CharacterPopup.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

using Brelvo::Analytics::AnalyticsParameters;

// Without a tracking manager the event is dropped, so purchases work the same whether or not
// tracking is running.
void Track(const char* name, const AnalyticsParameters& parameters) {
    if (!Brelvo::Analytics::TrackingManager::Exists()) return;
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(name, parameters);
}

// The screen's name is the parameter's key and the button's name its value, so the key is not a
// fixed word as "pack_id" is.
void TrackScreenFollow(AnalyticID::ButtonID button) {
    Track("screen_follow", {{AnalyticID::Name(AnalyticID::ScreenID::UI_Loadout), AnalyticID::Name(button)}});
}

// The "pack_id" of an event: the name of that skin.
std::string PackId(int heroId, int skinId) { return GameConfiguration::GetNameCharById(heroId, skinId); }

// Without game data or a config for the hero, the id itself is cast to the type, so the events
// posted after a grant still carry a value.
CharacterNameType TypeOf(int heroId) {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(heroId) : nullptr;
    return config ? config->type : static_cast<CharacterNameType>(heroId);
}

std::string Describe(int heroId, int skinId) {
    return "hero " + std::to_string(heroId) + " skin " + std::to_string(skinId);
}

// Skin 0 comes with the hero, so buying it is buying the hero.
bool SkinGrantable(const GameData& data, int heroId, int skinId) {
    return skinId == 0 ? data.CanGrantCharacter(heroId) : data.CanGrantSkin(heroId, skinId);
}

// Neither checks nor charges: callers test SkinGrantable first. Both functions split on skin 0 in
// the same way, so a change to one needs the same change in the other.
void GrantSkin(GameData& data, int heroId, int skinId) {
    if (skinId == 0) {
        data.UnlockCharacter(heroId);
    } else {
        data.UnlockSkinByIdCharacter(heroId, skinId);
    }
}

// One level more for an owned hero, who becomes the hero upgraded last.
void GrantLevel(GameData& data, int heroId) {
    const CharacterData* owned = data.GetCharacterData(heroId);
    // A hero without a saved record is left alone, and this comes before the hero is marked as the
    // one upgraded last.
    if (!owned) return;
    data.SetLastCharacterUpgrade(heroId);
    // The saved record is read-only here, so a copy is raised and written back through the setter:
    // a hero at level 4 is saved at level 5.
    CharacterData next = *owned;
    next.level += 1;
    data.SetCharacterData(next);
}

// Called once the grant is written, so a listener that reads the game data finds the new state.
// The ad answers pass self.get() as the sender, possibly after the popup closed, so listeners
// should not count on an open screen.
void PostGrantEvents(engine::Component* sender, int heroId) {
    const CharacterNameType type = TypeOf(heroId);
    EventDispatcherExtension::PostEvent(sender, EventID::ChangeSkin, type);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdatePlayerStats, type);
}

// The template is looked up by its full path, data path plus identifier, while Push takes the
// identifier alone. The page travels as the popup's single parameter.
void OpenStore(int page) {
    const std::string path = CanvasManager::DefaultDataPath() + CharacterPopup::kStorePopup;
    if (!engine::Engine::Current().templates().Has(path)) {
        engine::Log::Warning(std::string("CharacterPopup: no store popup (") + CharacterPopup::kStorePopup +
                             "); nothing bought");
        return;
    }
    CanvasManager::Push(CharacterPopup::kStorePopup, {std::any(page)});
}

// Takes the price in coins and reports the balance left; short, the store
// opens on its coin page and nothing is taken.
bool TakeCoins(GameData& data, int64_t price) {
    // A balance equal to the price is enough: 500 coins against a price of 500 leave 0, while 499
    // open the store.
    if (data.Coin() < price) {
        OpenStore(CharacterPopup::kStoreCoinPage);
        return false;
    }
    const int64_t left = data.Coin() - price;
    data.SetCoin(left);
    Track("coin_tracking", {{"current_coin", left}});
    return true;
}

// Works as TakeCoins does: true means the price has already left the balance, so the caller must
// grant right after it. 100 diamonds against a price of 30 are written, and reported, as 70.
bool TakeDiamonds(GameData& data, int64_t price) {
    if (data.Diamond() < price) {
        OpenStore(CharacterPopup::kStoreDiamondPage);
        return false;
    }
    const int64_t left = data.Diamond() - price;
    data.SetDiamond(left);
    Track("diamond_tracking", {{"current_diamond", left}});
    return true;
}

// An ad may be answered after the screen has gone, so the reference is tested first and only then
// whether the object is still active.
bool IsOpen(const engine::Ref<CharacterPopup>& popup) { return popup && popup->gameObject().activeInHierarchy(); }

}  // namespace

// A true result also proves that GameData::I() was not null, and the purchase methods rely on that
// when they dereference their own pointer. A preview without a config is refused even if the game
// data would allow the grant.
bool CharacterPopup::CanGrantPreviewedSkin(const char* what) const {
    const GameData* data = GameData::I();
    if (data && charConfig && SkinGrantable(*data, idPreview, idSkinPreview)) return true;
    engine::Log::Warning(std::string("CharacterPopup: ") + what + " refused, " + Describe(idPreview, idSkinPreview) +
                         " cannot be granted (owned already, hero not owned or not available, or no such skin); "
                         "nothing charged");
    return false;
}

// Owning a hero means having a saved record. As with the skin check, true lets the caller
// dereference the game data.
bool CharacterPopup::CanUpgradePreviewed(const char* what) const {
    GameData* data = GameData::I();
    if (data && data->GetCharacterData(idPreview)) return true;
    engine::Log::Warning(std::string("CharacterPopup: ") + what + " refused, hero " + std::to_string(idPreview) +
                         " is not owned; nothing charged");
    return false;
}

// Both buttons switch together because the two ad operations share the one adPending_ flag.
void CharacterPopup::SetAdButtonsInteractable(bool on) {
    if (btnBuySkinAds) btnBuySkinAds->SetInteractable(on);
    if (btnUpgradeAds) btnUpgradeAds->SetInteractable(on);
}

// ---- Skins and heroes -----------------------------------------------------------------

void CharacterPopup::CoinBuySkin() {
    GameData* data = GameData::I();
    // The order of the two tests matters: a refused grant stops before TakeCoins, so nothing is
    // charged, and *data is reached only once the first test has shown it is not null.
    if (!CanGrantPreviewedSkin("CoinBuySkin") || !TakeCoins(*data, coinBuySkin)) return;
    // Copied before Refresh runs InitData again, so that the events name what was bought whatever
    // happens to the preview fields.
    const int hero = idPreview;
    const int skin = idSkinPreview;
    GrantSkin(*data, hero, skin);
    Refresh();
    Track("user_coin_spend_skin_purchase", {{"pack_id", PackId(hero, skin)}});
    CharacterDanceAnim();
    PostGrantEvents(this, hero);
}

void CharacterPopup::DiamonBuySkin() {
    GameData* data = GameData::I();
    if (!CanGrantPreviewedSkin("DiamonBuySkin") || !TakeDiamonds(*data, diamonBuySkin)) return;
    const int hero = idPreview;
    const int skin = idSkinPreview;
    // Skin 0 is reported as a hero unlock, since GrantSkin turns it into UnlockCharacter.
    TrackScreenFollow(skin != 0 ? AnalyticID::ButtonID::Button_unlock_skin_diamond
                                : AnalyticID::ButtonID::Button_unlock_char_diamond);
    GrantSkin(*data, hero, skin);
    Refresh();
    CharacterDanceAnim();
    PostGrantEvents(this, hero);
    Track("user_diamond_skin_purchase", {{"pack_id", PackId(hero, skin)}});
}

void CharacterPopup::AdsBuySkin() {
    // The operation can also be called by name, so the flag is tested here and not left to the
    // disabled button. It is set by AdsUpgrade's request too.
    if (adPending_) return;
    if (!CanGrantPreviewedSkin("AdsBuySkin")) return;
    const int hero = idPreview;
    const int skin = idSkinPreview;
    engine::Ref<CharacterPopup> self(this);
    // Hero and skin are captured by value because the preview may have moved on by the time the ad
    // is answered.
    ShowAdOnce(AnalyticID::LocationTracking::GetSkinCharacterPopup, [self, hero, skin] {
        GameData* data = GameData::I();
        // Asked again because things can change while the ad is pending: if the same skin was
        // bought with coins meanwhile, the ad gives nothing.
        if (!data || !SkinGrantable(*data, hero, skin)) {
            engine::Log::Warning("CharacterPopup: ad answered for " + Describe(hero, skin) +
                                 ", which can no longer be granted; nothing given");
            return;
        }
        GrantSkin(*data, hero, skin);
        // Only the redraw depends on the screen being open; the grant above and the events below
        // happen either way.
        if (IsOpen(self)) {
            self->Refresh();
            self->CharacterDanceAnim();
        }
        PostGrantEvents(self.get(), hero);
        Track("user_ads_skin_purchase", {{"pack_id", PackId(hero, skin)}});
    });
}

void CharacterPopup::DiamondBuyCharacter() {
    GameData* data = GameData::I();
    // Asks about the hero alone, so the purchase works with any skin previewed; the skin is used
    // only for the event's "pack_id".
    if (!data || !charConfig || !data->CanGrantCharacter(idPreview)) {
        engine::Log::Warning("CharacterPopup: DiamondBuyCharacter refused, hero " + std::to_string(idPreview) +
                             " is owned already, not available or not on the roster; nothing charged");
        return;
    }
    if (!TakeDiamonds(*data, diamondBuyCharacter)) return;
    const int hero = idPreview;
    const int skin = idSkinPreview;
    TrackScreenFollow(AnalyticID::ButtonID::Button_unlock_char_diamond);
    data->UnlockCharacter(hero);
    Refresh();
    CharacterDanceAnim();
    // Runs after UnlockCharacter, so whatever these checks read from the game data already
    // includes the new hero.
    if (AchivementController::Exists()) {
        AchivementController::Instance()->CheckAchievementCharacterUnlock();
        AchivementController::Instance()->CheckBuyCharacterAchievement(TypeOf(hero));
    }
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(hero);
    PostGrantEvents(this, hero);
    Track("user_diamond_skin_purchase", {{"pack_id", PackId(hero, skin)}});
}

// ---- Upgrades ---------------------------------------------------------------------------

void CharacterPopup::Upgrade() {
    // Takes no payment: the price has been taken, or the ad watched, before this runs. It raises
    // the previewed hero, so a caller acting for another hero must use GrantLevel instead.
    GameData* data = GameData::I();
    if (!data) return;
    GrantLevel(*data, idPreview);
    // characterData is a copy of the saved record, so it has to be loaded again after the level
    // changes.
    InitData();
    const CharacterNameType type = TypeOf(idPreview);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
    EventDispatcherExtension::PostEvent(this, EventID::UpdatePlayerStats, type);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("UpgradeSuccess");
    if (upgradeParticle) {
        // Stopped first so that a second upgrade in quick succession starts the effect from its
        // beginning.
        upgradeParticle->Stop(true, true);
        upgradeParticle->Play(true);
    }
}

void CharacterPopup::CoinUpgrade() {
    GameData* data = GameData::I();
    if (!CanUpgradePreviewed("CoinUpgrade") || !TakeCoins(*data, coinUpgradeChar)) return;
    // The name is taken before Upgrade, which runs InitData again.
    const std::string pack = PackId(idPreview, idSkinPreview);
    Upgrade();
    Track("user_coin_spend_upgrade_loadout", {{"pack_id", pack}});
}

void CharacterPopup::DiamonUpGrade() {
    GameData* data = GameData::I();
    if (!CanUpgradePreviewed("DiamonUpGrade") || !TakeDiamonds(*data, diamonUgradeChar)) return;
    const std::string pack = PackId(idPreview, idSkinPreview);
    Upgrade();
    Track("user_diamond_levelup_loadout", {{"pack_id", pack}});
}

void CharacterPopup::AdsUpgrade() {
    if (adPending_) return;
    if (!CanUpgradePreviewed("AdsUpgrade")) return;
    const int hero = idPreview;
    const std::string pack = PackId(idPreview, idSkinPreview);
    engine::Ref<CharacterPopup> self(this);
    ShowAdOnce(AnalyticID::LocationTracking::UpgradeCharacterAds, [self, hero, pack] {
        GameData* data = GameData::I();
        if (!data || !data->GetCharacterData(hero)) {
            engine::Log::Warning("CharacterPopup: ad answered for the upgrade of hero " + std::to_string(hero) +
                                 ", who is not owned; nothing given");
            return;
        }
        // Upgrade acts on idPreview, so it fits only while the hero the ad was for is still shown.
        // If the ad was for hero 2 and hero 5 is on screen, hero 2 gets the level through
        // GrantLevel.
        if (IsOpen(self) && self->idPreview == hero) {
            self->Upgrade();
        } else {
            // The screen closed, or shows another hero: the level is still owed.
            GrantLevel(*data, hero);
            // Needed even though another hero is shown: GrantLevel has changed which hero was
            // upgraded last, and the offer of the ad upgrade depends on that.
            if (IsOpen(self)) self->InitData();
            EventDispatcherExtension::PostEvent(self.get(), EventID::UpdateData);
            EventDispatcherExtension::PostEvent(self.get(), EventID::UpdatePlayerStats, TypeOf(hero));
        }
        Track("user_diamond_levelup_loadout", {{"pack_id", pack}});
    });
}

void CharacterPopup::ShowAdOnce(AnalyticID::LocationTracking placement, std::function<void()> onEarned) {
    // Set before the request goes out, so an answer that arrives during the call clears the flag
    // and is not overwritten afterwards.
    adPending_ = true;
    SetAdButtonsInteractable(false);
    engine::Ref<CharacterPopup> self(this);
    // Shared because std::function copies its callable: each copy of onAnswer must see the same
    // flag.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, answered, onEarned = std::move(onEarned)](bool success) {
        if (*answered) return;  // one answer per request
        *answered = true;
        // The screen is released before the reward runs, and on a failed ad too, so the buttons
        // come back whatever the answer.
        if (self) {
            self->adPending_ = false;
            self->SetAdButtonsInteractable(true);
        }
        if (success) onEarned();
    };
    // With no ad service the request is answered as failed through the same path, which clears the
    // flag and turns the buttons on again.
    if (!API::Exists()) {
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, placement);
}
