/*
 * Offers one won skin, free or for a watched ad, and closes. OnShow copies the hero and skin ids,
 * sets up the figure and picks the buttons; GetSkin and GetFreeSkin then both go through CanGive
 * and Grant. Those two are static and take the ids as arguments, so an ad answered after the popup
 * is gone can still grant its skin. The ShowNoThanks countdown runs alongside and is stopped on
 * the ways out, while offer_ tells which opening an ad answer belongs to.
 */
#include "meta/NewSkinPopup.h"

#include <memory>
#include <string>

#include "battle/HomePopupNews.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

constexpr const char* kTag = "NewSkinPopup: ";
// The character id and skin id for which SetSpineAsset shows akHeadObj.
constexpr int kAk47 = 1;
constexpr int kAkHeadSkin = 3;

void SetActive(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

}  // namespace

void NewSkinPopup::OnFirstFrame() {
    BaseUIPopup::OnFirstFrame();
    if (noThanksButton) noThanksButton->onClick.AddListener([this] { CloseButtonClick(); });
    if (getFreeButton) getFreeButton->onClick.AddListener([this] { GetFreeSkin(); });
    if (getButton) getButton->onClick.AddListener([this] { GetSkin(); });
}

void NewSkinPopup::OnShow() {
    BaseUIPopup::OnShow();
    // A cached instance comes back: nothing of the last opening holds.
    ++offer_;
    // An ad of an earlier opening may still be running. Its answer carries the older count, so
    // OnAdAnswered ignores it and this opening can ask for its own.
    adPending_ = false;
    if (getFreeButton) getFreeButton->SetInteractable(true);
    characterIndex = HomePopupNews::idCharacterSkin;
    skinId = HomePopupNews::idNewSkin;
    SetSpineAsset();
    // Stopped before the buttons are chosen: a countdown left over from an ad offer would bring
    // the no-thanks button up on a free one.
    StopSequence(kShowNoThanks);
    if (SkinIsFree()) {
        SetActive(getButton, true);
        SetActive(noThanksButton, false);
        SetActive(getFreeButton, false);
        return;
    }
    SetActive(getButton, false);
    SetActive(getFreeButton, true);
    SetActive(noThanksButton, true);
    // The sequence first hides the button that was just shown, then brings it back after
    // kNoThanksDelay.
    StartSequence(kShowNoThanks, ShowNoThanks());
}

void NewSkinPopup::OnHide() {
    StopSequence(kShowNoThanks);
    BaseUIPopup::OnHide();
}

void NewSkinPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // Judges the ids that OnShow stored, so OnShow has to run before this.
    if (CanGive(characterIndex, skinId, "the offer closes")) return;
    StopSequence(kShowNoThanks);
    Pop();
}

bool NewSkinPopup::SkinIsFree() {
    const GameData* data = GameData::I();
    if (!data) return false;
    const int level = data->CurrentLevel();
    // Both parts must hold: level 6 with the flag off costs an ad, and so does level 4 with the
    // flag on.
    return (level == 3 || level == 6) && GameConfiguration::GameRecord().FreeFirstSkin;
}

void NewSkinPopup::SetSpineAsset() {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(characterIndex) : nullptr;
    // Set before the roster test, so a reused popup does not keep the head piece of its last skin.
    // Hero 1 with skin 3 shows it; hero 1 with skin 2 hides it.
    if (akHeadObj) akHeadObj->SetActive(characterIndex == kAk47 && skinId == kAkHeadSkin);
    if (!config) {
        charConfig.reset();
        engine::Log::Warning(std::string(kTag) + "no roster entry for hero " + std::to_string(characterIndex));
        return;
    }
    charConfig = *config;
    // Skin 2 wears the figure skin "B2", the same numbering that LoadIconByID::IconName uses for
    // the icons.
    MixSkinManager::SetSkeletonDataAsset(skeletonGraphic.get(), config->skeletonDataAsset,
                                         "B" + std::to_string(skinId));
    MixSkinManager::SetAnimation(skeletonGraphic.get(), "idle", true, 1);
}

