#pragma once
// The template of the level select (SelectLevelPopup.h), as a code recipe,
// laid out for the 1080 x 1920 reference canvas:
//
//   "Prefabs/UI/Popup/SelectLevelPopup"   pushed as "Popup/SelectLevelPopup"
//
//   SelectLevelPopup        SelectLevelPopup (on the popup layer)
//     Dim                   full-screen dimmer; takes the taps beside the panel
//     Panel
//       Title               "SELECT LEVEL"
//       CloseButton         CloseClick
//       ScrollView          Image, RectMask, ScrollRect (horizontal), ScrollSnapRect2
//         Content           Page_1 .. Page_5: 20 cells each, 4 columns by 5 rows,
//                           levels 1-20, 21-40, ... 81-100 (left to right, top down)
//       FakeContent         hidden; where the pages beyond the fifth are parked
//       Pager               PrevButton, five dots (each with its "On" mark, which
//                           the scroll shows for the current page), NextButton
//
//   A cell "Level_<n>": the frame (Image, Button, ItemSelectLevelController),
//   its number "Text" and the "Lock" mark.
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace SelectLevelPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/SelectLevelPopup";
// The frames and the lock of the cells.
inline constexpr std::string_view kFrameBlue = "Sprites/UI/LevelFrameBlue";
inline constexpr std::string_view kFrameGreen = "Sprites/UI/LevelFrameGreen";
inline constexpr std::string_view kFrameGray = "Sprites/UI/LevelFrameGray";
inline constexpr std::string_view kLock = "Sprites/UI/LevelLock";
inline constexpr int kColumns = 4;
inline constexpr int kRows = 5;
inline constexpr int kCellsPerPage = kColumns * kRows;
}  // namespace SelectLevelPopupTemplate

void RegisterSelectLevelPopupTemplate(engine::Engine& engine);
