#pragma once
// Tweens: values that move from where they are to an end value over time,
// owned and stepped by the TweenManager (one per Engine, `Engine::tweens()`).
//
//   auto t = engine::DoMove(transform, {3, 1}, 0.5f)
//                ->SetEase(engine::Ease::InOutQuad)
//                ->SetUpdate(true)                       // real time
//                ->OnComplete([this] { Arrived(); });
//   co_await engine::WaitForTween(t);                    // in a timed sequence
//
// Handles: a tween is held by `TweenRef` (a shared pointer). The manager
// keeps every live tween; a handle only lets its holder control or query it
// and stays valid (inactive) after the tween is killed. Every setter returns
// the handle so settings chain. Configure a tween right after creating it:
// settings read at start (delay, loops, speed) are fixed once it has started.
//
// Timing rules:
// - `TweenManager::Update(scaledDt, unscaledDt)` advances each tween by the
//   scaled delta, or by the real one after `SetUpdate(true)`; so at time
//   scale 0 (scaled delta 0) scaled tweens stand still and unscaled ones run.
// - A tween created between two updates first advances in the next update; a
//   tween created inside an update (a callback that starts another tween)
//   first advances in the update after that: its creation frame never counts.
// - The delay runs first and only once (loops do not repeat it); the time of
//   an update left over after the delay goes into the tween.
// - The start value is read when the tween starts, after its delay, so a
//   tween queued behind another one starts from where that one left off.
//   Speed-based tweens compute their duration then, from that distance.
// - End values land exactly: the last update sets the end value itself (or
//   the start value for a yoyo of an even number of loops).
// - A tween of zero duration, or speed-based over zero distance, completes
//   at its first update.
//
// Callbacks run inside the tween update, on the main thread, in this order
// within one update: OnStart (first update after the delay, again after a
// Restart), OnUpdate (after the value was applied), OnStepComplete (each
// finished loop), OnComplete (the last loop finished), OnKill (the tween is
// gone: after completion, or on a kill). Callbacks may create, kill, complete
// or restart tweens, this one included: the manager walks a snapshot, a new
// tween waits for the next update and a kill takes effect at once. A callback
// (or setter) that throws is logged as an error and drops its tween only.
//
// Targets: `SetTarget` ties a tween to an object's life. Once the target is
// destroyed its tweens answer inactive at once and are dropped silently at
// their next update (no value written, no callback, OnKill included). The transform helpers set their
// transform as target themselves. Tweens keep running while their target is
// deactivated, as popular tween libraries do: pooled coins and icons finish
// their flight and their completions (which credit rewards) still run; pools
// that recycle an object kill its tweens first (`TweenManager::Kill(obj)`).
//
// Kills: `Kill()` stops a tween where it is and runs OnKill, never
// OnComplete; `Kill(true)` completes it first (end value, OnComplete) then
// kills it. A completed tween is killed automatically unless
// `SetAutoKill(false)`, which keeps it for a later `Restart()`.
//
// Main thread only; nothing here is thread-safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Transform;
class Tween;
class TweenSequence;
class TweenManager;

using TweenRef = std::shared_ptr<Tween>;
using SequenceRef = std::shared_ptr<TweenSequence>;

// How a tween repeats: Restart jumps back to the start value; Yoyo plays
// forwards then backwards (the backward pass mirrors the easing, so it
// retraces the forward one); Incremental carries on from the end, moving the
// same change again each loop.
enum class LoopType { Restart, Yoyo, Incremental };

// The shape of a path through waypoints: straight segments, or a Catmull-Rom
// curve through every waypoint (the ends duplicated as their own control points).
enum class PathType { Linear, CatmullRom };

// What a tween belongs to: an identity (for kills and counts) and a life
// token (for the alive test). A transform is its own identity but shares its
// object's life: `Kill(transform)` stops moves and scales, `Kill(image)`
// stops that component's fades, and neither touches the other's tweens.
struct TweenTarget {
    const void* key = nullptr;
    std::shared_ptr<LifeToken> life;

    static TweenTarget Of(const Object& object) { return {&object, object.Token()}; }
    static TweenTarget Of(const Transform& transform);
    template <class T>
    static TweenTarget Of(const Ref<T>& ref) { return {ref.Raw(), ref.Token()}; }

    bool Empty() const { return key == nullptr && !life; }
    bool Alive() const { return !life || life->alive; }
    bool operator==(const TweenTarget& o) const { return key == o.key; }
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings (chainable) -------------------------------------------
    TweenRef SetEase(Ease ease);
    // Seconds to wait before starting; once per tween, not per loop.
    TweenRef SetDelay(float seconds);
    // Number of plays: -1 repeats forever; 0 counts as 1.
    TweenRef SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time (runs while the time scale is 0). Default false: scaled time.
    TweenRef SetUpdate(bool unscaled);
    TweenRef SetId(std::string id);
    TweenRef SetTarget(const Object& object) { return SetTarget(TweenTarget::Of(object)); }
    TweenRef SetTarget(const Transform& transform);
    template <class T>
    TweenRef SetTarget(const Ref<T>& ref) { return SetTarget(TweenTarget::Of(ref)); }
    TweenRef SetTarget(TweenTarget target);
    // The duration given at creation becomes a speed in units per second; the
    // duration is then distance / speed, with the distance measured when the
    // tween starts. Ignored for sequences and for tweens nested in one.
    TweenRef SetSpeedBased(bool on = true);
    // The end value is an offset from the start value (read at start).
    TweenRef SetRelative(bool on = true);
    // Default true: a completed tween is killed. false keeps it (complete,
    // not playing) so `Restart()` can replay it; kill it when done.
    TweenRef SetAutoKill(bool on);

