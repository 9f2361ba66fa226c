#pragma once
// The templates of the store screen (IAPShopPopup.h) and of the starter-pack
// popup (StarterPackPopup.h), as code recipes:
//
//   "Prefabs/UI/Popup/IAPShopPopup"      pushed as "Popup/IAPShopPopup" {page}
//
//   IAPShopPopup            CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), IAPShopPopup
//     Dim                   full-screen dimmer; taps on it do nothing
//     Panel
//       Title, CloseButton
//       Tabs                one tab per page (SelectPageLerp)
//       Pages               the main paged scroll (ScrollSnapRect2), Content:
//         LimitedPage       page 0: StarterCard, RamboCard, WeaponCard,
//                           BillionareCard (time text, buy button)
//         VipPage           page 1: VipCard (with its info button), the
//                           remove-ads, remove-ads pack and item pack cards
//         DiamondPage       page 2: seven diamond offers (one free with an ad)
//         CoinPage          page 3: five coin offers (one free with an ad,
//                           three paid with diamonds)
//       Dots                one page dot per page
//       Highlights          the second paged scroll (two banners that lead
//                           to the limited packs and to the subscription)
//     SubInfo               SubInfoPopup (hidden): the subscription's details
//     BlockClick            the click blocker of the animations
// Every card's buy button carries the offer (BuyIAP) of its kind, each of
// the twenty kinds exactly once; its label shows the price.
//
//   "Prefabs/UI/Popup/StarterPackPopup"  pushed as "Popup/StarterPackPopup"
//
//   StarterPackPopup        CanvasGroup, Animator, StarterPackPopup
//     Dim, Panel (Title, Diamonds, Items, Time, BuyButton, CloseButton),
//     BlockClick
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace IAPShopPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/IAPShopPopup";
inline constexpr std::string_view kStarterPackPath = "Prefabs/UI/Popup/StarterPackPopup";
inline constexpr int kPageCount = 4;
}  // namespace IAPShopPopupTemplate

void RegisterIAPShopPopupTemplate(engine::Engine& engine);
