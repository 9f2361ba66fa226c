#pragma once
// Runs the timed sequences of every component. Owned by the Engine; reached
// through Component::StartSequence and friends.
//
// Stopping never destroys a coroutine that is executing: a stopped sequence
// is marked and its frame freed at the next pass, so a sequence may stop
// itself or its owner's other sequences from inside its body.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Clock;
class Component;

class SequenceScheduler {
public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}

    SequenceHandle Start(Component& owner, std::string name, Sequence sequence);
    void Stop(const Component& owner, std::string_view name);
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    int Count(const Component& owner, std::string_view name = {}) const;
    bool IsRunning(SequenceHandle handle) const;
    size_t Size() const { return entries_.size(); }

    // Resume every sequence whose wait is over for this phase.
    void Run(SequencePhase phase);

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        std::string name;
        Sequence sequence;
        bool stopped = false;
        // A copy of the wait it stands at (its condition left out), so a
        // pass can skip it without touching the coroutine.
        Sequence::Armed wait;
    };
    bool Finish(Entry& e);  // true when the entry is over (done, failed)
    static void NoteWait(Entry& e);
    bool MayResume(const Entry& e, SequencePhase phase) const;
    void Compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;  // depth of Run, so compaction waits for the outermost
};

}  // namespace engine
