/*
 * Builds the object tree of the hero roster popup in code and registers the builder under the
 * template's path. The builder makes the root, the dim and the panel, then one helper per section
 * adds its controls, stores them in the popup's fields and ties the buttons to popup operations by
 * name. The order of the helpers matters: later children draw over earlier ones, so the lock cover
 * has to follow the upgrade row, and the tutorial needs the select button to exist. Texts and
 * prices are placeholders, and controls that share a place rely on the popup to show the right
 * one.
 */
#include "meta/CharacterPopupTemplate.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/CharacterPopup.h"
#include "meta/ItemCharacterUI.h"
#include "meta/ItemSkinCharacterUi.h"

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

// A figure in a canvas measures its pictures in canvas units (their pixels,
// about 430 tall, centred on the figure); this scale fits it in its frame.
constexpr float kFigureScale = 1.8f;
// Sections are placed from the panel's centre, so x runs from -520 to 520 and y from -920 to 920;
// the title at y 860 is near the top and the roster at -690 near the bottom.
constexpr Vec2 kPanelSize{1040, 1840};
// Sets both how many cells are made and the width of the scrolled content: 10 x 192 = 1920.
constexpr int kRosterCells = 10;
constexpr float kRosterCellSize = 176;
// The cell's 176 plus a gap of 16, which is just room for the 8-wide borders of two neighbours.
constexpr float kRosterCellStep = 192;
// Cells follow each other every 220 units (kSkinCellHeight), so 20 remain between them, and the
// 300-wide column leaves 50 on each side.
constexpr float kSkinCellSize = 200;

constexpr Color kCoinColour{0.93f, 0.7f, 0.15f, 1};
constexpr Color kDiamondColour{0.2f, 0.7f, 0.95f, 1};
constexpr Color kAdColour{0.3f, 0.75f, 0.3f, 1};
constexpr Color kSelectedColour{0.45f, 0.45f, 0.5f, 1};
constexpr Color kCellColour{0.22f, 0.26f, 0.4f, 1};
constexpr Color kHighlight{1, 0.85f, 0.2f, 1};

// The operation is found by name when the button is clicked, so the string must match the popup's
// spelling exactly ("PreCharater", "DiamonBuySkin"); the compiler does not catch a mismatch. `arg`
// stays empty for operations without a parameter.
void Bind(engine::Button& button, engine::Object& target, std::string operation, engine::OperationArg arg = {}) {
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), std::move(arg), false});
}

// Leaves anchors and pivot as Create sets them; a rect that has to hang from an edge, such as a
// cell or the skin column, sets its own.
RectTransform* Rect(engine::World& w, const std::string& name, engine::Transform& parent, Vec2 position, Vec2 size) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// `raycast` decides whether the image catches taps: true for cells, scroll backgrounds and covers,
// false for decoration, which would otherwise take the tap meant for the button under it.
engine::Image* Fill(RectTransform& rt, Color colour, bool raycast) {
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(raycast);
    return image;
}

// A stretched, untappable child image: frames, badges and covers of a cell.
engine::GameObject* Overlay(engine::World& w, const std::string& name, engine::Transform& parent, Color colour) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    rt->Stretch();
    Fill(*rt, colour, false);
    return &rt->gameObject();
}

// A hero icon is a tall strip with the head at its top (62 x 428 pixels):
// a square window shows the head, twice its size.
constexpr Vec2 kIconStrip{62, 428};
// Strip pixels that fit across the window. This is more than the strip's width of 62, so the head
// is shown whole with 6.5 pixels to spare on each side.
constexpr float kIconHeadPixels = 75;

