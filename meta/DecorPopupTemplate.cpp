/*
 * Builds the decoration popup's object tree in code and registers that builder under the template
 * path. The popup component sits on the root, the dimmer and the panel hang below it, and the
 * close button reaches the component through a named call. The builder returns the root object.
 */
#include "meta/DecorPopupTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/DecorPopup.h"

using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr Vec2 kPanelSize{960, 1200};

engine::GameObject* BuildDecorPopup(engine::World& w) {
    RectTransform* root = RectTransform::Create(w, "DecorPopup");
    root->Stretch();
    auto* popup = root->gameObject().AddComponent<DecorPopup>();

    FrameworkTemplates::MakeDim(w, root->transform());
    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), kPanelSize);
    engine::Transform& p = panel->transform();
    FrameworkTemplates::MakeLabel(w, p, "Title", {0, 520}, {700, 110}, 72, "DECOR");
    // Where the decorations will be listed; nothing fills it yet.
    RectTransform* area = RectTransform::Create(w, "Content", &p);
    area->SetSizeDelta({860, 920});
    area->SetAnchoredPosition({0, -50});
    auto* areaImage = area->gameObject().AddComponent<engine::Image>();
    areaImage->SetColor({0, 0, 0, 0.25f});
    // The area is only a tinted backdrop, so it is kept out of hit testing.
    areaImage->SetRaycastTarget(false);

    // With a 960 wide panel the centre lands at x = 480 - 80 = 400, so the 120 wide button ends at
    // 460, 20 units inside the edge.
    engine::Button* close =
        FrameworkTemplates::MakeSoundButton(w, p, "CloseButton", {kPanelSize.x / 2 - 80, 520}, {120, 110}, "X");
    close->onClick.AddBoundCall({engine::Ref<engine::Object>(popup), "CloseClick", {}, false});
    return &root->gameObject();
}

}  // namespace

void RegisterDecorPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(DecorPopupTemplate::kPath), BuildDecorPopup);
}
