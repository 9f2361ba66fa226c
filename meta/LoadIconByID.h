#pragma once
// The hero icons by character and skin, shared by the roster, the hero cards,
// the lottery and the battle's skin pickup. One scene component; the lists
// are indexed by skin id: character id k from 1 to 9 reads list k + 1,
// character id 0 and every other id read list 1.
#include <string>
#include <vector>

#include "framework/core/SingletonBehaviour.h"

struct CharacterConfig;

namespace engine {
class Image;
class World;
}  // namespace engine

class LoadIconByID : public SingletonBehaviour<LoadIconByID> {
public:
    std::vector<std::string> listIconSkinCharacter1;
    std::vector<std::string> listIconSkinCharacter2;
    std::vector<std::string> listIconSkinCharacter3;
    std::vector<std::string> listIconSkinCharacter4;
    std::vector<std::string> listIconSkinCharacter5;
    std::vector<std::string> listIconSkinCharacter6;
    std::vector<std::string> listIconSkinCharacter7;
    std::vector<std::string> listIconSkinCharacter8;
    std::vector<std::string> listIconSkinCharacter9;
    std::vector<std::string> listIconSkinCharacter10;

    // The sprite of that skin; a skin id outside the character's list
    // (negative or past its end) gives the list's last sprite, and an empty
    // list an empty name.
    std::string GetIconByCharacter(int characterId, int skinId) const;

    // Puts that icon on `image` when the scene has an icon table and the icon
    // is known; otherwise the image keeps its picture.
    static void ApplyIcon(engine::Image* image, int characterId, int skinId);

    // The list a character id reads.
    const std::vector<std::string>& ListFor(int characterId) const;
    std::vector<std::string>& ListFor(int characterId);

    // The icon sprite of a hero's skin: the head of that skin's figure.
    static std::string IconName(const std::string& heroName, int skinId);
    // One list per hero of the roster, one icon per skin.
    void FillFrom(const CharacterConfig& roster);
    // The scene's icon table, filled from the roster the progress loaded (or
    // the roster asset when no progress is loaded yet).
    static LoadIconByID* Build(engine::World& world);
};
