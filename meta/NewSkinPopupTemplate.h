#pragma once
// The template of the new-skin offer (NewSkinPopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/NewSkinPopup"   pushed as "Popup/NewSkinPopup"
//
//   NewSkinPopup            CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips, off),
//                           NewSkinPopup
//     Dim                   full-screen dimmer (takes the taps beside the panel)
//     Panel
//       Title, Message
//       Character           the hero's frame; its child "Figure" carries the
//                           UI skeleton (SkeletonGraphic), and "AKHead" the
//                           extra head piece of the Ak47 hero's skin 3
//       GetButton           the free grant (GetSkin)
//       AdsButton           the grant for a rewarded ad (GetFreeSkin)
//       NoThanksButton      pops without granting, shown 3 s after an ad offer opens
//     BlockClick            the click blocker of the open / close animations
// Every button carries a ButtonSound; the popup binds them.
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace NewSkinPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/NewSkinPopup";
}  // namespace NewSkinPopupTemplate

void RegisterNewSkinPopupTemplate(engine::Engine& engine);
