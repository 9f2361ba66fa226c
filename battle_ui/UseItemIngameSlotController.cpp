/*
 * Drives one use-item button from press through cooldown and back. SetupStart stores the record
 * and redraws; later stock changes arrive through UpdateAmountValue, called by the UpdateItem
 * event or by a press, and it ends in UpdateColorImage. A press enters UseItem, which spends stock
 * and starts the cooldown, uses up a booster, or opens the buy popup. These paths share
 * isItemCanUse as a lock: UseItem clears it, and the last step of CountdownTime sets it again.
 */
#include "battle_ui/UseItemIngameSlotController.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <cmath>
#include <string>

#include "battle/ZombieModeManager.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"

namespace {

constexpr const char* kCountdownSequence = "CountdownTime";
constexpr const char* kUpdateItemKey = "UseItemIngameSlot.UpdateItem";
constexpr float kHalfAlpha = 128.0f / 255;

// Without GameData the stock reads as 0, so a stocked button shows its plus sign and a press takes
// the buy-popup path.
int64_t Stock(ItemIngameType type) { return GameData::I() ? GameData::I()->AmountItemIngame(type) : 0; }

template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// Rounds a channel to the nearest of 256 levels: 0.16 * 255 = 40.8 becomes 41 / 255, about 0.161.
// A second pass gives the same value, so SetColorElement can read the disc's colour, round it and
// write it back on each refresh without drift.
float Quantise(float channel) { return std::round(std::clamp(channel, 0.0f, 1.0f) * 255) / 255; }

}  // namespace

bool UseItemIngameSlotController::IsStocked(ItemIngameType type) {
    return type == ItemIngameType::Shockware || type == ItemIngameType::RocketRain || type == ItemIngameType::Shield;
}

std::string UseItemIngameSlotController::SecondsText(float seconds) {
    // 32 characters hold the shortest form of any float, so the conversion cannot run out of room
    // and its error code needs no check.
    char buffer[32];
    // Shortest form that reads back as the same float: "3", "2.5", "-1".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), seconds);
    return std::string(buffer, result.ptr);
}

// ---- Life -----------------------------------------------------------------------

void UseItemIngameSlotController::OnFirstFrame() {
    if (!useButton) return;
    engine::Ref<UseItemIngameSlotController> self(this);
    // Kept apart from useButton, so that OnRemove takes the listener off the button it was added
    // to even if the public field has changed since.
    boundButton_ = useButton;
    clickListener_ = useButton->onClick.AddListener([self] {
        if (self) self->UseItem();
    });
}

void UseItemIngameSlotController::OnShow() {
    // Keeps one registration however often OnShow runs; OnHide clears the flag, so the pair can
    // repeat.
    if (listening_) return;
    listening_ = true;
    EventDispatcherExtension::RegisterListener(
        this, EventID::UpdateItem,
        EventCallback(this, kUpdateItemKey, [this](engine::Component*, const std::any&) { UpdateAmountValue(); }));
}

void UseItemIngameSlotController::OnHide() {
    if (!listening_) return;
    listening_ = false;
    // Removal finds the registration by its identity (this object, the key).
    EventDispatcherExtension::RemoveListener(
        this, EventID::UpdateItem, EventCallback(this, kUpdateItemKey, [](engine::Component*, const std::any&) {}));
}

void UseItemIngameSlotController::OnRemove() {
    if (boundButton_) boundButton_->onClick.RemoveListener(clickListener_);
}

// ---- Showing the item -----------------------------------------------------------

void UseItemIngameSlotController::SetupStart(std::optional<ItemIngameInfo> item) {
    info = std::move(item);
    // Only the pictures of a cooldown are hidden. A CountdownTime already running goes on and is
    // what sets isItemCanUse again, so a new item waits out the old cooldown.
    Show(fillImage, false);
    Show(countdownText, false);
    if (info) {
        if (iconImage) iconImage->SetSprite(info->icon);
        // Must come before UpdateAmountValue compares the stock with currentValue: a button set up
        // with 5 in stock then sees 5 against 5 and plays no collect effect.
        currentValue = Stock(info->type);
    } else if (iconImage) {
        iconImage->SetSprite("");
    }
    UpdateAmountValue();
}

void UseItemIngameSlotController::UpdateAmountValue() {
    if (info && IsStocked(info->type)) {
        const int64_t stock = Stock(info->type);
        if (amountText) amountText->SetText(std::to_string(stock));
        if (stock <= 0) {
            Show(plusIconImage, true);
        } else {
            Show(plusIconImage, false);
            // currentValue must still hold the old stock here: 2 to 3 plays the effect, while 3 to
            // 2, or an event for another kind, does not.
            if (stock > currentValue) EffectCollectItem();
        }
        currentValue = stock;
    } else {
        if (amountText) amountText->SetText("");
        Show(plusIconImage, false);
    }
    UpdateColorImage();
}

