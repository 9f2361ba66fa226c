#include "framework/ui/BaseUIPopup.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Clip events and bound button calls reach the protocol by name only.
const bool kRegistered = [] {
    engine::Operations::Register<BaseUIPopup>("OpenAnimator", &BaseUIPopup::OpenAnimator);
    engine::Operations::Register<BaseUIPopup>("CloseAnimator", &BaseUIPopup::CloseAnimator);
    engine::Operations::Register<BaseUIPopup>("StartEventAnimOpenPopup", &BaseUIPopup::StartEventAnimOpenPopup);
    engine::Operations::Register<BaseUIPopup>("EndEventAnimOpenPopup", &BaseUIPopup::EndEventAnimOpenPopup);
    engine::Operations::Register<BaseUIPopup>("StartEventAnimClosePopup", &BaseUIPopup::StartEventAnimClosePopup);
    engine::Operations::Register<BaseUIPopup>("EndEventAnimClosePopup", &BaseUIPopup::EndEventAnimClosePopup);
    return true;
}();

}  // namespace

void BaseUIPopup::OnShow() {
    BaseUIMenu::OnShow();
    if (openOnShow) OpenAnimator();
}

void BaseUIPopup::OnHide() {
    // Closed in the middle of an animation (ClearAllUI at a scene change): the
    // end call that hides the blocker will not come, so it goes now.
    ShowBlocker(false);
    closing_ = false;
    opening_ = false;
    openClipPlaying_ = false;
    closeAfterOpen_ = false;
    BaseUIMenu::OnHide();
}

void BaseUIPopup::OpenAnimator() {
    (void)kRegistered;
    closing_ = false;
    closeAfterOpen_ = false;
    openClipPlaying_ = false;
    opening_ = true;
    StopSequence("WaitEnableOpenAnimator");
    if (!animator) {
        if (canvasGroup) canvasGroup->SetAlpha(1);
        OnOpenPlayed();
        StartEventAnimOpenPopup();
        EndEventAnimOpenPopup();
        return;
    }
    StartSequence("WaitEnableOpenAnimator", WaitEnableOpenAnimator());
}

void BaseUIPopup::CloseAnimator() {
    // An opening clip already playing would replace a closing one started
    // meanwhile and the popup would stay open: the close waits for its end.
    // An opening still waiting for its animator is simply called off.
    if (opening_ && openClipPlaying_) {
        closeAfterOpen_ = true;
        return;
    }
    if (opening_) {
        StopSequence("WaitEnableOpenAnimator");
        opening_ = false;
    }
    closing_ = true;
    StopSequence("WaitEnableCloseAnimator");
    if (!animator) {
        StartEventAnimClosePopup();
        EndEventAnimClosePopup();
        return;
    }
    StartSequence("WaitEnableCloseAnimator", WaitEnableCloseAnimator());
}

engine::Sequence BaseUIPopup::WaitEnableOpenAnimator() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    animator->SetEnabled(true);
    co_await engine::Wait::Until([this] { return !animator || animator->reportedEnabled(); });
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (animator) animator->Play(openStateName, 0, 0);
    openClipPlaying_ = true;
    OnOpenPlayed();
}

engine::Sequence BaseUIPopup::WaitEnableCloseAnimator() {
    animator->SetEnabled(true);
    co_await engine::Wait::Until([this] { return !animator || animator->reportedEnabled(); });
    if (animator) animator->Play(closeStateName, 0, 0);
}

void BaseUIPopup::ShowBlocker(bool show) {
    if (blockClickObj) blockClickObj->SetActive(show);
}

void BaseUIPopup::StartEventAnimOpenPopup() { ShowBlocker(true); }

void BaseUIPopup::EndEventAnimOpenPopup() {
    opening_ = false;
    openClipPlaying_ = false;
    ShowBlocker(false);
    if (animator) animator->SetEnabled(false);
    OnOpenEnd();
    if (std::exchange(closeAfterOpen_, false)) CloseAnimator();
}

void BaseUIPopup::StartEventAnimClosePopup() { ShowBlocker(true); }

void BaseUIPopup::EndEventAnimClosePopup() {
    ShowBlocker(false);
    if (animator) animator->SetEnabled(false);
    OnCloseEnd();
    Pop();
}
