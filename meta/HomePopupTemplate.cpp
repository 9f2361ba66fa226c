/*
 * Builds the home view as a tree of objects in code and registers that recipe under the path the
 * battle menu uses. BuildHomeView makes the root and its HomePopup first, because the section
 * builders hang their parts below the root and store the widgets the view needs in its fields. A
 * press on most buttons goes through ViewButton, whose listener calls one operation of the view.
 * The top bar differs: its buttons get no listener here and are handed to a CurrencyUIManager.
 * Sections are built in drawing order, later ones lying over earlier ones.
 */
#include "meta/HomePopupTemplate.h"

#include <string>

#include "battle_ui/GameplayMenuTemplate.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/CurrencyUIManager.h"
#include "meta/HomePopup.h"
#include "meta/StarterPackButtonController.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeFittedPicture;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

constexpr const char* kCoinSprite = "Sprites/Items/Coin";
// Shared by the diamond balance button and the price on the unlock button.
constexpr const char* kDiamondSprite = "Sprites/Items/Diamond";
constexpr engine::Color kBarColor{0.05f, 0.07f, 0.12f, 0.75f};
// The balance buttons lie over the scene's counters, which draw under the
// menus: a faint plate keeps the numbers readable.
constexpr engine::Color kBalanceColor{0.05f, 0.07f, 0.12f, 0.2f};
constexpr engine::Color kSideColor{0.16f, 0.32f, 0.62f, 0.95f};
constexpr engine::Color kOfferColor{0.85f, 0.35f, 0.2f, 1};
constexpr engine::Color kPlayColor{0.2f, 0.7f, 0.3f, 1};
constexpr engine::Color kHeroColor{0.55f, 0.3f, 0.75f, 1};
// With a height of 120 and a step of 145, 25 units stay free between two buttons of a column.
constexpr Vec2 kSideButton{190, 120};
// Distance between two buttons of a side column.
constexpr float kSideStep = 145;

// Both anchors go to one point, so `size` is the real size of the rect and not a margin added to
// the parent's. Returns its argument, so a Create call can be wrapped in one expression.
RectTransform* Rect(RectTransform* rt, Vec2 anchor, Vec2 position, Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// The component must not be null: it is used without a check.
RectTransform* RectOf(engine::Component* c) { return c->gameObject().GetComponent<RectTransform>(); }

// A full-width strip anchored at the top or the bottom, `height` high, its
// centre `offset` from that edge.
RectTransform* Strip(engine::World& w, engine::Transform& parent, const char* name, bool top, float offset,
                     float height) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    // Anchor heights run from 0 at the parent's bottom to 1 at its top.
    const float y = top ? 1.0f : 0.0f;
    rt->SetAnchors({0, y}, {1, y});
    // The anchors already span the parent's width, so a width delta of 0 means exactly as wide as
    // the parent.
    rt->SetSizeDelta({0, height});
    // Callers give the offset as a distance inwards from the edge. Since y grows upwards, it is
    // negated at the top: the top bar's 100 becomes -100, the bottom row's 470 stays 470.
    rt->SetAnchoredPosition({0, top ? -offset : offset});
    return rt;
}

// A button that runs one operation of the view.
template <class Action>
engine::Button* ViewButton(engine::World& w, engine::Transform& parent, std::string name, Vec2 position, Vec2 size,
                           std::string label, HomePopup& view, Action action, engine::Text** labelOut = nullptr) {
    engine::Button* button = MakeSoundButton(w, parent, std::move(name), position, size, std::move(label), labelOut);
    // The listener outlives this call, so it holds a Ref and its own copy of the action. The test
    // of the Ref makes a press do nothing once the view is gone.
    button->onClick.AddListener([self = engine::Ref<HomePopup>(&view), action] {
        if (self) action(*self);
    });
    return button;
}

engine::Button* SideButton(engine::World& w, engine::Transform& column, const char* name, int row, const char* label,
                           HomePopup& view, void (HomePopup::*operation)()) {
    // Rows count downwards from the column's origin: row 0 sits on it, row 3 at -435.
    engine::Button* button = ViewButton(w, column, name, {0, -kSideStep * static_cast<float>(row)}, kSideButton, label,
                                        view, [operation](HomePopup& v) { (v.*operation)(); });
    button->GetComponent<engine::Image>()->SetColor(kSideColor);
    // The caption is found by its child name "Text"; without such a child the button is still
    // built and only the font size is left alone.
    if (auto* text = button->transform().Find("Text")) text->gameObject().GetComponent<engine::Text>()->SetFontSize(36);
    return button;
}

