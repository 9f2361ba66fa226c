/*
 * Runs the overlay's closing and opening fades and turns the end of each into a callback.
 * StartFade and EndFade store an action and start an animator state. The clip that MaskClip builds
 * for that state carries an event at its end, which the operation registry routes back to
 * EndStartFadeAction or EndFadeAction, and these take the stored action out and run it.
 * CreateOverlay puts together the objects that the clips and events rely on.
 */
#include "framework/flow/TransitionFX.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The animation events reach the component only through the registry.
const bool kRegistered = [] {
    // These texts must equal the event names in MaskClip, since the event finds its method by
    // text.
    engine::Operations::Register<TransitionFX>("EndStartFadeAction", &TransitionFX::EndStartFadeAction);
    engine::Operations::Register<TransitionFX>("EndFadeAction", &TransitionFX::EndFadeAction);
    return true;
}();

void LogEnd(const char* what) {
    const double now = engine::Engine::Current().clock().unscaledTime();
    engine::Log::Info(fmt::format("TransitionFX: {} at {:.2f} s", what, now));
}

}  // namespace

// The registration happens in kRegistered's initialiser; the cast here only marks the constant as
// used.
void TransitionFX::OnCreate() {
    (void)kRegistered;
    if (!CheckInstance()) return;
    if (!animator) animator = GetComponent<engine::Animator>();
}

void TransitionFX::Play(std::string_view state) {
    if (!animator) {
        engine::Log::Warning("TransitionFX: no animator to play " + std::string(state));
        return;
    }
    animator->Play(state, 0, 0);
}

void TransitionFX::StartFade(std::function<void()> action) {
    fadeDone = false;
    if (action) endStartFadeAction = std::move(action);
    if (mask) mask->SetEnabled(true);
    Play(kMaskIn);
}

void TransitionFX::EndFade(std::function<void()> action) {
    if (action) endEndFadeAction = std::move(action);
    Play(kMaskOut);
}

void TransitionFX::EndStartFadeAction() {
    LogEnd("mask closed");
    // Emptied before the call: clearing afterwards would wipe out an action that this one stores.
    std::function<void()> action = std::exchange(endStartFadeAction, nullptr);
    if (action) action();
}

void TransitionFX::EndFadeAction() {
    fadeDone = true;
    LogEnd("mask open");
    // State and mask are settled before the action runs, so an action that calls StartFade keeps
    // its cleared fadeDone and its mask on.
    if (mask) mask->SetEnabled(false);
    std::function<void()> action = std::exchange(endEndFadeAction, nullptr);
    if (action) action();
}

engine::AnimationClip TransitionFX::MaskClip(bool closing, float seconds) {
    engine::AnimationClip clip;
    clip.duration = seconds;
    clip.loop = false;
    engine::AnimationTrack alpha;
    // Must match the name CreateOverlay gives the child object.
    alpha.path = "Mask";
    alpha.property = engine::AnimatedProperty::Alpha;
    // With 0.4 seconds, closing gives the keys (0, 0) and (0.4, 1), opening (0, 1) and (0.4, 0).
    alpha.keys = {{0, closing ? 0.0f : 1.0f}, {seconds, closing ? 1.0f : 0.0f}};
    clip.tracks.push_back(std::move(alpha));
    clip.events.push_back({seconds, closing ? "EndStartFadeAction" : "EndFadeAction", {}});
    return clip;
}

TransitionFX* TransitionFX::CreateOverlay(engine::World& world, engine::Transform* parent, float seconds) {
    engine::RectTransform* root = engine::RectTransform::Create(world, "TransitionFX", parent);
    engine::GameObject& go = root->gameObject();
    auto* canvas = go.AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(kSortingOrder);

    engine::RectTransform* maskRect = engine::RectTransform::Create(world, "Mask", &go.transform());
    maskRect->Stretch();
    auto* image = maskRect->gameObject().AddComponent<engine::Image>();
    // Alpha 0 is also the closing clip's first key, so switching the mask on does not flash black.
    image->SetColor({0, 0, 0, 0});
    image->SetEnabled(false);

    auto* anim = go.AddComponent<engine::Animator>();
    anim->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    anim->AddState(std::string(kMaskIn), MaskClip(true, seconds));
    anim->AddState(std::string(kMaskOut), MaskClip(false, seconds));

    // Added after the animator, because OnCreate may run inside this call and then looks for one
    // on the object.
    auto* fx = go.AddComponent<TransitionFX>();
    fx->animator = anim;
    fx->mask = image;
    return fx;
}
