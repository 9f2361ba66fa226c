/*
 * Keeps sprite names in one list per hero and finds an icon by character id and skin id. Build
 * creates the scene object and has FillFrom fill the lists; ApplyIcon later reaches the instance
 * and asks GetIconByCharacter for the name. Filling and reading both pick their list through
 * ListFor, so they agree on which list an id means.
 */
#include "meta/LoadIconByID.h"

#include "data/CharacterConfig.h"
#include "data/ConfigAssets.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

// The cast selects the non-const overload, so the id mapping is written once; without it this
// function would call itself without end.
const std::vector<std::string>& LoadIconByID::ListFor(int characterId) const {
    return const_cast<LoadIconByID*>(this)->ListFor(characterId);
}

std::vector<std::string>& LoadIconByID::ListFor(int characterId) {
    switch (characterId) {
        case 1: return listIconSkinCharacter2;
        case 2: return listIconSkinCharacter3;
        case 3: return listIconSkinCharacter4;
        case 4: return listIconSkinCharacter5;
        case 5: return listIconSkinCharacter6;
        case 6: return listIconSkinCharacter7;
        case 7: return listIconSkinCharacter8;
        case 8: return listIconSkinCharacter9;
        case 9: return listIconSkinCharacter10;
        default: return listIconSkinCharacter1;
    }
}

std::string LoadIconByID::GetIconByCharacter(int characterId, int skinId) const {
    const std::vector<std::string>& list = ListFor(characterId);
    // Has to come first, since back() on an empty vector is undefined. With 4 icons, skin 7 and
    // skin -1 both give the one at index 3.
    if (list.empty()) return {};
    if (skinId < 0 || skinId >= static_cast<int>(list.size())) return list.back();
    return list[static_cast<size_t>(skinId)];
}

void LoadIconByID::ApplyIcon(engine::Image* image, int characterId, int skinId) {
    if (!image || !Exists()) return;
    const std::string sprite = Instance()->GetIconByCharacter(characterId, skinId);
    if (!sprite.empty()) image->SetSprite(sprite);
}

std::string LoadIconByID::IconName(const std::string& heroName, int skinId) {
    return "Characters/" + heroName + "/B" + std::to_string(skinId) + "/head";
}

void LoadIconByID::FillFrom(const CharacterConfig& roster) {
    for (const CharConfig& hero : roster.charConfig) {
        // ListFor would send such an id to list 1, so hero 12 would wipe the icons of hero 0.
        if (hero.id < 0 || hero.id > 9) {
            engine::Log::Warning("LoadIconByID: no icon list for character id " + std::to_string(hero.id));
            continue;
        }
        std::vector<std::string>& list = ListFor(hero.id);
        // Clearing lets a second fill replace the names instead of doubling them. A skinCount of 3
        // gives B0, B1 and B2, so position equals skin id.
        list.clear();
        for (int skin = 0; skin < hero.skinCount; ++skin) list.push_back(IconName(hero.nameCharater, skin));
    }
}

LoadIconByID* LoadIconByID::Build(engine::World& world) {
    auto* icons = world.CreateObject("LoadIconByID")->AddComponent<LoadIconByID>();
    const CharacterConfig* roster = GameData::I() ? GameData::I()->ListCharacterConfig() : nullptr;
    // Owns the asset roster until FillFrom has built the names; `roster` is only a raw pointer to
    // it.
    std::shared_ptr<const CharacterConfig> loaded;
    if (!roster) {
        loaded = ConfigAssets::LoadCharacterConfig(world.engine().assets());
        roster = loaded.get();
    }
    if (roster) {
        icons->FillFrom(*roster);
    } else {
        engine::Log::Warning("LoadIconByID: no roster loaded; the hero icons stay empty");
    }
    return icons;
}
