#pragma once
// The lose popup ("Popup/LosePopup", no parameters): the defeat screen with
// the survival time, the score and the coins the battle collected (with the
// end-of-battle bonus), which it pays.
//
// Opening (OnShow): bottom banner; the character plays "transform" once,
// then "zombie_idle" looping; the values are read (`SetupEnable`: best
// score kept, the loss counted, the battle's news recorded for the home
// view); the opening animation; "world_lose_<level>" and "world_end".
//
// The coins (`coinValue`) are owed from the opening on (ShownReward.h) and
// fly to the counter from `coinIconRect` when the opening animation ends,
// which credits them. When the popup goes away first, what is not paid yet
// is credited at once; nothing is paid twice.
//
// The double-coins button shows only for at least 100 coins. It asks for a
// rewarded ad ("X2RewardLosePopup") and is not interactable until the answer
// comes; a watched ad flies twice the coins once more (with the amount
// panel) and hides the button; a refused one changes nothing. An answer
// that comes after the popup went away is credited straight to the
// progress.
//
// Replay asks for an interstitial ("Lose"); when it ends, whatever its
// result, `GameplayMenu::isHome` is set and the popup closes; the end of the
// closing animation loads the play scene. A further tap meanwhile does
// nothing.
//
// Main thread only. Operations callable by name: the protocol's,
// "GetXRewardClick", "Replay".
#include <cstdint>

#include "battle_ui/ShownReward.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class SkeletonGraphic;
class Text;
}  // namespace engine

class LosePopup : public BaseUIPopup {
public:
    static constexpr int kFlyIcons = 10;
    static constexpr float kFlyStartScale = 0.6f;
    static constexpr int64_t kMinCoinsForDouble = 100;

    engine::Ref<engine::SkeletonGraphic> characterSkeleton;
    engine::Ref<engine::GameObject> panelContent;
    engine::Ref<engine::GameObject> buttonContent;
    engine::Ref<engine::Button> getXCoinButton;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::RectTransform> coinIconRect;
    engine::Ref<engine::Text> txt_SuvialTime;
    engine::Ref<engine::Text> txt_Score;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Text> txtCoinGetXReward;
    float timeSurvival = 0;
    int score = 0;
    int64_t coinValue = 0;

    // Binds the buttons once, before any press can reach them.
    void OnCreate() override;
    void OnShow() override;
    // The coins are settled (see the header comment).
    void OnHide() override;
    // Takes no parameters: a non-empty array is ignored with a warning.
    void Init(const InitParams& initParams) override;
    // Focus back: the panel and the buttons at scale 1.
    void OnAppFocus(bool focus) override;

    void SetAnimationCharacter();
    void SetupEnable();
    void GetXRewardClick();
    void Replay();

    const ShownReward& reward() const { return reward_; }

protected:
    // The coin fly-in.
    void OnOpenEnd() override;
    // Settles the coins, then loads the play scene (the base pops afterwards).
    void OnCloseEnd() override;

private:
    engine::Sequence WaitCharacterSkeleton();

    ShownReward reward_;
    uint64_t offer_ = 0;
    bool xPending_ = false;
    bool xGranted_ = false;
    bool leaving_ = false;
    bool bound_ = false;
};
