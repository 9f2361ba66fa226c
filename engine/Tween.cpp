/*
 * Moves values over time. A factory makes a tween and puts it in the manager's list; Update then
 * feeds each live one its new absolute time through GoTo, which works out loop and progress, lets
 * the tween kind write its value through Apply, and fires the callbacks in order. The start value
 * is read at the first move past the delay, not at creation. Callbacks may kill, restart or create
 * tweens, so GoTo checks a generation counter after each one, and the manager defers list growth
 * and removal while it is stepping.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenSequence.h"

namespace engine {

namespace {

// Time reached within this much of an end counts as reached, as the timed
// sequences do: float deltas summed over frames fall a hair short otherwise.
constexpr double kTimeEps = 1e-6;
// Loops completed in one move beyond this fire no more OnStepComplete calls.
constexpr int kMaxStepCallbacks = 1000;

// --- value arithmetic --------------------------------------------------------

template <class T>
T Add(T a, T b) { return a + b; }
template <class T>
T Sub(T a, T b) { return a - b; }
template <class T>
T Mul(T a, float s) { return a * s; }
// Overload resolution prefers these plain functions to the templates above, so Blend and Startup
// handle a colour channel by channel, alpha included.
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

float ValueDistance(float a, float b) { return std::fabs(b - a); }
float ValueDistance(Vec2 a, Vec2 b) { return (b - a).Length(); }
float ValueDistance(Vec3 a, Vec3 b) { return (b - a).Length(); }
// A colour "travels" as far as its most-changing channel, so an alpha fade
// at 2/s takes half a second whatever the other channels do.
float ValueDistance(Color a, Color b) {
    return std::max({std::fabs(b.r - a.r), std::fabs(b.g - a.g), std::fabs(b.b - a.b), std::fabs(b.a - a.a)});
}

// The value at eased progress `e` of loop `loop`; the ends are met exactly.
template <class T>
T Blend(T start, T end, float e, int loop, LoopType type) {
    // From 2 to 6 at e = 0.25 this gives 3; on loop 2 of an Incremental tween two whole spans of 4
    // are added, giving 11. Since e is not clamped, an ease that overshoots carries the value past
    // its end.
    T v = e == 1 ? end : e == 0 ? start : Add(start, Mul(Sub(end, start), e));
    if (type == LoopType::Incremental && loop > 0) v = Add(v, Mul(Sub(end, start), static_cast<float>(loop)));
    return v;
}

// --- tween kinds ---------------------------------------------------------------

template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), get_(std::move(getter)), set_(std::move(setter)), end_(end), given_(end) {}

private:
    void Startup() override {
        // Read here rather than in the constructor, so a delayed tween sets out from where the
        // value is when the delay ends. A relative end is an offset: from 10 with 5 given, it ends
        // at 15.
        start_ = get_ ? get_() : T{};
        end_ = IsRelative() ? Add(start_, given_) : given_;
    }
    void Apply(float e, int loop, bool) override {
        if (set_) set_(Blend(start_, end_, e, loop, loopType()));
    }
    float Distance() const override { return ValueDistance(start_, end_); }
    // The getter and setter may hold handles that lead back to this tween; dropping them breaks
    // such a cycle.
    void Release() override {
        Tween::Release();
        get_ = nullptr;
        set_ = nullptr;
    }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    T given_;  // the end as given (an offset when relative)
};

// Does nothing but take time: delayed calls.
class EmptyTween final : public Tween {
public:
    explicit EmptyTween(float duration) : Tween(duration, Ease::Linear) {}

private:
    void Apply(float, int, bool) override {}
};

// The curve runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the tangents at those two
// points.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

class PathTween final : public Tween {
public:
    PathTween(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type, int samples)
        : Tween(duration), transform_(&t), waypoints_(std::move(waypoints)), type_(type),
          samplesPerSegment_(std::max(1, samples)) {}

private:
    void Startup() override {
        const Vec3 start = transform_->position();
        std::vector<Vec3> points{start};
        for (Vec3 w : waypoints_) {
            // Relative waypoints are all offsets from the start, not from the waypoint before.
            if (IsRelative()) w += start;
            // A path whose first waypoint is where the object already stands would otherwise open
            // with a segment of no length.
            if (points.size() == 1 && Vec3::Distance(points[0], w) < 1e-4f) continue;
            points.push_back(w);
        }
        samples_.clear();
        if (type_ == PathType::Linear || points.size() < 2) {
            samples_ = points;
        } else {
            const size_t n = points.size();
            for (size_t i = 0; i + 1 < n; ++i) {
                // The first and last segments have no outer neighbour, so their own end point
                // stands in for it.
                const Vec3 p0 = points[i == 0 ? 0 : i - 1];
                const Vec3 p3 = points[std::min(i + 2, n - 1)];
                samples_.push_back(points[i]);  // each waypoint is met exactly
                for (int s = 1; s < samplesPerSegment_; ++s)
                    samples_.push_back(CatmullRom(p0, points[i], points[i + 1], p3,
                                                  static_cast<float>(s) / static_cast<float>(samplesPerSegment_)));
            }
            samples_.push_back(points.back());
        }
        // Running distance at each sample: points (0,0), (3,0), (3,4) give 0, 3, 7. PointAt
        // searches this list, and its last entry is the distance used for speed-based tweens.
        lengths_.assign(1, 0.0);
        for (size_t i = 1; i < samples_.size(); ++i)
            lengths_.push_back(lengths_.back() + Vec3::Distance(samples_[i - 1], samples_[i]));
    }

    // Constant speed along the polyline; progress outside 0..1 (back or
    // elastic eases) stays on the path's ends.
    Vec3 PointAt(float e) const {
        if (e <= 0 || samples_.size() == 1) return samples_.front();
        if (e >= 1) return samples_.back();
        const double total = lengths_.back();
        if (total <= 0) return samples_.back();
        const double d = e * total;
        // With lengths 0, 3, 7 and e = 0.5, d is 3.5; the first greater entry is index 2, f is 0.5
        // / 4 = 0.125, and the point is (3, 0.5). The clamp keeps both i - 1 and i inside the
        // samples.
        size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
        i = std::clamp<size_t>(i, 1, samples_.size() - 1);
        const double seg = lengths_[i] - lengths_[i - 1];
        const float f = seg > 0 ? static_cast<float>((d - lengths_[i - 1]) / seg) : 1.0f;
        return Vec3::Lerp(samples_[i - 1], samples_[i], f);
    }

    void Apply(float e, int loop, bool) override {
        if (samples_.empty()) return;
        Vec3 p = PointAt(e);
        // Each finished loop shifts the whole path by the vector from its first to its last
        // sample, so the next loop begins where the last one ended.
        if (loopType() == LoopType::Incremental && loop > 0)
            p += (samples_.back() - samples_.front()) * static_cast<float>(loop);
        transform_->SetPosition(p);
    }
    float Distance() const override { return lengths_.empty() ? 0.0f : static_cast<float>(lengths_.back()); }

    Transform* transform_;
    std::vector<Vec3> waypoints_;
    PathType type_;
    int samplesPerSegment_;
    std::vector<Vec3> samples_;
    std::vector<double> lengths_;  // along the polyline up to each sample
};

class JumpTween final : public Tween {
public:
    JumpTween(Transform& t, Vec3 end, float power, int jumps, float duration)
        : Tween(duration), transform_(&t), given_(end), power_(power), jumps_(std::max(1, jumps)) {}

private:
    void Startup() override {
        start_ = transform_->position();
        end_ = IsRelative() ? start_ + given_ : given_;
    }
    void Apply(float e, int loop, bool) override {
        // The ground point follows the raw ease and may overshoot, while the hop below uses
        // clamped progress and so stays between 0 and `power`.
        Vec3 p = Blend(start_, end_, e, loop, loopType());
        // Each hop is the parabola 4 f (1 - f) over its share of the progress:
        // 0 at take-off and landing, `power` halfway.
        const float h = Clamp01(e) * static_cast<float>(jumps_);
        // With 2 jumps, e = 0.25 gives h = 0.5 and f = 0.5, the top of the first hop; at e = 1, h
        // is 2 and f is 0, so the landing adds no height.
        const float f = h - std::floor(h);
        p.y += power_ * 4 * f * (1 - f);
        transform_->SetPosition(p);
    }
    // Straight-line distance: the height of the hops does not count towards a speed-based
    // duration.
    float Distance() const override { return Vec3::Distance(start_, end_); }

    Transform* transform_;
    Vec3 given_;
    float power_;
    int jumps_;
    Vec3 start_{};
    Vec3 end_{};
};

}  // namespace

// --- targets -------------------------------------------------------------------

TweenTarget TweenTarget::Of(const Transform& transform) {
    return {&transform, transform.gameObject().Token()};
}

// --- Tween ---------------------------------------------------------------------

Tween::Tween(float duration, Ease ease) : duration_(std::max(0.0f, duration)), ease_(ease) {}

// Allowed while running, unlike the timing setters: the ease is read at each step, so the value
// may jump to the new curve at the next one.
TweenRef Tween::SetEase(Ease ease) {
    ease_ = ease;
    return Self();
}

// Fixed once started, because played time is worked out as time_ minus delay_ and a new delay
// would shift the progress.
TweenRef Tween::SetDelay(float seconds) {
    if (started_) Log::Warning("Tween::SetDelay after the tween started: ignored");
    else delay_ = std::max(0.0f, seconds);
    return Self();
}

TweenRef Tween::SetLoops(int loops, LoopType type) {
    if (started_) {
        Log::Warning("Tween::SetLoops after the tween started: ignored");
        return Self();
    }
    // Any negative count becomes -1, the endless mark tested elsewhere as loops_ < 0, and 0 counts
    // as one loop.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return Self();
}

TweenRef Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return Self();
}

TweenRef Tween::SetId(std::string id) {
    id_ = std::move(id);
    return Self();
}

TweenRef Tween::SetTarget(const Transform& transform) { return SetTarget(TweenTarget::Of(transform)); }

TweenRef Tween::SetTarget(TweenTarget target) {
    target_ = std::move(target);
    return Self();
}

// In this mode duration_ holds a speed in units per second until GoTo turns it into seconds at the
// start.
TweenRef Tween::SetSpeedBased(bool on) {
    if (started_) Log::Warning("Tween::SetSpeedBased after the tween started: ignored");
    else speedBased_ = on;
    return Self();
}

TweenRef Tween::SetRelative(bool on) {
    if (started_) Log::Warning("Tween::SetRelative after the tween started: ignored");
    else relative_ = on;
    return Self();
}

TweenRef Tween::SetAutoKill(bool on) {
    autoKill_ = on;
    return Self();
}

TweenRef Tween::OnStart(Callback fn) {
    onStart_ = std::move(fn);
    return Self();
}
TweenRef Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return Self();
}
TweenRef Tween::OnStepComplete(Callback fn) {
    onStepComplete_ = std::move(fn);
    return Self();
}
TweenRef Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return Self();
}
TweenRef Tween::OnKill(Callback fn) {
    onKill_ = std::move(fn);
    return Self();
}

void Tween::Fire(const Callback& fn) {
    if (!fn) return;
    Callback call = fn;  // the callback may replace itself while it runs
    call();
}

// Length including the delay: delay 1, duration 2 and 3 loops give 7. The zero-duration test comes
// first, so an endless tween of no length still ends with its delay.
double Tween::TotalLength() const {
    if (duration_ <= 0) return delay_;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

// Moves to an absolute time counted from before the delay. With `events` false the value and the
// loop count still change but no callback fires. Every callback is followed by a check of
// interrupted(), since it may have killed or moved this tween, and then the rest of this call is
// out of date.
void Tween::GoTo(double time, bool events) {
    if (killed_) return;
    // Written as a negated comparison so that NaN becomes 0 along with negative times.
    if (!(time >= 0)) time = 0;
    // The total is not known before the start, when a speed-based tween still holds a speed in
    // duration_.
    if (started_) time = std::min(time, TotalLength());
    if (started_ && time == time_) return;  // nothing moved (also stops a Complete() from its own callback recursing)
    // A nested GoTo or Rewind raises generation_ as well, which is how the outer call learns that
    // it was overtaken.
    const uint64_t gen = ++generation_;
    auto interrupted = [&] { return killed_ || gen != generation_; };
    time_ = time;

    if (time_ + kTimeEps < delay_) {
        // Still waiting; only a sequence playing backwards gets here after
        // the start, and then the value goes back to its start.
        if (started_) Apply(0, 0, false);
        completedLoops_ = 0;
        complete_ = false;
        return;
    }
    if (!started_) {
        // Set once and kept by Rewind and Restart, so a restarted tween plays from its first start
        // value and does not read the getter again.
        started_ = true;
        Startup();
        // Startup must have run, as Distance needs both ends. A distance of 6 at speed 2 becomes 3
        // seconds; a speed of 0 gives no duration, so the tween ends at once. For a nested tween
        // the conversion is not done here.
        if (speedBased_ && !nested_) {
            const float speed = duration_;
            duration_ = speed > 0 ? Distance() / speed : 0;
        }
    }
    // Kept apart from started_: a silent move can start the tween without OnStart, which then
    // fires at the first move with events, and Restart clears it to fire again.
    if (events && !startFired_) {
        startFired_ = true;
        Fire(onStart_);
        if (interrupted()) return;
    }

    const double total = TotalLength();
    const bool finished = time_ + kTimeEps >= total;
    int loop = 0;
    // These initial values serve the finished case: full progress on the last loop.
    double pos = 1;
    int completed = 0;
    if (finished) {
        // Complete passes infinity, and an unstarted tween skipped the clamp at the top, so the
        // time is brought down to the total here.
        time_ = std::min(time_, total);
        // An endless tween of zero duration also gets here, with loops_ at -1, and counts as one
        // loop.
        completed = std::max(1, loops_);
        loop = completed - 1;
    } else {
        const double played = time_ - delay_;
        const double d = duration_;
        // With delay 1, duration 2, 3 loops and time 4.5, played is 3.5, so k is 1 and pos is
        // 0.75. Under Yoyo, loop 1 is odd and runs backwards, giving a raw progress of 0.25.
        double k = std::floor((played + kTimeEps) / d);
        if (loops_ > 0) k = std::min(k, static_cast<double>(loops_ - 1));
        // Keeps the loop number of a long-running endless tween within the range of int before the
        // cast.
        k = std::clamp(k, 0.0, 2.0e9);
        loop = static_cast<int>(k);
        completed = loop;
        // The tolerance can round k up slightly early, which makes the difference a hair negative;
        // the clamp turns that into 0.
        pos = std::clamp((played - k * d) / d, 0.0, 1.0);
    }
    // A Yoyo tween with an even number of loops ends on a backward one, so it finishes at its
    // start value.
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    const float raw = static_cast<float>(backwards ? 1 - pos : pos);
    Apply(EaseValue(ease_, raw), loop, events);
    if (interrupted()) return;

    // The loop count is recorded even in silence, so a later move with events does not report
    // these loops as new.
    if (!events) {
        completedLoops_ = completed;
        complete_ = finished;
        return;
    }
    Fire(onUpdate_);
    if (interrupted()) return;
    if (completed < completedLoops_) completedLoops_ = completed;  // moved back (sequence rewind)
    for (int fired = 0; completedLoops_ < completed; ++fired) {
        if (fired >= kMaxStepCallbacks) {
            // Jumping to the true count keeps the skipped calls from being made up at the next
            // move.
            completedLoops_ = completed;
            break;
        }
        // Counted before the callback, so that leaving early after it does not report the same
        // loop twice.
        ++completedLoops_;
        Fire(onStepComplete_);
        if (interrupted()) return;
    }
    if (!finished) {
        complete_ = false;
        return;
    }
    if (complete_) return;
    // Set before OnComplete fires, so a Complete() from inside that callback returns at once.
    complete_ = true;
    Fire(onComplete_);
    if (interrupted()) return;
    // With auto-kill off the tween stays in the manager, complete but alive, and can be restarted.
    if (autoKill_ && !nested_) {
        killed_ = true;
        Fire(onKill_);
    }
}

// Returns to time 0, before the delay, and writes the start value back without firing anything. A
// tween that has not started has no start value yet, so nothing is written.
void Tween::Rewind() {
    ++generation_;
    time_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    if (started_) Apply(0, 0, false);
}

void Tween::Release() {
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
}

// A tween whose target has gone takes the SilentKill path, ahead of the completion and the OnKill
// call below.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (!target_.Alive()) {
        SilentKill();
        return;
    }
    if (complete) {
        Complete();
        // Completing may already have killed the tween and fired OnKill through auto-kill. An
        // endless tween ignores Complete and is simply killed where it stands.
        if (killed_) return;
    }
    killed_ = true;
    Fire(onKill_);
}

void Tween::Complete() {
    // An endless tween has no end to go to, and a nested one is not completed on its own.
    if (killed_ || complete_ || nested_ || loops_ < 0) return;
    if (!target_.Alive()) {
        SilentKill();
        return;
    }
    GoTo(std::numeric_limits<double>::infinity(), true);
}

// Plays again from the first start value, and OnStart fires once more. Also resumes a paused
// tween; a killed one stays dead.
void Tween::Restart(bool includeDelay) {
    if (killed_ || nested_) return;
    if (!target_.Alive()) {
        SilentKill();
        return;
    }
    Rewind();
    startFired_ = false;
    paused_ = false;
    if (!includeDelay) time_ = delay_;
}

void Tween::Pause() { paused_ = true; }
void Tween::Play() { paused_ = false; }

float Tween::Elapsed(bool includeLoops) const {
    const double played = std::max(0.0, time_ - delay_);
    if (includeLoops) return static_cast<float>(played);
    if (duration_ <= 0 || !started_) return 0;
    if (complete_) return duration_;
    return static_cast<float>(played - std::floor((played + kTimeEps) / duration_) * duration_);
}

float Tween::Duration(bool includeLoops) const {
    // Until the start duration_ is still a speed, so 0 is reported instead.
    if (speedBased_ && !started_ && !nested_) return 0;
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

// --- TweenManager --------------------------------------------------------------

TweenManager::~TweenManager() {
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list) {
            t->SilentKill();
            t->Release();
        }
}

// Adding does not start the tween, so delay, loops and the like can still be chained onto the
// returned handle. One made during Update waits in pending_ and takes its first step at the next
// Update.
TweenRef TweenManager::Add(TweenRef tween) {
    if (!tween) return tween;
    (updating_ ? pending_ : active_).push_back(tween);
    return tween;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (updating_) {
        Log::Warning("TweenManager::Update called from inside a tween callback: ignored");
        return;
    }
    // A negative delta counts as no time, so Update cannot run a tween backwards.
    const double scaled = std::max(0.0f, scaledDt);
    const double unscaled = std::max(0.0f, unscaledDt);
    updating_ = true;
    // New tweens go to pending_ meanwhile, so this list holds still.
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenRef t = active_[i];  // keeps it alive through its callbacks
        if (t->killed_ || t->nested_) continue;
        // Checked before each step because the transform tweens hold a plain reference or pointer
        // to their Transform, which must not be used once its object is gone.
        if (!t->target_.Alive()) {
            t->SilentKill();
            continue;
        }
        // Skipped but kept in the list, so Play or Restart by id can still find it.
        if (t->paused_ || t->complete_) continue;
        // Caught per tween, so one that throws is dropped and the others still take their step
        // this frame.
        try {
            t->GoTo(t->time_ + (t->unscaled_ ? unscaled : scaled), true);
        } catch (const std::exception& e) {
            Log::Error(std::string("tween failed and was dropped: ") + e.what());
            t->SilentKill();
        } catch (...) {
            Log::Error("tween failed and was dropped");
            t->SilentKill();
        }
    }
    updating_ = false;
    // Update can be called from a callback of ForEachLive; compacting then would move entries
    // under that walk, so it is left to a later Update.
    if (walking_ == 0) Compact();
}

void TweenManager::Compact() {
    // Nested tweens now belong to their sequence; killed ones let go of
    // their callbacks here, outside any callback, to break handle cycles.
    auto drop = [](const TweenRef& t) {
        if (t->killed_ && !t->nested_) t->Release();
        return t->killed_ || t->nested_;
    };
    std::erase_if(active_, drop);
    // Tweens killed or nested in the very frame they were made are dropped here without reaching
    // active_.
    for (auto& t : pending_)
        if (!drop(t)) active_.push_back(t);
    pending_.clear();
}

template <class Pick, class Act>
int TweenManager::ForEachLive(Pick&& pick, Act&& act) {
    // In place, no copy of the lists: tweens made by the callbacks land past
    // the counts taken here and are left alone, as they were not live when
    // the call began; the lists shrink only in Update's compaction, which
    // waits while a walk is on.
    const size_t counts[2] = {active_.size(), pending_.size()};
    std::vector<TweenRef>* lists[2] = {&active_, &pending_};
    // A counter rather than a flag, since a callback may start another walk inside this one.
    ++walking_;
    int n = 0;
    for (int l = 0; l < 2; ++l)
        for (size_t i = 0; i < counts[l] && i < lists[l]->size(); ++i) {
            // The entry is looked up by index each time because a callback that adds a tween may
            // reallocate the list. This reference is used before the action runs; afterwards
            // `keep` takes over.
            Tween& t = *(*lists[l])[i];
            if (!t.IsActive() || t.nested_ || !pick(t)) continue;
            TweenRef keep = (*lists[l])[i];  // alive through its callbacks
            act(*keep);
            // Counts matching tweens, whether or not the action had an effect: Complete on an
            // endless tween still adds one.
            ++n;
        }
    --walking_;
    return n;
}

int TweenManager::KillAll(bool complete) {
    return ForEachLive([](const Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    return ForEachLive([&](const Tween& t) { return t.IsOn(target); }, [&](Tween& t) { t.Kill(complete); });
}

int TweenManager::Kill(const Transform& target, bool complete) { return Kill(TweenTarget::Of(target), complete); }

int TweenManager::Kill(std::string_view id, bool complete) {
    return ForEachLive([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(std::string_view id) {
    return ForEachLive([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Complete(); });
}

int TweenManager::Complete(const TweenTarget& target) {
    return ForEachLive([&](const Tween& t) { return t.IsOn(target); }, [&](Tween& t) { t.Complete(); });
}

int TweenManager::Restart(std::string_view id) {
    return ForEachLive([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Restart(); });
}

int TweenManager::Pause(std::string_view id) {
    return ForEachLive([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Pause(); });
}

int TweenManager::Play(std::string_view id) {
    return ForEachLive([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Play(); });
}

namespace {
template <class Pred>
int CountIn(const std::vector<TweenRef>& a, const std::vector<TweenRef>& b, Pred&& pred) {
    // Covers pending_ as well, so a tween made earlier in the current Update is already counted.
    int n = 0;
    for (auto* list : {&a, &b})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested() && pred(*t)) ++n;
    return n;
}
}  // namespace

int TweenManager::Count(const TweenTarget& target) const {
    return CountIn(active_, pending_, [&](const Tween& t) { return t.IsOn(target); });
}

int TweenManager::Count(const Transform& target) const { return Count(TweenTarget::Of(target)); }

int TweenManager::CountById(std::string_view id) const {
    return CountIn(active_, pending_, [&](const Tween& t) { return t.Id() == id; });
}

int TweenManager::CountActive() const {
    return CountIn(active_, pending_, [](const Tween&) { return true; });
}

int TweenManager::CountPlaying() const {
    return CountIn(active_, pending_, [](const Tween& t) { return t.IsPlaying(); });
}

// --- factories ----------------------------------------------------------------

TweenRef TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration) {
    return Add(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), end, duration));
}

TweenRef TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                          float duration) {
    return Add(std::make_shared<ValueTween<Vec2>>(std::move(getter), std::move(setter), end, duration));
}

TweenRef TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                          float duration) {
    return Add(std::make_shared<ValueTween<Vec3>>(std::move(getter), std::move(setter), end, duration));
}

TweenRef TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                          float duration) {
    return Add(std::make_shared<ValueTween<Color>>(std::move(getter), std::move(setter), end, duration));
}

TweenRef TweenManager::DelayedCall(float seconds, Tween::Callback fn) {
    // The wait is the tween's duration, not its delay, and `fn` takes the single OnComplete slot:
    // setting OnComplete on the returned handle replaces it.
    return Add(std::make_shared<EmptyTween>(seconds))->OnComplete(std::move(fn));
}

// The sequence is itself a tween in the manager's list, so Update steps it like the others.
SequenceRef TweenManager::CreateSequence() {
    SequenceRef s(new TweenSequence());
    Add(s);
    return s;
}

TweenRef TweenManager::Move(Transform& t, Vec3 end, float duration) {
    // The lambdas capture the Transform by reference, and SetTarget is what stops the tween when
    // its object dies. A caller that sets another target must make sure the Transform outlives the
    // tween.
    return To([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, end, duration)->SetTarget(t);
}

TweenRef TweenManager::LocalMove(Transform& t, Vec3 end, float duration) {
    return To([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::MoveX(Transform& t, float end, float duration) {
    // The whole position is read afresh at each step and one axis replaced, so a MoveY on the same
    // object can run at the same time without either undoing the other.
    return To([&t] { return t.position().x; },
              [&t](float x) {
                  Vec3 p = t.position();
                  p.x = x;
                  t.SetPosition(p);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::MoveY(Transform& t, float end, float duration) {
    return To([&t] { return t.position().y; },
              [&t](float y) {
                  Vec3 p = t.position();
                  p.y = y;
                  t.SetPosition(p);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::LocalMoveX(Transform& t, float end, float duration) {
    // Works in the parent's space, so the object still follows a parent that moves meanwhile;
    // MoveX holds the world x instead.
    return To([&t] { return t.localPosition().x; },
              [&t](float x) {
                  Vec3 p = t.localPosition();
                  p.x = x;
                  t.SetLocalPosition(p);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::LocalMoveY(Transform& t, float end, float duration) {
    return To([&t] { return t.localPosition().y; },
              [&t](float y) {
                  Vec3 p = t.localPosition();
                  p.y = y;
                  t.SetLocalPosition(p);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::Scale(Transform& t, Vec3 end, float duration) {
    return To([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, end, duration)->SetTarget(t);
}

// Sets z to the same end as x and y.
TweenRef TweenManager::Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

TweenRef TweenManager::ScaleX(Transform& t, float end, float duration) {
    return To([&t] { return t.localScale().x; },
              [&t](float x) {
                  Vec3 s = t.localScale();
                  s.x = x;
                  t.SetLocalScale(s);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::ScaleY(Transform& t, float end, float duration) {
    return To([&t] { return t.localScale().y; },
              [&t](float y) {
                  Vec3 s = t.localScale();
                  s.y = y;
                  t.SetLocalScale(s);
              },
              end, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::Rotate(Transform& t, float endDegrees, float duration) {
    // Degrees are blended as plain numbers, not along the shorter way round: from 350 to 10 the
    // object turns back through 340 degrees.
    return To([&t] { return t.rotation(); }, [&t](float z) { t.SetRotation(z); }, endDegrees, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::LocalRotate(Transform& t, float endDegrees, float duration) {
    return To([&t] { return t.localRotation(); }, [&t](float z) { t.SetLocalRotation(z); }, endDegrees, duration)
        ->SetTarget(t);
}

TweenRef TweenManager::Path(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type,
                            int samplesPerSegment) {
    // Waypoints are world positions. PathTween keeps a bare pointer to the Transform, so the
    // target set here guards it as it does in Move.
    return Add(std::make_shared<PathTween>(t, std::move(waypoints), duration, type, samplesPerSegment))
        ->SetTarget(t);
}

TweenRef TweenManager::Jump(Transform& t, Vec3 end, float power, int jumps, float duration) {
    return Add(std::make_shared<JumpTween>(t, end, power, jumps, duration))->SetTarget(t);
}

// --- conveniences --------------------------------------------------------------

TweenManager& Tweens() { return Engine::Current().tweens(); }
// These shorthands use whichever engine is current at the call; the tween then stays with that
// engine's manager.
TweenRef DoMove(Transform& t, Vec3 end, float duration) { return Tweens().Move(t, end, duration); }
TweenRef DoLocalMove(Transform& t, Vec3 end, float duration) { return Tweens().LocalMove(t, end, duration); }
TweenRef DoMoveX(Transform& t, float end, float duration) { return Tweens().MoveX(t, end, duration); }
TweenRef DoMoveY(Transform& t, float end, float duration) { return Tweens().MoveY(t, end, duration); }
TweenRef DoLocalMoveX(Transform& t, float end, float duration) { return Tweens().LocalMoveX(t, end, duration); }
TweenRef DoLocalMoveY(Transform& t, float end, float duration) { return Tweens().LocalMoveY(t, end, duration); }
TweenRef DoScale(Transform& t, Vec3 end, float duration) { return Tweens().Scale(t, end, duration); }
TweenRef DoScale(Transform& t, float end, float duration) { return Tweens().Scale(t, end, duration); }
TweenRef DoScaleX(Transform& t, float end, float duration) { return Tweens().ScaleX(t, end, duration); }
TweenRef DoScaleY(Transform& t, float end, float duration) { return Tweens().ScaleY(t, end, duration); }
TweenRef DoRotate(Transform& t, float endDegrees, float duration) { return Tweens().Rotate(t, endDegrees, duration); }
TweenRef DoLocalRotate(Transform& t, float endDegrees, float duration) {
    return Tweens().LocalRotate(t, endDegrees, duration);
}
TweenRef DoPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type, int samplesPerSegment) {
    return Tweens().Path(t, std::move(waypoints), duration, type, samplesPerSegment);
}
TweenRef DoJump(Transform& t, Vec3 end, float power, int jumps, float duration) {
    return Tweens().Jump(t, end, power, jumps, duration);
}
int DoKill(Transform& t, bool complete) { return Tweens().Kill(t, complete); }

Wait WaitForTween(const TweenRef& tween) {
    // A weak handle, so waiting does not keep the tween alive. The wait ends when the tween is
    // gone, killed or complete, and at once for a null handle; the completion test matters for
    // tweens with auto-kill off.
    std::weak_ptr<Tween> weak = tween;
    return Wait::Until([weak] {
        TweenRef t = weak.lock();
        return !t || !t->IsActive() || t->IsComplete();
    });
}

}  // namespace engine
