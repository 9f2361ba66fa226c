#pragma once
// The template of the buy-item popup (BuyItemPopup.h), as a code recipe,
// registered at CanvasManager::DefaultDataPath() + "Popup/BuyItemPopup":
//
//   BuyItemPopup          CanvasGroup, Animator (unscaled: it opens at time
//                         scale 0; the shared "OpenPopup" / "ClosePopup"
//                         clips), BuyItemPopup
//     Dim                 full-screen dimmer; taps on it do nothing (the
//                         popup closes by its close button only)
//     Panel
//       Title
//       ItemIcon          the item's catalogue picture (itemIconImage)
//       Amount            "1", the number each purchase adds (amountItemTxt)
//       PriceButton       buys one for diamonds (priceBtn): a diamond icon
//                         and the abbreviated price (priceTxt)
//       AdsButton         buys one for a rewarded ad (adsBtn)
//       CloseButton       top right (closeBtn)
//     BlockClick          the click blocker of the open / close animations
// Every button carries a ButtonSound (the click sound).
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
namespace engine {
class Engine;
}  // namespace engine

namespace BuyItemPopupTemplate {
void Register(engine::Engine& engine);
}  // namespace BuyItemPopupTemplate
