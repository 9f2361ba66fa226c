/*
 * Lays tweens, callbacks and gaps on a timeline held as a list of timed items, then plays it by
 * moving a playhead. The building methods check their input first, then store an item with Place,
 * move items with Shift or only lengthen the timeline. During play, Apply turns a loop index and
 * an eased fraction into MoveTimeline calls, which send local times to the nested tweens.
 * playhead_ and loop_ remember where the last step ended, so building must be over before the
 * first advance.
 */
#include "engine/TweenSequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

TweenSequence::TweenSequence() : Tween(0, Ease::Linear) {}

bool TweenSequence::Editable() {
    if (started_ || killed_) {
        Log::Warning("TweenSequence: a started or killed sequence cannot be changed");
        return false;
    }
    return true;
}

bool TweenSequence::Contains(const Tween* tween) const {
    for (const Item& it : items_) {
        if (!it.tween) continue;
        if (it.tween.get() == tween) return true;
        if (auto* s = dynamic_cast<const TweenSequence*>(it.tween.get()); s && s->Contains(tween)) return true;
    }
    return false;
}

// The refusals come before any change, so a refused tween is left as it was. The fixes to loops_
// and speedBased_ must precede Place, which measures the slot with TotalLength.
bool TweenSequence::Accept(const TweenRef& tween) {
    if (!Editable()) return false;
    if (!tween || tween.get() == this) {
        Log::Warning("TweenSequence: a sequence cannot hold an empty tween or itself");
        return false;
    }
    if (tween->nested_ || tween->started_ || tween->killed_) {
        Log::Warning("TweenSequence: only a fresh tween can be added (not started, killed or nested elsewhere)");
        return false;
    }
    // A cycle would make the recursive walks over nested sequences, such as Contains and IsOn, run
    // without end.
    if (auto* s = dynamic_cast<const TweenSequence*>(tween.get()); s && s->Contains(this)) {
        Log::Warning("TweenSequence: a sequence cannot hold a sequence that holds it");
        return false;
    }
    if (tween->loops_ < 0) {
        Log::Warning("TweenSequence: an endless tween plays once inside a sequence");
        tween->loops_ = 1;
    }
    if (tween->speedBased_) {
        Log::Warning("TweenSequence: speed-based tweens are not supported inside a sequence; the speed is read as a duration");
        tween->speedBased_ = false;
    }
    tween->nested_ = true;  // the manager lets go of it at its next pass
    return true;
}

// length_ keeps double precision for timeline arithmetic, while duration_ is the float copy in the
// base tween. Setting both here keeps them in step.
void TweenSequence::SetLength(double length) {
    length_ = length;
    duration_ = static_cast<float>(length);
}

// Items stay in the order they were added, not in time order. The length only grows: on a 1.0 s
// timeline, a 0.5 s tween at 0.25 ends at 0.75 and leaves 1.0, but at 0.75 it extends the length
// to 1.25.
void TweenSequence::Place(double start, const TweenRef& tween, Callback fn) {
    Item it;
    it.start = start;
    it.length = tween ? tween->TotalLength() : 0;
    it.end = it.start + it.length;
    it.tween = tween;
    it.callback = std::move(fn);
    items_.push_back(std::move(it));
    SetLength(std::max(length_, items_.back().end));
}

void TweenSequence::Shift(double seconds) {
    for (Item& it : items_) {
        it.start += seconds;
        it.end += seconds;
    }
    // Join must still line up with the same item after everything has moved.
    lastStart_ += seconds;
    SetLength(length_ + seconds);
}

