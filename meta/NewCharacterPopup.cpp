/*
 * Offers one rescued hero and closes once the hero is given. OnShow loads the hero id, the price
 * and the figure, and Init uses that id to turn away a hero that cannot be given. The diamond path
 * and the ad path each check the hero again at the moment of giving and then meet in GiveHero,
 * which changes the progress and tells the rest of the game. The counter offer_ ties an ad answer
 * to the opening that asked for it, so a late answer gives its hero but leaves a newer offer
 * alone.
 */
#include "meta/NewCharacterPopup.h"

#include <any>
#include <memory>
#include <string>

#include "battle/HomePopupNews.h"
#include "battle/PhaseManager.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

constexpr const char* kTag = "NewCharacterPopup: ";
constexpr const char* kInitialSkin = "B0";

using Brelvo::Analytics::TrackingManager;

// Available, owned, its events posted and placed on the home battlefield.
// The sender may be gone (an ad answered after the popup closed).
void GiveHero(int heroId, engine::Component* sender) {
    // No null test here: the callers have just checked that the progress and the roster entry
    // exist. The progress is changed before the events go out, so a listener that reads it finds
    // the hero owned.
    GameData* data = GameData::I();
    data->SetCharacterAvailable(heroId);
    data->UnlockCharacter(heroId);
    if (const CharConfig* config = data->GetConfigCharaterById(heroId))
        EventDispatcherExtension::PostEvent(sender, EventID::UpdatePlayerStats, config->type);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(heroId);
}

}  // namespace

// The listeners belong here and not in OnShow: the cached popup is shown again and again, and
// binding at every show would make one tap run its handler several times.
void NewCharacterPopup::OnFirstFrame() {
    BaseUIPopup::OnFirstFrame();
    if (closeButton) closeButton->onClick.AddListener([this] { CloseButtonClick(); });
    if (getFreeButton) {
        getFreeButton->onClick.AddListener([this] { UnlockCharacterAds(); });
        getFreeButton->gameObject().SetActive(false);
    }
    if (buyWithDiamondButton) {
        buyWithDiamondButton->onClick.AddListener([this] { UnlockCharacterDiamond(); });
        buyWithDiamondButton->gameObject().SetActive(true);
    }
}

void NewCharacterPopup::OnShow() {
    BaseUIPopup::OnShow();
    // A cached instance comes back: nothing of the last opening holds.
    ++offer_;
    // An ad from an earlier opening may still be running. If opening 1 asked for it and opening 2
    // is on screen, its answer carries 1 and OnAdAnswered ignores it, so this opening may ask for
    // its own.
    adPending_ = false;
    if (getFreeButton) getFreeButton->SetInteractable(true);
    characterIndex = HomePopupNews::newCharacterRescueID;
    // Read once per opening, so the number on the button and the number charged cannot differ.
    price_ = GameConfiguration::GetDiamondUnlockChar(characterIndex);
    if (valueDiamondText) valueDiamondText->SetText(std::to_string(price_));
    SetSpineAsset(characterIndex);
}

void NewCharacterPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // Judges the characterIndex that OnShow stored, so OnShow has to run before this.
    if (!CanGive("the offer closes")) Pop();
}

bool NewCharacterPopup::SetSpineAsset(int characterId) {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(characterId) : nullptr;
    if (!config) {
        // Dropped so that a reused popup does not keep the entry of an earlier hero.
        charConfig.reset();
        engine::Log::Warning(std::string(kTag) + "no roster entry for hero " + std::to_string(characterId));
        return false;
    }
    charConfig = *config;
    MixSkinManager::SetSkeletonDataAsset(skeletonGraphic.get(), config->skeletonDataAsset, kInitialSkin);
    MixSkinManager::SetAnimation(skeletonGraphic.get(), "idle", true, 1);
    return true;
}

bool NewCharacterPopup::CanGive(const char* what) const {
    const GameData* data = GameData::I();
    if (data && data->GetConfigCharaterById(characterIndex) && !data->IsCharacterUnlocked(characterIndex)) return true;
    engine::Log::Warning(std::string(kTag) + "hero " + std::to_string(characterIndex) +
                         " cannot be given (unknown or already owned); " + what);
    return false;
}

void NewCharacterPopup::UnlockCharacterDiamond() {
    // Checked again at the tap, because the hero may have become owned since the popup opened, for
    // instance through a late ad answer.
    if (!CanGive("nothing charged")) {
        Pop();
        return;
    }
    GameData* data = GameData::I();
    // A balance equal to the price is enough: 50 diamonds at a price of 50 leave 0, while 49 lead
    // to the store with nothing taken.
    if (data->Diamond() < price_) {
        const std::string path = CanvasManager::DefaultDataPath() + kStorePopup;
        // The push happens only if the store's template is registered; otherwise the tap ends in a
        // warning and the offer stays.
        if (engine::Engine::Current().templates().Has(path)) {
            CanvasManager::Push(kStorePopup);
        } else {
            engine::Log::Warning(std::string(kTag) + "no store popup (" + kStorePopup + "); nothing bought");
        }
        return;
    }
    const int64_t left = data->Diamond() - price_;
    data->SetDiamond(left);
    const bool tracking = TrackingManager::Exists();
    if (tracking) TrackingManager::Instance()->TrackEvent("diamond_tracking", {{"current_diamond", left}});
    GiveHero(characterIndex, this);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Yeah");
    if (tracking)
        TrackingManager::Instance()->TrackEvent("user_diamond_skin_purchase",
                                                {{"pack_id", GameConfiguration::GetNameCharById(characterIndex, 0)}});
    Pop();
}

void NewCharacterPopup::UnlockCharacterAds() {
    if (adPending_ || !CanGive("no ad asked")) return;
    adPending_ = true;
    if (getFreeButton) getFreeButton->SetInteractable(false);
    const int offer = offer_;
    // Copied for the callback, because characterIndex may name another hero by the time the ad
    // answers.
    const int heroId = characterIndex;
    engine::Ref<NewCharacterPopup> self(this);
    // Shared by all copies of the callback, so a second answer is dropped whichever copy receives
    // it.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, offer, heroId, answered](bool success) {
        if (*answered) return;  // an ad is answered once
        *answered = true;
        if (self) self->OnAdAnswered(offer, success);
        if (!success) return;
        // Owed to the progress whether or not the offer is still open.
        const GameData* data = GameData::I();
        // Tests the captured hero and not the one on screen. The hero may have been bought with
        // diamonds while the ad ran.
        if (!data || !data->GetConfigCharaterById(heroId) || data->IsCharacterUnlocked(heroId)) {
            engine::Log::Warning(std::string(kTag) + "ad earned for hero " + std::to_string(heroId) +
                                 ", which cannot be given; nothing given");
            return;
        }
        GiveHero(heroId, self.get());
        // All three conditions matter: the popup still exists, it is the same opening, and it is
        // showing. Otherwise the pop could close something else.
        if (self && self->offer_ == offer && self->gameObject().activeSelf()) self->Pop();
    };
    if (!API::Exists()) {
        // Without an ad service the request fails at once, and OnAdAnswered clears adPending_ and
        // enables the button again.
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, AnalyticID::LocationTracking::NewCharacterPopup);
}

void NewCharacterPopup::OnAdAnswered(int offer, bool /*success*/) {
    if (offer != offer_) return;  // an answer for an earlier opening
    adPending_ = false;
    if (getFreeButton) getFreeButton->SetInteractable(true);
}

void NewCharacterPopup::CloseButtonClick() { Pop(); }
