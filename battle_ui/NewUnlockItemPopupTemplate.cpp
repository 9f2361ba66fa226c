/*
 * Builds the new-unlock popup's object tree in code and registers the builder under kPath. The
 * figure and the claim button go into the panel, the dimmer and the click blocker directly under
 * the root. The popup's code finds the figure, button and blocker through the fields filled here.
 */
#include "battle_ui/NewUnlockItemPopupTemplate.h"

#include <string>

#include "battle_ui/NewUnlockItemPopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/FrameworkTemplates.h"

using engine::RectTransform;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeLabel;

namespace {

engine::GameObject* Build(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<NewUnlockItemPopup>(w, "NewUnlockItemPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {700, 820});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 330}, {640, 100}, 60, "NEW SKIN!");
    RectTransform* figure = RectTransform::Create(w, "Character", &p);
    figure->SetSizeDelta({360, 360});
    figure->SetAnchoredPosition({0, 60});
    // No skeleton is set yet; SetSkinSkeleton supplies it once Init knows the hero and the skin.
    popup->characterSkeleton = figure->gameObject().AddComponent<engine::SkeletonGraphic>();
    engine::Button* claim = MakeButton(w, p, "ClaimButton", {0, -300}, {380, 120}, "Claim");
    claim->gameObject().AddComponent<ButtonSound>();
    // The popup's OnCreate binds the click through this field once and skips it when null, so it
    // must be filled before OnCreate runs.
    popup->claimButton = claim;

    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void NewUnlockItemPopupTemplate::Register(engine::Engine& engine) {
    engine.templates().Register(std::string(kPath), Build);
}
