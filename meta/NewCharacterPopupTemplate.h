#pragma once
// The template of the rescued-hero offer (NewCharacterPopup.h), as a code
// recipe:
//
//   "Prefabs/UI/Popup/NewCharacterPopup"   pushed as "Popup/NewCharacterPopup"
//
//   NewCharacterPopup       CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips, off),
//                           NewCharacterPopup
//     Dim                   full-screen dimmer (takes the taps beside the panel)
//     Panel
//       Title, Message
//       Character           the hero's frame; its child "Figure" carries the
//                           UI skeleton (SkeletonGraphic)
//       BuyButton           diamond icon and price: UnlockCharacterDiamond
//       FreeButton          the ad unlock (UnlockCharacterAds), kept hidden
//       CloseButton         "X" at the panel's corner
//     BlockClick            the click blocker of the open / close animations
// Every button carries a ButtonSound; the popup binds them.
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace NewCharacterPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/NewCharacterPopup";
}  // namespace NewCharacterPopupTemplate

void RegisterNewCharacterPopupTemplate(engine::Engine& engine);