void UseItemIngameSlotController::EffectCollectItem() {
    engine::TweenManager& tweens = engine::Tweens();
    // Stops a pulse still running, so that two do not fight over the scale. The new one starts
    // from the scale reached, say 1.1, and still ends at 1.
    tweens.Kill(transform());
    engine::Ref<UseItemIngameSlotController> self(this);
    auto pulse = tweens.CreateSequence();
    pulse->Append(tweens.Scale(transform(), kPulseScale, kPulseUpSeconds)->SetEase(engine::Ease::OutQuad))
        ->Append(tweens.Scale(transform(), 1.0f, kPulseDownSeconds)->SetEase(engine::Ease::InQuad))
        ->AppendCallback([self] {
            if (!self) return;
            if (self->vfxAnimator) self->vfxAnimator->Play(kEffectState);
            if (AudioManager::Exists()) AudioManager::Instance()->Shot(kCollectSound);
        });
    // Real time: the stock usually grows while the buy popup holds the game
    // at time scale 0.
    pulse->SetUpdate(true);
}

void UseItemIngameSlotController::UpdateColorImage() {
    bool available = info.has_value();
    if (available && IsStocked(info->type)) available = Stock(info->type) > 0 && isItemCanUse;
    SetColorElement(available);
}

void UseItemIngameSlotController::SetColorElement(bool available) {
    if (circleFrameImage) circleFrameImage->SetColor({1, 1, 1, available ? 0.8f : kHalfAlpha});
    if (circleInsideImage) {
        const engine::Color c = circleInsideImage->color();
        circleInsideImage->SetColor({Quantise(c.r), Quantise(c.g), Quantise(c.b), available ? 1.0f : kHalfAlpha});
    }
    if (iconImage) {
        // Alpha 0 keeps an icon without a sprite invisible, whatever the availability.
        const float alpha = !iconImage->hasSprite() ? 0.0f : available ? 0.8f : 0.4f;
        iconImage->SetColor({1, 1, 1, alpha});
    }
}

// ---- Using it -------------------------------------------------------------------

void UseItemIngameSlotController::UseItem() {
    if (!ZombieModeManager::Exists()) {
        engine::Log::Warning("UseItemIngameSlotController: no battle to use an item in");
        return;
    }
    ZombieModeManager* battle = ZombieModeManager::Instance();
    if (battle->isWin || battle->isLose || !isItemCanUse || !info) return;
    // Copied because SetupStart(std::nullopt) clears info before the branch ends.
    const ItemIngameType type = info->type;

    if (!IsStocked(type)) {
        // A booster from an air drop: one use, then the button is empty until
        // the display sets its buttons up again.
        battle->UseItemIngame(type);
        SetupStart(std::nullopt);
        UpdateColorImage();
        return;
    }

    if (Stock(type) > 0) {
        // Locked before the stock is taken: the UpdateItem posted by TakeItemFromStock redraws
        // this button through UpdateColorImage, which must already find it unavailable.
        isItemCanUse = false;
        // Takes one from the save and posts UpdateItem, so every button
        // showing this kind follows.
        battle->TakeItemFromStock(type);
        UpdateAmountValue();
        StartCooldown();
        battle->UseItemIngame(type);
        return;
    }

    // Out of stock: the buy popup, over a paused battle. Without its template
    // the game must not be left at time scale 0.
    if (CanvasManager::IsPopupShow(kBuyItemPopup)) return;
    if (!engine::Engine::Current().templates().Has(CanvasManager::DefaultDataPath() + kBuyItemPopup)) {
        engine::Log::Warning(std::string("UseItemIngameSlotController: no template for ") + kBuyItemPopup);
        return;
    }
    engine::Engine::Current().clock().SetTimeScale(0);
    // The kind travels inside std::any as an ItemIngameType, so it has to be read back as exactly
    // that type.
    CanvasManager::Push(kBuyItemPopup, {std::any(type)});
}

void UseItemIngameSlotController::StartCooldown() {
    // Needs info to be set; UseItem has checked that before calling.
    timeCountdown = info->timeCountdownUse;
    if (countdownText) {
        countdownText->SetText(SecondsText(timeCountdown) + "s");
        Show(countdownText, true);
    }
    if (fillImage) {
        // An older fill tween left running would keep writing its own amount over the 1 set next.
        engine::Tweens().Kill(*fillImage);
        fillImage->SetFillAmount(1);
        Show(fillImage, true);
        engine::DoFillAmount(*fillImage, 0, timeCountdown)->SetEase(engine::Ease::Linear);
    }
    StopSequence(kCountdownSequence);
    StartSequence(kCountdownSequence, CountdownTime());
}

// Counts in whole steps, so a fractional time is rounded up: from 2.5 the text goes to 1.5, then
// 0.5, and the button unlocks after 3 s, though the fill is empty at 2.5 s. A time of 0 still
// locks the button for one second.
engine::Sequence UseItemIngameSlotController::CountdownTime() {
    co_await engine::Wait::Seconds(1);
    timeCountdown -= 1;
    if (countdownText) countdownText->SetText(SecondsText(timeCountdown) + "s");
    if (timeCountdown > 0) {
        // Reusing the name lets StopSequence in StartCooldown find the countdown at whichever
        // second it stands.
        StartSequence(kCountdownSequence, CountdownTime());
        co_return;
    }
    Show(countdownText, false);
    if (fillImage) {
        engine::Tweens().Kill(*fillImage);
        Show(fillImage, false);
    }
    isItemCanUse = true;
    UpdateColorImage();
}
