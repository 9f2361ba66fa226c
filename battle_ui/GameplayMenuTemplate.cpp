#include "battle_ui/GameplayMenuTemplate.h"

#include <string>
#include <string_view>

#include "battle_ui/GameplayMenu.h"
#include "battle_ui/ShootControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

// The button runs `action` on the menu that is open when it is tapped.
engine::Button* MenuButton(engine::World& w, engine::Transform& parent, std::string name, Vec2 position, Vec2 size,
                           std::string label, void (*action)(GameplayMenu&)) {
    engine::Button* button = MakeSoundButton(w, parent, std::move(name), position, size, std::move(label));
    // `action` is a plain function pointer, so only a lambda without captures can be passed. It is
    // copied into the listener, which therefore refers to nothing on this stack. With no menu open
    // a tap does nothing.
    button->onClick.AddListener([action] {
        if (GameplayMenu::IsInstanceValid()) action(*GameplayMenu::I());
    });
    return button;
}

// A stretched, see-through panel (the two contents).
RectTransform* Content(engine::World& w, engine::Transform& parent, const char* name) {
    RectTransform* rect = RectTransform::Create(w, name, &parent);
    rect->Stretch();
    return rect;
}

// The home content without the meta game's view: enough to start a level.
void BuildHomeStandIn(engine::World& w, RectTransform& home, GameplayMenu& menu) {
    engine::Text* title = MakeLabel(w, home.transform(), "Title", {0, 520}, {1000, 180}, 110, "SQUAD GAME");
    title->SetColor({0.98f, 0.78f, 0.22f, 1});
    // The level the home content offers: the saved one, never past the last.
    MakeLabel(w, home.transform(), "LevelLabel", {0, 330}, {600, 90}, 56, GameplayMenu::LevelTitle(LevelType::Normal));
    MenuButton(w, home.transform(), "PlayButton", {0, 180}, {460, 160}, "PLAY", [](GameplayMenu& m) { m.Play(); });
    engine::Button* settings = MakeSoundButton(w, home.transform(), "SettingButton", {0, 0}, {120, 120}, "=");
    menu.settingHomeButton = settings;
    auto* settingsRect = settings->GetComponent<RectTransform>();
    // Both anchors go to the top right corner, so the position below counts from there: 100 to the
    // left, 160 down. It replaces the {0, 0} given at creation.
    settingsRect->SetAnchors({1, 1}, {1, 1});
    settingsRect->SetAnchoredPosition({-100, -160});
}

engine::GameObject* BuildGameplayMenu(engine::World& w) {
    RectTransform* root = RectTransform::Create(w, "GameplayMenu");
    root->Stretch();
    auto* menu = root->gameObject().AddComponent<GameplayMenu>();
    menu->_UILayer = eUILayer::Menu;

    RectTransform* battle = Content(w, root->transform(), "GamePlayContent");
    RectTransform* top = RectTransform::Create(w, "LevelText", &battle->transform());
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->SetSizeDelta({600, 90});
    top->SetAnchoredPosition({0, -160});
    auto* levelText = top->gameObject().AddComponent<engine::Text>();
    levelText->SetFontSize(52);
    levelText->SetAlignment(engine::TextAlignment::MiddleCenter);
    levelText->SetColor({1, 1, 1, 1});
    // With raycasts on, the title's 600 by 90 box would take taps meant for what lies under it.
    levelText->SetRaycastTarget(false);
    menu->levelText = levelText;
    engine::Button* pause = MakeSoundButton(w, battle->transform(), "SettingButton", {0, 0}, {120, 120}, "II");
    menu->settingButton = pause;
    auto* pauseRect = pause->GetComponent<RectTransform>();
    pauseRect->SetAnchors({1, 1}, {1, 1});
    pauseRect->SetAnchoredPosition({-100, -160});
    RectTransform* shoot = RectTransform::Create(w, "ShootButton", &battle->transform());
    shoot->SetAnchors({1, 0}, {1, 0});
    shoot->SetSizeDelta({260, 260});
    shoot->SetAnchoredPosition({-220, 320});
    auto* shootImage = shoot->gameObject().AddComponent<engine::Image>();
    shootImage->SetColor({0.9f, 0.3f, 0.25f, 0.75f});
    shoot->gameObject().AddComponent<ShootControl>();
    // The label covers the whole 260 by 260 image and lies above it. Without raycasts a press
    // reaches the image on the object that holds ShootControl.
    MakeLabel(w, shoot->transform(), "Text", {0, 0}, {260, 260}, 48, "FIRE")->SetRaycastTarget(false);
    menu->gamePlayContent = &battle->gameObject();

    RectTransform* home = Content(w, root->transform(), "MenuContent");
    engine::Templates& templates = w.engine().templates();
    if (!templates.Has(GameplayMenuTemplate::kHomeViewPath) ||
        !templates.Instantiate(GameplayMenuTemplate::kHomeViewPath, &home->transform())) {
        BuildHomeStandIn(w, *home, *menu);
    }
    menu->menuContent = &home->gameObject();
    // The menu starts at home: the battle bar is fully built, then switched off until a level
    // runs.
    battle->gameObject().SetActive(false);
    // Last child: over both contents for the first second the menu shows.
    menu->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &root->gameObject();
}

}  // namespace

namespace GameplayMenuTemplate {
// Nothing is built here; the function is only stored under its path.
void Register(engine::Engine& engine) { engine.templates().Register(std::string(kPath), BuildGameplayMenu); }
}  // namespace GameplayMenuTemplate
