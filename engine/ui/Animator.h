#pragma once
// Animators: named states, each playing a clip of keyframed values and timed
// events on the animator's object and its children.
//
// Clips (data): a duration, a loop flag, tracks and events.
//   A track animates one property of the object at `path` ("" = the
//   animator's own object, "Panel/Content" = a descendant by child names):
//     alpha      the first the object has of: its CanvasGroup's alpha, its
//                UI graphic's colour alpha, its world sprite's colour alpha,
//                its skeleton's colour alpha (world or UI skeleton), so one
//                clip fades popups and world overlays such as the darkness;
//     scale      local scale x and y (z kept); scaleX, scaleY one axis;
//     positionX, positionY   anchored position (RectTransform), else local position;
//     rotation   local z rotation in degrees;
//     fill       its Image's fill amount.
//   Keys are (time, value) pairs, interpolated linearly, held flat before
//   the first and after the last.
//   An event at a time calls the operation of that name (Operations.h) with
//   its argument on every alive component of the animator's object whose
//   type registered it: `StartEventAnimOpenPopup` at 0, `EndEventAnimOpenPopup`
//   at the clip's end, and so on. An event nobody handles logs a warning.
//   JSON form (Assets::Load<AnimationClip>, template data):
//     {"duration": 0.3, "loop": false,
//      "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 0.6], [0.2, 1.08], [0.3, 1]]}],
//      "events": [{"time": 0, "function": "StartEventAnimOpenPopup"},
//                 {"time": 0.3, "function": "EndEventAnimOpenPopup", "argument": 1}]}
//
// Playing: `Play(state)` starts the state's clip from its start (or from a
// normalized time); it takes effect at the animator's next update, where
// the values are written and then the events due are called. Each update
// advances the clip by the frame's scaled delta (Normal) or real delta
// (UnscaledTime, what popups opening at time scale 0 use), times `speed`.
// A clip that is not looping stops at its end and holds its last values.
//
// Events, per play: each event fires once, in time order (equal times in
// listed order), in the update whose time reaches it; an update that jumps
// past the end still fires every event up to and including the end, once. A
// zero-length clip fires all its events in its first update. A looping clip
// fires its events again on each pass. A handler may play another state,
// disable the animator or deactivate its object: the events of the old play
// that were still due are then dropped.
//
// Triggers: `SetTrigger(name)` stays set until an update finds a transition
// for it from the current state (or from any state) and plays its target.
//
// Enabled, reported one frame late: `reportedEnabled()` is true only from
// the frame after the one in which the animator was last enabled (or its
// object activated), so a sequence that enables it and waits for it always
// waits at least one frame. Disabling the animator (or deactivating its
// object) ends its play: no state, the values written stay; enabling plays
// the default state, if one is set.
//
// Updates run in the engine's animator phase (FrameHook::Animators, after
// tweens, before LateTick), for every enabled animator on an active object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Operations.h"

namespace engine {

class Engine;

enum class AnimatedProperty { Alpha, Scale, ScaleX, ScaleY, PositionX, PositionY, Rotation, Fill };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Alpha;
    std::vector<Keyframe> keys;  // by time

    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    OperationArg argument;
};

struct AnimationClip {
    float duration = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Writes every track's value at `time` onto `root` and its descendants
    // (targets that are missing are skipped).
    void Sample(GameObject& root, float time) const;
};

// Throws (nlohmann's errors, or std::invalid_argument for an unknown
// property name) on a malformed clip; Assets::Load turns that into an error line.
void from_json(const nlohmann::json& j, AnimationClip& clip);

class Animator : public Component {
public:
    void AddState(std::string name, AnimationClip clip);
    bool HasState(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view state) const;
    // Played whenever the animator is enabled; none by default.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    // A trigger that moves to `toState` from `fromState` ("" = from any state).
    void AddTransition(std::string trigger, std::string toState, std::string fromState = {});

    // Starts `state` from `normalizedTime` (0 = its start). Only layer 0
    // exists; another layer, or an unknown state, logs a warning and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Enabled on an active object since before the current frame began.
    bool reportedEnabled() const;

    // The state playing (or last played), "" for none.
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    // Seconds into the current play, and that over the clip's duration.
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // A state is set and its clip has not reached its end (looping clips always play).
    bool IsPlaying() const;

    // One update of `dt` seconds (the frame hook passes the delta of the
    // update mode; tests may call it directly).
    void Step(float dt);

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnRemove() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Transition {
        std::string trigger, to, from;
    };

    std::shared_ptr<const State> Find(std::string_view name) const;
    void ConsumeTriggers();
    // Fires the due events of the current pass up to `upTo`; false when a
    // handler ended the play (another play, disabled, deactivated, destroyed).
    bool FireDue(const State& state, uint64_t play, float upTo);
    bool StillPlaying(uint64_t play) const;

    // Shared so that an update keeps its state while a handler replaces it.
    std::vector<std::shared_ptr<const State>> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::string defaultState_;
    std::string state_;
    float time_ = 0;
    size_t nextEvent_ = 0;  // events of the current pass fired so far (time order)
    uint64_t play_ = 0;     // bumped by every Play
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;
    uint64_t enabledFrame_ = 0;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

}  // namespace engine