// A balance button of the top bar: its icon on the left and a "+" on the
// right; the scene's counter draws the number over its middle.
engine::Button* BalanceButton(engine::World& w, engine::Transform& bar, const char* name, float x, const char* icon) {
    // Made without a listener, since the caller hands the button to the CurrencyUIManager. The
    // label is empty because the number comes from the scene's counter.
    engine::Button* button = MakeSoundButton(w, bar, name, {x, 0}, {360, 90}, "");
    button->GetComponent<engine::Image>()->SetColor(kBalanceColor);
    // The icon covers -175 to -105 and the "+" below covers 115 to 175 of a button reaching from
    // -180 to 180, so the middle stays free for the number.
    MakeFittedPicture(w, button->transform(), "Icon", {70, 70}, {-140, 0}, icon);
    MakeLabel(w, button->transform(), "Plus", {145, 0}, {60, 80}, 56, "+")->SetColor({0.5f, 1, 0.5f, 1});
    return button;
}

void BuildTopBar(engine::World& w, engine::Transform& root) {
    // At the height of the scene's balance counters (100 units below the top).
    RectTransform* bar = Strip(w, root, "TopBar", true, 100, 100);
    auto* currency = bar->gameObject().AddComponent<CurrencyUIManager>();
    // The two balance buttons cover -400 to -40 and 40 to 400, and the settings button starts at
    // 420, so none overlaps another.
    currency->coinButton = BalanceButton(w, bar->transform(), "CoinButton", -220, kCoinSprite);
    currency->diamondButton = BalanceButton(w, bar->transform(), "DiamondButton", 220, kDiamondSprite);
    engine::Button* settings = MakeSoundButton(w, bar->transform(), "SettingButton", {470, 0}, {100, 90}, "=");
    settings->GetComponent<engine::Image>()->SetColor(kBarColor);
    currency->settingButton = settings;
}

void BuildWorldRow(engine::World& w, engine::Transform& root, HomePopup& view) {
    RectTransform* row = Strip(w, root, "WorldRow", true, 235, 120);
    view.worldObject = &row->gameObject();
    // Both sprite names must be in the view before the arrows are made, because the lambda below
    // reads one of them back from it.
    view.arrowAvailable = std::string(HomePopupTemplate::kArrowAvailable);
    view.arrowNotAvailable = std::string(HomePopupTemplate::kArrowNotAvailable);
    auto arrow = [&](const char* name, float x, bool next) {
        // `next` is captured by value here, as the listener runs long after this function has
        // returned. The outer lambda may capture by reference because it is only called below.
        engine::Button* button = ViewButton(w, row->transform(), name, {x, 0}, {110, 110}, "", view,
                                            [next](HomePopup& v) { v.SelectWorld(next); });
        auto* image = button->GetComponent<engine::Image>();
        image->SetColor({1, 1, 1, 1});
        // Both arrows start out as not available; this recipe does not look at which worlds can be
        // reached.
        image->SetSprite(view.arrowNotAvailable);
        image->SetPreserveAspect(true);
        if (!next) button->transform().SetLocalScale({-1, 1, 1});  // the same arrow, pointing back
        return button;
    };
    view.preWorldBtn = arrow("PrevWorldButton", -260, false);
    // The display image is the button's own image, not a child, so a sprite set through this field
    // changes the button itself.
    view.preWorldDisplayImage = view.preWorldBtn->GetComponent<engine::Image>();
    view.nextWorldBtn = arrow("NextWorldButton", 260, true);
    view.nextWorldDisplayImage = view.nextWorldBtn->GetComponent<engine::Image>();
    RectTransform* plate = RectTransform::Create(w, "Plate", &row->transform());
    plate->SetSizeDelta({360, 96});
    auto* plateImage = plate->gameObject().AddComponent<engine::Image>();
    plateImage->SetColor(kBarColor);
    // The plate is only a backdrop and must not take taps.
    plateImage->SetRaycastTarget(false);
    // Made after the plate and with its size, so the text draws on top of it.
    view.worldText = MakeLabel(w, row->transform(), "WorldText", {0, 0}, {360, 96}, 52, "WORLD");
}

