/*
 * Connects the starter-pack card's buttons to its handlers, fills in the pack's amounts on each
 * show, and disconnects the buttons on removal. The bindings_ list carries the listener ids from
 * OnFirstFrame to OnRemove.
 */
#include "meta/StarterPackPopup.h"

#include <string>

#include "data/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void StarterPackPopup::OnFirstFrame() {
    BaseUIPopup::OnFirstFrame();
    // A filled list means the buttons are already bound; binding again would run each handler
    // twice per press.
    if (!bindings_.empty()) return;
    engine::Ref<StarterPackPopup> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, void (StarterPackPopup::*handler)()) {
        if (!button) return;
        // The listener holds a Ref and tests it, so a press after the popup is gone does nothing.
        const engine::ListenerId id = button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
        bindings_.push_back({button, id});
    };
    bind(closeBtn, &StarterPackPopup::CloseClick);
    bind(buyBtn, &StarterPackPopup::BuyClick);
}

void StarterPackPopup::OnShow() {
    BaseUIPopup::OnShow();
    WriteTexts();
}

void StarterPackPopup::OnRemove() {
    // Removes listeners by their own ids, which leaves those that others added to the same buttons
    // in place.
    for (const Binding& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    BaseUIPopup::OnRemove();
}

void StarterPackPopup::WriteTexts() {
    const auto& iap = GameConfiguration::IAPRecord();
    if (diamondText) diamondText->SetText("+" + std::to_string(iap.AmountDiamonPackStarter) + " DIAMONDS");
    const std::string items = std::to_string(iap.AmountItemInGameEvent);
    if (itemText) itemText->SetText("+" + items + " Rockets \n+" + items + " Heals");
}

void StarterPackPopup::SetText(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

// The limit is strict: 1.5 shows the button, exactly 1 hides it, and a later larger value shows it
// again.
void StarterPackPopup::CheckTimeEvent(float timeRemaining) {
    if (buyBtn) buyBtn->gameObject().SetActive(timeRemaining > 1);
}

void StarterPackPopup::CloseClick() { CloseAnimator(); }

void StarterPackPopup::BuyClick() {
    if (isClicked) return;
    // Off the stack as well as off the screen, so the next push opens it
    // again instead of finding it open and hidden.
    Pop();
}
