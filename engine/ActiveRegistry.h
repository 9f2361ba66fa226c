#pragma once
// The components of one kind that are active and enabled now, kept by the
// components themselves (they add themselves in OnShow and leave in
// OnHide), so the systems that need them each frame (drawing, the main
// camera, canvases) walk only these instead of every component of the
// world.
//
// One registry per engine and kind: `ActiveRegistry<T>::Of(engine)`, an
// engine extension that outlives the world. Members are kept in creation
// order (instance id), so "the first active camera" is the first member.
// Adding and removing cost O(n) in the worst case (a binary search and a
// shift), which suits kinds that show and hide far less often than they
// are walked. A member destroyed mid-frame stays listed (dead) until its
// OnHide at the end of the frame: walkers test `IsAlive()`.
#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace engine {

template <class T>
class ActiveRegistry {
public:
    explicit ActiveRegistry(Engine&) {}

    static ActiveRegistry& Of(Engine& engine) { return engine.Extension<ActiveRegistry<T>>(); }

    void Add(T* member) {
        auto at = std::lower_bound(members_.begin(), members_.end(), member, Before);
        if (at != members_.end() && *at == member) return;
        members_.insert(at, member);
    }
    void Remove(T* member) {
        auto at = std::lower_bound(members_.begin(), members_.end(), member, Before);
        if (at != members_.end() && *at == member) members_.erase(at);
    }
    // In creation order. Copy it before calling anything that may show or
    // hide a member.
    const std::vector<T*>& members() const { return members_; }

private:
    static bool Before(const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); }
    std::vector<T*> members_;
};

}  // namespace engine
