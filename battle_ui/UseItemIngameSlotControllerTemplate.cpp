// The objects of one use-item button of the battle display, built in code:
//
//   <name>        anchored at the bottom right; the frame ring (circleFrameImage,
//                 the tap target), the Button and the controller
//     Inside      the disc behind the icon (circleInsideImage)
//     Icon        the item's picture (iconImage)
//     Fill        the cooldown shade, a radial fill from the top (fillImage; hidden)
//     Countdown   whole seconds of cooldown left (countdownText; hidden)
//     Amount      the stock, at the bottom right (amountText)
//     Plus        the plus sign of an empty stock (plusIconImage; hidden)
//     Effect      a flash ring with the Animator of state "Effect" (vfxAnimator,
//                 real time: it plays while the buy popup pauses the battle)
#include <string>

#include "battle_ui/UseItemIngameSlotController.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/FrameworkTemplates.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kButtonSize{170, 170};
constexpr const char* kPlusSprite = "Sprites/Home/PlusIcon";
constexpr float kEffectSeconds = 0.5f;

engine::Image* Part(engine::World& world, engine::Transform& parent, const char* name, Vec2 size, Vec2 position,
                    engine::Color color) {
    RectTransform* rect = RectTransform::Create(world, name, &parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// A ring that flashes and widens once.
engine::AnimationClip EffectClip() {
    engine::AnimationClip clip;
    clip.duration = kEffectSeconds;
    clip.tracks.push_back({"", engine::AnimatedProperty::Alpha, {{0, 0}, {0.1f, 0.9f}, {kEffectSeconds, 0}}});
    clip.tracks.push_back({"", engine::AnimatedProperty::Scale, {{0, 0.8f}, {kEffectSeconds, 1.5f}}});
    return clip;
}

}  // namespace

UseItemIngameSlotController* MakeUseItemIngameSlot(engine::World& world, engine::Transform& parent,
                                                   const std::string& name, engine::Vec2 position) {
    RectTransform* root = RectTransform::Create(world, name, &parent);
    root->SetAnchors({1, 0}, {1, 0});
    root->SetSizeDelta(kButtonSize);
    root->SetAnchoredPosition(position);
    engine::GameObject& go = root->gameObject();
    auto* frame = go.AddComponent<engine::Image>();
    frame->SetColor({1, 1, 1, 0.8f});
    auto* button = go.AddComponent<engine::Button>();
    go.AddComponent<ButtonSound>();
    engine::Transform& t = root->transform();

    engine::Image* inside = Part(world, t, "Inside", {146, 146}, {0, 0}, {0.16f, 0.22f, 0.36f, 1});
    engine::Image* icon = Part(world, t, "Icon", {110, 110}, {0, 0}, {1, 1, 1, 0.8f});
    icon->SetPreserveAspect(true);
    engine::Image* fill = Part(world, t, "Fill", {146, 146}, {0, 0}, {0, 0, 0, 0.6f});
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Radial360);
    fill->SetFillOrigin(2);  // the top edge
    fill->SetFillClockwise(false);
    fill->gameObject().SetActive(false);

    engine::Text* countdown = FrameworkTemplates::MakeLabel(world, t, "Countdown", {0, 0}, {160, 80}, 52, "");
    countdown->SetRaycastTarget(false);
    countdown->gameObject().SetActive(false);
    engine::Text* amount = FrameworkTemplates::MakeLabel(world, t, "Amount", {48, -58}, {90, 50}, 36, "");
    amount->SetRaycastTarget(false);

    engine::Image* plus = Part(world, t, "Plus", {60, 60}, {56, 56}, {1, 1, 1, 1});
    plus->SetSprite(kPlusSprite);
    plus->gameObject().SetActive(false);

    engine::Image* flash = Part(world, t, "Effect", {200, 200}, {0, 0}, {1, 1, 1, 0});
    auto* vfx = flash->gameObject().AddComponent<engine::Animator>();
    vfx->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    vfx->AddState(UseItemIngameSlotController::kEffectState, EffectClip());

    auto* slot = go.AddComponent<UseItemIngameSlotController>();
    slot->useButton = button;
    slot->circleFrameImage = frame;
    slot->circleInsideImage = inside;
    slot->iconImage = icon;
    slot->fillImage = fill;
    slot->countdownText = countdown;
    slot->amountText = amount;
    slot->plusIconImage = plus;
    slot->vfxAnimator = vfx;
    return slot;
}
