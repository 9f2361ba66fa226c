/*
 * Shows the outcome of a finished mission while the battle is paused, then offers a button to
 * continue. OnShow clears the state of the last opening, Init unpacks the parameters, and
 * DisplayMission picks one of four displays: a repaired object as skeleton or picture, a rescued
 * character, or a rescued bot. Each display leads to the continue button, through ShowSuccess or
 * DelayShowContinues, and parameters that do not fit offer it at once, so the player is not left
 * in a paused battle. Closing reports the achievement, pops the popup and then runs the caller's
 * completion list.
 */
#include "battle_ui/MissionIngamePopup.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "combat/CharacterState.h"
#include "combat/MixSkinManager.h"
#include "data/AchievementTriggers.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<MissionIngamePopup>("ContinuesButtonClick", &MissionIngamePopup::ContinuesButtonClick);
    return true;
}();

constexpr const char* kFixerSound = "MissionNormalSuccess";
constexpr const char* kRescueSound = "YeahBonus";

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// For components the whole object is switched, not the component alone. A Ref to a GameObject
// matches the overload above exactly and never comes here.
template <class T>
void SetActive(const engine::Ref<T>& component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

void Shot(const char* sound) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(sound);
}

std::string_view AchievementKey(MissionType type) {
    switch (type) {
        case MissionType::Rescue: return AchievementTriggers::kRescueMissionKey;
        case MissionType::Electronic: return AchievementTriggers::kElectronicMissionKey;
        case MissionType::NormalFixer: return AchievementTriggers::kNormalFixerMissionKey;
    }
    // Reached by a value that no case names; CloseAnimator then reports no achievement.
    return {};
}

}  // namespace

// ---- Placement of a repaired object's skeleton -----------------------------------

engine::Vec2 MissionIngamePopup::AnchorPosParrentSkeletonWithMissionIngameName(MissionIngameName name) {
    // The ranges go by number, so inserting or reordering enumerators moves objects to other
    // offsets. For example 12 fails the first two tests and gets -140 from the third.
    const int n = static_cast<int>(name);
    if (n >= 0 && n <= 7) return {0, -140};
    if (name == MissionIngameName::BookLabRoom || name == MissionIngameName::LaptopLabRoom) return {0, -90};
    if (n >= 10 && n <= 13) return {0, -140};
    if (name == MissionIngameName::ElectricalPanelSecurityRoom) return {0, -120};
    if (name == MissionIngameName::CameraSecurityRoom || name == MissionIngameName::SecuritySystemSecurityRoom)
        return {0, -110};
    // Objects that no test above matches stay unshifted.
    return {0, 0};
}

float MissionIngamePopup::ScaleParrentSkeletonWithMissionIngameName(MissionIngameName name) {
    return name == MissionIngameName::BookLabRoom ? 2.0f : 1.0f;
}

// ---- Opening -----------------------------------------------------------------------

void MissionIngamePopup::OnFirstFrame() {
    (void)kRegistered;
    BaseUIPopup::OnFirstFrame();
    if (continuesButton) continuesButton->onClick.AddListener([this] { CloseAnimator(); });
}

// Has to run before Init: it drops the completion list and hides the continue button, both of
// which Init may set.
void MissionIngamePopup::OnShow() {
    closeCounted_ = false;
    hasCloseEvent_ = false;
    closeEvent = {};
    if (API::Exists()) API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    // The delay of an earlier bot rescue may still be running and would show the button in the
    // middle of this display.
    StopSequence("DelayShowContinues");
    ShowContinue(false);
    SetActive(lightObject, false);
    BaseUIPopup::OnShow();  // the opening animation
    // OnHide posts the matching ContinueGame, so the pause lasts as long as the popup is shown.
    EventDispatcherExtension::PostEvent(this, EventID::PauseGame);
}

void MissionIngamePopup::OnHide() {
    if (API::Exists()) API::Instance()->HideBanner(false);
    StopSequence("FadeOpacity");
    // The picture's tween callbacks use this popup and would otherwise go on to show the button
    // and play the sound after it is hidden.
    KillFixerTweens();
    BaseUIPopup::OnHide();
    EventDispatcherExtension::PostEvent(this, EventID::ContinueGame);
}

void MissionIngamePopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // Defaults first, so that nothing of the previous mission remains when a parameter is missing
    // or of the wrong type.
    missionType = MissionType::NormalFixer;
    currentMissionIngameInfo = MissionIngameInfo{};
    charConfig = nullptr;
    // Once `fits` is false the reads that depend on it are skipped, down to the warning. The
    // pointer form of any_cast gives null for a wrong type and does not throw.
    bool fits = initParams.size() >= 3;
    if (const auto* type = fits ? std::any_cast<MissionType>(&initParams[0]) : nullptr)
        missionType = *type;
    else
        fits = false;
    if (const auto* info = fits ? std::any_cast<MissionIngameInfo>(&initParams[1]) : nullptr)
        currentMissionIngameInfo = *info;
    else
        fits = false;
    // The completion list is taken whenever it is there: the mission must be
    // counted even when the rest of the array is wrong.
    if (const auto* list = initParams.size() >= 3 ? std::any_cast<engine::EventList<>>(&initParams[2]) : nullptr) {
        closeEvent = *list;
        hasCloseEvent_ = true;
    } else {
        fits = false;
    }
    if (fits && missionType == MissionType::Rescue) {
        // A rescue needs exactly four parameters, and the last must be stored as `const
        // CharConfig*`; a plain `CharConfig*` is another type and does not match. A null pointer
        // of the right type does fit and means a bot: {Rescue, info, list, null} shows the bot,
        // while {Rescue, info, list} is refused.
        const auto* config = initParams.size() == 4 ? std::any_cast<const CharConfig*>(&initParams[3]) : nullptr;
        if (config)
            charConfig = *config;
        else
            fits = false;
    }
    // DisplayMission has no case for an unknown type and would show neither a display nor a
    // button.
    if (fits && EnumName(missionType).empty()) fits = false;
    if (!fits) {
        engine::Log::Warning("MissionIngamePopup: opened with " + std::to_string(initParams.size()) +
                             " parameters that do not fit {MissionType, MissionIngameInfo, completion event"
                             "[, CharConfig for a rescue]}; continue is offered at once");
        // Every display is hidden and only the button remains, so the popup can still be closed
        // and the list still runs.
        SetActive(normalFixerObject, false);
        SetActive(rescueObject, false);
        SetActive(lightSuccessDoAnim, false);
        ShowContinue(true);
        return;
    }
    DisplayMission();
}

void MissionIngamePopup::DisplayMission() {
    // The wait of an earlier character rescue would otherwise reveal the rescue view over the new
    // display.
    StopSequence("WaitLightSuccessEndAnim");
    SetActive(normalFixerObject, false);
    SetActive(rescueObject, false);
    SetActive(lightSuccessDoAnim, false);
    SetActive(lightObject, false);
    switch (missionType) {
        case MissionType::Electronic:
        case MissionType::NormalFixer:
            DisplayFixer();
            break;
        case MissionType::Rescue:
            if (charConfig)
                DisplayRescueCharacter(*charConfig);
            else
                DisplayRescueBot();
            break;
    }
}

// ---- A repaired object ----------------------------------------------------------------

void MissionIngamePopup::KillFixerTweens() {
    // Tweens are killed by target: the picture's scale runs on its transform and its fade on the
    // image itself, so both have to be named.
    engine::TweenManager& tweens = engine::Tweens();
    if (normalMissionFixerImage) {
        tweens.Kill(normalMissionFixerImage->transform());
        tweens.Kill(*normalMissionFixerImage);
    }
    if (normalMissionFixerSkeleton) tweens.Kill(normalMissionFixerSkeleton->transform());
}

void MissionIngamePopup::DisplayFixer() {
    SetActive(normalFixerObject, true);
    SetActive(normalMissionFixerImage, false);
    SetActive(normalMissionFixerSkeleton, false);
    KillFixerTweens();
    // Both the data and the component are needed for the skeleton. In all other cases the picture
    // is tried, and DisplayFixerPicture copes with a missing image itself.
    if (currentMissionIngameInfo.skeletonDataAsset && normalMissionFixerSkeleton)
        DisplayFixerSkeleton();
    else
        DisplayFixerPicture();
}

void MissionIngamePopup::DisplayFixerSkeleton() {
    const MissionIngameName name = currentMissionIngameInfo.missionIngameName;
    if (engine::RectTransform* parent = parrentNormalMissionFixerSkeleton.get()) {
        // Offset and scale go to the parent, because the skeleton's own scale is being animated
        // from kSkeletonStartScale to 1. A scale of 2 on the parent thus doubles the whole
        // movement.
        parent->SetAnchoredPosition(AnchorPosParrentSkeletonWithMissionIngameName(name));
        const float s = ScaleParrentSkeletonWithMissionIngameName(name);
        parent->transform().SetLocalScale({s, s, 1});
    }
    engine::SkeletonGraphic* skeleton = normalMissionFixerSkeleton.get();
    MixSkinManager::SetSkeletonDataAsset(skeleton, currentMissionIngameInfo.skeletonDataAsset, "default");
    skeleton->gameObject().SetActive(true);
    skeleton->transform().SetLocalScale({kSkeletonStartScale, kSkeletonStartScale, 1});
    engine::DoScale(skeleton->transform(), 1.0f, kStepSeconds)
        ->SetDelay(static_cast<float>(kShowDelay))
        ->SetEase(engine::Ease::InOutBack)
        ->SetUpdate(true);
    // The single exit of this display: it runs when "animation" ends, or at once when there is
    // none, and leaves the object idling with continue offered.
    auto done = [this] {
        MixSkinManager::SetAnimation(normalMissionFixerSkeleton.get(), "idle", true, 1);
        ShowSuccess(kFixerSound);
    };
    if (!MixSkinManager::HasAnimation(skeleton, "animation")) {
        // Nothing would ever report the end of a missing animation.
        engine::Log::Warning("MissionIngamePopup: the skeleton of mission object " +
                             std::string(EnumName(name)) + " has no \"animation\"; continue is offered at once");
        done();
        return;
    }
    // Once: the completion runs a single time for a one-shot animation.
    MixSkinManager::SetAnimation(skeleton, "animation", false, 1, done);
}

