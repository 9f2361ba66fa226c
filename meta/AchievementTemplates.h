#pragma once
// The object templates of the achievements:
//   "Prefabs/Managers/AchievementManager"   the store (list and settings
//       read from the asset "AchievementList"), its sound source and
//       AchivementController, and under it the toast stack on its own canvas
//       with one panel per screen corner;
//   "Prefabs/UI/Achievement/AchievementToast"   a toast (no claim button);
//   "Prefabs/UI/Achievement/AchievementRow"     a row of the achievement list
//       (AchievementPopup), as wide as its content, with its claim button.
// A scene that needs achievements instantiates the store template; loading
// that scene again leaves the first store in place.
#include "engine/GameObject.h"

namespace engine {
class Templates;
class World;
}  // namespace engine

namespace AchievementTemplates {

inline constexpr const char* kStore = "Prefabs/Managers/AchievementManager";
inline constexpr const char* kToast = "Prefabs/UI/Achievement/AchievementToast";
inline constexpr const char* kRow = "Prefabs/UI/Achievement/AchievementRow";

// Registers the three templates (call once at start-up, before a scene uses them).
void Register(engine::Templates& templates);

// The object trees the templates build, for callers that build by hand
// (tests, tools). Each is built staged: its callbacks run when the
// outermost staging ends (at once, unless the caller staged around it to
// change fields first). A row has a claim button; a toast has the
// "ScaleDown" animation instead.
engine::GameObject* BuildStore(engine::World& world);
engine::GameObject* BuildView(engine::World& world, bool row);

}  // namespace AchievementTemplates
