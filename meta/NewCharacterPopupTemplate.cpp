/*
 * Builds the object tree of the hero offer and registers the recipe under its path. The builder
 * stores the buttons, the price text and the skeleton in the popup's fields, and NewCharacterPopup
 * later binds the taps and fills in the hero through them. The popup tests its buttons and the
 * price text for null, so one left unset here is skipped there.
 */
#include "meta/NewCharacterPopupTemplate.h"

#include <string>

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
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/NewCharacterPopup.h"

using engine::RectTransform;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

engine::GameObject* BuildNewCharacterPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<NewCharacterPopup>(w, "NewCharacterPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Later siblings are drawn over earlier ones, so the dimmer is made before the panel to lie
    // behind it.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 1000});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 420}, {640, 90}, 56, "HERO RESCUED!");
    MakeLabel(w, p, "Message", {0, 330}, {700, 70}, 34, "Add this hero to your squad");

    popup->skeletonGraphic = FrameworkTemplates::MakeFigureFrame(w, p, {400, 420}, {0, 40});

    engine::Button* buy = MakeSoundButton(w, p, "BuyButton", {0, -260}, {420, 120}, "");
    FrameworkTemplates::MakeFittedPicture(w, buy->transform(), "Icon", {64, 64}, {-110, 0}, "Sprites/Items/Diamond");
    // The "0" stands only until OnShow writes the hero's price.
    popup->valueDiamondText = MakeLabel(w, buy->transform(), "Price", {40, 0}, {240, 100}, 56, "0");
    popup->buyWithDiamondButton = buy;
    engine::Button* free = MakeSoundButton(w, p, "FreeButton", {0, -400}, {420, 100}, "FREE (AD)");
    free->gameObject().GetComponent<engine::Image>()->SetColor({0.2f, 0.7f, 0.35f, 1});
    // OnFirstFrame hides this button too; switching it off here keeps it out of sight before that
    // runs.
    free->gameObject().SetActive(false);
    popup->getFreeButton = free;
    popup->closeButton = MakeSoundButton(w, p, "CloseButton", {320, 440}, {90, 90}, "X");

    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RegisterNewCharacterPopupTemplate(engine::Engine& engine) {
    // Only the function is handed over; it runs later, when it is given a world. The path ends in
    // NewCharacterPopup::kIdentifier, the name used to push the popup, so the two have to change
    // together.
    engine.templates().Register(std::string(NewCharacterPopupTemplate::kPath), BuildNewCharacterPopup);
}
