/*
 * Builds the card's object tree in code and wires it to a ContentShopItem. The root is created
 * inactive, receives the component and its item kinds, then gains its icon, labels and two
 * buttons, whose references are stored in the component's fields. Clicks travel by operation name
 * to the component's purchase methods. Texts and the item icon start empty because the component
 * fills them when shown.
 */
#include "meta/ContentShopItemTemplate.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/ContentShopItem.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeSoundButton;
using FrameworkTemplates::MakeLabel;

namespace {

constexpr const char* kDiamondSprite = "Sprites/Items/Diamond";

// The operation is stored as a string, so a misspelt name still compiles; it must equal one
// registered in ContentShopItem.cpp.
void Bind(engine::Button& button, engine::Object& target, std::string operation) {
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), {}, false});
}

}  // namespace

ContentShopItem* MakeContentShopItem(engine::World& w, engine::Transform& parent, std::string name, Vec2 position,
                                     ItemIngameType itemType, ItemResourceType itemResourceType) {
    RectTransform* root = RectTransform::Create(w, std::move(name), &parent);
    root->SetSizeDelta({360, 520});
    root->SetAnchoredPosition(position);
    // Must precede adding the component: a show at this point would refresh with the default Heal
    // kind and skip the controls not yet assigned.
    root->gameObject().SetActive(false);
    root->gameObject().AddComponent<engine::Image>()->SetColor({0.12f, 0.14f, 0.2f, 0.95f});
    auto* card = root->gameObject().AddComponent<ContentShopItem>();
    card->itemType = itemType;
    card->itemResourceType = itemResourceType;
    engine::Transform& t = root->transform();

    RectTransform* icon = RectTransform::Create(w, "Icon", &t);
    icon->SetSizeDelta({160, 160});
    icon->SetAnchoredPosition({0, 150});
    auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
    iconImage->SetPreserveAspect(true);
    // Decorative, so it is left out of hit testing; the diamond icon below does the same to let
    // taps on it reach the price button.
    iconImage->SetRaycastTarget(false);
    card->iconItemSelected = iconImage;
    card->nameText = MakeLabel(w, t, "Name", {0, 40}, {340, 50}, 34, "");
    card->detailText = MakeLabel(w, t, "Detail", {0, -20}, {340, 60}, 22, "");
    card->txtAmountItem = MakeLabel(w, t, "Amount", {110, 100}, {100, 44}, 32, "");

    // Filled in by MakeSoundButton, giving access to the label that will carry the price.
    engine::Text* priceLabel = nullptr;
    engine::Button* priceButton = MakeSoundButton(w, t, "PriceButton", {0, -110}, {300, 90}, "", &priceLabel);
    RectTransform* diamond = RectTransform::Create(w, "DiamondIcon", &priceButton->transform());
    diamond->SetSizeDelta({56, 56});
    diamond->SetAnchoredPosition({-90, 0});
    auto* diamondImage = diamond->gameObject().AddComponent<engine::Image>();
    diamondImage->SetSprite(kDiamondSprite);
    diamondImage->SetRaycastTarget(false);
    // Makes room for the diamond. With centred pivots the icon spans x -118 to -62 and the label
    // -50 to 130, a gap of 12 inside the 300-wide button.
    if (auto* rt = priceLabel->gameObject().GetComponent<RectTransform>()) {
        rt->SetSizeDelta({180, 90});
        rt->SetAnchoredPosition({40, 0});
    }
    Bind(*priceButton, *card, "BuyWithDiamondButtonClick");
    card->buyDiamondBtn = priceButton;
    card->txtPriceDiamond = priceLabel;

    engine::Button* adsButton = MakeSoundButton(w, t, "AdsButton", {0, -210}, {300, 90}, "Free (ad)");
    adsButton->gameObject().GetComponent<engine::Image>()->SetColor({0.25f, 0.7f, 0.3f, 1});
    Bind(*adsButton, *card, "BuyWithAdsButtonClick");
    card->buyAdsBtn = adsButton;

    root->gameObject().SetActive(true);
    return card;
}
