#pragma once
// The template of the play scene's one menu (GameplayMenu.h), as a code
// recipe, pushed as "MainUI/GameplayMenu" when the battle state wakes:
//
//   "Prefabs/UI/MainUI/GameplayMenu"
//
//   GameplayMenu               GameplayMenu (menu layer)
//     GamePlayContent          the battle bar, shown while a level runs
//       LevelText              the level title, top centre
//       SettingButton          the settings popup, opened from the battle
//                              (bound by the menu when it shows)
//       ShootButton            held down, the squad fires (ShootControl)
//     MenuContent              the home content, shown between levels:
//       HomeView               the template kHomeViewPath, when one is
//                              registered (the meta game's home view, with
//                              its own top bar and settings button);
//                              otherwise a minimal stand-in:
//       Title, LevelLabel      the game's name and the level to play
//       PlayButton             starts the level (GameplayMenu::Play)
//       SettingButton          the settings popup, opened at home (bound
//                              by the menu when it shows)
//     BlockClick               the click blocker of the menu's first second
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace GameplayMenuTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/MainUI/GameplayMenu";
// The home view built into the home content. The battle interface cannot
// know the meta game, so the view is found by its template path: whoever
// builds it registers this path.
inline constexpr std::string_view kHomeViewPath = "Prefabs/UI/MainUI/HomeView";
void Register(engine::Engine& engine);
}  // namespace GameplayMenuTemplate