    TweenRef OnStart(Callback fn);
    TweenRef OnUpdate(Callback fn);
    TweenRef OnStepComplete(Callback fn);
    TweenRef OnComplete(Callback fn);
    TweenRef OnKill(Callback fn);

    // --- control ----------------------------------------------------------
    // Stop now. `complete` first sends it to its end (see Complete). OnKill
    // runs; OnComplete only through `complete`. No effect once killed.
    void Kill(bool complete = false);
    // Jump to the end of the last loop: end value, OnUpdate, OnStepComplete,
    // OnComplete, then the automatic kill. No effect on an endless tween or
    // on one nested in a sequence (the sequence drives those).
    void Complete();
    // Back to the start value and play again from the beginning (the delay
    // too unless `includeDelay` is false); start values already read are
    // kept. Also replays a completed tween kept by SetAutoKill(false). No
    // effect once killed or while nested in a sequence.
    void Restart(bool includeDelay = true);
    void Pause();
    void Play();

    // --- state --------------------------------------------------------------
    // Not killed and its target (if any) alive; complete tweens kept by
    // SetAutoKill(false) are still active.
    bool IsActive() const { return !killed_ && target_.Alive(); }
    // Active, not paused and not complete.
    bool IsPlaying() const { return IsActive() && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsSpeedBased() const { return speedBased_; }
    bool IsRelative() const { return relative_; }
    // Seconds played since the delay ended (all loops, or the current loop).
    float Elapsed(bool includeLoops = true) const;
    // Seconds of all loops (infinity for endless ones), or of one loop. A
    // speed-based tween knows its duration only once it has started (0 before).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    int CompletedLoops() const { return completedLoops_; }
    Ease ease() const { return ease_; }
    const std::string& Id() const { return id_; }
    const TweenTarget& Target() const { return target_; }

protected:
    explicit Tween(float duration, Ease ease = kDefaultEase);

    // Read the start values (first start, after the delay).
    virtual void Startup() {}
    // Write the value for eased progress `eased` of loop `loop`. `events`
    // says whether callbacks may run (false while a sequence plays backwards).
    virtual void Apply(float eased, int loop, bool events) = 0;
    // Distance covered by one loop, for speed-based tweens (after Startup).
    virtual float Distance() const { return 0; }
    // Rewind to the start value and forget progress (keeps start values).
    virtual void Rewind();
    // Forget callbacks and captured state once dead (breaks handle cycles).
    virtual void Release();
    // Whether this tween is on `target` (sequences also ask their children).
    virtual bool IsOn(const TweenTarget& target) const { return target.key && target_ == target; }

    // Move the tween to `time` seconds of its own timeline (delay included).
    void GoTo(double time, bool events);
    double TotalLength() const;  // delay + all loops (infinity when endless)
    TweenRef Self() { return shared_from_this(); }

    // Dropped without any callback (dead target, manager gone).
    void SilentKill() { killed_ = true; }
    bool killed() const { return killed_; }

private:
    friend class TweenManager;
    friend class TweenSequence;
    void Fire(const Callback& fn);

    float duration_;  // one loop (seconds); a speed until a speed-based tween starts
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    bool unscaled_ = false;
    bool speedBased_ = false;
    bool autoKill_ = true;
    std::string id_;
    TweenTarget target_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double time_ = 0;  // position on the own timeline, delay included
    int completedLoops_ = 0;
    uint64_t generation_ = 0;  // bumped by every move, so callbacks that move it stop the caller
    bool started_ = false;     // start values read
    bool startFired_ = false;  // OnStart ran for this run
    bool complete_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool relative_ = false;
    bool nested_ = false;  // driven by a sequence, not by the manager
};

// Owns and steps every tween of one engine. Factories register the tween and
// return its handle; see the header comment for when new tweens first move.
class TweenManager {
public:
    TweenManager() = default;
    // Drops every tween silently (no callbacks: their targets may be gone).
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One frame: scaled tweens advance by `scaledDt`, unscaled ones by
    // `unscaledDt`. Called by the Engine after the timed sequences; tests call
    // it directly. A call from inside a tween callback is ignored.
    void Update(float scaledDt, float unscaledDt);

