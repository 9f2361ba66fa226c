#pragma once
// One cell of the hero roster row: the icon of the hero at a position of the
// roster order (GameConfiguration::listIDCharacter) in its selected skin when
// owned, or in skin 0 tinted `colorOnLock` with the lock shown when not.
// The roster screen, the hero cards and the lottery use it.
//
// Main thread only. Icons come from the scene's LoadIconByID; without one the
// icon keeps its sprite.
#include <optional>

#include "data/CharacterConfig.h"
#include "data/GameDataSave.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class ItemCharacterUI : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    // The tap target of the cell; the roster screen listens to it.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> selected;  // the hero the screen previews
    engine::Ref<engine::GameObject> locked;    // the hero is not owned
    engine::Ref<engine::GameObject> select;    // no code shows it
    engine::Color colorOnLock{0.25f, 0.25f, 0.25f, 1};

    int indexCharacter = 0;  // position in the roster order
    int index = -1;          // the character id at that position, -1 past the end
    std::optional<CharConfig> config;
    std::optional<CharacterData> characterData;  // the saved record when owned

    // indexCharacter = position, index = the id there (-1 past the end), UpdateData.
    void SetUpStart(int position);
    // Re-reads the roster entry and the saved record, then SetData.
    void UpdateData();
    // Icon, tint and lock from the data read by UpdateData.
    void SetData();
    void SetSelected(bool show);
    void SetSelect(bool show);
};
