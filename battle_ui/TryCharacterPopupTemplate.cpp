/*
 * Builds the hero trial popup as a tree of objects and registers the builder under kPath. The
 * builder creates the root with its TryCharacterPopup component and fills that component's
 * references with the figure, the buttons, the sound source and the click blocker. The hero's
 * skeleton data, the sound clip and the click handlers are left open here, and the popup supplies
 * them itself at run time.
 */
#include "battle_ui/TryCharacterPopupTemplate.h"

#include <string>

#include "battle_ui/TryCharacterPopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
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

engine::GameObject* BuildTryCharacterPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<TryCharacterPopup>(w, "TryCharacterPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Made before the panel, so it lies behind it.
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {760, 1000});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 420}, {700, 90}, 56, "TRY A NEW HERO");
    MakeLabel(w, p, "Message", {0, 330}, {700, 70}, 34, "Take this hero into the level!");

    popup->skeletonGraphic = FrameworkTemplates::MakeFigureFrame(w, p, {400, 420}, {0, 40});

    popup->tryButton = MakeSoundButton(w, p, "TryButton", {0, -260}, {420, 120}, "TRY (AD)");
    // Left active, since TryCharacterPopup::OnShow hides it at each opening before the wait
    // begins.
    popup->closeButton = MakeSoundButton(w, p, "CloseButton", {0, -400}, {300, 90}, "No, thanks");

    engine::GameObject* audio = w.CreateObject("Audio", &root->transform());
    // Has no clip yet: ShotAudioClip sets one for the hero shown, and without this source it
    // returns early and the hero stays silent.
    popup->audioSource = audio->AddComponent<engine::AudioSource>();

    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RegisterTryCharacterPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(TryCharacterPopupTemplate::kPath), BuildTryCharacterPopup);
}
