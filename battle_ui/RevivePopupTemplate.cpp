/*
 * Builds the revive popup's object tree in code and registers the builder under kPath. Build
 * creates the root with its RevivePopup component, then the dimmer, the panel and the controls,
 * and stores in the popup's fields the controls it has to reach later. No click handlers are
 * attached here, since RevivePopup adds them itself in OnCreate.
 */
#include "battle_ui/RevivePopupTemplate.h"

#include <string>

#include "battle_ui/RevivePopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/FrameworkTemplates.h"

using engine::RectTransform;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeLabel;

namespace {

engine::GameObject* Build(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<RevivePopup>(w, "RevivePopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {700, 760});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 290}, {640, 100}, 60, "REVIVE?");
    // Left empty because RevivePopup::ShowCount writes the number at each opening.
    popup->txt_CountDown = MakeLabel(w, p, "CountDown", {0, 110}, {300, 200}, 160, "");
    engine::Button* revive = MakeButton(w, p, "ReviveButton", {0, -120}, {420, 130}, "Revive");
    revive->gameObject().AddComponent<ButtonSound>();
    popup->reviveBtn = revive;
    engine::Button* decline = MakeButton(w, p, "CloseButton", {0, -290}, {320, 90}, "No thanks");
    decline->gameObject().AddComponent<ButtonSound>();
    decline->gameObject().SetActive(false);
    popup->closeBtn = decline;

    // Made after the panel, so as a later child of the root it lies over the buttons.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RevivePopupTemplate::Register(engine::Engine& engine) {
    engine.templates().Register(std::string(kPath), Build);
}
