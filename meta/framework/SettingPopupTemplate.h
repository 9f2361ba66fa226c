#pragma once
// The template of the settings popup (SettingPopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/SettingPopup"   pushed as "Popup/SettingPopup" {bool in battle}
//
//   SettingPopup            CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), SettingPopup
//     Dim                   full-screen dimmer; the outside close control (CloseClick)
//     Panel
//       Title
//       SoundRow, MusicRow, VibrateRow, JoystickRow
//                           a label and a toggle ("Toggle": the off mark
//                           "OffMark" first, then the check mark "On")
//       HomeContent         shown at home
//       BattleContent       shown in battle: ReplayButton (ReplayClick),
//                           SkipLevelButton (SkipLevelClick)
//       Buttons             bottom bar: HomeButton, CloseButton
//       Version
//     BlockClick            the click blocker of the open / close animations
// Every button carries a ButtonSound (the click sound).
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace SettingPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/SettingPopup";
}  // namespace SettingPopupTemplate

void RegisterSettingPopupTemplate(engine::Engine& engine);
