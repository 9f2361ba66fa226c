/*
 * Plays queued animations on independent tracks and reports the events and completions they pass.
 * SetAnimation and AddAnimation place entries on a track, and Update moves time forward, switching
 * to the next entry when its delay is reached. Advance turns each stretch of time into notes,
 * which Update delivers only after every track has moved. Entries point into the skeleton data, so
 * that data must outlive them.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const std::string kEmpty;
}

const std::string& TrackEntry::name() const { return animation ? animation->name : kEmpty; }

// With duration 2, start 0.5 and track time 2 the raw position is 2.5: a loop reads 0.5, a
// non-looping entry holds at 2.
float TrackEntry::AnimationTime() const {
    float d = duration();
    float p = animationStart + trackTime;
    if (d <= 0) return 0;
    if (loop) return std::fmod(p, d);
    return std::min(p, d);
}

// Growing the vector can move the tracks, so the returned reference holds only until the next
// growth. A negative index lands on track 0 here, while the lookups treat it as absent.
AnimationState::Track& AnimationState::EnsureTrack(int track) {
    if (track < 0) track = 0;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    return tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, const SkeletonAnimationData* anim, bool loop) const {
    auto e = std::make_shared<TrackEntry>();
    e->animation = anim;
    e->trackIndex = track;
    e->loop = loop;
    return e;
}

// The name is resolved before the track is touched, so an unknown one leaves the current entry and
// queue alone. The track owns the returned entry.
TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimationData* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) return nullptr;
    Track& t = EnsureTrack(track);
    t.queue.clear();
    t.current = Make(track, anim, loop);
    return t.current.get();
}

// The track time of `prev` at which an entry queued behind it with `delay` starts.
static float StartThreshold(const TrackEntry& prev, float delay) {
    // A positive delay already is a track time of the previous entry and needs no resolving.
    if (delay > 0) return delay;
    float d = prev.duration();
    if (d <= 0) return prev.trackTime + delay;
    float p = prev.animationStart + prev.trackTime;
    // A loop ends at the next multiple of its duration: with d 2, start 0.5 and track time 2, p is
    // 2.5, so the end is 4 - 0.5 = 3.5. For a non-looping entry past its end, max gives the
    // present time instead of one gone by.
    float end = prev.loop ? d * (1 + std::floor(p / d)) - prev.animationStart : std::max(d - prev.animationStart, prev.trackTime);
    return end + delay;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const SkeletonAnimationData* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) return nullptr;
    Track& t = EnsureTrack(track);
    auto e = Make(track, anim, loop);
    // With nothing to wait for, the entry becomes current and its delay is ignored.
    if (!t.current) {
        t.current = e;
        return e.get();
    }
    // The delay is resolved against the entry just before this one once that
    // one plays; behind the current entry that is now.
    e->delay = t.queue.empty() ? StartThreshold(*t.current, delay) : delay;
    t.queue.push_back(e);
    return e.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    tracks_[static_cast<size_t>(track)] = Track{};
}

void AnimationState::ClearTracks() { tracks_.clear(); }

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].current.get();
}

int AnimationState::Queued(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return 0;
    return static_cast<int>(tracks_[static_cast<size_t>(track)].queue.size());
}

bool AnimationState::Holds(int track, std::string_view name) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return false;
    const Track& t = tracks_[static_cast<size_t>(track)];
    if (t.current && t.current->name() == name) return true;
    return std::any_of(t.queue.begin(), t.queue.end(), [name](const auto& e) { return e->name() == name; });
}

// Only collects notes for the stretch between two track times; it neither calls back nor changes
// the entry.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& e, float from, float to, std::vector<Note>& notes) {
    const SkeletonAnimationData* anim = e->animation;
    if (!anim || to <= from) return;
    const float d = anim->duration;
    const float p0 = e->animationStart + from;
    const float p1 = e->animationStart + to;
    // The range excludes its upper end, so an event on the border of two updates fires once, in
    // the later one. A non-looping entry has no later stretch after its end, hence includeEnd.
    auto eventsIn = [&](float lo, float hi, bool includeEnd) {
        for (const SkeletonEvent& ev : anim->events)
            if ((ev.time >= lo && ev.time < hi) || (includeEnd && ev.time == hi)) notes.push_back({e, &ev});
    };
    if (d <= 0) {
        if (e->loop || from == 0) notes.push_back({e, nullptr});
        return;
    }
    if (!e->loop) {
        // The end was reached in an earlier update, so the completion is not reported again.
        if (p0 >= d) return;
        bool reachesEnd = p1 >= d;
        eventsIn(p0, std::min(p1, d), reachesEnd);
        if (reachesEnd) notes.push_back({e, nullptr});
        return;
    }
    auto first = static_cast<long>(std::floor(p0 / d));
    auto last = static_cast<long>(std::floor(p1 / d));
    // Splits the stretch at loop ends. With d 1, from 0.8 to 2.3, it scans 0.8 to 1, 0 to 1 and 0
    // to 0.3, with a completion after each of the first two.
    for (long k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * d;
        float lo = std::max(p0, base) - base;
        float hi = std::min(p1, base + d) - base;
        eventsIn(lo, hi, false);
        if (k < last) notes.push_back({e, nullptr});  // crossed the end of loop k
    }
}

void AnimationState::Update(float delta) {
    if (delta < 0) delta = 0;
    std::vector<Note> notes;
    for (auto& track : tracks_) {
        std::shared_ptr<TrackEntry> e = track.current;
        if (!e) continue;
        float to = e->trackTime + delta * e->timeScale;
        // One long frame may pass through several queued entries. From track time 0.9, a delta of
        // 0.3 at scale 2 aims at 1.5; a delay of 1.1 leaves 0.4 / 2 = 0.2 real seconds for the
        // next entry.
        while (!track.queue.empty() && track.queue.front()->delay <= to) {
            float threshold = std::max(track.queue.front()->delay, e->trackTime);
            Advance(e, e->trackTime, threshold, notes);
            // What is left of this frame, in real seconds, goes to the next entry.
            float leftover = e->timeScale > 0 ? (to - threshold) / e->timeScale : 0;
            std::shared_ptr<TrackEntry> next = track.queue.front();
            track.queue.erase(track.queue.begin());
            track.current = next;
            e = next;
            to = leftover * e->timeScale;
            // The new front's delay was stored unresolved; its predecessor plays only now, so its
            // start can be worked out.
            if (!track.queue.empty()) track.queue.front()->delay = StartThreshold(*e, track.queue.front()->delay);
        }
        Advance(e, e->trackTime, to, notes);
        e->trackTime = to;
    }
    // The notes share ownership of their entries, so an entry that a callback clears from its
    // track stays valid for its remaining notes.
    for (Note& n : notes) {
        if (n.event) {
            if (onEvent) onEvent(*n.entry, *n.event);
        } else if (n.entry->complete) {
            auto fn = n.entry->complete;  // the callback may replace the entry's own
            fn(*n.entry);
        }
    }
}

}  // namespace engine
