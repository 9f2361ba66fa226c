/*
 * Builds the promotion item as a tappable root with an icon and a label, wires both into
 * MoregameItemUi, and registers the builder under the template path.
 */
#include "services/MoregameItemUiTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "services/MoregameItemUi.h"

namespace {

engine::GameObject* BuildMoregameItem(engine::World& w) {
    engine::RectTransform* root = engine::RectTransform::Create(w, "MoregameItem");
    root->SetSizeDelta({135, 150});
    // Alpha 0 keeps this image invisible while it gives the button a tap area over the whole item;
    // the icon itself takes no raycasts.
    root->gameObject().AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    auto* button = root->gameObject().AddComponent<engine::Button>();
    auto* item = root->gameObject().AddComponent<MoregameItemUi>();
    // The reference is tested at the tap, so nothing is called once the component is gone.
    button->onClick.AddListener([ref = engine::Ref<MoregameItemUi>(item)] {
        if (ref) ref->OnClick();
    });

    engine::RectTransform* icon = engine::RectTransform::Create(w, "Icon", &root->transform());
    icon->SetSizeDelta({110, 110});
    icon->SetAnchoredPosition({0, 15});
    auto* iconView = icon->gameObject().AddComponent<engine::Image>();
    iconView->SetRaycastTarget(false);
    // GetTextureIE enables the icon after setting its sprite; a failed download leaves it off.
    iconView->SetEnabled(false);
    item->IconView = iconView;
    item->gameNameText =
        FrameworkTemplates::MakeLabel(w, root->transform(), "Name", {0, -60}, {135, 30}, 20, "");
    return &root->gameObject();
}

}  // namespace

void RegisterMoregameItemUiTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(MoregameItemUiTemplate::kPath), BuildMoregameItem);
}
