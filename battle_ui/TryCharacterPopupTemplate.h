#pragma once
// The template of the character trial popup (TryCharacterPopup.h), as a code
// recipe:
//
//   "Prefabs/UI/Popup/TryCharacterPopup"   pushed as "Popup/TryCharacterPopup"
//                                          {int hero id, close action}
//
//   TryCharacterPopup       CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips, off),
//                           TryCharacterPopup
//     Dim                   full-screen dimmer (takes the taps beside the panel)
//     Panel
//       Title, Message
//       Character           the hero's frame; its child "Figure" carries the
//                           UI skeleton (SkeletonGraphic)
//       TryButton           the trial for a rewarded ad (TryCharacter)
//       CloseButton         no, thanks (CloseButtonClick), shown after 1 s
//     Audio                 the popup's own sound source (the hero's voice)
//     BlockClick            the click blocker of the open / close animations
// Every button carries a ButtonSound (the click sound); the popup binds them.
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace TryCharacterPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/TryCharacterPopup";
}  // namespace TryCharacterPopupTemplate

void RegisterTryCharacterPopupTemplate(engine::Engine& engine);
