/*
 * Paints a roster cell from copies of the config and save data. SetUpStart turns a roster position
 * into a character id, UpdateData copies that id's records, and SetData draws from the copies
 * alone, so a later change in the save shows only after UpdateData runs again. The two selection
 * markers are switched separately and survive a refresh.
 */
#include "meta/ItemCharacterUI.h"

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/LoadIconByID.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void ItemCharacterUI::SetUpStart(int position) {
    indexCharacter = position;
    const auto& order = GameConfiguration::listIDCharacter;
    index = position >= 0 && position < static_cast<int>(order.size()) ? order[static_cast<size_t>(position)] : -1;
    UpdateData();
}

void ItemCharacterUI::UpdateData() {
    // Cleared first, so that a failed lookup or an absent GameData draws a locked cell instead of
    // the previous hero.
    config.reset();
    characterData.reset();
    if (GameData* data = GameData::I()) {
        if (const CharConfig* entry = data->GetConfigCharaterById(index)) config = *entry;
        if (const CharacterData* owned = data->GetCharacterData(index)) characterData = *owned;
    }
    SetData();
}

void ItemCharacterUI::SetData() {
    if (characterData) {
        if (icon) icon->SetColor(kWhite);
        LoadIconByID::ApplyIcon(icon.get(), characterData->id, characterData->selectedSkin);
        Show(locked, false);
        return;
    }
    LoadIconByID::ApplyIcon(icon.get(), config ? config->id : 0, 0);
    if (icon) icon->SetColor(colorOnLock);
    Show(locked, true);
}

void ItemCharacterUI::SetSelected(bool show) { Show(selected, show); }

void ItemCharacterUI::SetSelect(bool show) { Show(select, show); }