// Returns the picture inside the mask and not the window, since the picture is what a cell's
// `icon` field holds.
engine::Image* HeadIcon(engine::World& w, engine::Transform& parent, float window) {
    RectTransform* frame = Rect(w, "IconWindow", parent, {0, 0}, {window, window});
    frame->gameObject().AddComponent<engine::RectMask>();
    // A skin cell's window of 150 gives a scale of 2 and a strip of 124 x 856; a roster cell's 130
    // gives about 1.73.
    const float scale = window / kIconHeadPixels;
    RectTransform* icon = RectTransform::Create(w, "Icon", &frame->transform());
    // Anchor and pivot both sit at the top centre, so the strip hangs from the window's upper edge
    // and the mask cuts off everything below the head.
    icon->SetAnchors({0.5f, 1}, {0.5f, 1});
    icon->SetPivot({0.5f, 1});
    icon->SetSizeDelta({kIconStrip.x * scale, kIconStrip.y * scale});
    icon->SetAnchoredPosition({0, 0});
    auto* image = Fill(*icon, {1, 1, 1, 1}, false);
    image->SetPreserveAspect(true);
    return image;
}

// A border of four bars just outside `parent`: the highlight of a cell.
engine::GameObject* Border(engine::World& w, const std::string& name, engine::Transform& parent, Color colour) {
    constexpr float kWidth = 8;
    RectTransform* frame = RectTransform::Create(w, name, &parent);
    frame->Stretch();
    // Pushes the frame 8 units past the parent on every side, so a 200-wide cell gets a 216-wide
    // frame and the bars do not cover its picture.
    frame->SetOffsetMin({-kWidth, -kWidth});
    frame->SetOffsetMax({kWidth, kWidth});
    // Each bar stretches along one axis, where its anchors differ and its size is 0, and is kWidth
    // thick along the other.
    struct Bar {
        Vec2 min, max, size;
    } bars[] = {{{0, 1}, {1, 1}, {0, kWidth}},
                {{0, 0}, {1, 0}, {0, kWidth}},
                {{0, 0}, {0, 1}, {kWidth, 0}},
                {{1, 0}, {1, 1}, {kWidth, 0}}};
    for (const Bar& b : bars) {
        RectTransform* bar = RectTransform::Create(w, "Bar", &frame->transform());
        bar->SetAnchors(b.min, b.max);
        // On the axis where both anchors coincide the pivot takes that same edge, so the bar grows
        // inward from the frame's edge. The top bar has min.y = max.y = 1 and so pivot {0.5, 1}:
        // it hangs 8 units down and ends at the cell's own edge.
        bar->SetPivot({b.min.x == b.max.x ? b.min.x : 0.5f, b.min.y == b.max.y ? b.min.y : 0.5f});
        bar->SetSizeDelta(b.size);
        bar->SetAnchoredPosition({0, 0});
        Fill(*bar, colour, false);
    }
    return &frame->gameObject();
}

engine::Button* ColouredButton(engine::World& w, engine::Transform& parent, const std::string& name, Vec2 position,
                               Vec2 size, const std::string& label, Color colour, engine::Text** labelOut = nullptr) {
    engine::Text* text = nullptr;
    engine::Button* button = MakeSoundButton(w, parent, name, position, size, label, &text);
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->SetColor(colour);
    // Half the button's height, capped at 44: a button 60 tall would get 30, while 100 and 130
    // both reach the cap.
    text->SetFontSize(std::min(size.y * 0.5f, 44.0f));
    if (labelOut) *labelOut = text;
    return button;
}

// A priced button: its caption in the upper half, the price below.
engine::Button* PriceButton(engine::World& w, engine::Transform& parent, const std::string& name, Vec2 position,
                            const std::string& caption, Color colour, engine::Text** captionOut,
                            engine::Text** priceOut) {
    const Vec2 size{300, 130};
    engine::Button* button = ColouredButton(w, parent, name, position, size, "", colour);
    // The button's own empty label is switched off in favour of the two below. This comes before
    // they are added, so the search can find no other text.
    if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) text->gameObject().SetActive(false);
    // The two labels meet without overlapping: the caption covers y -2 to 58 and the price -58 to
    // -2, inside the button's -65 to 65.
    engine::Text* top = MakeLabel(w, button->transform(), "Caption", {0, 28}, {290, 60}, 40, caption);
    engine::Text* price = MakeLabel(w, button->transform(), "Price", {0, -30}, {290, 56}, 38, "0");
    if (captionOut) *captionOut = top;
    if (priceOut) *priceOut = price;
    return button;
}

