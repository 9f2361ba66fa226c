#pragma once
// The mission-complete popup ("Popup/MissionIngamePopup"; its parameter
// array is described in data/MissionIngameInfo.h). It pauses the battle
// while open and plays a short success scene on real time: the freed
// character appearing, or the broken object turning into its repaired
// form; then its continue button shows. The popup grants nothing itself.
//
// Opening (CanvasManager::Push): OnShow first (bottom banner, the continue
// button and the light hidden, the opening animation, PauseGame posted),
// then Init (the parameters, then DisplayMission). The continue button
// shows when the scene has played:
//   - a repaired object with a skeleton: when its "animation" completes;
//     a skeleton without "animation" shows it at once, so the battle is
//     never left paused behind a button that never comes;
//   - a repaired object without a skeleton: at the start of the picture's
//     fade back in (about 1.8 s);
//   - a rescued roster character: after 1 s; a generic captive: after 2 s.
// A parameter array that does not fit logs a warning and shows the continue
// button at once.
//
// Closing (the continue button, once per opening): the closing animation
// and 1 added to the achievement of the mission's kind ("15" Rescue, "16"
// Electronic, "17" NormalFixer). At the end of the closing animation the
// popup pops (OnHide: the banner hidden, ContinueGame posted, so the battle
// runs again) and then the mission's completion event list runs, once.
//
// Main thread only; every wait, tween and animation runs on real time.
#include <string>

#include "data/MissionIngameInfo.h"
#include "engine/EventList.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
struct SkeletonData;
}  // namespace engine
struct CharConfig;

class MissionIngamePopup : public BaseUIPopup {
public:
    static constexpr double kShowDelay = 0.8;       // s before a repaired object moves
    static constexpr float kStepSeconds = 0.5f;     // each tween of the repaired object
    static constexpr float kSkeletonStartScale = 0.8f;
    static constexpr float kPictureGrowScale = 1.4f;
    static constexpr double kRescueReveal = 1;      // s before a roster character shows
    static constexpr double kBotContinueDelay = 2;  // s before a generic captive's continue
    static constexpr float kFadeRate = 2;           // SetFadeOpacity: share of the gap per second
    static constexpr float kFadeSnap = 0.05f;       // SetFadeOpacity: this close is the target
    static constexpr const char* kLightTweenId = "LightSuccess";

    // ---- From the parameters ----
    MissionType missionType = MissionType::NormalFixer;
    MissionIngameInfo currentMissionIngameInfo;
    engine::EventList<> closeEvent;
    const CharConfig* charConfig = nullptr;

    // ---- Template parts ----
    engine::Ref<engine::Button> continuesButton;
    engine::Ref<engine::GameObject> lightObject;
    engine::Ref<engine::GameObject> normalFixerObject;
    engine::Ref<engine::Image> normalMissionFixerImage;
    engine::Ref<engine::RectTransform> parrentNormalMissionFixerSkeleton;
    engine::Ref<engine::SkeletonGraphic> normalMissionFixerSkeleton;
    engine::Ref<engine::GameObject> rescueObject;
    engine::Ref<engine::Text> infoRescueText;
    // The light effect whose tween carries the id kLightTweenId.
    engine::Ref<engine::GameObject> lightSuccessDoAnim;
    engine::Ref<engine::SkeletonGraphic> characterSkeleton;
    std::shared_ptr<const engine::SkeletonData> botSkeletonDataAsset;

    // Where the object's skeleton stands, and its scale, by mission object.
    static engine::Vec2 AnchorPosParrentSkeletonWithMissionIngameName(MissionIngameName name);
    static float ScaleParrentSkeletonWithMissionIngameName(MissionIngameName name);

    void OnFirstFrame() override;
    void OnShow() override;
    void OnHide() override;
    void Init(const InitParams& initParams) override;
    void DisplayMission();
    // The continue button: closes once per opening.
    void CloseAnimator() override;
    void ContinuesButtonClick() { CloseAnimator(); }
    void EndEventAnimClosePopup() override;

    // Fades the character's alpha to `target` (timed sequence "FadeOpacity").
    void SetFadeOpacity(float target);
    void SetOpacity(float value);
    float opacity() const;

    bool continueShown() const;

private:
    void DisplayFixer();
    void DisplayFixerSkeleton();
    void DisplayFixerPicture();
    void DisplayRescueCharacter(const CharConfig& config);
    void DisplayRescueBot();
    // The scene has played: the light, the continue button and the sound.
    void ShowSuccess(const char* sound);
    void ShowContinue(bool on);
    void KillFixerTweens();
    engine::Sequence WaitLightSuccessEndAnim();
    engine::Sequence DelayShowContinues();
    engine::Sequence FadeOpacity(float target);

    bool hasCloseEvent_ = false;
    bool closeCounted_ = false;
};