void BuildColumns(engine::World& w, engine::Transform& root, HomePopup& view) {
    // Each column's origin is its first button; the others follow below it.
    RectTransform* left = Rect(RectTransform::Create(w, "LeftColumn", &root), {0, 1}, {120, -430}, {200, 0});
    // The column has no height, so its origin is also its centre, and row 4 lies 430 + 580 = 1010
    // below the top edge. Row numbers must differ within a column, or two buttons would cover each
    // other.
    SideButton(w, left->transform(), "StoreButton", 0, "STORE", view, &HomePopup::ShopIAPClick);
    SideButton(w, left->transform(), "ItemShopButton", 1, "ITEMS", view, &HomePopup::ShopItemIngameButtonClick);
    SideButton(w, left->transform(), "AchievementButton", 2, "GOALS", view, &HomePopup::AchievementButtonClick);
    SideButton(w, left->transform(), "DailyButton", 3, "DAILY", view, &HomePopup::ShowDaily);
    SideButton(w, left->transform(), "SpinButton", 4, "SPIN", view, &HomePopup::OnSpinClick);

    // Mirrors the left column: anchored to the right edge, with the x offset negated.
    RectTransform* right = Rect(RectTransform::Create(w, "RightColumn", &root), {1, 1}, {-120, -430}, {200, 0});
    engine::Button* offer =
        SideButton(w, right->transform(), "StarterPackButton", 0, "OFFER", view, &HomePopup::StarterPackBtnClick);
    // Replaces the colour that SideButton has just set, so it has to come after that call.
    offer->GetComponent<engine::Image>()->SetColor(kOfferColor);
    // The caption moves up by 18 to make room for the countdown, which covers -54 to -10 in the
    // lower half of the button.
    if (auto* text = offer->transform().Find("Text")) RectOf(text->gameObject().GetComponent<engine::Text>())->SetAnchoredPosition({0, 18});
    auto* countdown = offer->gameObject().AddComponent<StarterPackButtonController>();
    countdown->timeText = MakeLabel(w, offer->transform(), "Time", {0, -32}, {190, 44}, 28, "");
    view.starterPackBtn = &offer->gameObject();
    SideButton(w, right->transform(), "PersonalButton", 1, "DEALS", view, &HomePopup::PersonalButtonClick);
    SideButton(w, right->transform(), "BossListButton", 2, "BOSSES", view, &HomePopup::BossListBtnClick);
    SideButton(w, right->transform(), "DecorButton", 3, "DECOR", view, &HomePopup::DecorClick);
    SideButton(w, right->transform(), "SelectLevelButton", 4, "LEVELS", view, &HomePopup::SelectLevelClick);
}