// A group of buttons shown or hidden together.
engine::GameObject* Group(engine::World& w, const std::string& name, engine::Transform& parent, float y) {
    // As wide as the panel and centred on it, so a button's x inside a group is also its x on the
    // panel. The buy-skin, select-skin and buy-hero groups all sit at y -265, so showing two of
    // them together would overlap their buttons.
    return &Rect(w, name, parent, {0, y}, {kPanelSize.x, 140})->gameObject();
}

// No tap is bound here, unlike in MakeSkinCell: the popup adds the roster cells' listeners in
// OnCreate and removes them in OnRemove.
ItemCharacterUI* MakeRosterCell(engine::World& w, engine::Transform& content, int position) {
    RectTransform* rt = RectTransform::Create(w, "Hero" + std::to_string(position), &content);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetSizeDelta({kRosterCellSize, kRosterCellSize});
    // Measured from the content's left edge: cell 0 is centred at 96 and cell 9 at 1824, so the
    // last one ends at 1912, inside the 1920-wide content.
    rt->SetAnchoredPosition({kRosterCellStep / 2 + kRosterCellStep * static_cast<float>(position), 0});
    Fill(*rt, kCellColour, true);
    auto* cell = rt->gameObject().AddComponent<ItemCharacterUI>();
    cell->button = rt->gameObject().AddComponent<engine::Button>();
    engine::GameObject* selected = Border(w, "Selected", rt->transform(), kHighlight);
    // The border and the `select` tint start hidden while the lock band starts visible, so an
    // owned hero's cell needs its lock switched off.
    selected->SetActive(false);
    cell->selected = selected;
    cell->icon = HeadIcon(w, rt->transform(), 130);
    RectTransform* lock = Rect(w, "Locked", rt->transform(), {0, -60}, {kRosterCellSize, 44});
    Fill(*lock, {0, 0, 0, 0.6f}, false);
    MakeLabel(w, lock->transform(), "Text", {0, 0}, {kRosterCellSize, 44}, 28, "LOCKED");
    cell->locked = &lock->gameObject();
    // Added last, so the tint lies over the icon and the lock; it catches no taps, which still
    // reach the cell's button.
    engine::GameObject* select = Overlay(w, "Select", rt->transform(), {1, 1, 1, 0.15f});
    select->SetActive(false);
    cell->select = select;
    return cell;
}

