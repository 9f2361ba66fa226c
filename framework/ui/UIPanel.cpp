/*
 * Shows and hides one object, at once or through a coroutine that samples a clip frame by frame.
 * SetVisible settles the target state and picks the clip, Play looks it up and starts Step, and
 * Step performs the deactivation that SetVisible put off for a hide clip. The flag _isPlaying and
 * the shared count uiAnimation change together in SetIsPlaying.
 */
#include "framework/ui/UIPanel.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<UIPanel>("DeActive", &UIPanel::DeActive);
    engine::Operations::Register<UIPanel>("Play", &UIPanel::Play);
    engine::Operations::Register<UIPanel>("PlayClip", &UIPanel::PlayClip);
    return true;
}();

}  // namespace

void UIPanel::SetIsPlaying(bool value) {
    // Keeps the shared count balanced: without this test, stopping an idle panel would still
    // subtract 1.
    if (value == _isPlaying) return;
    _isPlaying = value;
    uiAnimation.get() += value ? 1 : -1;
}

void UIPanel::OnCreate() { anim = GetComponent<engine::Animator>(); }

void UIPanel::OnHide() { StopStepping(); }

const engine::AnimationClip* UIPanel::FindClip(const std::string& clip) const {
    const engine::Animator* animator = anim.get();
    const engine::AnimationClip* found = animator ? animator->FindClip(clip) : nullptr;
    if (!found) engine::Log::Warning("UIPanel '" + name() + "' has no clip '" + clip + "'");
    return found;
}

// A stopped sequence never reaches the SetIsPlaying(false) at the end of Step, so the flag is
// cleared here.
void UIPanel::StopStepping() {
    StopSequence(kStepSequence);
    SetIsPlaying(false);
}

void UIPanel::SetVisible(bool visible, bool immediate) {
    engine::GameObject& go = gameObject();
    if (go.activeSelf() == visible) {
        // A hide clip under way would deactivate the panel asked to show.
        const bool hiding = !hide.empty() && _isPlaying && currentClip == hide;
        if (!(visible && hiding)) return;
    }
    StopStepping();
    currentClip.clear();
    std::string clipName;
    if (visible) {
        // Activation must precede Play, since an inactive panel steps nothing.
        go.SetActive(true);
        if (show.empty()) return;
        clipName = show;
    } else {
        if (hide.empty()) {
            go.SetActive(false);
            return;
        }
        clipName = hide;  // the object stays active while the clip plays
    }
    const engine::AnimationClip* clip = FindClip(clipName);
    if (!clip) {
        // A missing clip must not keep the panel on screen, so the hide is completed without it.
        if (!visible) go.SetActive(false);
        return;
    }
    currentClip = clipName;
    if (!immediate) {
        Play(clipName);
        return;
    }
    // At once: the clip's last pose, and a hidden panel really hidden (an
    // active one left at its hide pose would still take clicks).
    _clipTime = clip->duration;
    clip->Sample(go, _clipTime);
    if (!visible) go.SetActive(false);
}

void UIPanel::Play(const std::string& clip) {
    // Stops before the lookup, so an unknown name still ends the clip under way.
    StopStepping();
    const engine::AnimationClip* found = FindClip(clip);
    if (!found) return;
    StartSequence(kStepSequence, Step(*found, clip));
}

void UIPanel::PlayClip(const std::string& clip) {
    if (!_isPlaying) Play(clip);
}

void UIPanel::DeActive() { gameObject().SetActive(false); }

// Both parameters are taken by value because the coroutine uses them after its caller has
// returned.
engine::Sequence UIPanel::Step(engine::AnimationClip clip, std::string clipName) {
    SetIsPlaying(true);
    _clipTime = 0;
    const engine::Clock& clock = gameObject().world().engine().clock();
    while (_clipTime < clip.duration) {
        // For a 0.25 s clip and 0.1 s frames the samples fall at 0.1, 0.2 and 0.3, and the loop
        // ends one frame later. A clip of length 0 is never sampled and ends immediately.
        _clipTime += std::min(clock.unscaledDeltaTime(), clock.maximumDeltaTime());
        clip.Sample(gameObject(), _clipTime);
        co_await engine::Wait::NextFrame();
    }
    // Cleared before the deactivation, whose OnHide calls StopStepping: the flag is then already
    // false and the count drops once.
    SetIsPlaying(false);
    if (clipName == hide) gameObject().SetActive(false);
}
