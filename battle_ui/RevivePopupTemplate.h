#pragma once
// The template of the revive popup (RevivePopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/RevivePopup"   pushed as "Popup/RevivePopup" (no parameters)
//
//   RevivePopup             CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), RevivePopup
//     Dim                   full-screen dimmer
//     Panel
//       Title               "REVIVE?"
//       CountDown           the count
//       ReviveButton        revive for a rewarded ad
//       CloseButton         "No thanks", the decline (hidden until 2)
//     BlockClick            the click blocker of the animations
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace RevivePopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/RevivePopup";
void Register(engine::Engine& engine);
}  // namespace RevivePopupTemplate
