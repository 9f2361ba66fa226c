#pragma once
// A panel of a page menu (UIManager.h): shows and hides its object, with an
// optional clip for each ("show", "hide") stepped on real time, so panels
// animate while the time scale is 0.
//
// Clips: the states of the Animator on the same object serve as the clip
// library; the panel samples them itself (AnimationClip::Sample) and never
// plays the animator, which should have no default state. Sampling writes
// the clip's tracks only; its events do not fire.
//
// Stepping (a timed sequence, one step per frame, the first at once): the
// clip's time grows by the frame's real time, limited to the engine's
// maximum frame time, and the clip is sampled there; once the time has
// reached the clip's length the stepping ends and, for the hide clip, the
// object is deactivated. One clip steps at a time: a new one replaces it.
//
// Template data may bind `DeActive`, `Play` and `PlayClip` (text) by name.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/services/Platform.h"

namespace engine {
class Animator;
struct AnimationClip;
}  // namespace engine

class UIPanel : public engine::Component {
public:
    // A frozen panel is not hidden by page changes; cleared at every enable.
    bool freez = false;
    // Clip names (animator states); empty: no clip.
    std::string hide;
    std::string show;
    // The clip of the last SetVisible that had one, empty otherwise.
    std::string currentClip;
    engine::Ref<engine::Animator> anim;
    // How many panels are stepping a clip now. Starts at 0 with each run.
    static inline engine::services::RunScoped<int> uiAnimation{0};

    bool isPlaying() const { return _isPlaying; }
    // Counts the change in `uiAnimation` (setting the value it has changes nothing).
    void SetIsPlaying(bool value);

    void OnCreate() override;
    void OnShow() override { freez = false; }
    // A clip cut short by deactivation is no longer being stepped.
    void OnHide() override;

    // Nothing when the object's own active flag already is `visible` (but a
    // hide clip under way is turned back into a show). Showing activates the
    // object and then steps the show clip; hiding steps the hide clip and
    // deactivates the object at its end, or deactivates it at once without
    // one. `immediate` skips the stepping: the clip's last pose is set at
    // once and a hidden panel is deactivated at once.
    void SetVisible(bool visible, bool immediate);
    // Starts stepping the clip (replacing one under way). An unknown clip
    // logs a warning; an inactive panel steps nothing.
    void Play(const std::string& clip);
    // The same, only when no clip is being stepped.
    void PlayClip(const std::string& clip);
    void DeActive();

    // Seconds into the clip being (or last) stepped.
    float clipTime() const { return _clipTime; }

private:
    static constexpr const char* kStepSequence = "UIPanelClip";
    const engine::AnimationClip* FindClip(const std::string& clip) const;
    void StopStepping();
    engine::Sequence Step(engine::AnimationClip clip, std::string clipName);

    bool _isPlaying = false;
    float _clipTime = 0;
};
