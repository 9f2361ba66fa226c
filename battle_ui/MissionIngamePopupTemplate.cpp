/*
 * Builds the mission popup's object tree in code and registers that builder under kPath. The
 * builder makes the root, then each child under a parent that already exists, adds the components
 * and stores them in the popup's public fields. Those fields are how the popup reaches its parts,
 * so a part added or replaced here must also be stored in its field.
 */
#include "battle_ui/MissionIngamePopupTemplate.h"

#include <string>

#include "battle_ui/MissionIngamePopup.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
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
using engine::Vec2;

namespace {

// Real seconds for one 360-degree turn of the flash.
constexpr float kLightTurnSeconds = 4;

// Makes a child of `parent` and returns its rect; callers add components through gameObject().
// Without `at` the child gets anchored position {0, 0}.
RectTransform* Rect(engine::World& w, const char* name, engine::Transform& parent, Vec2 size, Vec2 at = {0, 0}) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

engine::GameObject* BuildMissionIngamePopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<MissionIngamePopup>(w, "MissionIngamePopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform())->SetColor({0, 0, 0, 0.7f});

    RectTransform* panel = Rect(w, "Panel", root->transform(), {800, 1000});
    engine::Transform& p = panel->transform();
    FrameworkTemplates::MakeLabel(w, p, "Title", {0, 400}, {760, 100}, 60, "MISSION COMPLETE");

    RectTransform* light = Rect(w, "Light", p, {700, 700}, {0, 40});
    light->gameObject().AddComponent<engine::Image>()->SetColor({1, 0.95f, 0.6f, 0.35f});
    popup->lightObject = &light->gameObject();
    // The endless loop and SetAutoKill(false) keep the tween below alive so that it can be
    // restarted by its id, and SetUpdate(true) lets it turn while the battle is paused.
    RectTransform* flash = Rect(w, "LightSuccess", p, {500, 500}, {0, 40});
    flash->gameObject().AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.6f});
    // The flash turns while it shows; DisplayMission restarts it by its id.
    engine::DoLocalRotate(flash->transform(), 360, kLightTurnSeconds)
        ->SetId(MissionIngamePopup::kLightTweenId)
        ->SetUpdate(true)
        ->SetLoops(-1)
        ->SetAutoKill(false)
        ->SetTarget(flash->transform());
    popup->lightSuccessDoAnim = &flash->gameObject();

    // Repair and rescue content share the spot {0, 40}. Nothing here switches either off, so
    // choosing the one to show is left to the popup.
    RectTransform* fixer = Rect(w, "NormalFixer", p, {600, 600}, {0, 40});
    RectTransform* picture = Rect(w, "Picture", fixer->transform(), {300, 300});
    popup->normalMissionFixerImage = picture->gameObject().AddComponent<engine::Image>();
    // The place and scale that depend on the mission object go on this parent, apart from the
    // skeleton's own transform.
    RectTransform* skeletonParent = Rect(w, "SkeletonParent", fixer->transform(), {400, 400});
    popup->parrentNormalMissionFixerSkeleton = skeletonParent;
    RectTransform* skeleton = Rect(w, "Skeleton", skeletonParent->transform(), {400, 400});
    popup->normalMissionFixerSkeleton = skeleton->gameObject().AddComponent<engine::SkeletonGraphic>();
    popup->normalFixerObject = &fixer->gameObject();

    RectTransform* rescue = Rect(w, "Rescue", p, {600, 700}, {0, 40});
    RectTransform* character = Rect(w, "Character", rescue->transform(), {300, 400}, {0, 40});
    popup->characterSkeleton = character->gameObject().AddComponent<engine::SkeletonGraphic>();
    popup->infoRescueText = FrameworkTemplates::MakeLabel(w, rescue->transform(), "Info", {0, -280}, {600, 80}, 48, "");
    popup->rescueObject = &rescue->gameObject();
    // The generic captive borrows the Pistol character's skeleton. It is looked up when the recipe
    // runs, not at registration, so the game data must be there by then; without the data or that
    // config the field stays null.
    if (const GameData* data = GameData::I())
        if (const CharConfig* bot = data->GetConfigCharacterByType(CharacterNameType::Pistol))
            popup->botSkeletonDataAsset = w.engine().Extension<engine::SkeletonSystem>().Data(bot->skeletonDataAsset);

    engine::Button* button = FrameworkTemplates::MakeButton(w, p, "ContinueButton", {0, -420}, {360, 110}, "Continue");
    button->gameObject().AddComponent<ButtonSound>();
    popup->continuesButton = button;

    // Made last, under the root and not the panel. A new child of the root belongs above this line
    // if the blocker is to stay last in child order.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

// Only stores the builder; no popup object is made by this call.
void RegisterMissionIngamePopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(MissionIngamePopupTemplate::kPath), BuildMissionIngamePopup);
}
