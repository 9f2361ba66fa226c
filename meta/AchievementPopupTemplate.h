#pragma once
// The template of the achievement list (AchievementPopup.h), as a code
// recipe:
//
//   "Prefabs/UI/Popup/AchievementPopup"   pushed as "Popup/AchievementPopup" (no parameters)
//
//   AchievementPopup        CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), AchievementPopup
//     Dim                   full-screen dimmer; a tap on it closes (Close)
//     Panel
//       Title
//       ScrollView          ScrollRect (vertical), RectMask
//         Content           the rows ("Prefabs/UI/Achievement/AchievementRow")
//       CloseButton         (Close)
//     BlockClick            the click blocker of the open / close animations
// The range shown is the store's whole list.
//
// Call once per Engine, after RegisterFrameworkTemplates and
// AchievementTemplates::Register (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace AchievementPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/AchievementPopup";
}  // namespace AchievementPopupTemplate

void RegisterAchievementPopupTemplate(engine::Engine& engine);