// `skin` is at once the cell's place in the column, its `indexskin` and the argument of SwapSkin,
// so cells have to be made in skin order starting from 0.
ItemSkinCharacterUi* MakeSkinCell(engine::World& w, engine::Transform& content, CharacterPopup& popup, int skin) {
    RectTransform* rt = RectTransform::Create(w, "Skin" + std::to_string(skin), &content);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetSizeDelta({kSkinCellSize, kSkinCellSize});
    // Measured down from the content's top: skin 0 is centred at -110 and skin 2 at -550. The step
    // is the constant the popup uses for the column's height, which keeps the two in agreement.
    rt->SetAnchoredPosition({0, -CharacterPopup::kSkinCellHeight / 2 - CharacterPopup::kSkinCellHeight * skin});
    Fill(*rt, kCellColour, true);
    auto* cell = rt->gameObject().AddComponent<ItemSkinCharacterUi>();
    cell->indexskin = skin;
    cell->button = rt->gameObject().AddComponent<engine::Button>();
    Bind(*cell->button, popup, "SwapSkin", skin);
    engine::GameObject* select = Border(w, "Select", rt->transform(), kHighlight);
    select->SetActive(false);
    cell->select = select;
    cell->icon = HeadIcon(w, rt->transform(), 150);
    RectTransform* lock = Rect(w, "Locked", rt->transform(), {0, -70}, {kSkinCellSize, 50});
    Fill(*lock, {0, 0, 0, 0.6f}, false);
    MakeLabel(w, lock->transform(), "Text", {0, 0}, {kSkinCellSize, 50}, 30, "LOCKED");
    cell->locked = &lock->gameObject();
    // The badge takes the upper left corner (x -100 to -10, y 53 to 97) and the tick the upper
    // right, so both can be shown at once. Both start hidden.
    RectTransform* free = Rect(w, "Free", rt->transform(), {-55, 75}, {90, 44});
    Fill(*free, kAdColour, false);
    MakeLabel(w, free->transform(), "Text", {0, 0}, {90, 44}, 28, "FREE");
    free->gameObject().SetActive(false);
    cell->freeImageObj = &free->gameObject();
    engine::Image* tick = FrameworkTemplates::MakeFittedPicture(w, rt->transform(), "Selected", {60, 60}, {70, 70},
                                                                "Sprites/UI/Tick");
    tick->gameObject().SetActive(false);
    cell->selected = &tick->gameObject();
    return cell;
}

// Makes an effect that stays still until played and then gives one burst: with a rate of 0 and no
// looping, each Play emits 24 particles and nothing more.
engine::ParticleSystem* MakeEffect(engine::World& w, const std::string& name, engine::Transform& parent, Vec2 at,
                                   Color colour) {
    RectTransform* rt = Rect(w, name, parent, at, {10, 10});
    auto* effect = rt->gameObject().AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->looping = false;
    // Runs on real time, so the effect still plays while the game's time is slowed or stopped.
    effect->useUnscaledTime = true;
    effect->burstCount = 24;
    effect->rateOverTime = 0;
    effect->startColor = colour;
    return effect;
}

void BuildPreview(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    // Covers x -430 to 130 of the panel, leaving the right side to the skin column, which starts
    // at 205.
    RectTransform* frame = Rect(w, "Preview", p, {-150, 330}, {560, 640});
    engine::Transform& f = frame->transform();

    // Made before the figure so that the portal on the ground is drawn behind it.
    RectTransform* ground = Rect(w, "GroundPortal", f, {0, -250}, {420, 110});
    popup.groundPortalBehideImage = Fill(*ground, {0.45f, 0.2f, 0.7f, 0.85f}, false);
    popup.portalWitchParticle = MakeEffect(w, "PortalEffect", f, {0, -220}, {0.7f, 0.4f, 1, 1});
    popup.portalWitchParticle->gameObject().SetActive(false);

    RectTransform* figure = RectTransform::Create(w, "Figure", &f);
    figure->SetSizeDelta({1, 1});
    figure->SetAnchoredPosition({0, -230});  // its feet, above the ground portal
    // The scale also applies to children: the extra head, placed 155 above the feet and 48 x 32 in
    // size, appears 279 above them at about 86 x 58.
    figure->transform().SetLocalScale({kFigureScale, kFigureScale, 1});
    popup.skeleton = figure->gameObject().AddComponent<engine::SkeletonGraphic>();
    // The Ak47's skin 3 wears an extra head.
    RectTransform* head = Rect(w, "AKHead", figure->transform(), {0, 155}, {48, 32});
    popup.aKHeadImage = Fill(*head, {1, 1, 1, 1}, false);
    popup.aKHeadImage->SetSprite("AKHead");
    popup.aKHeadSkeleton = head->gameObject().AddComponent<engine::SkeletonGraphic>();
    // Hidden by default, so other heroes and skins show no extra head unless the popup switches it
    // on.
    head->gameObject().SetActive(false);
    popup.AKHead = &head->gameObject();

    // The witch steps out of her portal behind this mask.
    popup.maskWitchCharacter = &Rect(w, "MaskWitch", f, {0, 0}, {560, 640})->gameObject();
    popup.maskWitchCharacter->SetActive(false);
    RectTransform* fade = Rect(w, "FadePortal", f, {0, 0}, {420, 600});
    popup.fadePortalWitchImage = Fill(*fade, {0.6f, 0.3f, 0.9f, 0.25f}, false);
    // Here the image component is disabled while its object stays active, so showing it takes
    // SetEnabled; the mask and the portal effect need SetActive on their objects.
    popup.fadePortalWitchImage->SetEnabled(false);
    // Added after the figure, so the burst is drawn in front of it.
    popup.upgradeParticle = MakeEffect(w, "UpgradeEffect", f, {0, -200}, {1, 0.9f, 0.3f, 1});

    // The arrows stand at the sides of the preview; the right one ends at x 205, exactly where the
    // skin column begins, so widening either makes them overlap.
    Bind(*ColouredButton(w, p, "PrevButton", {-470, 330}, {90, 180}, "<", kCellColour), popup, "PreCharater");
    Bind(*ColouredButton(w, p, "NextButton", {160, 330}, {90, 180}, ">", kCellColour), popup, "NextCharater");
}

