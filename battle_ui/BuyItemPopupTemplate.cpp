/*
 * Builds the object tree of the buy-item popup and registers the builder under the popup's
 * template path. Register only hands the function over; the tree is made when the template is
 * used. The builder stores the widgets in the public fields of BuyItemPopup, which is how the
 * component reaches them later, and it binds no click handlers itself.
 */
#include "battle_ui/BuyItemPopupTemplate.h"

#include <string>

#include "battle_ui/BuyItemPopup.h"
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
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeFittedPicture;
using FrameworkTemplates::MakeSoundButton;
using FrameworkTemplates::MakeLabel;

namespace {

constexpr const char* kDiamondSprite = "Sprites/Items/Diamond";

engine::GameObject* BuildBuyItemPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<BuyItemPopup>(w, "BuyItemPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Takes the taps beside the panel, so nothing of the battle below reacts.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {720, 760});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 300}, {600, 90}, 56, "GET MORE");
    // The empty sprite and the "1" only fill the widgets until the popup's Init sets them for the
    // chosen kind.
    popup->itemIconImage = MakeFittedPicture(w, p, "ItemIcon", {220, 220}, {0, 110}, "");
    popup->amountItemTxt = MakeLabel(w, p, "Amount", {110, 20}, {120, 70}, 48, "1");

    engine::Text* priceLabel = nullptr;
    engine::Button* priceButton = MakeSoundButton(w, p, "PriceButton", {-160, -170}, {280, 110}, "", &priceLabel);
    MakeFittedPicture(w, priceButton->transform(), "DiamondIcon", {64, 64}, {-80, 0}, kDiamondSprite);
    // The label shares the button with the icon, so it is narrowed and moved right. With centred
    // anchors and pivots the icon covers x -112 to -48 and the label -49 to 121, inside the
    // button's half width of 140.
    if (auto* rt = priceLabel->gameObject().GetComponent<RectTransform>()) {
        rt->SetSizeDelta({170, 110});
        rt->SetAnchoredPosition({36, 0});
    }
    popup->priceBtn = priceButton;
    popup->priceTxt = priceLabel;
    engine::Button* adsButton = MakeSoundButton(w, p, "AdsButton", {160, -170}, {280, 110}, "Free (ad)");
    adsButton->gameObject().GetComponent<engine::Image>()->SetColor({0.25f, 0.7f, 0.3f, 1});
    popup->adsBtn = adsButton;
    popup->closeBtn = MakeSoundButton(w, p, "CloseButton", {310, 330}, {90, 90}, "X");

    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

namespace BuyItemPopupTemplate {

// The key is built from kIdentifier, so the template path follows that constant when it changes.
void Register(engine::Engine& engine) {
    engine.templates().Register(CanvasManager::DefaultDataPath() + BuyItemPopup::kIdentifier, BuildBuyItemPopup);
}

}  // namespace BuyItemPopupTemplate
