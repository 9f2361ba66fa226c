/*
 * Plays keyframed clips on an object's subtree and calls named operations at set times. Clips come
 * from JSON or code and are sorted by time on entry, which sampling and event firing rely on. Play
 * only sets the state name, the time and the next event; the engine's frame hook then calls Step,
 * which takes at most one trigger, advances time, writes the track values and fires due events.
 * Play and OnHide bump a play counter, which the event loop checks after each event to see whether
 * a handler ended the play.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Takes one child name per turn: "Panel/Content" finds Panel, then Content under it. A name that
// is not found ends the walk with null.
GameObject* FindPath(GameObject& root, std::string_view path) {
    Transform* t = &root.transform();
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

void Apply(GameObject& go, AnimatedProperty property, float v) {
    Transform& t = go.transform();
    switch (property) {
        case AnimatedProperty::Alpha:
            // Only the first component found takes the value, so an object with both a CanvasGroup
            // and a Graphic fades through its group.
            if (auto* group = go.GetComponent<CanvasGroup>())
                group->SetAlpha(v);
            else if (auto* graphic = go.GetComponent<Graphic>())
                graphic->SetAlpha(v);
            else if (auto* sprite = go.GetComponent<SpriteRenderer>())
                sprite->SetAlpha(v);
            else if (auto* skeleton = go.GetComponent<SkeletonAnimation>())
                skeleton->skeleton.color.a = v;
            break;
        case AnimatedProperty::Scale: {
            const Vec3 s = t.localScale();
            t.SetLocalScale({v, v, s.z});
            break;
        }
        case AnimatedProperty::ScaleX: {
            const Vec3 s = t.localScale();
            t.SetLocalScale({v, s.y, s.z});
            break;
        }
        case AnimatedProperty::ScaleY: {
            const Vec3 s = t.localScale();
            t.SetLocalScale({s.x, v, s.z});
            break;
        }
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY: {
            const bool x = property == AnimatedProperty::PositionX;
            // Reads the position back and changes one axis, so separate X and Y tracks do not
            // overwrite each other.
            if (auto* rt = go.GetComponent<RectTransform>()) {
                Vec2 p = rt->anchoredPosition();
                (x ? p.x : p.y) = v;
                rt->SetAnchoredPosition(p);
            } else {
                Vec3 p = t.localPosition();
                (x ? p.x : p.y) = v;
                t.SetLocalPosition(p);
            }
            break;
        }
        case AnimatedProperty::Rotation: t.SetLocalRotation(v); break;
        case AnimatedProperty::Fill:
            if (auto* image = go.GetComponent<Image>()) image->SetFillAmount(v);
            break;
    }
}

AnimatedProperty PropertyNamed(const std::string& name) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"alpha", AnimatedProperty::Alpha},         {"scale", AnimatedProperty::Scale},
        {"scaleX", AnimatedProperty::ScaleX},       {"scaleY", AnimatedProperty::ScaleY},
        {"positionX", AnimatedProperty::PositionX}, {"positionY", AnimatedProperty::PositionY},
        {"rotation", AnimatedProperty::Rotation},   {"fill", AnimatedProperty::Fill},
    };
    for (const auto& [n, p] : kNames)
        if (name == n) return p;
    throw std::invalid_argument("unknown animated property '" + name + "'");
}

OperationArg ArgumentOf(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Integers are tested first because is_number() is true for them too: 1 becomes an int, 1.0 a
    // float. Null, arrays and objects end in a default argument.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return {};
}

// Keys and events in time order (stable, so equal times keep their order).
void Normalize(AnimationClip& clip) {
    // Evaluate takes the first and last keys as the ends of the range, and FireDue stops at the
    // first event not yet due, so both need ascending times.
    for (auto& track : clip.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

// With keys (0, 0.6), (0.2, 1.08), (0.3, 1), time 0.1 is halfway through the first pair and gives
// 0.84. Where two inner keys share a time, that time gives the earlier key's value and later times
// start from the later key, which makes a jump.
float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? LerpF(a.value, b.value, (time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        // Evaluate returns 0 for a track without keys; skipping it keeps that 0 off the target.
        if (track.keys.empty()) continue;
        if (GameObject* target = track.path.empty() ? &root : FindPath(root, track.path))
            Apply(*target, track.property, track.Evaluate(time));
    }
}

void from_json(const nlohmann::json& j, AnimationClip& clip) {
    clip = AnimationClip{};
    clip.duration = j.at("duration").get<float>();
    clip.loop = j.value("loop", false);
    if (j.contains("tracks"))
        for (const auto& t : j.at("tracks")) {
            AnimationTrack track;
            track.path = t.value("path", std::string{});
            track.property = PropertyNamed(t.at("property").get<std::string>());
            for (const auto& k : t.at("keys")) {
                if (k.is_array())
                    track.keys.push_back({k.at(0).get<float>(), k.at(1).get<float>()});
                else
                    track.keys.push_back({k.at("time").get<float>(), k.at("value").get<float>()});
            }
            clip.tracks.push_back(std::move(track));
        }
    if (j.contains("events"))
        for (const auto& e : j.at("events")) {
            AnimationEvent ev;
            ev.time = e.at("time").get<float>();
            ev.function = e.at("function").get<std::string>();
            if (e.contains("argument")) ev.argument = ArgumentOf(e.at("argument"));
            clip.events.push_back(std::move(ev));
        }
    Normalize(clip);
}

// --- Animator -------------------------------------------------------------------

void Animator::AddState(std::string name, AnimationClip clip) {
    // Clips built in code have not been through from_json, so they are sorted here too.
    Normalize(clip);
    auto state = std::make_shared<const State>(State{name, std::move(clip)});
    // A known name gets its new clip in the same slot. A Step under way holds its own pointer to
    // the old state, so an event handler may replace it.
    for (auto& s : states_)
        if (s->name == name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

std::shared_ptr<const Animator::State> Animator::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name == name) return s;
    return nullptr;
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimationClip* Animator::FindClip(std::string_view state) const {
    for (const auto& s : states_)
        if (s->name == state) return &s->clip;
    return nullptr;
}

void Animator::AddTransition(std::string trigger, std::string toState, std::string fromState) {
    transitions_.push_back({std::move(trigger), std::move(toState), std::move(fromState)});
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Warning("Animator on '" + this->name() + "': only layer 0 exists, not " + std::to_string(layer));
        return;
    }
    const auto state = Find(name);
    if (!state) {
        Log::Warning("Animator on '" + this->name() + "': no state '" + std::string(name) + "'");
        return;
    }
    // Reached only after both checks, so a rejected Play leaves the running one untouched. The new
    // number makes StillPlaying false for a FireDue still on the stack.
    ++play_;
    state_ = state->name;
    time_ = Clamp01(normalizedTime) * state->clip.duration;
    const auto& events = state->clip.events;
    // Skips events before the start time but keeps one exactly on it. For a 0.3 s clip with events
    // at 0 and 0.3, a normalized time of 0.5 gives time 0.15 and next event 1.
    nextEvent_ = static_cast<size_t>(std::find_if(events.begin(), events.end(),
                                                  [this](const AnimationEvent& e) { return e.time >= time_; }) -
                                     events.begin());
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::reportedEnabled() const {
    return engine_ && isActiveAndEnabled() && engine_->clock().frameCount() > enabledFrame_;
}

float Animator::normalizedTime() const {
    const auto state = Find(state_);
    if (!state || state->clip.duration <= 0) return state ? 1.0f : 0.0f;
    return time_ / state->clip.duration;
}

bool Animator::IsPlaying() const {
    const auto state = Find(state_);
    if (!state) return false;
    // The event check matters for a zero-length clip just played: its time already equals its
    // duration, but its events wait for the next update.
    return state->clip.loop || time_ < state->clip.duration || nextEvent_ < state->clip.events.size();
}

// Transitions are tried in the order they were added, and the first match ends the search, so
// other triggers stay set for later updates.
void Animator::ConsumeTriggers() {
    for (const Transition& t : transitions_) {
        if (!IsTriggerSet(t.trigger) || !(t.from.empty() || t.from == state_)) continue;
        ResetTrigger(t.trigger);
        Play(t.to);
        return;
    }
}

bool Animator::StillPlaying(uint64_t play) const { return play == play_ && IsAlive() && isActiveAndEnabled(); }

bool Animator::FireDue(const State& state, uint64_t play, float upTo) {
    const auto& events = state.clip.events;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= upTo) {
        // The index moves on before any handler runs, because a handler may call Play, which sets
        // the index for the new play. `e` stays valid because Step holds the state.
        const AnimationEvent& e = events[nextEvent_++];
        std::vector<Ref<Component>> receivers;
        // Handlers can add or destroy components, so the list is copied as Refs and each is
        // checked again before its call.
        for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
        int handled = 0;
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c) continue;
            try {
                if (Operations::Invoke(*c, e.function, e.argument)) ++handled;
            } catch (const std::exception& ex) {
                Log::Error("Exception in animation event '" + e.function + "' of " + c->TypeName() + ": " + ex.what());
            }
        }
        if (handled == 0)
            Log::Warning("Animation event '" + e.function + "' of state '" + state.name + "' on '" + name() +
                         "' has no receiver");
        // Checked once all receivers have had this event, so a handler that ends the play drops
        // only the later events.
        if (!StillPlaying(play)) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    ConsumeTriggers();
    const auto state = Find(state_);  // kept alive here even if a handler replaces it
    if (!state) return;
    const AnimationClip& clip = state->clip;
    const uint64_t play = play_;
    time_ += dt * speed_;
    if (!clip.loop || clip.duration <= 0) {
        // Clamping puts the last sample exactly on the end. Values are written before events fire,
        // so a handler's own changes are not overwritten in this update.
        time_ = std::min(time_, clip.duration);
        clip.Sample(gameObject(), time_);
        if (!FireDue(*state, play, time_)) return;
        // Reached only while the same play goes on; otherwise it would reset the index of a play
        // begun by a handler.
        if (clip.loop) nextEvent_ = 0;  // a zero-length loop fires again next update
        return;
    }
    // Looping: finish each pass that the update crossed, then the partial one.
    for (int pass = 0; time_ >= clip.duration && pass < 1000; ++pass) {
        // With a 1 s clip at 0.9 and a step of 1.3, time is 2.2: two passes fire their events,
        // leaving 0.2 for the sample below. The cap of 1000 bounds the work of one update.
        if (!FireDue(*state, play, clip.duration)) return;
        time_ -= clip.duration;
        nextEvent_ = 0;
    }
    clip.Sample(gameObject(), time_);
    FireDue(*state, play, time_);
}

void Animator::OnCreate() {
    engine_ = &gameObject().world().engine();
    // Captures a Ref rather than `this`, so the hook does nothing once the animator is gone. The
    // delta is picked on each call, so a new update mode counts from the next update.
    hook_ = engine_->AddHook(FrameHook::Animators, [self = Ref<Animator>(this)] {
        Animator* a = self.get();
        if (!a || !a->isActiveAndEnabled()) return;
        const Clock& clock = a->engine_->clock();
        a->Step(a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
    });
}

void Animator::OnShow() {
    if (engine_) enabledFrame_ = engine_->clock().frameCount();
    if (!defaultState_.empty()) Play(defaultState_);
}

// Triggers are not cleared here, so one set before hiding can still be consumed after the next
// enable.
void Animator::OnHide() {
    ++play_;  // a handler that disabled it stops the events still due
    state_.clear();
    time_ = 0;
    nextEvent_ = 0;
}

void Animator::OnRemove() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    hook_ = 0;
}

}  // namespace engine
