#pragma once
// The win popup ("Popup/WinPopup", no parameters): ends a won level. The
// battle state pushes it 1 s after the win, or the new-unlock popup when the
// player closes that one.
//
// Opening (OnShow): bottom banner; the survival time, score and reward
// (`InitUI`); the multiplier arrow starts moving; the reward fly-in sequence
// `CheckUiOnGameWin` starts; the lose-it button hides; "Victory" and a
// MediumImpact haptic; the opening animation; `HideWaypoint`; the
// end-of-level analytics (`AddTracking`, before the level advances); the
// saved level advances by one; achievement "14" gains one.
//
// The reward (`coinWin` coins, `diamondWin` diamonds) is owed from the
// opening on (ShownReward.h): `CheckUiOnGameWin` (real time) waits 0.25 s,
// until this is the only open popup, 1.25 s, and again for that, then flies
// it to the counters, which credits it; the coin fly-in's end starts
// `ShowLoseIt` (the lose-it button shows 1 s later). When the popup goes
// away first (closed, popped, the scene unloaded), what is not paid yet is
// credited at once; nothing is paid twice.
//
// The multiplier bar: while `canMove` is false the arrow runs between `min`
// and `max` on scaled time and `x2RewardTxt` shows the extra coins of the
// band under it (`ValueCoinGet`). The multiplier button holds the arrow and
// asks for a rewarded ad ("X2RewardWinPopup"); the button is not
// interactable until the answer comes, and the grant happens once per
// opening. A watched ad flies the extra reward and then closes the popup; a
// refused one releases the arrow. An answer that comes after the popup went
// away is credited straight to the progress.
//
// The lose-it button (also the autoplay's "continue") asks for an
// interstitial ("Win") and closes the popup when it ends, whatever its
// result; while that is under way, or the multiplier ad is, a further tap
// does nothing. Closing ends in `NextLevel`: the play scene loads again.
//
// Main thread only. Operations callable by name (engine/Operations.h): the
// protocol's, "GetX2RewardClick", "LoseItClick", "ShowDaily".
#include <cstdint>

#include "battle_ui/ShownReward.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class WinPopup : public BaseUIPopup {
public:
    static constexpr int kFlyIcons = 10;
    static constexpr float kFlyStartScale = 0.6f;

    engine::Ref<engine::GameObject> coinStartPos;
    engine::Ref<engine::GameObject> diamondStartPos;
    int64_t coinWin = 300;
    // The lose-it button acts only while this is 0 or less; nothing changes it.
    int64_t countFlyCoin = 0;
    int64_t diamondWin = 1;
    int64_t diamondWinCanGet = 1;
    // 0: the arrow heads for `min`; 1: for `max`.
    int idMove = 0;
    engine::Ref<engine::RectTransform> arrowTrans;
    engine::Ref<engine::RectTransform> min;
    engine::Ref<engine::RectTransform> max;
    // Arrow speed, local units per second of scaled time.
    float timeMove = 10;
    engine::Ref<engine::Button> loseItBtn;
    engine::Ref<engine::Button> x2RewardBtn;
    // True holds the arrow still.
    bool canMove = true;
    // The multiplier applies to the diamonds too.
    bool multipleDiamond = false;
    engine::Ref<engine::Text> txt_ValueCoin;
    engine::Ref<engine::Text> txtValueDiamon;
    engine::Ref<engine::Text> txt_SuvialTime;
    engine::Ref<engine::Text> txt_Score;
    engine::Ref<engine::Text> x2RewardTxt;
    engine::Ref<engine::Text> x2RewardDiamonTxt;

    // The multiplier of the band under anchored x `x` of the bar: 2 up to
    // -175, 3 up to -50, 5 up to 45, 3 up to 172, 2 above.
    static int MultiplierAt(float x);

    // Binds the buttons once, before any press can reach them.
    void OnCreate() override;
    void OnShow() override;
    // The reward is settled (see the header comment).
    void OnHide() override;
    // Takes no parameters: a non-empty array is ignored with a warning.
    void Init(const InitParams& initParams) override;
    // The arrow (see the header comment).
    void Tick() override;
    // Focus back: the lose-it button shows at once.
    void OnAppFocus(bool focus) override;

    void InitUI();
    void AddTracking();
    // The multiplier under the arrow now.
    int ValueCoinGet() const;

    void GetX2RewardClick();
    void LoseItClick();
    // Pushes "Popup/DailyRewardPopup"; nothing calls it.
    void ShowDaily();
    void NextLevel();

    const ShownReward& reward() const { return reward_; }

protected:
    // Settles the reward, then NextLevel (the base pops afterwards).
    void OnCloseEnd() override;

private:
    engine::Sequence CheckUiOnGameWin();
    engine::Sequence ShowLoseIt();
    void StartShowLoseIt();
    void SetLoseItShown(bool shown);

    ShownReward reward_;
    // Counts openings, so an ad answer knows whether its offer still stands.
    uint64_t offer_ = 0;
    bool x2Pending_ = false;
    bool x2Granted_ = false;
    bool leaving_ = false;
    bool bound_ = false;
};