void BuildSkinColumn(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    RectTransform* column = RectTransform::Create(w, "SkinColumn", &p);
    // With the pivot at the top, a change of height moves only the lower edge: the column stays at
    // y 785 and at its full 723 reaches down to 62, above the stats.
    column->SetPivot({0.5f, 1});
    column->SetSizeDelta({CharacterPopup::kSkinRowWidth, CharacterPopup::kSkinRowMaxHeight});
    column->SetAnchoredPosition({355, 785});
    Fill(*column, {0, 0, 0, 0.25f}, true);  // drags between the cells reach the scroll view
    column->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = column->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    RectTransform* content = RectTransform::Create(w, "Content", &column->transform());
    // Stretched across the column and fixed to its top, so the width of 0 set below means "as wide
    // as the column".
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // Room for the full set of cells, however many the hero uses; the popup hides the spare ones
    // and resizes the column, not this content.
    content->SetSizeDelta({0, CharacterPopup::kSkinCellHeight * CharacterPopupTemplate::kSkinCells});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    popup.scr = column;
    for (int skin = 0; skin < CharacterPopupTemplate::kSkinCells; ++skin)
        popup.listItemCharacterSkinUi.push_back(MakeSkinCell(w, content->transform(), popup, skin));
    // A starting value, the cell of skin 1, which needs kSkinCells to be at least 2. The popup may
    // point it at another cell when it is shown.
    popup.slotSkinClickTutorialObj = &popup.listItemCharacterSkinUi[1]->gameObject();
}

void BuildStats(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    RectTransform* stats = Rect(w, "Stats", p, {0, -60}, {960, 150});
    Fill(*stats, {0, 0, 0, 0.25f}, false);
    // Pairs a caption with the address of the popup field, so one loop can both make the label and
    // store it. A new stat needs a row here and a fresh look at the spacing below.
    struct Stat {
        const char* caption;
        engine::Ref<engine::Text>* field;
    };
    const Stat shown[] = {{"LEVEL", &popup.txtCharacterLevel},
                          {"HEALTH", &popup.txtHeath},
                          {"DAMAGE", &popup.txtDamage},
                          {"SPEED", &popup.txtSpeedShoot}};
    // Four columns centred at -360, -120, 120 and 360; with labels 230 wide, the step of 240
    // leaves 10 between them.
    float x = -360;
    for (const Stat& s : shown) {
        MakeLabel(w, stats->transform(), std::string(s.caption) + "Caption", {x, 35}, {230, 50}, 30, s.caption);
        *s.field = MakeLabel(w, stats->transform(), s.caption, {x, -25}, {230, 64}, 46, "?");
        x += 240;
    }
}