void MissionIngamePopup::DisplayFixerPicture() {
    engine::Image* image = normalMissionFixerImage.get();
    if (!image) {
        engine::Log::Warning("MissionIngamePopup: no picture to show the repaired object; continue is offered at once");
        ShowSuccess(kFixerSound);
        return;
    }
    image->gameObject().SetActive(true);
    image->transform().SetLocalScale({1, 1, 1});
    image->SetColor({1, 1, 1, 1});
    image->SetSprite(currentMissionIngameInfo.notAvailableSprite);
    // The steps below run later, so they hold a Ref that each one tests, and a copy of the sprite
    // name that another Init cannot change.
    engine::Ref<engine::Image> picture = normalMissionFixerImage;
    const std::string completed = currentMissionIngameInfo.completedSprite;
    // A chain in which each step starts the next: grow, fade out, change the sprite, fade in,
    // pause, shrink. Continue is offered as the fade in starts, after kShowDelay plus two steps of
    // kStepSeconds; the whole chain takes kShowDelay plus five.
    engine::DoScale(image->transform(), kPictureGrowScale, kStepSeconds)
        ->SetDelay(static_cast<float>(kShowDelay))
        ->SetEase(engine::Ease::InOutElastic)
        ->SetUpdate(true)
        ->OnComplete([this, picture, completed] {
            if (!picture) return;
            engine::DoFade(*picture, 0, kStepSeconds)
                ->SetEase(engine::Ease::InOutSine)
                ->SetUpdate(true)
                ->OnComplete([this, picture, completed] {
                    if (!picture) return;
                    // Changed while the picture is at alpha 0, so the switch itself is not seen.
                    picture->SetSprite(completed);
                    SetActive(lightObject, true);
                    engine::DoFade(*picture, 1, kStepSeconds)
                        ->SetEase(engine::Ease::InOutSine)
                        ->SetUpdate(true)
                        ->OnStart([this] { ShowSuccess(kFixerSound); })
                        ->OnComplete([picture] {
                            if (!picture) return;
                            engine::DoScale(picture->transform(), 1.0f, kStepSeconds)
                                ->SetDelay(kStepSeconds)
                                ->SetEase(engine::Ease::InOutElastic)
                                ->SetUpdate(true);
                        });
                });
        });
}

// ---- A rescue ------------------------------------------------------------------------

void MissionIngamePopup::DisplayRescueCharacter(const CharConfig& config) {
    engine::SkeletonGraphic* skeleton = characterSkeleton.get();
    MixSkinManager::SetSkeletonDataAsset(skeleton, config.skeletonDataAsset, "B0");
    MixSkinManager::SetAnimation(skeleton, CharacterState::Idle, true, 1);
    // The figure starts invisible, so that the fade begun in WaitLightSuccessEndAnim has a way to
    // go from 0 to 1.
    SetOpacity(0);
    // Without game data the character counts as not owned and is announced as new.
    const bool owned = GameData::I() && GameData::I()->IsCharacterUnlocked(config.id);
    if (infoRescueText) infoRescueText->SetText(owned ? "RESCUE" : "NEW HERO AVAILABLE");
    SetActive(lightSuccessDoAnim, true);
    engine::Tweens().Restart(kLightTweenId);
    StartSequence("WaitLightSuccessEndAnim", WaitLightSuccessEndAnim());
}

engine::Sequence MissionIngamePopup::WaitLightSuccessEndAnim() {
    // Only the light effect shows during this wait; the rescue view is still hidden by
    // DisplayMission.
    co_await engine::Wait::RealSeconds(kRescueReveal);
    SetActive(rescueObject, true);
    // Continue appears together with the start of the fade, so the popup can close before it ends;
    // OnHide stops what is left of it.
    SetFadeOpacity(1);
    SetActive(lightSuccessDoAnim, false);
    ShowSuccess(kRescueSound);
}

