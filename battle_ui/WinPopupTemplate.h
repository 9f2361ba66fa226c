#pragma once
// The template of the win popup (WinPopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/WinPopup"   pushed as "Popup/WinPopup" (no parameters)
//
//   WinPopup                CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), WinPopup
//     Dim                   full-screen dimmer
//     Panel
//       Title               "VICTORY"
//       SurvivalTime, Score
//       Reward              CoinIcon + CoinValue, DiamondIcon + DiamondValue
//                           (the icons are where the fly-in starts)
//       Bar                 the multiplier bar: its bands, Min (x -250),
//                           Max (x 250), Arrow (starts at 0)
//       X2RewardButton      the multiplier (rewarded ad): X2RewardText,
//                           X2RewardDiamondText
//       LoseItButton        "No thanks" (interstitial, then next level)
//     BlockClick            the click blocker of the animations
//
// The arrow runs at kArrowSpeed local units a second; the multiplier does
// not apply to diamonds.
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace WinPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/WinPopup";
inline constexpr float kArrowSpeed = 400;
inline constexpr float kBarHalfWidth = 250;
void Register(engine::Engine& engine);
}  // namespace WinPopupTemplate
