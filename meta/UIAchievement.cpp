/*
 * Draws one achievement, pays its reward on a claim, and times the removal of a toast. Set either
 * covers a spoiler or writes the texts and icons and passes on to DrawProgress and DrawReward, the
 * latter arming the claim button. A tap runs Claim, which checks the store's current state, marks
 * it collected, pays through ClaimButtonClick, redraws and saves. The store is the shared
 * AchievementManager instance, looked up anew by each method that needs it, and drawing works
 * without it.
 */
#include "meta/UIAchievement.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/AchievementManager.h"
#include "data/GameTypes.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "framework/core/EventDispatcher.h"
#include "meta/AchievementReward.h"
#include "meta/AchievenmentStack.h"

namespace {

// The number in its shortest decimal form ("6", "0.5", "2.9").
std::string ShortText(float value) {
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The currencies a reward can be credited in.
bool Creditable(AchievementRewardType type) {
    // Must match the kinds ClaimButtonClick pays: one accepted here but not handled there would be
    // marked collected and pay nothing.
    return type == AchievementRewardType::Coin || type == AchievementRewardType::Diamond;
}

std::string KindText(AchievementRewardType type) { return std::to_string(static_cast<int>(type)); }

}  // namespace

void UIAchievement::Set(const AchievementInfromation& definition, const AchievementState& state) {
    const AchievementManager* store = AchievementManager::instance.get();

    // An achieved spoiler is drawn like any other achievement. While hidden, the method returns
    // before writing the title, icon or reward, so the real content is not filled in under the
    // overlay.
    const bool hidden = definition.Spoiler && !state.Achieved;
    Show(SpoilerOverlay, hidden);
    if (hidden) {
        if (SpoilerText) SpoilerText->SetText(store ? store->SpoilerAchievementMessage : "Hidden");
        if (ClaimButton) ClaimButton->SetInteractable(false);
        return;
    }

    if (Title) Title->SetText(definition.DisplayName);
    if (Description) Description->SetText(definition.Description);
    const bool lockShown = definition.LockOverlay && !state.Achieved;
    if (OverlayIcon) {
        OverlayIcon->gameObject().SetActive(lockShown);
        if (lockShown) OverlayIcon->SetSprite(definition.LockedIcon);
    }
    if (Icon) Icon->SetSprite(definition.AchievedIcon);

    DrawProgress(definition, state);
    DrawReward(definition, state);
}

void UIAchievement::DrawProgress(const AchievementInfromation& definition, const AchievementState& state) {
    const AchievementManager* store = AchievementManager::instance.get();
    if (definition.Progression) {
        // An achieved entry shows its full goal whatever progress is stored. Otherwise, without
        // ShowExactProgress, progress appears in whole notification steps: with frequency 5, last
        // update 3 and goal 20 the text reads 15 / 20 and the bar fills to 0.75, even if the exact
        // progress is 17.
        float shown = definition.ProgressGoal;
        if (!state.Achieved)
            shown = store && store->ShowExactProgress
                        ? state.Progress
                        : definition.NotificationFrequency * static_cast<float>(state.LastProgressUpdate);
        if (Percent)
            Percent->SetText(ShortText(shown) + definition.ProgressSuffix + " / " + ShortText(definition.ProgressGoal) +
                             definition.ProgressSuffix);
        if (ProgressBar) {
            ProgressBar->SetSprite(progressBarNotComplete);
            // A goal of 0 or less cannot be divided by, so the bar is then simply full or empty.
            ProgressBar->SetFillAmount(definition.ProgressGoal > 0 ? shown / definition.ProgressGoal : (state.Achieved ? 1.0f : 0.0f));
        }
        return;
    }
    if (ProgressBar) {
        ProgressBar->SetSprite(progressBarComplete);
        ProgressBar->SetFillAmount(state.Achieved ? 1.0f : 0.0f);
    }
    if (Percent) Percent->SetText(state.Achieved ? "(Achieved)" : "(Locked)");
}

void UIAchievement::DrawReward(const AchievementInfromation& definition, const AchievementState& state) {
    if (state.Achieved && state.Collected) {
        Show(RewardContent, false);
        Show(AfterRewardContent, true);
        // Paid: nothing is left to claim.
        if (ClaimButton) {
            ClaimButton->onClick.RemoveAllListeners();
            ClaimButton->SetInteractable(false);
        }
        return;
    }
    Show(RewardContent, true);
    Show(AfterRewardContent, false);
    if (RewardValue) RewardValue->SetText(ShortText(definition.rewardValue));
    const auto type = static_cast<size_t>(definition.achievementRewardType);
    // A type beyond the end of the sprite list leaves the icon as it is.
    if (RewardIcon && type < rewardSpites.size()) RewardIcon->SetSprite(rewardSpites[type]);
    if (!ClaimButton) return;
    // A reward that could not be credited is never offered.
    const bool claimable = state.Achieved && Creditable(definition.achievementRewardType);
    ClaimButton->SetInteractable(claimable);
    if (claimable) {
        // Set may run many times on the same row; without this each redraw would add another claim
        // listener.
        ClaimButton->onClick.RemoveAllListeners();
        engine::Ref<UIAchievement> self = this;
        // The definition is captured by value, because the caller's reference may no longer be
        // valid when the tap comes.
        ClaimButton->onClick.AddListener([self, definition] {
            if (self) self->Claim(definition);
        });
    }
}

void UIAchievement::Claim(const AchievementInfromation& definition) {
    AchievementManager* store = AchievementManager::instance.get();
    if (!store) {
        engine::Log::Warning("UIAchievement: no achievement store, '" + definition.Key + "' is not claimed");
        return;
    }
    // Looks the state up by key at the time of the tap, so the claim is judged by what the store
    // holds now and not by what was last drawn.
    const int index = store->FindAchievementIndex(definition.Key);
    if (!store->AchievementExists(index)) {
        engine::Log::Warning("UIAchievement: unknown achievement '" + definition.Key + "', nothing is claimed");
        return;
    }
    // Only an achieved, unpaid reward is paid, and only once: a second tap
    // (or a second listener) finds it collected.
    if (!store->States[index].Achieved || store->States[index].Collected) return;
    // Marking it collected would lose the reward for good.
    if (!Creditable(definition.achievementRewardType)) {
        engine::Log::Warning("UIAchievement: '" + definition.Key + "' pays in the unknown reward kind " +
                             KindText(definition.achievementRewardType) + "; it stays unclaimed");
        return;
    }
    // Set before paying, so anything that reaches Claim again during the payment or its event
    // finds the reward already collected.
    store->States[index].Collected = true;
    ClaimButtonClick(definition);
    // Redraws through the paid branch of DrawReward, which drops the button's listeners. After a
    // tap, definition is the copy held by such a listener, so nothing below this call should read
    // it.
    Set(definition, store->States[index]);
    store->SaveAchievementState();
}

void UIAchievement::ClaimButtonClick(const AchievementInfromation& definition) {
    // Truncated toward zero, saturated at the ends of the 64-bit range.
    const double value = std::trunc(static_cast<double>(definition.rewardValue));
    // Examples: 2.9 pays 2, while 0.5, a negative value or NaN leaves 0. The limit 9.2e18 lies
    // just under the 64-bit maximum of about 9.22e18, so the cast below stays in range.
    int64_t amount = 0;
    if (value >= 9.2e18)
        amount = std::numeric_limits<int64_t>::max();
    else if (value > 0)
        amount = static_cast<int64_t>(value);
    if (definition.achievementRewardType == AchievementRewardType::Coin)
        AchievementReward::Pay(ItemResourceType::Coin, amount, kRewardIcons);
    else if (definition.achievementRewardType == AchievementRewardType::Diamond)
        AchievementReward::Pay(ItemResourceType::Diamond, amount, kRewardIcons);
    else
        engine::Log::Warning("UIAchievement: the reward kind " + KindText(definition.achievementRewardType) +
                             " of '" + definition.Key + "' cannot be credited; nothing is paid");

    if (Content) {
        // The row or its content may be destroyed during the slide, so the callback holds both as
        // Refs and tests each separately.
        engine::Ref<UIAchievement> self = this;
        engine::Ref<engine::GameObject> content = Content;
        engine::DoLocalMoveX(Content->transform(), kClaimSlideX, kClaimSlideSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(true)
            ->OnComplete([self, content] {
                // The row changes place while its content is still off to the side; the content
                // then returns to its home x, with y and z kept, at the end of the list.
                if (self) self->transform().SetAsLastSibling();
                if (content) {
                    engine::Vec3 p = content->transform().localPosition();
                    p.x = kContentHomeX;
                    content->transform().SetLocalPosition(p);
                }
            });
    }
    // Posted as soon as the slide is started, without waiting for it to end.
    EventDispatcher::PostEvent(EventID::UpdateData, this);
}

engine::Sequence UIAchievement::Wait() {
    const AchievementManager* store = AchievementManager::instance.get();
    // Reads the display time once, at the start; without a store the toast stays 3 seconds.
    co_await engine::Wait::Seconds(store ? store->DisplayTime : 3.0f);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("ScaleDown");
    // Leaves the shrink a moment to play before the object goes.
    co_await engine::Wait::Seconds(0.1);
    // The stack is told first, while this component still exists; destroying the object comes last
    // because nothing of it may be used afterwards.
    if (AchievenmentStack* stack = AS.get()) stack->CheckBackLog();
    gameObject().world().Destroy(&gameObject());
}

void UIAchievement::StartDeathTimer() { StartSequence("Wait", Wait()); }
