#pragma once
// The object of a list nearest to a point (three-dimensional distance from
// the transforms' positions); the earlier one on equal distances; objects
// that are gone are passed over; null for a list with none left. The list
// may hold object pointers or Refs to objects.
#include <limits>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
inline GameObject* Live(GameObject* o) { return o; }
inline GameObject* Live(const Ref<GameObject>& o) { return o.get(); }
}  // namespace detail

template <class List>
GameObject* NearestTo(Vec3 at, const List& list) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : list) {
        GameObject* go = detail::Live(entry);
        if (!go) continue;
        const float d = Vec3::Distance(go->transform().position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = go;
        }
    }
    return best;
}

}  // namespace engine
