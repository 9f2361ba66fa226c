#pragma once
// The full-screen transition overlay: a mask that closes over the screen
// (animator state "TransitionMaskIn") and opens again ("TransitionMaskOut"),
// with an optional action run when each has finished. The scene loader
// closes it before a load and opens it after; the battle's level loader
// closes it with an action and opens it later.
//
// The end of each state is an animation event on the animator's object:
// "EndStartFadeAction" at the end of "TransitionMaskIn", "EndFadeAction" at
// the end of "TransitionMaskOut" (both registered operations, Operations.h).
// They fire once per play, in the animator phase of the frame whose update
// reaches the clip's end.
//
// The mask's graphic is switched on when a fade-in starts and off when a
// fade-out has finished: while it is on it takes every touch, and an open
// overlay draws nothing.
//
// The overlay `CreateOverlay` builds (what the game's scenes carry): an
// object "TransitionFX" with a root canvas drawn above every other canvas,
// an animator on real time (so a time scale of 0 does not hold a scene
// change up) and this component, and under it the full-screen image "Mask",
// black, switched off, whose alpha the two states drive from 0 to 1 and back.
//
// Main thread only.
#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/services/Platform.h"
#include "engine/ui/Animator.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Graphic;
class Transform;
class World;
}  // namespace engine

class TransitionFX : public SingletonBehaviour<TransitionFX> {
public:
    static constexpr std::string_view kMaskIn = "TransitionMaskIn";
    static constexpr std::string_view kMaskOut = "TransitionMaskOut";
    // Seconds of each state of the overlay `CreateOverlay` builds.
    static constexpr float kMaskSeconds = 0.4f;
    // Sorting order of that overlay's canvas: above the game's canvases.
    static constexpr int kSortingOrder = 1000;

    // The overlay's animator; the animator on this object when left unset.
    engine::Ref<engine::Animator> animator;
    // The mask's graphic (optional): on from StartFade until EndFadeAction.
    engine::Ref<engine::Graphic> mask;
    // Run once when "TransitionMaskIn" has finished (none: nothing).
    std::function<void()> endStartFadeAction;
    // Run once when "TransitionMaskOut" has finished (none: nothing).
    std::function<void()> endEndFadeAction;
    // Cleared when a fade-in starts, set when a fade-out has finished. One
    // per run of the application.
    static inline engine::services::RunScoped<bool> fadeDone{false};

    // The singleton step, then the animator of this object when none is set.
    void OnCreate() override;

    // Clears fadeDone; a given action replaces endStartFadeAction (none
    // keeps the stored one, which stays stored until the end event runs it);
    // switches the mask on; plays "TransitionMaskIn" from its start.
    void StartFade(std::function<void()> action);
    // A given action replaces endEndFadeAction; plays "TransitionMaskOut"
    // from its start. fadeDone is left alone.
    void EndFade(std::function<void()> action);
    // The end event of "TransitionMaskIn": takes endStartFadeAction out and
    // runs it (so the action may store a new one).
    void EndStartFadeAction();
    // The end event of "TransitionMaskOut": sets fadeDone, switches the
    // mask off, then takes endEndFadeAction out and runs it.
    void EndFadeAction();

    // Builds the overlay described above under `parent` (a root when none)
    // and returns its component. The object is active: outside a scene
    // build its OnCreate runs before this returns.
    static TransitionFX* CreateOverlay(engine::World& world, engine::Transform* parent = nullptr,
                                       float seconds = kMaskSeconds);
    // The clip of one state: the alpha of the child "Mask" from 0 to 1
    // (closing) or 1 to 0 over `seconds`, with its end event.
    static engine::AnimationClip MaskClip(bool closing, float seconds);

private:
    void Play(std::string_view state);
};
