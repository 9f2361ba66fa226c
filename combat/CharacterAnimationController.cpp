/*
 * Passes animation, skin, fade and sorting requests on to a skeleton and turns its events into
 * plain callbacks. Base animations go through PlayBase, which replaces track 0, and overlays
 * through Queue, which appends to a track. currentAnimationState records what was requested, not
 * what plays, and is what makes SetAnimation ignore a repeated name. One eventCallBack serves all
 * tracks and stays until another replaces it. Events arrive only after OnFirstFrame has installed
 * the handler.
 */
#include "combat/CharacterAnimationController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "combat/CharacterState.h"
#include "combat/MixSkinManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace {

// A fade lands on its target once it comes this close.
constexpr float kFadeSnap = 0.05f;

}  // namespace

// The whole name must match, including case: "shoot2" passes, "shoot3" does not.
bool CharacterAnimationController::IsForwardedEvent(std::string_view eventName) {
    static constexpr std::array<std::string_view, 5> kForwarded{"shoot", "shoot1", "shoot2", "attack", "jump"};
    return std::find(kForwarded.begin(), kForwarded.end(), eventName) != kForwarded.end();
}

engine::TrackEntry* CharacterAnimationController::PlayBase(const std::string& name, bool loop, float timeScale,
                                                           Callback callBack) {
    // A missing animation leaves track 0 playing what it had. The dereference below relies on
    // HasAnimation being false when there is no skeleton.
    if (!HasAnimation(name)) return nullptr;
    engine::TrackEntry* entry = characterSkeleton->state.SetAnimation(0, name, loop);
    if (!entry) return nullptr;
    entry->timeScale = timeScale;
    // The callback belongs to this entry, not to the track, so the next animation does not inherit
    // it. An empty one is not wrapped, since calling an empty std::function throws.
    if (callBack) entry->complete = [cb = std::move(callBack)](engine::TrackEntry&) { cb(); };
    return entry;
}

void CharacterAnimationController::SetAnimation(const std::string& name, bool loop, float timeScale, Callback callBack) {
    // The new callBack is dropped as well. To replay the same name, call ResetAnimationState first
    // or use SetAnimationWithLoopCount.
    if (name == currentAnimationState) return;
    if (name == CharacterState::ZombieDie) SetOrderLayer(1);
    PlayBase(name, loop, timeScale, std::move(callBack));
    currentAnimationState = name;
}

void CharacterAnimationController::SetAnimationWithEvent(const std::string& name, bool loop, float timeScale,
                                                         Callback eventCallBack, Callback completeCallBack) {
    currentAnimationState = name;
    // An empty argument keeps the earlier callback, which then also receives this animation's
    // events.
    if (eventCallBack) this->eventCallBack = std::move(eventCallBack);
    PlayBase(name, loop, timeScale, std::move(completeCallBack));
}

void CharacterAnimationController::SetAnimationWithLoopCount(const std::string& name, bool loop, float timeScale,
                                                             Callback callBack) {
    PlayBase(name, loop, timeScale, std::move(callBack));
    currentAnimationState = name;
}

engine::TrackEntry* CharacterAnimationController::Queue(const engine::AnimationReference& animation, bool loop,
                                                        int trackIndex, float timeScale, Callback callBack) {
    if (!characterSkeleton || animation.empty()) return nullptr;
    engine::TrackEntry* entry = characterSkeleton->state.AddAnimation(trackIndex, animation.animationName, loop, 0);
    if (!entry) return nullptr;
    entry->timeScale = timeScale;
    if (callBack) entry->complete = [cb = std::move(callBack)](engine::TrackEntry&) { cb(); };
    return entry;
}

engine::TrackEntry* CharacterAnimationController::AddAnimation(const engine::AnimationReference& animation, bool loop,
                                                               int trackIndex, float timeScale, Callback callBack) {
    // The empty test matters when no running overlay is set: two empty references could otherwise
    // compare equal.
    const bool runningOverlay = !animation.empty() && animation == runGunAnimationReference;
    if (runningOverlay && characterSkeleton && characterSkeleton->state.Holds(trackIndex, animation.animationName))
        return nullptr;
    engine::TrackEntry* entry = Queue(animation, loop, trackIndex, timeScale, std::move(callBack));
    if (entry && runningOverlay) {
        // Gives the overlay the base entry's start point; with track 0 empty it keeps its own.
        if (const engine::TrackEntry* base = characterSkeleton->state.GetCurrent(0))
            entry->animationStart = base->animationStart;
    }
    return entry;
}

