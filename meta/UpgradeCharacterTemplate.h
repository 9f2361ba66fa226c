#pragma once
// The template of one hero card (UpgradeCharacter.h), as a code recipe:
//
//   "Prefabs/UI/MainUI/UpgradeCharacter"   a card for roster position 0;
//                                          the list builds its cards with
//                                          Build and a position of each
//
//   UpgradeCharacter        230 x 310, a dark card; UpgradeCharacter
//     Avatar                the hero's icon (tinted while not available)
//     Name                  skin 0's name
//     Stats                 "Lv" and the level, "DMG" and the damage
//     CommingSoon           "LOCKED", instead of the stats for a hero not owned
//     UnlockAt              an empty line kept for the unlock hint
//     CoinButton            coin icon and price: the coin upgrade
//     AdsButton             the ad upgrade (the hero upgraded last, coins short)
//     DiamondButton         diamond icon and price: kept hidden
//     GetCharacterButton    the ad unlock: kept hidden
//     UnlockButton          diamond icon and the hero's price: the diamond unlock
// The buttons sit on one spot at the bottom; the card shows one at a time.
// Every button carries a ButtonSound; the card binds them at its first frame.
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Engine;
class Transform;
class World;
}  // namespace engine

class UpgradeCharacter;

namespace UpgradeCharacterTemplate {

inline constexpr std::string_view kPath = "Prefabs/UI/MainUI/UpgradeCharacter";
inline constexpr engine::Vec2 kSize{230, 310};

// Builds a card for roster `position` under `parent` (a root when none),
// staged: the card's callbacks run once its fields are set.
UpgradeCharacter* Build(engine::World& world, engine::Transform* parent, int position);

// Call once per Engine, after RegisterFrameworkTemplates.
void Register(engine::Engine& engine);

}  // namespace UpgradeCharacterTemplate