void BuildButtons(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    popup.txtAvailableSkinInfo = MakeLabel(w, p, "AvailableSkinInfo", {0, -175}, {900, 60}, 40, "");
    // Shares its place with the skin info text above, so only one of the two can be read at a
    // time.
    RectTransform* notAvailable = Rect(w, "NotAvailable", p, {0, -175}, {700, 64});
    Fill(*notAvailable, {0.5f, 0.15f, 0.15f, 0.8f}, false);
    MakeLabel(w, notAvailable->transform(), "Text", {0, 0}, {700, 64}, 38, "NOT AVAILABLE YET");
    popup.objNotAvalable = &notAvailable->gameObject();
    // Lies on the same row, y -265, as the three button groups below, so it is meant to stand in
    // for them and not beside them.
    RectTransform* infoLock = Rect(w, "InfoLock", p, {0, -265}, {900, 90});
    Fill(*infoLock, {0, 0, 0, 0.4f}, false);
    popup.txtUnlockAt = MakeLabel(w, infoLock->transform(), "UnlockAt", {0, 0}, {880, 80}, 40, "");
    popup.objInfoLock = &infoLock->gameObject();

    engine::GameObject* buySkin = Group(w, "BuySkin", p, -265);
    // Takes the captions that no popup field keeps.
    engine::Text* ignored = nullptr;
    // Reused by both price buttons, so each result has to be stored in its field before the next
    // call overwrites it.
    engine::Text* caption = nullptr;
    engine::Text* price = nullptr;
    popup.btnBuySkinCoin = PriceButton(w, buySkin->transform(), "CoinButton", {0, 0}, "BUY SKIN", kCoinColour,
                                       &caption, &price);
    popup.buySkinCoinBtnText = caption;
    popup.txtPriceCoinBuySkin = price;
    // 330 is a button's width of 300 plus a gap of 30; the button ends at x 480, still inside the
    // panel's 520.
    popup.btnBuySkinDiamond = PriceButton(w, buySkin->transform(), "DiamondButton", {330, 0}, "BUY SKIN",
                                          kDiamondColour, &caption, &price);
    popup.buySkinDiamondBtnText = caption;
    popup.txtPriceDiamonBuySkin = price;
    engine::Text* adLabel = nullptr;
    // Stands exactly where the coin button does, so the popup must show one or the other; with
    // both active, this one covers the coin button because it is added later.
    popup.btnBuySkinAds = ColouredButton(w, buySkin->transform(), "AdButton", {0, 0}, {300, 130}, "GET SKIN", kAdColour,
                                         &adLabel);
    popup.buySkinAdsBtnText = adLabel;
    Bind(*popup.btnBuySkinCoin, popup, "CoinBuySkin");
    Bind(*popup.btnBuySkinDiamond, popup, "DiamonBuySkin");
    Bind(*popup.btnBuySkinAds, popup, "AdsBuySkin");
    popup.listBtnBuySkin = buySkin;

    engine::GameObject* selectSkin = Group(w, "SelectSkin", p, -265);
    popup.btnSelectSkin = ColouredButton(w, selectSkin->transform(), "SelectButton", {0, 0}, {300, 120}, "SELECT",
                                         kAdColour);
    // Lies on top of the select button and has no operation bound: turned off for taps, it only
    // tells the player that the skin is already worn.
    popup.btnSelectedSkin = ColouredButton(w, selectSkin->transform(), "SelectedButton", {0, 0}, {300, 120},
                                           "SELECTED", kSelectedColour);
    popup.btnSelectedSkin->SetInteractable(false);
    Bind(*popup.btnSelectSkin, popup, "SelectSkinButtonClick");
    popup.listBtnSelectSkin = selectSkin;

    engine::GameObject* buyCharacter = Group(w, "BuyCharacter", p, -265);
    engine::Text* unlockPrice = nullptr;
    popup.btnBuyCharacterDiamond = PriceButton(w, buyCharacter->transform(), "DiamondButton", {0, 0}, "UNLOCK",
                                               kDiamondColour, &ignored, &unlockPrice);
    popup.txtPriceDiamondBuyCharacter = unlockPrice;
    Bind(*popup.btnBuyCharacterDiamond, popup, "DiamondBuyCharacter");
    popup.listBtnBuyCharacter = buyCharacter;

    // On a row of its own, so upgrades can be offered together with the skin buttons above. The
    // coin and diamond buttons cover x -320 to -20 and 20 to 320.
    engine::GameObject* upgrade = Group(w, "Upgrade", p, -430);
    engine::Text* coinPrice = nullptr;
    engine::Text* diamondPrice = nullptr;
    popup.btnUpgradeCoin = PriceButton(w, upgrade->transform(), "CoinButton", {-170, 0}, "UPGRADE", kCoinColour,
                                       &ignored, &coinPrice);
    popup.txtPriceCoinUpgradeChar = coinPrice;
    popup.btnUpgradeDiamond = PriceButton(w, upgrade->transform(), "DiamondButton", {170, 0}, "UPGRADE",
                                          kDiamondColour, &ignored, &diamondPrice);
    popup.txtPriceDiamonUpgradeChar = diamondPrice;
    // Takes the coin button's place, as the ad button of the skin row does, so the two must not be
    // shown together.
    popup.btnUpgradeAds = ColouredButton(w, upgrade->transform(), "AdButton", {-170, 0}, {300, 130}, "UPGRADE (AD)",
                                         kAdColour);
    Bind(*popup.btnUpgradeCoin, popup, "CoinUpgrade");
    Bind(*popup.btnUpgradeDiamond, popup, "DiamonUpGrade");
    Bind(*popup.btnUpgradeAds, popup, "AdsUpgrade");
}

