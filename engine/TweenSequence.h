#pragma once
// A tween sequence: tweens, callbacks and pauses laid out on one timeline
// and played as a single tween, with its own ease (Linear by default),
// loops, update mode, delay, target and callbacks.
//
//   auto s = tweens.CreateSequence();
//   s->Append(tweens.Scale(t, 1.2f, 0.3f))          // 0.0 .. 0.3
//    ->Append(tweens.Scale(t, 1.0f, 0.2f))          // 0.3 .. 0.5
//    ->Join(tweens.MoveY(t, 2, 0.2f))               // 0.3 .. 0.5, with the one before
//    ->AppendCallback([] { ... })                    // at 0.5
//    ->AppendInterval(1)                             // 0.5 .. 1.5: nothing
//    ->Insert(0.1f, tweens.Rotate(t, 90, 0.1f));     // 0.1 .. 0.2
//   s->SetLoops(2, LoopType::Yoyo)->OnComplete(...);
//
// Building: add everything before the sequence first advances; a started
// sequence refuses changes (a warning is logged). Set a tween's delay and
// loops before adding it: its slot on the timeline is measured then. A tween given to a
// sequence leaves the manager: the sequence alone drives it, so its own
// update mode, pause state and speed setting are ignored, endless loops
// count as one, and it must not have started yet. Its delay and loops count
// towards its slot on the timeline. Each nested tween reads its start value
// when the playhead first reaches it, as a lone tween does after its delay.
//
// Playing: within one update the timeline is played in time order, so a
// tween that ends at 1 s completes before a callback at 1 s runs, and that
// callback before a tween starting at 1 s starts; items at the same time run
// in the order they were added. Nested tweens fire their own callbacks
// (OnStart, OnUpdate, OnStepComplete, OnComplete); they are not killed when
// they complete, since the sequence may loop or restart; their OnKill runs
// only if they are killed directly.
// The ease of the sequence bends the whole timeline (clamped to its ends).
// Restart loops rewind every nested tween to its start value; Yoyo loops play
// the timeline backwards, setting values only: no callback of the sequence's
// items runs on a backward pass (the sequence's own callbacks still do).
// Incremental loops are played as Restart loops.
//
// Targets: a nested tween whose target is destroyed is skipped silently while
// the sequence plays on; the sequence's own target (if set) drops the whole
// sequence. `TweenManager::Kill(target)` and `Count(target)` also find a
// sequence by the targets of its nested tweens, so killing a transform's
// tweens stops a sequence that moves it.
#include <vector>

#include "engine/Tween.h"

namespace engine {

class TweenSequence final : public Tween {
public:
    // After everything added so far (its end: the longest item's end).
    SequenceRef Append(const TweenRef& tween);
    // At time 0, shifting everything else later by the tween's length.
    SequenceRef Prepend(const TweenRef& tween);
    // At the same time as the item appended or inserted last.
    SequenceRef Join(const TweenRef& tween);
    // At `time` seconds of the timeline; may extend it.
    SequenceRef Insert(float time, const TweenRef& tween);
    SequenceRef AppendCallback(Callback fn);
    SequenceRef InsertCallback(float time, Callback fn);
    // An empty stretch at the end.
    SequenceRef AppendInterval(float seconds);
    // An empty stretch at the start, shifting everything later.
    SequenceRef PrependInterval(float seconds);

    int ItemCount() const { return static_cast<int>(items_.size()); }

private:
    friend class TweenManager;
    TweenSequence();

    struct Item {
        double start = 0;
        double length = 0;  // 0 for callbacks
        double end = 0;     // start + length, kept so the end is met exactly
        TweenRef tween;     // null for callbacks
        Callback callback;
        bool fired = false;  // callbacks: ran in this loop
    };

    void Apply(float eased, int loop, bool events) override;
    void Rewind() override;
    void Release() override;
    bool IsOn(const TweenTarget& target) const override;

    bool Accept(const TweenRef& tween);  // checks a tween given to the sequence
    bool Editable();
    bool Contains(const Tween* tween) const;
    void Place(double start, const TweenRef& tween, Callback fn);
    void Shift(double seconds);
    void SetLength(double length);
    // Play the timeline from one point to another (forwards runs events in
    // time order; backwards only sets values). False when a callback moved,
    // killed or restarted the sequence, so the caller must stop.
    bool MoveTimeline(double from, double to, bool events, uint64_t generation);
    void ResetFired();
    void RewindChildren();

    std::vector<Item> items_;
    double length_ = 0;
    double lastStart_ = 0;
    double playhead_ = 0;
    int loop_ = 0;
};

}  // namespace engine
