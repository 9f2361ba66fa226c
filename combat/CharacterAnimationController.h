#pragma once
// The presentation wrapper of one world skeleton: squad members, zombies,
// bosses and turrets play their animations, skins, fades and sorting through
// it, apart from their behaviour.
//
// Tracks: track 0 holds the base animation (idle, run, die...); higher
// tracks hold overlays on top of it (a squad member's shooting and running
// overlays on track 1, a boss's wings).
//
// Timing. Everything but the four timed sequences acts at once. Completion
// and event callbacks run later, inside the skeleton's update at the engine's
// skeleton phase (scaled time: they stop at time scale 0); they may call
// back into this wrapper. The timed sequences (`WaitSetSkin`,
// `WaitSetSkinMix`, "WaitUnitSkeleton", `FadeOpacity`) belong to this
// component and end when its object is deactivated, as every sequence does;
// starting one while the object is inactive does nothing (the engine warns).
//
// A missing animation plays nothing and raises nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/SkeletonAnimation.h"

class CharacterAnimationController : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The skeleton this wrapper drives (editor-set).
    engine::Ref<engine::SkeletonAnimation> characterSkeleton;
    // The skeleton component whose renderer draws the body: sorting order,
    // sorting layer and visibility are set on its `renderer` (editor-set;
    // usually the same component as characterSkeleton).
    engine::Ref<engine::SkeletonAnimation> meshSkeleton;
    // Name last requested on track 0; empty after a reset.
    std::string currentAnimationState;
    // Run on every "shoot", "shoot1", "shoot2", "attack" or "jump" event.
    Callback eventCallBack;
    // The shooting overlay squad members queue on track 1 (editor-set).
    engine::AnimationReference shootZombieAnimationReference;
    // The gun-carrying running overlay queued on track 1 while a member runs (editor-set).
    engine::AnimationReference runGunAnimationReference;
    engine::AnimationReference runbackLegAnimationReference;  // editor-set; not read

    // The events that reach eventCallBack.
    static bool IsForwardedEvent(std::string_view eventName);

    // Plays `name` on track 0 unless it is already currentAnimationState
    // (then nothing happens, whatever the other arguments). "die" always puts
    // the body at sorting order 1, also when the skeleton lacks it. When the
    // skeleton has the animation it replaces track 0, with `loop` and
    // `timeScale`; `callBack` runs at each completion (every loop end when
    // looping). The name is recorded as current even when it is missing.
    void SetAnimation(const std::string& name, bool loop, float timeScale, Callback callBack = {});
    // Records `name` as current (no same-name test, no "die" rule); a given
    // `eventCallBack` replaces the current one; plays on track 0 when present.
    void SetAnimationWithEvent(const std::string& name, bool loop, float timeScale, Callback eventCallBack = {},
                               Callback completeCallBack = {});
    // As SetAnimation without the same-name test and the "die" rule: plays on
    // track 0 when present, then records the name.
    void SetAnimationWithLoopCount(const std::string& name, bool loop, float timeScale, Callback callBack = {});

    // Queues the referenced animation on `trackIndex` behind the entry it
    // plays now, with no extra delay (at once on an empty track), at
    // `timeScale`, with `callBack` at each completion. The running overlay
    // (runGunAnimationReference) takes track 0's start point, and is not
    // queued again while the track plays or holds it: a member calls this in
    // every running frame, and without the test the queue would grow without
    // end. Returns the new entry; null when nothing was queued.
    engine::TrackEntry* AddAnimation(const engine::AnimationReference& animation, bool loop, int trackIndex,
                                     float timeScale, Callback callBack = {});
    // A given `eventCallBack` replaces the current one; then queues as
    // AddAnimation, without the start-point copy and the running-overlay test.
    engine::TrackEntry* AddAnimationWithEvent(const engine::AnimationReference& animation, bool loop, int trackIndex,
                                              float timeScale, Callback callBack = {}, Callback eventCallBack = {});

    // Time scale of the entry the track plays now; nothing when it is empty.
    void SetScaleCurrentAnim(int trackIndex, float timeScale);
    // Time scale of track 0's current entry (nothing when track 0 is empty).
    void SetTimeScaleCurrentAnim(float timeScale);
    // The whole skeleton's time scale.
    void SetTimeScaleMain(float timeScale);
    // Seconds of the named animation; 0 when the skeleton has none.
    float GetTimeDurationAnimation(std::string_view name) const;
    bool HasAnimation(std::string_view name) const;

    // Empties currentAnimationState, clears every track and returns the
    // skeleton to its setup pose.
    void ClearTrack();
    void ClearTrack(int trackIndex);
    // Clears the tracks above 0, highest first; track 0 plays on.
    void ClearTrackAdd();
    // Lets the next SetAnimation of any name play.
    void ResetAnimationState() { currentAnimationState.clear(); }

    // Starts `WaitSetSkin`: once the skeleton is present (tested now, then
    // every frame) the skin is applied with MixSkinManager::SetSkinSkeleton.
    void SetSkin(const std::string& skinName);
    // The same with `WaitSetSkinMix` and MixSkinManager::SetSkinMixSkeleton.
    void SetSkinMix(const std::vector<std::string>& skinNames);
    // Starts "WaitUnitSkeleton": once the skeleton is present, runs `callBack`.
    void WaitSkeleton(Callback callBack);

    // Alpha of the skeleton's colour, at once.
    void SetOpacity(float alpha);
    // Starts a `FadeOpacity` sequence towards `alpha`: one step per frame on
    // scaled time (it stands still at time scale 0 but keeps running). An
    // earlier fade that still runs is not stopped.
    void SetFadeOpacity(float alpha);
    void SetOrderLayer(int order);
    void SetSortingLayer(const std::string& layerName);
    // Drives `skeleton` from now on, and draws through its renderer. The event
    // handler stays on the skeleton that was present at the first frame.
    void ChangeCharacterSkeleton(engine::SkeletonAnimation* skeleton);

    // The skeleton's event handler: forwards the events of IsForwardedEvent.
    void HandleAnimationStateEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    // The name of the event being forwarded while eventCallBack runs; empty
    // at any other time. One callback can thus tell a leap's "jump" from
    // the blow's "attack" in one animation.
    std::string_view forwardingEvent() const { return forwardingEvent_; }

    // One step of a fade: the alpha after a frame of `frameTime` scaled
    // seconds (negative counts as 0). Exposed for the fade's own tests.
    static float FadeStep(float alpha, float target, float frameTime);

    void OnFirstFrame() override;
    // Off screen the body is not drawn; the callbacks come from renderer
    // bounds on this object, which are tested also while the renderer is off.
    void OnVisible() override;
    void OnInvisible() override;

private:
    bool SkeletonPresent() const { return characterSkeleton && characterSkeleton->valid(); }
    engine::SkeletonRenderer* Mesh() const { return meshSkeleton ? &meshSkeleton->renderer : nullptr; }
    // Plays on track 0 when the skeleton has the animation; null otherwise.
    engine::TrackEntry* PlayBase(const std::string& name, bool loop, float timeScale, Callback callBack);
    engine::TrackEntry* Queue(const engine::AnimationReference& animation, bool loop, int trackIndex, float timeScale,
                              Callback callBack);

    engine::Sequence WaitSetSkin(std::string skinName);
    engine::Sequence WaitSetSkinMix(std::vector<std::string> skinNames);
    engine::Sequence WaitUnitSkeleton(Callback callBack);
    engine::Sequence FadeOpacity(float target);

    std::string forwardingEvent_;
};