engine::TrackEntry* CharacterAnimationController::AddAnimationWithEvent(const engine::AnimationReference& animation,
                                                                        bool loop, int trackIndex, float timeScale,
                                                                        Callback callBack, Callback eventCallBack) {
    // Replaced at once, even if nothing gets queued: events of the animation still playing ahead
    // of the queued one already reach the new callback.
    if (eventCallBack) this->eventCallBack = std::move(eventCallBack);
    return Queue(animation, loop, trackIndex, timeScale, std::move(callBack));
}

// Touches only the entry playing now; entries queued behind it keep the time scale they were
// given.
void CharacterAnimationController::SetScaleCurrentAnim(int trackIndex, float timeScale) {
    if (!characterSkeleton) return;
    if (engine::TrackEntry* entry = characterSkeleton->state.GetCurrent(trackIndex)) entry->timeScale = timeScale;
}

void CharacterAnimationController::SetTimeScaleCurrentAnim(float timeScale) { SetScaleCurrentAnim(0, timeScale); }

void CharacterAnimationController::SetTimeScaleMain(float timeScale) {
    if (characterSkeleton) characterSkeleton->timeScale = timeScale;
}

// The length at normal speed, without any time scale: a 1.2 s animation played at 2 lasts 0.6 s,
// but 1.2 is returned.
float CharacterAnimationController::GetTimeDurationAnimation(std::string_view name) const {
    if (!SkeletonPresent()) return 0;
    const engine::SkeletonAnimationData* anim = characterSkeleton->skeleton.data()->FindAnimation(name);
    return anim ? anim->duration : 0;
}

bool CharacterAnimationController::HasAnimation(std::string_view name) const {
    return MixSkinManager::HasAnimation(characterSkeleton.get(), name);
}

void CharacterAnimationController::ClearTrack() {
    // Done before the skeleton test, so that the next SetAnimation is not refused as a repeat even
    // when there is no skeleton yet.
    currentAnimationState.clear();
    if (!characterSkeleton) return;
    characterSkeleton->state.ClearTracks();
    characterSkeleton->skeleton.SetToSetupPose();
}

// Leaves currentAnimationState alone: after clearing track 0 this way, SetAnimation with the
// recorded name still does nothing until ResetAnimationState.
void CharacterAnimationController::ClearTrack(int trackIndex) {
    if (characterSkeleton) characterSkeleton->state.ClearTrack(trackIndex);
}

void CharacterAnimationController::ClearTrackAdd() {
    if (!characterSkeleton) return;
    // The count includes track 0: with 3 tracks this clears 2, then 1; with 0 or 1 the loop does
    // not run.
    for (int track = characterSkeleton->state.TrackCount() - 1; track >= 1; --track)
        characterSkeleton->state.ClearTrack(track);
}

void CharacterAnimationController::SetSkin(const std::string& skinName) {
    StartSequence("WaitSetSkin", WaitSetSkin(skinName));
}

void CharacterAnimationController::SetSkinMix(const std::vector<std::string>& skinNames) {
    StartSequence("WaitSetSkinMix", WaitSetSkinMix(skinNames));
}

void CharacterAnimationController::WaitSkeleton(Callback callBack) {
    StartSequence("WaitUnitSkeleton", WaitUnitSkeleton(std::move(callBack)));
}

// The name is taken by value because the sequence outlives the call that started it; a reference
// could dangle while it waits. The skeleton is read after the wait, so one swapped in meanwhile
// receives the skin.
engine::Sequence CharacterAnimationController::WaitSetSkin(std::string skinName) {
    co_await engine::Wait::Until([this] { return SkeletonPresent(); });
    MixSkinManager::SetSkinSkeleton(characterSkeleton.get(), skinName);
}

