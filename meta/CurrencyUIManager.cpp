/*
 * Connects the three top-bar buttons to popups. The first frame adds a listener to each assigned
 * button and records its id, and removal uses those records to detach them. Coin and diamond
 * clicks share one path that either turns the open store's page or opens the store.
 */
#include "meta/CurrencyUIManager.h"

#include <any>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/HomePopup.h"
#include "meta/IAPShopPopup.h"

void CurrencyUIManager::OnFirstFrame() {
    // The list doubles as the "already bound" mark; OnRemove empties it, so binding can happen
    // again afterwards.
    if (!bindings_.empty()) return;
    engine::Ref<CurrencyUIManager> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, auto handler) {
        if (!button) return;
        // The listener holds a Ref and tests it, so a click after the manager is gone does
        // nothing.
        const engine::ListenerId id = button->onClick.AddListener([self, handler] {
            if (self) handler(*self);
        });
        bindings_.push_back({button, id});
    };
    bind(coinButton, [](CurrencyUIManager& m) { m.CoinButtonClick(); });
    bind(diamondButton, [](CurrencyUIManager& m) { m.DiamondButtonClick(); });
    bind(settingButton, [](CurrencyUIManager& m) { m.OpenSettting(false); });
}

void CurrencyUIManager::OnRemove() {
    for (const Binding& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
}

void CurrencyUIManager::ShowStorePage(int page) {
    // An existing but hidden store does not count as open and goes through OpenPopup.
    if (IAPShopPopup::IsInstanceValid() && IAPShopPopup::I()->gameObject().activeInHierarchy()) {
        IAPShopPopup::I()->SelectPageLerp(page);
        return;
    }
    HomePopup::OpenPopup(GlobalUIInfo::IAPShopPopup, {std::any(page)});
}

void CurrencyUIManager::CoinButtonClick() { ShowStorePage(IAPShopPopup::kCoinPage); }

void CurrencyUIManager::DiamondButtonClick() { ShowStorePage(IAPShopPopup::kDiamondPage); }

void CurrencyUIManager::OpenSettting(bool isPlayingGame) {
    HomePopup::OpenPopup(GlobalUIInfo::SettingPopup, {std::any(isPlayingGame)});
}
