/*
 * Builds the lose popup's objects and stores each part in the public references of LosePopup,
 * whose own code looks up no child by name. Labels that depend on the battle start empty and are
 * filled by SetupEnable at each showing. No click listener is added here, because
 * LosePopup::OnCreate binds the two buttons. Register stores the recipe under kPath.
 */
#include "battle_ui/LosePopupTemplate.h"

#include <string>

#include "battle_ui/LosePopup.h"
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
#include "framework/audio/ButtonSound.h"
#include "framework/ui/FrameworkTemplates.h"

using engine::RectTransform;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeLabel;

namespace {

engine::GameObject* Build(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<LosePopup>(w, "LosePopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform());

    // With centred anchors and pivots the panel spans y -370 to 530 and the buttons below -710 to
    // -410, which leaves a gap of 40. Changing one height or position means checking the other.
    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 900});
    panel->SetAnchoredPosition({0, 80});
    popup->panelContent = &panel->gameObject();
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 370}, {700, 100}, 64, "DEFEAT");
    RectTransform* figure = RectTransform::Create(w, "Character", &p);
    figure->SetSizeDelta({300, 300});
    figure->SetAnchoredPosition({0, 130});
    auto* skeleton = figure->gameObject().AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonDataName = std::string(LosePopupTemplate::kCharacterSkeleton);
    skeleton->initialSkinName = "B0";
    // WaitCharacterSkeleton goes on as soon as this reference is set, so the data name and the
    // skin are given first.
    popup->characterSkeleton = skeleton;
    // Two columns of 320 with centres 340 apart, which leaves 20 between the time and the score.
    popup->txt_SuvialTime = MakeLabel(w, p, "SurvivalTime", {-170, -80}, {320, 60}, 36, "");
    popup->txt_Score = MakeLabel(w, p, "Score", {170, -80}, {320, 60}, 36, "");
    RectTransform* coinIcon = RectTransform::Create(w, "CoinIcon", &p);
    coinIcon->SetSizeDelta({80, 80});
    coinIcon->SetAnchoredPosition({-90, -200});
    auto* icon = coinIcon->gameObject().AddComponent<engine::Image>();
    icon->SetColor({0.98f, 0.78f, 0.22f, 1});
    icon->SetRaycastTarget(false);
    popup->coinIconRect = coinIcon;
    popup->txtCoin = MakeLabel(w, p, "Coin", {60, -200}, {220, 80}, 48, "");

    RectTransform* buttons = RectTransform::Create(w, "Buttons", &root->transform());
    buttons->SetSizeDelta({760, 300});
    buttons->SetAnchoredPosition({0, -560});
    popup->buttonContent = &buttons->gameObject();
    engine::Button* x2 = MakeButton(w, buttons->transform(), "GetXCoinButton", {0, 70}, {420, 120}, "");
    x2->gameObject().AddComponent<ButtonSound>();
    // The button's own label is left empty and the amount is a child of the button, so hiding the
    // button hides the amount too.
    popup->txtCoinGetXReward = MakeLabel(w, x2->transform(), "XCoinText", {0, 0}, {400, 80}, 44, "");
    popup->getXCoinButton = x2;
    engine::Button* replay = MakeButton(w, buttons->transform(), "ReplayButton", {0, -80}, {320, 100}, "Replay");
    replay->gameObject().AddComponent<ButtonSound>();
    popup->replayButton = replay;

    // Created last, so it lies over the panel and the buttons and can catch their taps.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void LosePopupTemplate::Register(engine::Engine& engine) {
    engine.templates().Register(std::string(kPath), Build);
}
