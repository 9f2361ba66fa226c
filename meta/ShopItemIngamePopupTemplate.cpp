/*
 * Builds the item shop popup as a tree of objects in code and registers that builder with the
 * engine's templates. BuildShopItemIngamePopup makes the root, hangs the dimmer, the panel and the
 * click blocker under it, and stores the widgets the popup must reach later in the popup's fields.
 * MakeCell and MakeSlot do the same for the buy cells and equip slots, whose controllers sit on
 * the button objects themselves. Creation order matters, since later siblings are drawn over
 * earlier ones.
 */
#include "meta/ShopItemIngamePopupTemplate.h"

#include <string>

#include "data/GameTypes.h"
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
#include "framework/ui/FrameworkTemplates.h"
#include "meta/ItemIngameBuySlotController.h"
#include "meta/ItemIngameEquipSlotController.h"
#include "meta/ShopItemIngamePopup.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeFittedPicture;
using FrameworkTemplates::MakeSoundButton;
using FrameworkTemplates::MakeLabel;

namespace {

constexpr const char* kDiamondSprite = "Sprites/Items/Diamond";
// Sets both the left-to-right order of the cells and their order in listItemIngameBuySlot; the
// builder makes one cell per entry.
constexpr ItemIngameType kCellKinds[] = {ItemIngameType::Heal, ItemIngameType::Shockware, ItemIngameType::RocketRain,
                                         ItemIngameType::Shield};
constexpr engine::Color kMarkerColor{1.0f, 0.85f, 0.2f, 1};
constexpr engine::Color kAdsColor{0.25f, 0.7f, 0.3f, 1};

// A bare rectangle without a graphic, so a whole block of children moves by changing one position.
// Size comes before position here and in MakeFittedPicture, while MakeSoundButton and MakeLabel
// take the position first.
RectTransform* Group(engine::World& w, engine::Transform& parent, const char* name, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Create(w, name, &parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

ItemIngameBuySlotController* MakeCell(engine::World& w, engine::Transform& parent, ItemIngameType type,
                                      Vec2 position) {
    engine::Button* button =
        MakeSoundButton(w, parent, "Cell" + std::string(ToString(type)), position, {180, 180}, "");
    auto* cell = button->gameObject().AddComponent<ItemIngameBuySlotController>();
    cell->itemType = type;
    cell->btnSelect = button;
    cell->iconImage = MakeFittedPicture(w, button->transform(), "Icon", {130, 130}, {0, 10}, "");
    cell->txtAmountItem = MakeLabel(w, button->transform(), "Amount", {50, -65}, {80, 44}, 34, "0");
    return cell;
}

ItemIngameEquipSlotController* MakeSlot(engine::World& w, engine::Transform& parent, int index, Vec2 position) {
    engine::Button* button = MakeSoundButton(w, parent, "Slot" + std::to_string(index), position, {200, 200}, "");
    button->gameObject().GetComponent<engine::Image>()->SetColor({0.3f, 0.3f, 0.4f, 1});
    auto* slot = button->gameObject().AddComponent<ItemIngameEquipSlotController>();
    slot->slotID = index;
    slot->equipButton = button;
    // The marker frames the slot behind its icon.
    RectTransform* marker = RectTransform::Create(w, "Marker", &button->transform());
    // Ten units more than the 200-unit button on each side, which leaves a visible rim.
    marker->SetSizeDelta({220, 220});
    auto* markerImage = marker->gameObject().AddComponent<engine::Image>();
    markerImage->SetColor(kMarkerColor);
    // The rim reaches past the button, so it must not catch taps of its own.
    markerImage->SetRaycastTarget(false);
    marker->transform().SetAsFirstSibling();
    marker->gameObject().SetActive(false);
    slot->eqObject = &marker->gameObject();
    engine::Image* icon = MakeFittedPicture(w, button->transform(), "Icon", {140, 140}, {0, 10}, "");
    // Switches off the image component and leaves its object active, so enabling the image is
    // enough to show an icon.
    icon->SetEnabled(false);
    slot->iconImage = icon;
    slot->amountItemText = MakeLabel(w, button->transform(), "Amount", {55, -70}, {80, 44}, 34, "");
    return slot;
}

engine::GameObject* BuildShopItemIngamePopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<ShopItemIngamePopup>(w, "ShopItemIngamePopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Takes the taps beside the panel, so the home view below stays still.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {1000, 1360});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 600}, {700, 90}, 56, "ITEM SHOP");
    popup->closeButton = MakeSoundButton(w, p, "CloseButton", {420, 600}, {90, 90}, "X");

    // The blocks take separate vertical bands around the panel's centre: cells from 300 to 500,
    // the selection from -220 to 260, the slots from -580 to -280.
    RectTransform* cells = Group(w, p, "Cells", {900, 200}, {0, 400});
    // Puts the centres at x -330, -110, 110 and 330; cells 180 wide leave gaps of 40. A fifth
    // entry would land at 550, beyond the group's edge at 450.
    for (size_t i = 0; i < std::size(kCellKinds); ++i)
        popup->listItemIngameBuySlot.emplace_back(
            MakeCell(w, cells->transform(), kCellKinds[i], {-330.0f + 220.0f * static_cast<float>(i), 0}));

    RectTransform* selected = Group(w, p, "Selected", {900, 480}, {0, 20});
    engine::Transform& s = selected->transform();
    popup->iconItemSelected = MakeFittedPicture(w, s, "Icon", {220, 220}, {-230, 60}, "");
    popup->txtItemName = MakeLabel(w, s, "Name", {-230, -100}, {400, 60}, 40, "");
    popup->txtAmount = MakeLabel(w, s, "Amount", {-230, -160}, {200, 50}, 36, "0");
    // Filled by MakeSoundButton with the button's own label, which becomes the popup's price text.
    engine::Text* priceLabel = nullptr;
    engine::Button* priceButton = MakeSoundButton(w, s, "PriceButton", {200, 70}, {300, 100}, "", &priceLabel);
    MakeFittedPicture(w, priceButton->transform(), "DiamondIcon", {60, 60}, {-90, 0}, kDiamondSprite);
    // Makes room for the diamond: the icon covers x -120 to -60, and the label, 180 wide around
    // 40, covers -50 to 130.
    if (auto* rt = priceLabel->gameObject().GetComponent<RectTransform>()) {
        rt->SetSizeDelta({180, 100});
        rt->SetAnchoredPosition({40, 0});
    }
    popup->buyDiamondBtn = priceButton;
    popup->txtPriceDiamond = priceLabel;
    engine::Button* adsButton = MakeSoundButton(w, s, "AdsButton", {200, -70}, {300, 100}, "Free (ad)");
    adsButton->gameObject().GetComponent<engine::Image>()->SetColor(kAdsColor);
    popup->buyAdsBtn = adsButton;

    RectTransform* slots = Group(w, p, "EquipSlots", {900, 300}, {0, -430});
    MakeLabel(w, slots->transform(), "Caption", {0, 150}, {600, 50}, 34, "EQUIPPED");
    // Centres fall at x -260, 0 and 260. The spacing is written for three slots; another
    // kEquipSlotCount would leave the row off centre.
    for (int i = 0; i < ShopItemIngamePopupTemplate::kEquipSlotCount; ++i)
        popup->listItemIngameEquipSlot.emplace_back(
            MakeSlot(w, slots->transform(), i, {-260.0f + 260.0f * static_cast<float>(i), 0}));

    // Last child: drawn over the whole popup while the opening plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RegisterShopItemIngamePopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(ShopItemIngamePopupTemplate::kPath), BuildShopItemIngamePopup);
}
