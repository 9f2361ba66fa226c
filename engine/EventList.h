#pragma once
// An event list: what a button click, a toggle change or a scroll move calls.
// It holds two kinds of entries, and `Invoke` runs them in this order:
//   1. bound calls, set up by template data: {target, operation name,
//      argument}, resolved through the closed registry of Operations.h. A
//      call whose target is gone is skipped silently; an operation the
//      registry does not know for the target logs a warning. A bound call
//      marked `useEventArgument` receives the event's own value instead of
//      its stored argument (only for lists of one argument that fits an
//      OperationArg: bool, int, float, text).
//   2. listeners added by code, each identified by the id `AddListener`
//      returns (a std::function has no identity of its own).
//
// Invoke walks a snapshot: entries added while it runs wait for the next
// Invoke; listeners removed while it runs are skipped. A listener or bound
// call that throws is logged as an error and the others still run. An
// Invoke from inside itself (a listener that fires the same list) runs.
// Main thread only.
#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Operations.h"

namespace engine {

struct BoundCall {
    Ref<Object> target;
    std::string operation;
    OperationArg argument;
    bool useEventArgument = false;
};

using ListenerId = int;

template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    // Code listeners only; bound calls belong to the template data and stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void AddBoundCall(BoundCall call) { bound_.push_back(std::move(call)); }
    const std::vector<BoundCall>& boundCalls() const { return bound_; }
    void ClearBoundCalls() { bound_.clear(); }

    void Invoke(Args... args) const {
        const std::vector<BoundCall> bound = bound_;
        for (const BoundCall& call : bound) RunBound(call, args...);
        const std::vector<Entry> listeners = listeners_;
        for (const Entry& e : listeners) {
            if (!Contains(e.id)) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Exception in an event listener: ") + ex.what());
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };

    bool Contains(ListenerId id) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    }

    static void RunBound(const BoundCall& call, const Args&... args) {
        Object* target = call.target.get();
        if (!target) return;
        OperationArg arg = call.argument;
        if constexpr (sizeof...(Args) == 1) {
            if (call.useEventArgument) UseEventArgument(arg, args...);
        }
        try {
            if (!Operations::Invoke(*target, call.operation, arg))
                Log::Warning("Event list: no operation '" + call.operation + "' on its target");
        } catch (const std::exception& ex) {
            Log::Error("Exception in operation '" + call.operation + "': " + ex.what());
        }
    }

    // An event value that fits no OperationArg leaves the stored argument.
    template <class A>
    static void UseEventArgument(OperationArg& out, const A& value) {
        using V = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                      std::is_same_v<V, std::string>)
            out = value;
    }

    std::vector<BoundCall> bound_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
