/*
 * Builds the object tree of a hero card in code and connects its parts to the fields of
 * UpgradeCharacter. Build works inside a staging block: it sets the card's roster position,
 * creates the picture, labels and buttons, hides the buttons and prepares a paused bounce before
 * staging ends. From then on the card's own refresh decides what is visible. Register stores a
 * recipe under kPath that builds a card without a parent at position 0.
 */
#include "meta/UpgradeCharacterTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/UpgradeCharacter.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

constexpr engine::Color kCardColor{0.12f, 0.15f, 0.25f, 0.95f};
constexpr engine::Color kCoinColor{0.93f, 0.62f, 0.12f, 1};
constexpr engine::Color kAdsColor{0.2f, 0.7f, 0.35f, 1};
constexpr engine::Color kDiamondColor{0.2f, 0.55f, 0.95f, 1};
constexpr engine::Color kCaptionColor{0.7f, 0.75f, 0.85f, 1};
// All five buttons share this spot and size, so two active at once would cover each other; the
// card's logic has to show them one at a time.
constexpr Vec2 kButtonSpot{0, -112};
constexpr Vec2 kButtonSize{200, 66};

engine::Text* Caption(engine::World& w, engine::Transform& parent, const char* name, Vec2 at, Vec2 size, float font,
                      std::string text) {
    engine::Text* label = MakeLabel(w, parent, name, at, size, font, std::move(text));
    label->SetColor(kCaptionColor);
    return label;
}

// A button on the card's button spot with a currency icon on its left and
// its price beside it; the price label is returned.
engine::Button* PriceButton(engine::World& w, engine::Transform& card, const char* name, engine::Color color,
                            const char* icon, engine::Text** price) {
    // The label is empty because the icon and the price label take its place.
    engine::Button* button = MakeSoundButton(w, card, name, kButtonSpot, kButtonSize, "");
    button->gameObject().GetComponent<engine::Image>()->SetColor(color);
    // The icon is 40 wide around -64, so it reaches from -84 to -44 on a button that spans -100 to
    // 100. These offsets do not follow kButtonSize and have to be adjusted by hand with it.
    FrameworkTemplates::MakeFittedPicture(w, button->transform(), "Icon", {40, 40}, {-64, 0}, icon);
    *price = MakeLabel(w, button->transform(), "Price", {22, 0}, {140, 60}, 30, "0");
    return button;
}

engine::Button* PlainButton(engine::World& w, engine::Transform& card, const char* name, engine::Color color,
                            const char* label) {
    engine::Button* button = MakeSoundButton(w, card, name, kButtonSpot, kButtonSize, label);
    button->gameObject().GetComponent<engine::Image>()->SetColor(color);
    return button;
}

// A card made this way has id 0, the first hero of the order. Another hero needs its position set
// before OnCreate runs, since the id is read just there.
engine::GameObject* BuildRecipe(engine::World& w) {
    return &UpgradeCharacterTemplate::Build(w, nullptr, 0)->gameObject();
}

}  // namespace

