/*
 * Builds the object tree of the skin offer and registers the recipe under its path. The tree holds
 * the buttons for both the free and the ad offer, and NewSkinPopup::OnShow decides at each opening
 * which of them are active. The builder links the parts to the popup's fields; the popup binds the
 * taps itself, so no handler is attached here.
 */
#include "meta/NewSkinPopupTemplate.h"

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
#include "meta/NewSkinPopup.h"

using engine::RectTransform;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

engine::GameObject* BuildNewSkinPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<NewSkinPopup>(w, "NewSkinPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Made before the panel, because later siblings are drawn over earlier ones.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 1000});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 420}, {700, 90}, 56, "NEW SKIN!");
    MakeLabel(w, p, "Message", {0, 330}, {700, 70}, 34, "A new look for your hero");

    // Set by MakeFigureFrame through its last argument; the head piece needs the frame as its
    // parent so that it sits with the figure.
    RectTransform* frame = nullptr;
    popup->skeletonGraphic = FrameworkTemplates::MakeFigureFrame(w, p, {400, 420}, {0, 40}, &frame);
    engine::Image* head = FrameworkTemplates::MakeFittedPicture(w, frame->transform(), "AKHead", {120, 120},
                                                                {0, 120}, "AKHead");
    // Off until SetSpineAsset meets hero 1 with skin 3.
    head->gameObject().SetActive(false);
    popup->akHeadObj = &head->gameObject();

    popup->getButton = MakeSoundButton(w, p, "GetButton", {0, -260}, {420, 120}, "GET IT FREE");
    // Has the same place and size as GetButton. That works because OnShow activates one of the two
    // and switches the other off.
    engine::Button* ads = MakeSoundButton(w, p, "AdsButton", {0, -260}, {420, 120}, "GET (AD)");
    ads->gameObject().GetComponent<engine::Image>()->SetColor({0.2f, 0.7f, 0.35f, 1});
    popup->getFreeButton = ads;
    popup->noThanksButton = MakeSoundButton(w, p, "NoThanksButton", {0, -400}, {300, 90}, "No, thanks");

    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RegisterNewSkinPopupTemplate(engine::Engine& engine) {
    // Only the function is handed over; it runs later, when it is given a world. The path ends in
    // NewSkinPopup::kIdentifier, so a change to one needs the same change to the other.
    engine.templates().Register(std::string(NewSkinPopupTemplate::kPath), BuildNewSkinPopup);
}