    // --- generic values ---------------------------------------------------
    TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenRef To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    TweenRef To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    // Colour distance for speed-based tweens: the largest channel change.
    TweenRef To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // An empty tween that runs `fn` as its completion after `seconds`.
    TweenRef DelayedCall(float seconds, Tween::Callback fn);
    // An empty sequence, Linear ease (see TweenSequence.h).
    SequenceRef CreateSequence();

    // --- transforms (target: the transform) ---------------------------------
    TweenRef Move(Transform& t, Vec3 end, float duration);       // world position
    TweenRef LocalMove(Transform& t, Vec3 end, float duration);
    TweenRef MoveX(Transform& t, float end, float duration);     // world x only
    TweenRef MoveY(Transform& t, float end, float duration);
    TweenRef LocalMoveX(Transform& t, float end, float duration);
    TweenRef LocalMoveY(Transform& t, float end, float duration);
    TweenRef Scale(Transform& t, Vec3 end, float duration);      // local scale
    TweenRef Scale(Transform& t, float end, float duration);     // uniform (x, y, z)
    TweenRef ScaleX(Transform& t, float end, float duration);
    TweenRef ScaleY(Transform& t, float end, float duration);
    // z rotation in degrees on the raw angle: 0 -> 720 turns twice.
    TweenRef Rotate(Transform& t, float endDegrees, float duration);       // world
    TweenRef LocalRotate(Transform& t, float endDegrees, float duration);
    // Along the world `waypoints`, starting where the transform is when the
    // tween starts (a first waypoint equal to that position is not doubled).
    // Catmull-Rom paths are sampled `samplesPerSegment` times per segment and
    // the tween runs at constant speed along that polyline; the eased
    // progress is the fraction of its length. Relative: waypoints are offsets
    // from the start. Speed-based: the distance is the polyline's length.
    TweenRef Path(Transform& t, std::vector<Vec3> waypoints, float duration,
                  PathType type = PathType::CatmullRom, int samplesPerSegment = 10);
    // From the world position to `end` in `jumps` hops, each a parabola
    // rising `power` above the straight line; the eased progress drives both
    // the travel and the hops. Speed-based: the distance is start to end.
    TweenRef Jump(Transform& t, Vec3 end, float power, int jumps, float duration);

    // --- queries and bulk control (top-level tweens; killed ones excluded) --
    // Each returns the number of tweens it touched.
    int KillAll(bool complete = false);
    // Tweens on the target: its own, and sequences holding a tween on it.
    int Kill(const TweenTarget& target, bool complete = false);
    int Kill(const Object& target, bool complete = false) { return Kill(TweenTarget::Of(target), complete); }
    int Kill(const Transform& target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Complete(std::string_view id);
    int Complete(const TweenTarget& target);
    int Restart(std::string_view id);
    int Pause(std::string_view id);
    int Play(std::string_view id);

    int Count(const TweenTarget& target) const;
    int Count(const Object& target) const { return Count(TweenTarget::Of(target)); }
    int Count(const Transform& target) const;
    int CountById(std::string_view id) const;
    // Live top-level tweens, paused or kept-complete ones included.
    int CountActive() const;
    // Live top-level tweens that are playing.
    int CountPlaying() const;

    // Registers a tween made outside the factories (other layers' tween kinds).
    TweenRef Add(TweenRef tween);

private:
    template <class Pick, class Act>
    int ForEachLive(Pick&& pick, Act&& act);  // `act` on each live top-level tween `pick` accepts
    void Compact();

    std::vector<TweenRef> active_;
    std::vector<TweenRef> pending_;  // created during an update
    bool updating_ = false;
    int walking_ = 0;  // ForEachLive calls under way
};

// --- conveniences on the current engine's manager ---------------------------
TweenManager& Tweens();  // Engine::Current().tweens()
TweenRef DoMove(Transform& t, Vec3 end, float duration);
TweenRef DoLocalMove(Transform& t, Vec3 end, float duration);
TweenRef DoMoveX(Transform& t, float end, float duration);
TweenRef DoMoveY(Transform& t, float end, float duration);
TweenRef DoLocalMoveX(Transform& t, float end, float duration);
TweenRef DoLocalMoveY(Transform& t, float end, float duration);
TweenRef DoScale(Transform& t, Vec3 end, float duration);
TweenRef DoScale(Transform& t, float end, float duration);
TweenRef DoScaleX(Transform& t, float end, float duration);
TweenRef DoScaleY(Transform& t, float end, float duration);
TweenRef DoRotate(Transform& t, float endDegrees, float duration);
TweenRef DoLocalRotate(Transform& t, float endDegrees, float duration);
TweenRef DoPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                PathType type = PathType::CatmullRom, int samplesPerSegment = 10);
TweenRef DoJump(Transform& t, Vec3 end, float power, int jumps, float duration);
// Kills the transform's tweens; returns how many.
int DoKill(Transform& t, bool complete = false);

// A wait for timed sequences: resumes once the tween is complete or gone
// (killed, or its handle empty). Tested at once like every `Until`.
Wait WaitForTween(const TweenRef& tween);

}  // namespace engine
