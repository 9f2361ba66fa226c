#pragma once
// Callbacks with an identity (the id `Add` returns), called in the order
// added, without copying the list on each call.
//
// Inside a call (of `Run` or `RunIf`) any callback may add or remove any
// other, itself included: one removed is not called afterwards in that run
// and its storage is kept until the outermost run ends; one added waits for
// the next run. A deque keeps every entry where it is while others are added,
// so a running callback never moves.
#include <deque>
#include <functional>
#include <utility>

namespace engine {

template <class Sig>
class CallbackList;

template <class... Args>
class CallbackList<void(Args...)> {
public:
    using Fn = std::function<void(Args...)>;

    // `tag` is free for the owner (the engine keys its hooks by frame phase).
    int Add(Fn fn, int tag = 0) {
        const int id = nextId_++;
        entries_.push_back({id, tag, std::move(fn), false});
        return id;
    }
    // False when no entry has that id.
    bool Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id && !e.removed) {
                e.removed = true;
                holes_ = true;
                Compact();
                return true;
            }
        return false;
    }
    template <class... CallArgs>
    void Run(CallArgs&&... args) {
        RunIf([](int) { return true; }, std::forward<CallArgs>(args)...);
    }
    // Calls the entries whose tag passes `pick`.
    template <class Pick, class... CallArgs>
    void RunIf(Pick&& pick, CallArgs&&... args) {
        const size_t n = entries_.size();
        ++running_;
        struct Leave {
            CallbackList* self;
            ~Leave() {
                --self->running_;
                self->Compact();
            }
        } leave{this};
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed || !pick(e.tag) || !e.fn) continue;
            e.fn(args...);
        }
    }
    size_t size() const {
        size_t live = 0;
        for (const auto& e : entries_) live += e.removed ? 0 : 1;
        return live;
    }

private:
    struct Entry {
        int id;
        int tag;
        Fn fn;
        bool removed;
    };
    void Compact() {
        if (running_ > 0 || !holes_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        holes_ = false;
    }

    std::deque<Entry> entries_;
    int nextId_ = 1;
    int running_ = 0;
    bool holes_ = false;
};

}  // namespace engine
