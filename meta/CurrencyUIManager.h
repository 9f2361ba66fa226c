#pragma once
// The top bar of the home view: the coin and diamond buttons (over the
// scene's balance counters) and the settings button.
//
// The coin button shows the store's coin page: an open store turns its pages
// there smoothly (no second store opens), otherwise "Popup/IAPShopPopup"
// opens on that page ({3}). The diamond button does the same with the
// diamond page ({2}). The settings button opens "Popup/SettingPopup" {false}
// (not in battle).
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"

namespace engine {
class Button;
}  // namespace engine

class CurrencyUIManager : public engine::Component {
public:
    engine::Ref<engine::Button> coinButton;
    engine::Ref<engine::Button> diamondButton;
    engine::Ref<engine::Button> settingButton;

    // Binds the three buttons (once).
    void OnFirstFrame() override;
    void OnRemove() override;

    void CoinButtonClick();
    void DiamondButtonClick();
    void OpenSettting(bool isPlayingGame);

private:
    void ShowStorePage(int page);

    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerId id = 0;
    };
    std::vector<Binding> bindings_;
};