void MissionIngamePopup::DisplayRescueBot() {
    engine::SkeletonGraphic* skeleton = characterSkeleton.get();
    if (skeleton && botSkeletonDataAsset) MixSkinManager::SetSkeletonDataAsset(skeleton, botSkeletonDataAsset, "B0");
    const std::vector<std::string>& dances = CharacterState::Dances;
    // The list must hold at least one dance, since there is no fallback for an empty one.
    MixSkinManager::SetAnimation(skeleton, dances[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(dances.size())))],
                                 true, 1);
    // An earlier character rescue may have left the shared skeleton at alpha 0, and no fade
    // follows here.
    SetOpacity(1);
    if (infoRescueText) infoRescueText->SetText("RESCUE");
    SetActive(lightSuccessDoAnim, false);
    SetActive(lightObject, true);
    SetActive(rescueObject, true);
    // Sound and light are set by hand here, because ShowSuccess would also show the continue
    // button at once, without the delay.
    Shot(kFixerSound);
    StopSequence("DelayShowContinues");
    StartSequence("DelayShowContinues", DelayShowContinues());
}

engine::Sequence MissionIngamePopup::DelayShowContinues() {
    ShowContinue(false);
    co_await engine::Wait::RealSeconds(kBotContinueDelay);
    ShowContinue(true);
}

void MissionIngamePopup::ShowSuccess(const char* sound) {
    SetActive(lightObject, true);
    ShowContinue(true);
    Shot(sound);
}

void MissionIngamePopup::ShowContinue(bool on) { SetActive(continuesButton, on); }

// Tells whether the button itself is switched on, whatever the state of its parents; false without
// a button.
bool MissionIngamePopup::continueShown() const {
    return continuesButton && continuesButton->gameObject().activeSelf();
}

// ---- The character's fade ---------------------------------------------------------------

void MissionIngamePopup::SetOpacity(float value) {
    // Only the skeleton's alpha changes; its colour channels keep their values.
    if (characterSkeleton) characterSkeleton->skeleton.color.a = value;
}

float MissionIngamePopup::opacity() const { return characterSkeleton ? characterSkeleton->skeleton.color.a : 0; }

void MissionIngamePopup::SetFadeOpacity(float target) {
    // One fade at a time: two with different targets would pull the alpha both ways and might
    // never end.
    StopSequence("FadeOpacity");
    StartSequence("FadeOpacity", FadeOpacity(target));
}

engine::Sequence MissionIngamePopup::FadeOpacity(float target) {
    // The exact comparison can end the loop because the snap below assigns the target itself.
    while (characterSkeleton && opacity() != target) {
        co_await engine::Wait::NextFrame();
        // The skeleton may have been destroyed during the wait for the frame.
        if (!characterSkeleton) break;
        const float dt = engine::Engine::Current().clock().unscaledDeltaTime();
        float alpha = opacity();
        // Each frame covers a share of what is left: with a share of 0.1, a fade from 0 to 1 goes
        // 0.1, 0.19, 0.271. The cap of 1 keeps a long frame from overshooting the target.
        alpha += (target - alpha) * std::min(1.0f, kFadeRate * dt);
        // The steps shrink as the target comes near, so without this the fade would trail on long
        // after it looks finished.
        if (std::fabs(target - alpha) <= kFadeSnap) alpha = target;
        SetOpacity(alpha);
    }
}

// ---- Closing ---------------------------------------------------------------------------

void MissionIngamePopup::CloseAnimator() {
    // A second tap during the closing animation neither restarts it nor
    // counts the achievement again.
    if (closing() || closeCounted_) return;
    // Stays set until the next OnShow, so taps are also refused after the closing animation has
    // ended. It is set before the base call so that a close which finishes inside that call is
    // covered.
    closeCounted_ = true;
    BaseUIPopup::CloseAnimator();
    const std::string_view key = AchievementKey(missionType);
    if (!key.empty()) AchievementTriggers::MissionPopupClosed(key);
}

void MissionIngamePopup::EndEventAnimClosePopup() {
    // Taken before the pop: the list runs after it, while the battle already
    // runs again, and only once per opening.
    const bool run = hasCloseEvent_;
    hasCloseEvent_ = false;
    // Moved to a local because the pop may lead to a new opening, whose OnShow and Init overwrite
    // the member. A moved-from list has no defined content, hence the explicit reset below.
    engine::EventList<> list = std::move(closeEvent);
    closeEvent = {};
    BaseUIPopup::EndEventAnimClosePopup();
    // Only locals are used after the pop, so this works even if the popup no longer exists.
    if (run) list.Invoke();
}