SequenceRef TweenSequence::Append(const TweenRef& tween) {
    if (Accept(tween)) {
        // Taken before Place, which moves length_ to the end of the new item.
        lastStart_ = length_;
        Place(length_, tween, nullptr);
    }
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::Prepend(const TweenRef& tween) {
    if (Accept(tween)) {
        // Shifting comes first, or the new tween would be moved as well. With an item at 0 to 0.5,
        // prepending 0.2 s moves it to 0.2 to 0.7 and puts the new one at 0 to 0.2.
        Shift(tween->TotalLength());
        lastStart_ = 0;
        Place(0, tween, nullptr);
    }
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::Join(const TweenRef& tween) {
    // lastStart_ is left alone, so several joins in a row share one start. Callbacks and intervals
    // don't change it either: after a 1 s tween and a 1 s interval, Join still starts with the
    // tween.
    if (Accept(tween)) Place(lastStart_, tween, nullptr);
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::Insert(float time, const TweenRef& tween) {
    if (Accept(tween)) {
        lastStart_ = std::max(0.0f, time);
        Place(lastStart_, tween, nullptr);
    }
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::AppendCallback(Callback fn) {
    if (Editable()) Place(length_, nullptr, std::move(fn));
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::InsertCallback(float time, Callback fn) {
    if (Editable()) Place(std::max(0.0f, time), nullptr, std::move(fn));
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::AppendInterval(float seconds) {
    // No item is stored for a gap; the longer length_ is what pushes the next Append back.
    // Negative values count as 0.
    if (Editable()) SetLength(length_ + std::max(0.0f, seconds));
    return std::static_pointer_cast<TweenSequence>(Self());
}

SequenceRef TweenSequence::PrependInterval(float seconds) {
    if (Editable()) Shift(std::max(0.0f, seconds));
    return std::static_pointer_cast<TweenSequence>(Self());
}

void TweenSequence::ResetFired() {
    for (Item& it : items_) it.fired = false;
}

void TweenSequence::RewindChildren() {
    // Latest first, so where two items set one value the earliest start wins.
    for (size_t i = items_.size(); i-- > 0;) {
        Tween* t = items_[i].tween.get();
        if (!t || t->killed_) continue;
        if (!t->target_.Alive()) {
            t->SilentKill();
            continue;
        }
        t->Rewind();
    }
}

// Going forwards, a tween A at 0 to 1, a callback at 1 and a tween B at 1 to 2, added in that
// order and moved from 0 to 1.5, give the stops 0, 1 and 1.5. At 1, A gets its full length, the
// callback fires and B gets 0; at 1.5, B gets 0.5.
bool TweenSequence::MoveTimeline(double from, double to, bool events, uint64_t generation) {
    auto interrupted = [&] { return killed() || generation_ != generation; };
    // Equal ends count as forwards, so a callback at 0 in a sequence of zero length still runs.
    if (to >= from) {
        // Stop at every start and end on the way (a start right at `from`
        // included), so things happen in time order.
        std::vector<double> points;
        for (const Item& it : items_) {
            if (it.start >= from && it.start < to) points.push_back(it.start);
            if (it.tween && it.end > from && it.end < to) points.push_back(it.end);
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        points.push_back(to);
        for (double b : points) {
            for (Item& it : items_) {
                if (b < it.start) continue;
                if (it.tween) {
                    Tween& t = *it.tween;
                    if (t.killed_) continue;
                    if (!t.target_.Alive()) {
                        t.SilentKill();
                        continue;
                    }
                    // Past the end, the stored length is passed instead of b - it.start, which
                    // rounding could leave just short of it.
                    t.GoTo(b >= it.end ? it.length : b - it.start, events);
                } else {
                    // Later stops visit this item again, so fired keeps it to one run per loop.
                    if (!events || it.fired) continue;
                    it.fired = true;
                    Fire(it.callback);
                }
                // Returning here leaves playhead_ unwritten, so a position set by the callback is
                // not overwritten.
                if (interrupted()) return false;
            }
        }
    } else {
        // Reverse order lets the item added first have the last word on a shared value. For an
        // item at 0.3 to 0.5, going back to 0.4 gives local time 0.1 and going back to 0.1 gives
        // 0. Tweens that never started are passed over.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (!it.tween) continue;
            Tween& t = *it.tween;
            if (t.killed_ || !t.started_) continue;
            if (!t.target_.Alive()) {
                t.SilentKill();
                continue;
            }
            t.GoTo(std::clamp(to - it.start, 0.0, it.length), false);
            if (interrupted()) return false;
        }
    }
    playhead_ = to;
    return true;
}

void TweenSequence::Apply(float eased, int loop, bool events) {
    // Read once on entry, so a change made by a callback in any of the moves below is noticed.
    const uint64_t generation = generation_;
    const bool yoyo = loopType() == LoopType::Yoyo;
    // Finish each loop passed over before entering the next one.
    for (int passed = 0; loop_ < loop; ++passed) {
        if (passed >= 1000) {  // a huge step over an endless sequence: skip ahead
            loop_ = loop;
            break;
        }
        // Odd yoyo loops run backwards and so finish at 0. With length 1, a step from 0.8 in loop
        // 0 into loop 2 plays 0.8 to 1, then 1 to 0, then on to the target.
        const double end = (yoyo && loop_ % 2 == 1) ? 0.0 : length_;
        if (!MoveTimeline(playhead_, end, events, generation)) return;
        ++loop_;
        ResetFired();
        // A yoyo loop carries on from the end it reached; other loop types jump back to the start.
        if (!yoyo) {
            RewindChildren();
            playhead_ = 0;
        }
    }
    // An ease that overshoots is held at the ends: 1.1 on a 2 s timeline gives 2, not 2.2.
    const double target = std::clamp(static_cast<double>(eased), 0.0, 1.0) * length_;
    MoveTimeline(playhead_, target, events, generation);
}

void TweenSequence::Rewind() {
    RewindChildren();
    ResetFired();
    playhead_ = 0;
    loop_ = 0;
    Tween::Rewind();
}

void TweenSequence::Release() {
    Tween::Release();
    for (Item& it : items_)
        if (it.tween) {
            // Nested tweens are killed and released before items_ drops its references. A nested
            // sequence does the same for its own items through the virtual Release.
            it.tween->SilentKill();
            it.tween->Release();
        }
    items_.clear();
}

bool TweenSequence::IsOn(const TweenTarget& target) const {
    if (Tween::IsOn(target)) return true;
    // Killed tweens don't count, so a sequence is no longer found through a nested tween that was
    // stopped.
    for (const Item& it : items_)
        if (it.tween && !it.tween->killed_ && it.tween->IsOn(target)) return true;
    return false;
}

}  // namespace engine