namespace UpgradeCharacterTemplate {

UpgradeCharacter* Build(engine::World& w, engine::Transform* parent, int position) {
    // Every path must reach EndStaging below; an early return in between would leave the staging
    // open.
    w.BeginStaging();
    RectTransform* root = RectTransform::Create(w, "UpgradeCharacter", parent);
    root->SetSizeDelta(kSize);
    root->gameObject().AddComponent<engine::Image>()->SetColor(kCardColor);
    auto* card = root->gameObject().AddComponent<UpgradeCharacter>();
    // OnCreate turns this position into the hero id, so it has to be set before staging ends.
    card->id = position;
    engine::Transform& c = root->transform();

    // The icons are whole-figure canvases (62 x 428) with the head in the
    // box (5, 19)-(59, 72) from the top left: the picture is scaled and
    // placed so that the head fills the avatar spot; the rest is clear.
    constexpr float kIconScale = 2;
    constexpr Vec2 kHeadSpot{0, 75};
    constexpr Vec2 kIconSize{62, 428};
    constexpr Vec2 kHeadCentre{32, 45.5f};
    // The canvas is measured down from its top and the layout up from the centre, hence the two
    // different subtractions. The head centre lies 1 right of and 168.5 above the canvas centre;
    // doubled, that is 2 and 337, so the picture goes to (-2, -262) and the head lands on (0, 75).
    const Vec2 iconAt{kHeadSpot.x - (kHeadCentre.x - kIconSize.x / 2) * kIconScale,
                      kHeadSpot.y - (kIconSize.y / 2 - kHeadCentre.y) * kIconScale};
    card->avatarImage = FrameworkTemplates::MakeFittedPicture(w, c, "Avatar", kIconSize * kIconScale, iconAt, "");
    card->nameSkinText = MakeLabel(w, c, "Name", {0, -12}, {220, 36}, 26, "");

    // Level and damage sit under one object, so the card can switch them off together when it
    // shows the locked caption, which is placed at the same height.
    RectTransform* stats = RectTransform::Create(w, "Stats", &c);
    stats->SetSizeDelta({220, 36});
    stats->SetAnchoredPosition({0, -50});
    Caption(w, stats->transform(), "LevelCaption", {-88, 0}, {40, 36}, 22, "Lv");
    card->levelTxt = MakeLabel(w, stats->transform(), "Level", {-45, 0}, {50, 36}, 26, "1");
    Caption(w, stats->transform(), "DamageCaption", {15, 0}, {60, 36}, 22, "DMG");
    card->currDmgTxt = MakeLabel(w, stats->transform(), "Damage", {72, 0}, {70, 36}, 26, "0");
    card->stats = &stats->gameObject();

    engine::Text* locked = Caption(w, c, "CommingSoon", {0, -50}, {220, 36}, 24, "LOCKED");
    card->commingSoon = &locked->gameObject();
    locked->gameObject().SetActive(false);
    card->txtUnlockAt = Caption(w, c, "UnlockAt", {0, -76}, {220, 24}, 18, "");

    // Hidden until the card has read its hero.
    engine::Text* price = nullptr;
    card->buyCoinBtn = PriceButton(w, c, "CoinButton", kCoinColor, "Sprites/Items/Coin", &price);
    // The next PriceButton call overwrites this variable, so each label must be stored before
    // another button is made.
    card->priceCoinTxt = price;
    card->buyAdsBtn = PlainButton(w, c, "AdsButton", kAdsColor, "AD +1 LV");
    card->buyDiamondBtn = PriceButton(w, c, "DiamondButton", kDiamondColor, "Sprites/Items/Diamond", &price);
    card->priceDiamondTxt = price;
    card->getCharacterBtn = PlainButton(w, c, "GetCharacterButton", kAdsColor, "FREE");
    card->getCharacterDiamondBtn = PriceButton(w, c, "UnlockButton", kDiamondColor, "Sprites/Items/Diamond", &price);
    card->displayDiamondBuyCharBtnText = price;
    // A button added to the card belongs in this list too, or it would be visible before the first
    // refresh.
    for (auto* button : {card->buyCoinBtn.get(), card->buyAdsBtn.get(), card->buyDiamondBtn.get(),
                         card->getCharacterBtn.get(), card->getCharacterDiamondBtn.get()})
        button->gameObject().SetActive(false);

    // A short bounce after each change, on real time (the home view may
    // sit under a paused popup).
    card->displayCharDoAnim = engine::DoScale(c, 1.08f, 0.12f);
    // Two yoyo loops grow the card to 1.08 in 0.12 seconds and bring it back in another 0.12, so
    // it ends at its starting size. Auto-kill is off because the card restarts this same tween
    // after each change, and the pause keeps it from playing when the card is built.
    card->displayCharDoAnim->SetEase(engine::Ease::OutQuad)
        ->SetLoops(2, engine::LoopType::Yoyo)
        ->SetUpdate(true)
        ->SetAutoKill(false)
        ->Pause();
    w.EndStaging();
    return card;
}

// Hands over the function, not a finished card. It has to be called before a card is requested by
// kPath.
void Register(engine::Engine& engine) { engine.templates().Register(std::string(kPath), BuildRecipe); }

}  // namespace UpgradeCharacterTemplate
