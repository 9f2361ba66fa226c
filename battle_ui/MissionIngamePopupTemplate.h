#pragma once
// The template of the mission-complete popup (MissionIngamePopup.h), as a
// code recipe:
//
//   "Prefabs/UI/Popup/MissionIngamePopup"   pushed as "Popup/MissionIngamePopup"
//
//   MissionIngamePopup      CanvasGroup, Animator (unscaled, the shared
//                           "OpenPopup" / "ClosePopup" clips), MissionIngamePopup
//     Dim                   full-screen dimmer
//     Panel
//       Light               the light behind the result (lightObject)
//       LightSuccess        the flash of a rescue, its tween id "LightSuccess"
//       NormalFixer         the panel of repair missions: Picture, and
//                           SkeletonParent with the object's Skeleton
//       Rescue              the panel of rescue missions: Character, Info
//       ContinueButton      closes the popup
//     BlockClick            the click blocker of the open / close animations
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace MissionIngamePopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/MissionIngamePopup";
}  // namespace MissionIngamePopupTemplate

void RegisterMissionIngamePopupTemplate(engine::Engine& engine);
