#pragma once
// The template of a promotion list item (MoregameItemUi.h), as a code recipe:
//
//   "Moregame/MoregameItem"   135 x 150, a Button (the tap opens the store page)
//     MoregameItem            MoregameItemUi
//       Icon                  the game's icon, hidden until it is downloaded
//       Name                  the game's name
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace MoregameItemUiTemplate {
inline constexpr std::string_view kPath = "Moregame/MoregameItem";
}  // namespace MoregameItemUiTemplate

void RegisterMoregameItemUiTemplate(engine::Engine& engine);
