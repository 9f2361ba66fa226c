/*
 * Builds the win popup's object tree in code and hands that builder to the engine's template
 * registry under kPath. Register passes Build along without calling it, so the tree is made from
 * the World that Build receives. Build works from the root down and stores the parts the popup
 * needs in WinPopup's own fields, so renaming an object here leaves those links intact. Box and
 * Bands supply the plain coloured rectangles, and the bar's outer edges, end marks and width all
 * come from kBarHalfWidth.
 */
#include "battle_ui/WinPopupTemplate.h"

#include <string>

#include "battle_ui/WinPopup.h"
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

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeSoundButton;
using FrameworkTemplates::MakeLabel;

namespace {

// Position and size are in the parent's local units. The image gets a colour only.
RectTransform* Box(engine::World& w, const std::string& name, engine::Transform& parent, Vec2 position, Vec2 size,
                   engine::Color color) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    // Decoration must not catch pointer hits, or a box lying over a button would swallow its
    // clicks.
    image->SetRaycastTarget(false);
    return rt;
}

// The bar's bands, coloured by multiplier, between the fixed band edges.
void Bands(engine::World& w, engine::Transform& bar) {
    struct Band {
        float from, to;
        engine::Color color;
    };
    const float half = WinPopupTemplate::kBarHalfWidth;
    const engine::Color x2{0.35f, 0.6f, 0.95f, 1}, x3{0.3f, 0.8f, 0.4f, 1}, x5{0.98f, 0.78f, 0.22f, 1};
    // The bands tile the bar without gaps, since each starts where the last one ends. Only the
    // outermost edges follow kBarHalfWidth, so it must stay above 175 or the x2 bands lose their
    // width. These are colours only; no multiplier is stored here.
    const Band bands[] = {{-half, -175, x2}, {-175, -50, x3}, {-50, 45, x5}, {45, 172, x3}, {172, half, x2}};
    int i = 0;
    // Each box sits at its band's middle: -50 to 45 gives centre -2.5 and width 95. The names run
    // Band0 to Band4 from left to right.
    for (const Band& b : bands)
        Box(w, "Band" + std::to_string(i++), bar, {(b.from + b.to) / 2, 0}, {b.to - b.from, 40}, b.color);
}

engine::GameObject* Build(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<WinPopup>(w, "WinPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // The field holds a speed, not a duration: at 400 units a second the 500-unit bar is crossed
    // in 1.25 s.
    popup->timeMove = WinPopupTemplate::kArrowSpeed;
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 1000});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 420}, {700, 100}, 64, "VICTORY");
    popup->txt_SuvialTime = MakeLabel(w, p, "SurvivalTime", {-170, 320}, {320, 60}, 36, "");
    popup->txt_Score = MakeLabel(w, p, "Score", {170, 320}, {320, 60}, 36, "");

    RectTransform* reward = RectTransform::Create(w, "Reward", &p);
    reward->SetSizeDelta({700, 120});
    reward->SetAnchoredPosition({0, 190});
    engine::Transform& r = reward->transform();
    popup->coinStartPos = &Box(w, "CoinIcon", r, {-250, 0}, {80, 80}, {0.98f, 0.78f, 0.22f, 1})->gameObject();
    popup->txt_ValueCoin = MakeLabel(w, r, "CoinValue", {-110, 0}, {180, 80}, 44, "");
    popup->diamondStartPos = &Box(w, "DiamondIcon", r, {90, 0}, {80, 80}, {0.4f, 0.8f, 1, 1})->gameObject();
    popup->txtValueDiamon = MakeLabel(w, r, "DiamondValue", {230, 0}, {180, 80}, 44, "");

    RectTransform* bar = RectTransform::Create(w, "Bar", &p);
    bar->SetSizeDelta({2 * WinPopupTemplate::kBarHalfWidth, 60});
    bar->SetAnchoredPosition({0, 40});
    Bands(w, bar->transform());
    // Min, Max and Arrow share the bar as parent, so their local x values can be compared
    // directly. Moving one to another parent would break that.
    popup->min = Box(w, "Min", bar->transform(), {-WinPopupTemplate::kBarHalfWidth, 0}, {4, 60}, {1, 1, 1, 0.5f});
    popup->max = Box(w, "Max", bar->transform(), {WinPopupTemplate::kBarHalfWidth, 0}, {4, 60}, {1, 1, 1, 0.5f});
    // Centred 40 up and 40 high, the arrow spans 20 to 60, so its lower edge just meets the top of
    // the 40-high bands.
    popup->arrowTrans = Box(w, "Arrow", bar->transform(), {0, 40}, {30, 40}, {1, 1, 1, 1});

    // The button's own caption stays empty because two separate labels, for coins and diamonds,
    // are stacked inside it.
    engine::Button* x2 = MakeSoundButton(w, p, "X2RewardButton", {0, -140}, {420, 130}, "");
    popup->x2RewardTxt = MakeLabel(w, x2->transform(), "X2RewardText", {0, 20}, {400, 60}, 44, "");
    popup->x2RewardDiamonTxt = MakeLabel(w, x2->transform(), "X2RewardDiamondText", {0, -35}, {400, 40}, 28, "");
    popup->x2RewardBtn = x2;

    // Its own parent, which the focus return scales back to 1.
    RectTransform* loseItRow = RectTransform::Create(w, "LoseItRow", &p);
    loseItRow->SetSizeDelta({700, 100});
    loseItRow->SetAnchoredPosition({0, -330});
    popup->loseItBtn = MakeSoundButton(w, loseItRow->transform(), "LoseItButton", {0, 0}, {320, 90}, "No thanks");

    // Made last and under the root rather than the panel, so it comes after the panel and its
    // buttons in sibling order.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void WinPopupTemplate::Register(engine::Engine& engine) {
    engine.templates().Register(std::string(kPath), Build);
}
