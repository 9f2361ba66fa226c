/*
 * Keeps the started sequences in a list and, once per phase, resumes those whose wait is over.
 * Starting runs the body to its first wait; after that, Run checks a copy of the wait, steps the
 * sequence and notes its next one. Stopping merely sets a mark that later passes skip, and the
 * outermost Run frees marked entries at its end. Bodies may therefore start or stop sequences
 * while a pass is under way.
 */
#include "engine/SequenceScheduler.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

bool SequenceScheduler::Finish(Entry& e) {
    // Checked before Done, because a body that threw also counts as done and its failure would
    // otherwise end unreported.
    if (auto error = e.sequence.Error()) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        Log::Error("Sequence '" + e.name + "' of " + e.owner->name() + " failed: " + what);
        return true;
    }
    return e.sequence.Done();
}

// Leaves out the condition, so copying a wait never copies a function object. Must follow each
// resume, or MayResume would judge by the previous wait.
void SequenceScheduler::NoteWait(Entry& e) {
    if (const Sequence::Armed* a = e.sequence.Waiting()) {
        e.wait.kind = a->kind;
        e.wait.target = a->target;
        e.wait.sinceFrame = a->sinceFrame;
    }
}

bool SequenceScheduler::MayResume(const Entry& e, SequencePhase phase) const {
    // A condition is polled by the sequence itself; every other wait is
    // judged from the copy exactly as the sequence would judge it.
    if (e.wait.kind == Wait::Kind::Until) return phase == SequencePhase::Update;
    return e.wait.Ready(phase, clock_);
}

SequenceHandle SequenceScheduler::Start(Component& owner, std::string name, Sequence sequence) {
    if (!sequence.Valid()) return {};
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("Sequence '" + name + "' couldn't be started because the game object '" + owner.name() +
                     "' is inactive");
        return {};
    }
    auto entry = std::make_unique<Entry>(Entry{nextId_++, &owner, owner.Token(), std::move(name), std::move(sequence), false, {}});
    // Entries live on the heap, so this pointer survives the list growing when the body starts
    // further sequences.
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    SequenceHandle handle{e->id};
    // Counts as a running pass, so a Run reached from inside the body cannot compact the list and
    // free this entry.
    ++running_;
    e->sequence.Begin();
    --running_;
    // A body that never waits is over here. The caller still gets a nonzero handle, but IsRunning
    // reports false for it.
    if (Finish(*e)) {
        e->stopped = true;
        return handle;
    }
    NoteWait(*e);
    return handle;
}

void SequenceScheduler::Stop(const Component& owner, std::string_view name) {
    for (auto& e : entries_)
        if (e->owner == &owner && e->name == name) e->stopped = true;
}

// Ids begin at 1, so an empty handle matches no entry and nothing is stopped.
void SequenceScheduler::Stop(SequenceHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
}

void SequenceScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) e->stopped = true;
}

// An empty name counts all live sequences of the owner. Marked entries are left out even though
// they still sit in the list.
int SequenceScheduler::Count(const Component& owner, std::string_view name) const {
    int n = 0;
    for (auto& e : entries_)
        n += (!e->stopped && e->owner == &owner && (name.empty() || e->name == name));
    return n;
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

void SequenceScheduler::Run(SequencePhase phase) {
    ++running_;
    // Sequences started during this pass wait for the next one.
    size_t n = entries_.size();
    // Goes by index, since a resumed body may append to the list and invalidate iterators. Nothing
    // is erased before the end, so the first n positions stay put.
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped) continue;
        // The shared token outlives the owner, so this test never touches a component that may be
        // gone.
        if (!e->ownerToken->alive) {
            e->stopped = true;
            continue;
        }
        if (!MayResume(*e, phase)) continue;
        e->sequence.Step(phase, clock_);
        if (Finish(*e))
            e->stopped = true;
        else
            NoteWait(*e);
    }
    --running_;
    if (running_ == 0) Compact();
}

void SequenceScheduler::Compact() {
    // Freed outside any running body: destroying a frame may run destructors of
    // its locals, which must not find the scheduler mid-iteration.
    std::vector<std::unique_ptr<Entry>> dead;
    // Stable, so the surviving sequences keep resuming in the order they were started.
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
    std::move(it, entries_.end(), std::back_inserter(dead));
    // The list is already whole again when the dead entries are destroyed on return, so
    // destructors that call back in find it consistent.
    entries_.erase(it, entries_.end());
}

}  // namespace engine
