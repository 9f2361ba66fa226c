#pragma once
// The template of the lose popup (LosePopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/LosePopup"   pushed as "Popup/LosePopup" (no parameters)
//
//   LosePopup               CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), LosePopup
//     Dim                   full-screen dimmer
//     Panel                 (panelContent)
//       Title               "DEFEAT"
//       Character           SkeletonGraphic of the first hero's figure
//       SurvivalTime, Score
//       CoinIcon + Coin     where the credited coins start flying
//     Buttons               (buttonContent)
//       GetXCoinButton      double coins for a rewarded ad: XCoinText
//       ReplayButton        interstitial, then the play scene again
//     BlockClick            the click blocker of the animations
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace LosePopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/LosePopup";
inline constexpr std::string_view kCharacterSkeleton = "Characters/Pistol";
void Register(engine::Engine& engine);
}  // namespace LosePopupTemplate
