#pragma once
// The starter-pack popup ("Popup/StarterPackPopup", no parameters): the
// limited starter pack on its own card, with the offer's countdown. Nothing
// in the game opens it yet; the home view's limited-offer timer writes its
// countdown whenever an instance is alive (SetText).
//
// It follows the shared popup protocol (BaseUIPopup.h): each show starts
// the opening animation and writes the pack's amounts ("+N DIAMONDS" from
// IAPConfig.AmountDiamonPackStarter, "+N Rockets \n+N Heals" from
// IAPConfig.AmountItemInGameEvent). The close button plays the closing
// animation, at whose end the popup pops. The buy button carries the offer
// (a BuyIAP of the starter pack); a press also takes the popup off the
// screen at once, without the closing animation, unless `isClicked` is set.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/core/SingletonUI.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class StarterPackPopup : public SingletonUI<StarterPackPopup, BaseUIPopup> {
public:
    static constexpr const char* kIdentifier = "Popup/StarterPackPopup";

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> itemText;
    // Template value: a set flag keeps the popup on screen after a press of
    // the buy button.
    bool isClicked = false;

    // Binds the close and buy buttons (once).
    void OnFirstFrame() override;
    // The opening animation, then the amount texts.
    void OnShow() override;
    void OnRemove() override;

    // timeText = text.
    void SetText(const std::string& text);
    // The buy button shows while more than one second of the offer is left.
    void CheckTimeEvent(float timeRemaining);
    // The amount texts from the remote records in force.
    void WriteTexts();

    void CloseClick();
    // Takes the popup off the screen at once (unless isClicked); the
    // purchase is the buy button's own offer.
    void BuyClick();

private:
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerId id = 0;
    };
    std::vector<Binding> bindings_;
};
