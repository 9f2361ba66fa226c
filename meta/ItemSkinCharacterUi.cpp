/*
 * Paints one skin cell for a given hero from the config entry and the save. The icon's tint tells
 * whether the config covers the skin, while the lock and the free marker depend on what the save
 * says is unlocked. The cell's own skin index must be set before SetData, which reads it
 * throughout.
 */
#include "meta/ItemSkinCharacterUi.h"

#include <algorithm>
#include <string>

#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/LoadIconByID.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void ItemSkinCharacterUi::SetData(int characterId, const CharConfig* config) {
    const GameData* data = GameData::I();
    // Without a config entry the cell is drawn black and locked; with skin index -1 the icon is
    // left untouched.
    if (!config) {
        if (indexskin != -1) {
            LoadIconByID::ApplyIcon(icon.get(), characterId, indexskin);
            if (icon) icon->SetColor(kBlack);
        }
        Show(locked, true);
        Show(freeImageObj, false);
        return;
    }
    if (indexskin == -1) {
        // A skin id outside the icon list gives the list's last icon.
        LoadIconByID::ApplyIcon(icon.get(), characterId, -1);
        if (icon) icon->SetColor(kBlack);
    } else {
        LoadIconByID::ApplyIcon(icon.get(), characterId, indexskin);
        // Skin indices count from 0: with a skinCount of 3, skins 0 to 2 are white and skin 3 is
        // black.
        if (icon) icon->SetColor(indexskin < config->skinCount ? kWhite : kBlack);
    }
    const bool ownedHero = data && data->IsCharacterUnlocked(characterId);
    if (data && data->CheckSkinUnlockByCharId(characterId, indexskin)) {
        Show(locked, false);
        Show(freeImageObj, false);
        return;
    }
    Show(locked, true);
    const auto& ads = config->listIdSkinAds;
    const bool adSkin = std::find(ads.begin(), ads.end(), indexskin) != ads.end();
    // The marker needs a locked ad skin of a hero already owned; without GameData it stays hidden.
    Show(freeImageObj, adSkin && ownedHero);
}

void ItemSkinCharacterUi::SetSelected(bool show) { Show(selected, show); }

void ItemSkinCharacterUi::SetSelect(bool show) { Show(select, show); }
