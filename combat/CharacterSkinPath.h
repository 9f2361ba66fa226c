#pragma once
// Skin-name prefixes of the skeletons. A squad member's live skin is
// CharacterPath followed by its skin id ("B0", "B1", ...); its corpse wears
// CharacterDeadPath followed by its kind's prefix and the skin id
// ("skin/pistol_0"), composed by the squad member. Fixed at start-up.
#include <string>
#include <vector>

struct CharacterSkinPath {
    static inline const std::string CharacterPath = "B";
    static inline const std::string EnemyPath = "Enemy/E";
    static inline const std::string CharacterDeadPath = "skin/";
    static inline const std::string ZombiePath = "Char/zombie";
    static inline const std::string BossZombie1To4Path = "boss";
    static inline const std::string BossZombie5Path = "default";
    static inline const std::vector<int> BotSkinID{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static inline const int EnemySkinID = 1;
    static inline const std::vector<int> ZombieSkin{1, 2, 3, 4, 5, 6};
    static inline const std::vector<int> BossZombie1To4Skin{1, 2, 3, 4};
};
