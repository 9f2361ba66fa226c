#pragma once
// One achievement on screen: a row of the achievement list or a toast of the
// toast stack. `Set` draws a definition with a state; on a row whose reward
// is ready, the claim button pays it once, slides the row away and moves it
// to the end of the list. A toast (`AS` set) lives `DisplayTime` seconds of
// scaled time, shrinks ("ScaleDown" on its animator), hands its place to the
// next waiting toast and destroys its own object.
//
// Every reference is optional: a toast template without a claim button or
// reward part simply draws less. Main thread only.
#include <string>
#include <vector>

#include "data/AchievementInfromation.h"
#include "data/AchievementState.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AchievenmentStack;

class UIAchievement : public engine::Component {
public:
    // Local x the content slides to on a claim, and where it comes back.
    static constexpr float kClaimSlideX = -1200;
    static constexpr float kContentHomeX = 34;
    static constexpr float kClaimSlideSeconds = 0.3f;
    static constexpr int kRewardIcons = 10;

    engine::Ref<engine::Text> Title, Description, Percent, RewardValue, SpoilerText;
    engine::Ref<engine::Image> Icon, OverlayIcon, ProgressBar, RewardIcon;
    std::string progressBarNotComplete, progressBarComplete;  // sprite names
    std::vector<std::string> rewardSpites;  // by reward type: coin, diamond
    engine::Ref<engine::GameObject> SpoilerOverlay, RewardContent, AfterRewardContent;
    engine::Ref<engine::GameObject> Content;  // slides on a claim
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<AchievenmentStack> AS;  // the toast stack owning a toast; none for a row

    // Draws the achievement; reads the store's spoiler message and exact-
    // progress setting (defaults without a store). On an achieved, not
    // collected achievement the claim button becomes interactable with one
    // listener, the claim; otherwise it is not interactable.
    void Set(const AchievementInfromation& definition, const AchievementState& state);

    // The claim the button runs: the store's state of the achievement with
    // the definition's key becomes collected, the reward is paid
    // (ClaimButtonClick), the row is drawn again and the store saves. Refused
    // (nothing happens) unless that state is achieved and not collected; a
    // key the store does not hold, or a reward kind that can be credited in
    // no currency, is refused with a warning and the state stays unclaimed,
    // so nothing is marked collected without being paid. The claim button
    // of such a reward is never interactable.
    void Claim(const AchievementInfromation& definition);
    // Pays `rewardValue` (truncated toward zero) as coins or diamonds
    // (AchievementReward::Pay, 10 icons; another kind pays nothing, with a
    // warning), slides the content to x -1200 over 0.3 s of real time, then
    // makes the row the last child of its parent and puts the content back
    // at x 34; posts UpdateData. Pays without any check: call Claim, which
    // pays once.
    void ClaimButtonClick(const AchievementInfromation& definition);

    // A toast's life (scaled time): DisplayTime s, "ScaleDown", 0.1 s, the
    // stack's CheckBackLog, then the toast's object is destroyed.
    engine::Sequence Wait();
    void StartDeathTimer();

private:
    void DrawProgress(const AchievementInfromation& definition, const AchievementState& state);
    void DrawReward(const AchievementInfromation& definition, const AchievementState& state);
    engine::ListenerId claimListener_ = 0;
};
