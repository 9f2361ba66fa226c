#pragma once
// One cell of a hero's skin column: the icon of skin `indexskin` (set by the
// template; -1 marks a placeholder that shows the hero's last icon in black),
// with a lock while the hero does not own it and, on a skin earned by
// watching an ad, the free badge while the hero is owned.
//
// Main thread only. Icons come from the scene's LoadIconByID.
#include "engine/Component.h"
#include "engine/Object.h"

struct CharConfig;

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class ItemSkinCharacterUi : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    // The tap target; the template binds it to the screen's SwapSkin(indexskin).
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> selected;      // the skin the hero wears
    engine::Ref<engine::GameObject> locked;        // not owned
    engine::Ref<engine::GameObject> select;        // the skin previewed
    engine::Ref<engine::GameObject> freeImageObj;  // obtained by an ad
    int indexskin = 0;

    // Icon, tint, lock and badge for this cell's skin of `characterId`;
    // `config` is its roster entry or none.
    void SetData(int characterId, const CharConfig* config);
    void SetSelected(bool show);
    void SetSelect(bool show);
};