void BuildBottomRow(engine::World& w, engine::Transform& root, HomePopup& view) {
    RectTransform* row = Strip(w, root, "BottomRow", false, 470, 180);

    // The play button's highlight plays behind it.
    RectTransform* fx = RectTransform::Create(w, "PlayFx", &row->transform());
    // Larger than the 480 by 160 button, so 30 units show at each side and 20 above and below.
    // Being created before the button puts it behind.
    fx->SetSizeDelta({540, 200});
    auto* skeleton = fx->gameObject().AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonDataName = std::string(HomePopupTemplate::kPlayFxSkeleton);
    view.fxButtonPlaySkeleton = skeleton;
    engine::Text* caption = nullptr;
    // The caption pointer is filled through the last argument and used unchecked just below.
    engine::Button* play = ViewButton(w, row->transform(), "PlayButton", {0, 0}, {480, 160}, "LEVEL", view,
                                      [](HomePopup& v) { v.Play(); }, &caption);
    play->GetComponent<engine::Image>()->SetColor(kPlayColor);
    caption->SetFontSize(72);
    view.levelBtnPlayText = caption;

    // The roster, opened on the first hero of the roster order.
    engine::Button* hero = ViewButton(w, row->transform(), "CharacterButton", {-385, 0}, {220, 160}, "", view,
                                      [](HomePopup& v) { v.CharacterBtnClick(0); });
    hero->GetComponent<engine::Image>()->SetColor(kHeroColor);
    // The first hero as the roster shows it, in the skin it wears.
    const GameData* data = GameData::I();
    // Stays null without progress or without a roster entry for character 0.
    const CharConfig* first = data ? data->GetConfigCharaterById(0) : nullptr;
    // The figure is optional: when no skeleton is known, the button is built with its label alone.
    if (first && !first->skeletonDataAsset.empty()) {
        // A skeleton stands on its origin: the feet near the bottom edge,
        // small enough to stay on the button.
        RectTransform* figure = Rect(RectTransform::Create(w, "Figure", &hero->transform()), {0.5f, 0.5f}, {0, -72},
                                     {110, 110});
        figure->transform().SetLocalScale({0.55f, 0.55f, 1});
        auto* skeleton = figure->gameObject().AddComponent<engine::SkeletonGraphic>();
        skeleton->skeletonDataName = first->skeletonDataAsset;
        // Read once, while the view is built: skin 3 gives the skin name "B3".
        skeleton->initialSkinName = "B" + std::to_string(data->GetSkinByIdCharacter(0));
    }
    // Added after the figure, so the label stays readable where the two meet.
    MakeLabel(w, hero->transform(), "Label", {0, 52}, {220, 50}, 36, "HEROES");
    view.characterButton = hero;

    // Mirrors the hero button at the other side; each leaves 35 units to the play button.
    engine::Button* unlock = ViewButton(w, row->transform(), "UnlockCharacterButton", {385, 0}, {220, 160}, "", view,
                                        [](HomePopup& v) { v.ButtonUnlockCharacterClick(); });
    unlock->GetComponent<engine::Image>()->SetColor(kHeroColor);
    MakeLabel(w, unlock->transform(), "Label", {0, 38}, {220, 50}, 34, "NEW HERO");
    MakeFittedPicture(w, unlock->transform(), "DiamondIcon", {56, 56}, {-55, -28}, kDiamondSprite);
    // Starts empty, as the price is not known to this recipe; the view gets the text to fill in.
    view.diamondPriceUnlockCharacterText = MakeLabel(w, unlock->transform(), "Price", {30, -28}, {130, 60}, 44, "");
    view.unlockCharacterButton = unlock;
}

void BuildHeroCards(engine::World& w, engine::Transform& root) {
    // Covers 20 to 350 above the bottom edge, which leaves 30 units to the bottom row starting at
    // 380.
    RectTransform* band = Rect(RectTransform::Create(w, "HeroCards", &root), {0.5f, 0}, {0, 185}, {1040, 330});
    engine::Templates& templates = w.engine().templates();
    // Looked up when the view is built, not when its recipe is registered. The card list must be
    // registered by then, or the band stays empty.
    if (templates.Has(HomePopupTemplate::kHeroCardListPath))
        templates.Instantiate(HomePopupTemplate::kHeroCardListPath, &band->transform());
}

void BuildTutorial(engine::World& w, engine::Transform& root, HomePopup& view) {
    RectTransform* overlay = RectTransform::Create(w, "TutSelectSkin", &root);
    overlay->Stretch();
    overlay->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});  // takes the other taps
    // Covers 620 to 820 above the bottom edge, clear of the bottom row, which ends at 560.
    RectTransform* hint = Strip(w, overlay->transform(), "Hint", false, 720, 200);
    MakeLabel(w, hint->transform(), "Text", {-120, 0}, {760, 120}, 48, "Give your hero the new skin!");
    // The hand shares the hero button's x of -385 and reaches down to 525, just over that button's
    // top edge at 550, so it points at what to tap.
    MakeFittedPicture(w, hint->transform(), "Hand", {110, 130}, {-385, -130}, "Sprites/UI/Hand");
    // Built hidden; the view keeps the object so that it can show it later.
    overlay->gameObject().SetActive(false);
    view.tutSelectSkinObject = &overlay->gameObject();
}

engine::GameObject* BuildHomeView(engine::World& w) {
    RectTransform* root = RectTransform::Create(w, "HomeView");
    root->Stretch();
    auto* view = root->gameObject().AddComponent<HomePopup>();
    engine::Transform& r = root->transform();
    BuildHeroCards(w, r);
    BuildWorldRow(w, r, *view);
    BuildColumns(w, r, *view);
    BuildBottomRow(w, r, *view);
    BuildTopBar(w, r);
    // Last: over the whole view while it shows; the hero button is lifted
    // above it by the tutorial.
    BuildTutorial(w, r, *view);
    return &root->gameObject();
}

}  // namespace

// Only stores the recipe. Nothing is created until the path is instantiated, so templates used
// inside the view may still be registered after this call.
void RegisterHomePopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(GameplayMenuTemplate::kHomeViewPath), BuildHomeView);
}
