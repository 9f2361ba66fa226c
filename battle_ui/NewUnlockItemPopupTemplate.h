#pragma once
// The template of the new-unlock popup (NewUnlockItemPopup.h), as a code
// recipe:
//
//   "Prefabs/UI/Popup/NewUnlockItemPopup"   pushed as "Popup/NewUnlockItemPopup"
//                                           {int hero id, int skin id, bool won}
//
//   NewUnlockItemPopup      CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), NewUnlockItemPopup
//     Dim                   full-screen dimmer
//     Panel
//       Title               "NEW SKIN!"
//       Character           SkeletonGraphic: the hero wearing the won skin
//       ClaimButton         closes it and leads on
//     BlockClick            the click blocker of the animations
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace NewUnlockItemPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/NewUnlockItemPopup";
void Register(engine::Engine& engine);
}  // namespace NewUnlockItemPopupTemplate
