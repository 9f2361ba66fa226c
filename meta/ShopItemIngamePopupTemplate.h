#pragma once
// The template of the item shop (ShopItemIngamePopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/ShopItemIngamePopup"   pushed as "Popup/ShopItemIngamePopup"
//
//   ShopItemIngamePopup     CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), ShopItemIngamePopup
//     Dim                   full-screen dimmer; taps on it do nothing
//     Panel
//       Title
//       CloseButton         top right (closeButton)
//       Cells               one choice cell per kind on sale, in the order
//                           Heal, Shockware, RocketRain, Shield: a button
//                           ("Cell" + kind) with an "Icon" and an "Amount"
//       Selected            the selected item: "Icon", "Name", "Amount", the
//                           "PriceButton" (a diamond icon and the price) and
//                           the "AdsButton"
//       EquipSlots          kEquipSlotCount slots ("Slot0"...): a button with
//                           an "Icon", an "Amount" and the hidden marker "Marker"
//     BlockClick            the click blocker of the opening animation
// Every button carries a ButtonSound (the click sound).
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace ShopItemIngamePopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/ShopItemIngamePopup";
inline constexpr int kEquipSlotCount = 3;
}  // namespace ShopItemIngamePopupTemplate

void RegisterShopItemIngamePopupTemplate(engine::Engine& engine);
