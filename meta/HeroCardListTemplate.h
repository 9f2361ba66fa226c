#pragma once
// The template of the quick-upgrade list (HeroCardList.h), as a code recipe:
//
//   "Prefabs/UI/MainUI/HeroCardList"   instantiated by the home view into its
//                                      bottom band
//
//   HeroCardList            1040 x 330, centred on its parent; HeroCardList
//     ScrollView            the whole list: a mask and a sideways ScrollRect
//       Content             anchored on the left, as wide as the cards
//         UpgradeCharacter  one card per roster position, in roster order
//                           (UpgradeCharacterTemplate.h), 10 units apart
//         TutorialHint      a hand on the first card's coin button, shown
//                           while the upgrade tutorial is pending
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
class World;
}  // namespace engine

namespace HeroCardListTemplate {

inline constexpr std::string_view kPath = "Prefabs/UI/MainUI/HeroCardList";
inline constexpr engine::Vec2 kSize{1040, 330};
inline constexpr float kGap = 10;

engine::GameObject* Build(engine::World& world);

// Call once per Engine, after RegisterFrameworkTemplates.
void Register(engine::Engine& engine);

}  // namespace HeroCardListTemplate