engine::Sequence NewSkinPopup::ShowNoThanks() {
    SetActive(noThanksButton, false);
    // Counted in real time, so a paused or slowed game clock does not lengthen the wait.
    co_await engine::Wait::RealSeconds(kNoThanksDelay);
    SetActive(noThanksButton, true);
}

bool NewSkinPopup::CanGive(int heroId, int skin, const char* what) {
    const GameData* data = GameData::I();
    if (data && data->CanGrantSkin(heroId, skin)) return true;
    engine::Log::Warning(std::string(kTag) + "skin " + std::to_string(skin) + " of hero " + std::to_string(heroId) +
                         " cannot be given (hero not owned, skin unknown or owned); " + what);
    return false;
}

void NewSkinPopup::Grant(int heroId, int skin, engine::Component* sender) {
    GameData* data = GameData::I();
    // The skin is unlocked before the events go out, so a listener that reads the progress finds
    // it owned. Without a roster entry there is no hero type to send, and only UpdateData is
    // posted.
    data->UnlockSkinByIdCharacter(heroId, skin);
    const CharConfig* config = data->GetConfigCharaterById(heroId);
    if (config) EventDispatcherExtension::PostEvent(sender, EventID::ChangeSkin, config->type);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    if (config) EventDispatcherExtension::PostEvent(sender, EventID::UpdatePlayerStats, config->type);
    // The free grant reports as the ad one does.
    if (Brelvo::Analytics::TrackingManager::Exists())
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
            "user_ads_skin_purchase", {{"pack_id", GameConfiguration::GetNameCharById(heroId, skin)}});
}

void NewSkinPopup::GetSkin() {
    StopSequence(kShowNoThanks);
    // The offer closes whether or not the grant goes through, since a skin that fails this check
    // has nothing left to offer.
    if (CanGive(characterIndex, skinId, "nothing granted")) Grant(characterIndex, skinId, this);
    Pop();
}

void NewSkinPopup::GetFreeSkin() {
    if (adPending_) return;
    if (!CanGive(characterIndex, skinId, "no ad asked")) {
        StopSequence(kShowNoThanks);
        Pop();
        return;
    }
    adPending_ = true;
    if (getFreeButton) getFreeButton->SetInteractable(false);
    // Copied for the callback, because by the time the ad answers the fields may describe another
    // opening and another skin.
    const int offer = offer_;
    const int heroId = characterIndex;
    const int skin = skinId;
    engine::Ref<NewSkinPopup> self(this);
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, offer, heroId, skin, answered](bool success) {
        if (*answered) return;  // an ad is answered once
        *answered = true;
        if (self) self->OnAdAnswered(offer);
        if (!success) return;
        // Worked out before Grant, whose events run other code. Only the opening that asked for
        // the ad is closed; if opening 2 is on screen when the answer to opening 1 arrives, the
        // skin is granted and the popup stays.
        const bool open = self && self->offer_ == offer && self->gameObject().activeSelf();
        if (open) self->StopSequence(kShowNoThanks);
        // The skin may have come another way while the ad ran.
        if (CanGive(heroId, skin, "nothing granted")) Grant(heroId, skin, self.get());
        if (open) self->Pop();
    };
    if (!API::Exists()) {
        // Without an ad service the request fails at once, and OnAdAnswered lets the button be
        // tapped again.
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, AnalyticID::LocationTracking::NewCharacterPopup);
}

void NewSkinPopup::OnAdAnswered(int offer) {
    if (offer != offer_) return;  // an answer for an earlier opening
    adPending_ = false;
    if (getFreeButton) getFreeButton->SetInteractable(true);
}

void NewSkinPopup::CloseButtonClick() {
    StopSequence(kShowNoThanks);
    Pop();
}