// Over a hero not owned: a badge on the preview and a cover over the
// upgrade row, so its upgrade buttons take no taps.
void BuildLocked(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    // An empty rect at the panel's centre: its children keep panel coordinates, and switching this
    // one object shows or hides the badge and the cover together.
    RectTransform* locked = Rect(w, "Locked", p, {0, 0}, {0, 0});
    RectTransform* badge = Rect(w, "LockBadge", locked->transform(), {-150, 40}, {300, 70});
    Fill(*badge, {0, 0, 0, 0.6f}, false);
    MakeLabel(w, badge->transform(), "Text", {0, 0}, {300, 70}, 40, "LOCKED");
    // 720 x 150 over buttons that span 640 x 130, so no edge of them is left to tap. If the
    // upgrade row moves, this has to move with it.
    RectTransform* cover = Rect(w, "UpgradeCover", locked->transform(), {0, -430}, {720, 150});
    // Catching taps is what blocks the buttons, and it works only because this is added after
    // BuildButtons and so lies in front of them.
    Fill(*cover, {0.05f, 0.05f, 0.1f, 0.8f}, true);
    MakeLabel(w, cover->transform(), "Text", {0, 0}, {700, 140}, 36, "Unlock the hero to upgrade");
    popup.objOnlocked = &locked->gameObject();
}

