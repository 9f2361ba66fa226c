#pragma once
// Numbered animation tracks. Track 0 holds the base animation, higher tracks
// overlays. Each track plays one entry and may hold a queue of entries that
// follow it.
//
// Timing: an entry's position is its start point plus its track time. A
// looping entry completes at the end of every loop; a non-looping one once,
// when it reaches its end (then it holds its last pose). An entry queued with
// a delay of 0 or less starts when the entry before it completes its current
// loop (at once on an empty track). Events fire when the position passes their
// time, in order. A missing animation plays nothing: SetAnimation and
// AddAnimation return null and change nothing.
//
// Callbacks (events, completions) run inside Update, after the tracks have
// advanced, in the order they happened; they may set, queue or clear entries,
// or destroy the owner (the caller checks its own liveness).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct TrackEntry {
    const SkeletonAnimationData* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;
    float trackTime = 0;       // seconds since the entry started (after its own time scale)
    float animationStart = 0;  // start point within the animation
    float delay = 0;           // for a queued entry: the previous entry's track time at which it starts
    std::function<void(TrackEntry&)> complete;  // at every loop end

    const std::string& name() const;
    float duration() const { return animation ? animation->duration : 0; }
    // Position within the animation (wrapped for loops, clamped otherwise).
    float AnimationTime() const;
};

class AnimationState {
public:
    using EventHandler = std::function<void(TrackEntry&, const SkeletonEvent&)>;

    explicit AnimationState(const SkeletonData* data = nullptr) : data_(data) {}
    void SetData(const SkeletonData* data) {
        data_ = data;
        ClearTracks();
    }

    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    // Entries waiting behind the current one on a track.
    int Queued(int track) const;
    // True when the track plays the named animation now or holds it in its queue.
    bool Holds(int track, std::string_view name) const;

    EventHandler onEvent;
    void Update(float delta);

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    struct Note {
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;  // null: a completion
    };
    Track& EnsureTrack(int track);
    void Advance(const std::shared_ptr<TrackEntry>& e, float from, float to, std::vector<Note>& notes);
    std::shared_ptr<TrackEntry> Make(int track, const SkeletonAnimationData* anim, bool loop) const;

    const SkeletonData* data_;
    std::vector<Track> tracks_;
};

}  // namespace engine
