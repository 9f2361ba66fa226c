/*
 * Builds the settings popup's object tree in code and hands the references to the SettingPopup
 * component, which does the rest at run time. The root comes first, then dimmer, panel, rows, the
 * two content blocks, the bottom bar and last the click blocker; child order matters in several
 * places, for drawing and for lookups. Replay, skip and the outside tap are bound here by
 * operation name, while the toggles, Home and Close are only assigned and get their listeners from
 * the popup.
 */
#include "meta/framework/SettingPopupTemplate.h"

#include <string>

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
#include "engine/ui/Toggle.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/framework/SettingPopup.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeButton;
using FrameworkTemplates::MakeSoundButton;
using FrameworkTemplates::MakeLabel;

namespace {

constexpr engine::Color kOffColor{0.45f, 0.45f, 0.45f, 1};
constexpr engine::Color kOnColor{0.25f, 0.75f, 0.3f, 1};

// The call is stored as a target and a name, so `operation` must match a string registered for the
// target's class, such as "CloseClick" for SettingPopup.
void Bind(engine::Button& button, engine::Object& target, std::string operation) {
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), {}, false});
}

// A labelled row with a toggle on its right. The toggle's first image is the
// off mark; the check mark after it is the toggle's graphic, so exactly one
// of the two shows (and takes taps) at any time.
engine::Toggle* MakeToggleRow(engine::World& w, engine::Transform& panel, const std::string& name, float y,
                              const std::string& caption) {
    RectTransform* row = RectTransform::Create(w, name + "Row", &panel);
    row->SetSizeDelta({640, 100});
    row->SetAnchoredPosition({0, y});
    MakeLabel(w, row->transform(), "Label", {-140, 0}, {320, 80}, 40, caption);
    RectTransform* rt = RectTransform::Create(w, "Toggle", &row->transform());
    rt->SetSizeDelta({160, 80});
    rt->SetAnchoredPosition({200, 0});
    auto* toggle = rt->gameObject().AddComponent<engine::Toggle>();
    // Must be created before "On": SetOffMark takes the first Image it finds below the toggle,
    // depth first. In the other order it would switch the check mark instead.
    RectTransform* off = RectTransform::Create(w, "OffMark", &rt->transform());
    off->Stretch();
    off->gameObject().AddComponent<engine::Image>()->SetColor(kOffColor);
    RectTransform* on = RectTransform::Create(w, "On", &rt->transform());
    on->Stretch();
    auto* check = on->gameObject().AddComponent<engine::Image>();
    check->SetColor(kOnColor);
    // From here the toggle itself shows or hides the check mark by its state, while the off mark
    // depends on SetOffMark being called after a change.
    toggle->SetGraphic(check);
    return toggle;
}

engine::GameObject* BuildSettingPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<SettingPopup>(w, "SettingPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();

    // A tap beside the panel closes the popup.
    engine::Image* dim = FrameworkTemplates::MakeDim(w, root->transform());
    // Only the dimmer carries this button. The panel is created after it under the same root, so
    // it is drawn above the dimmer.
    auto* outside = dim->gameObject().AddComponent<engine::Button>();
    Bind(*outside, *popup, "CloseClick");
    popup->outsideCloseButton = outside;

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 900});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 380}, {700, 90}, 56, "SETTINGS");
    // Row centres are 120 apart and each row is 100 high, which leaves a gap of 20. Another row
    // needs the same step, and the content blocks below would have to move down.
    popup->soundToggle = MakeToggleRow(w, p, "Sound", 240, "Sound");
    popup->musicToggle = MakeToggleRow(w, p, "Music", 120, "Music");
    popup->vibrateToggle = MakeToggleRow(w, p, "Vibrate", 0, "Vibration");
    popup->joystickToggle = MakeToggleRow(w, p, "Joystick", -120, "Fixed joystick");

    RectTransform* home = RectTransform::Create(w, "HomeContent", &p);
    home->SetSizeDelta({700, 160});
    home->SetAnchoredPosition({0, -270});
    MakeLabel(w, home->transform(), "Thanks", {0, 0}, {700, 80}, 36, "Thanks for playing!");
    popup->homeContent = &home->gameObject();

    // Covers nearly the same area as HomeContent (y -310 to -190 against -350 to -190). That works
    // because CheckContent shows just one of the two.
    RectTransform* battle = RectTransform::Create(w, "BattleContent", &p);
    battle->SetSizeDelta({700, 120});
    battle->SetAnchoredPosition({0, -250});
    Bind(*MakeSoundButton(w, battle->transform(), "ReplayButton", {-170, 0}, {300, 100}, "Replay"), *popup, "ReplayClick");
    Bind(*MakeSoundButton(w, battle->transform(), "SkipLevelButton", {170, 0}, {300, 100}, "Skip level"), *popup,
         "SkipLevelClick");
    popup->battleContent = &battle->gameObject();

    // The bottom bar; the first level centres the close button in it.
    RectTransform* bar = RectTransform::Create(w, "Buttons", &p);
    // Anchor and pivot both sit at the bottom centre, so offset {0, 0} rests the bar on the
    // panel's lower edge whatever the panel's height.
    bar->SetAnchors({0.5f, 0}, {0.5f, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({760, 108});
    bar->SetAnchoredPosition({0, 0});
    engine::Button* homeButton = MakeSoundButton(w, bar->transform(), "HomeButton", {-170, 54}, {300, 90}, "Home");
    engine::Button* closeButton = MakeSoundButton(w, bar->transform(), "CloseButton", {170, 54}, {300, 90}, "Close");
    for (engine::Button* b : {homeButton, closeButton}) {
        auto* rt = b->gameObject().GetComponent<RectTransform>();
        // The position is kept and written again after the anchors change, so {-170, 54} and {170,
        // 54} hold as offsets from the new anchor. 54 is half the bar's height of 108, which is
        // also why kCenteredButtonPosition is {0, 54}.
        const Vec2 at = rt->anchoredPosition();
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});  // positions count from the bar's bottom edge
        rt->SetAnchoredPosition(at);
    }
    // The home button's first child is its icon, greyed with it when it is disabled.
    RectTransform* icon = RectTransform::Create(w, "Icon", &homeButton->transform());
    icon->SetSizeDelta({60, 60});
    icon->SetAnchoredPosition({-100, 0});
    // The icon lies over the button, so it must not take the taps meant for it.
    icon->gameObject().AddComponent<engine::Image>()->SetRaycastTarget(false);
    // Moves the icon ahead of whatever children MakeSoundButton added; SetHomeButton greys child 0
    // and would otherwise miss it.
    icon->transform().SetAsFirstSibling();
    popup->homeButton = homeButton;
    popup->closeBtn = closeButton;

    // Left empty here; UpdateVersion fills it each time the popup is shown.
    popup->versionText = MakeLabel(w, p, "Version", {280, 420}, {180, 40}, 24, "");
    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

// Only the builder function is handed over under the path; no popup is built by this call.
void RegisterSettingPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(SettingPopupTemplate::kPath), BuildSettingPopup);
}