void BuildRoster(engine::World& w, engine::Transform& p, CharacterPopup& popup) {
    // The window is 980 wide against 1920 of content, so about five heroes are visible at once.
    RectTransform* row = Rect(w, "Roster", p, {0, -690}, {980, 220});
    Fill(*row, {0, 0, 0, 0.3f}, true);  // drags between the cells reach the scroll view
    auto* scroll = row->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    RectTransform* viewport = RectTransform::Create(w, "Viewport", &row->transform());
    viewport->Stretch();
    viewport->gameObject().AddComponent<engine::RectMask>();
    scroll->SetViewport(viewport);
    RectTransform* content = RectTransform::Create(w, "Content", &viewport->transform());
    // The pivot on the left edge and the x of -490, half the row's 980, start the content flush
    // with the window's left side, showing hero 0 first.
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({kRosterCellStep * kRosterCells, 200});
    content->SetAnchoredPosition({-490, 0});
    scroll->SetContent(content);
    popup.scrollRectCharacter = scroll;
    popup.contentCharacter = content;
    // The index in this list is the roster position, which the popup passes to the cell's
    // SetUpStart and to CharacterClickBtn.
    for (int i = 0; i < kRosterCells; ++i) popup.listItemCharacterUi.push_back(MakeRosterCell(w, content->transform(), i));
}

// `root` is the panel at the only call, so the overlay stretches over the panel and not over the
// whole screen.
void BuildTutorial(engine::World& w, engine::Transform& root, CharacterPopup& popup) {
    RectTransform* overlay = RectTransform::Create(w, "TutorialSelectSkin", &root);
    overlay->Stretch();
    // Catches the taps for everything beneath, so the control the player should press has to be
    // raised above it; the popup does that with kTutorialSortingOrder.
    Fill(*overlay, {0, 0, 0, 0.55f}, true);
    MakeLabel(w, overlay->transform(), "Hint", {0, 860}, {900, 80}, 44, "Wear your new skin!");
    // Left active under the hidden overlay, so this hand appears as soon as the overlay is shown.
    engine::Image* hand1 = FrameworkTemplates::MakeFittedPicture(w, overlay->transform(), "Hand1", {120, 120},
                                                                 {-60, -60}, "Sprites/UI/Hand");
    popup.hand1TutorialSelectSkinObj = &hand1->gameObject();
    // A child of the select button and not of the overlay, so it follows that button, and needs
    // its own switch: showing the overlay does not show it. BuildButtons must already have run, as
    // btnSelectSkin is dereferenced here.
    engine::Image* hand2 = FrameworkTemplates::MakeFittedPicture(w, popup.btnSelectSkin->transform(), "Hand2",
                                                                 {120, 120}, {120, -50}, "Sprites/UI/Hand");
    hand2->gameObject().SetActive(false);
    popup.hand2TutorialSelectSkinObj = &hand2->gameObject();
    overlay->gameObject().SetActive(false);
    popup.tutorialSelectSkinObj = &overlay->gameObject();
}

engine::GameObject* BuildCharacterPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<CharacterPopup>(w, "CharacterPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Made before the panel so that it lies behind it.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), kPanelSize);
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 860}, {700, 90}, 60, "HEROES");
    Bind(*ColouredButton(w, p, "CloseButton", {440, 860}, {110, 100}, "X", {0.75f, 0.25f, 0.25f, 1}), *popup,
         "Close");
    popup->txtNameSkin = MakeLabel(w, p, "NameSkin", {-150, 760}, {640, 70}, 54, "");
    popup->titleLevelCurrent = MakeLabel(w, p, "TitleLevel", {-150, 690}, {640, 56}, 40, "Level 1");

    // BuildLocked has to stay after BuildButtons, whose upgrade row it covers, and BuildTutorial
    // after all the other sections, since its overlay must lie over them and it uses the select
    // button.
    BuildPreview(w, p, *popup);
    BuildSkinColumn(w, p, *popup);
    BuildStats(w, p, *popup);
    BuildButtons(w, p, *popup);
    BuildLocked(w, p, *popup);
    BuildRoster(w, p, *popup);
    BuildTutorial(w, p, *popup);

    engine::GameObject* audio = w.CreateObject("Audio", &root->transform());
    popup->audioSource = audio->AddComponent<engine::AudioSource>();
    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

// Only stores the builder under the path; nothing is built here. It has to run before the popup is
// first asked for, because templates are looked up by that path.
void RegisterCharacterPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(CharacterPopupTemplate::kPath), BuildCharacterPopup);
}