engine::Sequence CharacterAnimationController::WaitSetSkinMix(std::vector<std::string> skinNames) {
    co_await engine::Wait::Until([this] { return SkeletonPresent(); });
    MixSkinManager::SetSkinMixSkeleton(characterSkeleton.get(), skinNames);
}

engine::Sequence CharacterAnimationController::WaitUnitSkeleton(Callback callBack) {
    co_await engine::Wait::Until([this] { return SkeletonPresent(); });
    if (callBack) callBack();
}

// A running fade reads the alpha anew each frame, so it carries on from the value set here.
void CharacterAnimationController::SetOpacity(float alpha) {
    if (characterSkeleton) characterSkeleton->skeleton.color.a = alpha;
}

// Covers a share of the remaining distance, twice the frame time and at most all of it, so a long
// frame cannot overshoot. From 1 towards 0, a 0.1 s frame gives 0.8. From 0.06 it gives 0.048,
// which is within the snap and becomes 0; without the snap the steps would only keep shrinking.
float CharacterAnimationController::FadeStep(float alpha, float target, float frameTime) {
    const float t = std::min(2 * std::max(frameTime, 0.0f), 1.0f);
    float next = alpha + (target - alpha) * t;
    if (std::fabs(target - next) <= kFadeSnap) next = target;
    return next;
}

void CharacterAnimationController::SetFadeOpacity(float alpha) { StartSequence("FadeOpacity", FadeOpacity(alpha)); }

engine::Sequence CharacterAnimationController::FadeOpacity(float target) {
    const engine::Clock& clock = gameObject().world().engine().clock();
    // One step per frame; the test for the end comes first, so a fade ends on
    // the step after the one that reached its target.
    while (characterSkeleton) {
        // Fetched again each frame, since the skeleton may be swapped or vanish between steps;
        // without one the loop ends.
        engine::Color& color = characterSkeleton->skeleton.color;
        // Exact comparison works because FadeStep returns the target itself once it is close
        // enough.
        if (color.a == target) co_return;
        color.a = FadeStep(color.a, target, clock.deltaTime());
        co_await engine::Wait::NextFrame();
    }
}

void CharacterAnimationController::SetOrderLayer(int order) {
    if (engine::SkeletonRenderer* mesh = Mesh()) mesh->sortingOrder = order;
}

void CharacterAnimationController::SetSortingLayer(const std::string& layerName) {
    if (engine::SkeletonRenderer* mesh = Mesh()) mesh->sortingLayer = layerName;
}

// currentAnimationState is kept, so SetAnimation with that same name does not play on the new
// skeleton until ResetAnimationState is called.
void CharacterAnimationController::ChangeCharacterSkeleton(engine::SkeletonAnimation* skeleton) {
    characterSkeleton = skeleton;
    meshSkeleton = skeleton;
}

void CharacterAnimationController::HandleAnimationStateEvent(engine::TrackEntry& /*entry*/,
                                                             const engine::SkeletonEvent& e) {
    if (!IsForwardedEvent(e.name) || !eventCallBack) return;
    Callback callBack = eventCallBack;  // the callback may bring a new one
    // Saves the outer name so that forwarding can nest: if the callback for "attack" sets off a
    // "jump", the name reads "jump" during the inner call and "attack" again afterwards. The
    // outermost call restores the empty string.
    const std::string outer = std::exchange(forwardingEvent_, e.name);
    callBack();
    forwardingEvent_ = outer;
}

// Runs once, so a skeleton assigned only after the first frame gets no handler from here.
void CharacterAnimationController::OnFirstFrame() {
    if (!characterSkeleton) return;
    // The skeleton may outlive this wrapper: the handler checks it is still here.
    engine::Ref<CharacterAnimationController> self(this);
    characterSkeleton->state.onEvent = [self](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
        if (CharacterAnimationController* wrapper = self.get()) wrapper->HandleAnimationStateEvent(entry, e);
    };
}

void CharacterAnimationController::OnVisible() {
    if (engine::SkeletonRenderer* mesh = Mesh()) mesh->enabled = true;
}

// Only the renderer is switched; tracks and callbacks are not touched, so game logic that waits
// for an event or a completion does not depend on visibility here.
void CharacterAnimationController::OnInvisible() {
    if (engine::SkeletonRenderer* mesh = Mesh()) mesh->enabled = false;
}
