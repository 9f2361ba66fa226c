/*
 * Walks up the parents of an object and reports the point as clipped once one enabled mask's
 * rectangle misses it, so nested masks act as their intersection.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask::Clips(const GameObject& go, Vec2 screen, const Camera* camera) {
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        const RectMask* mask = above.GetComponent<RectMask>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        const RectTransform* rt = above.GetComponent<RectTransform>();
        if (rt && !rt->ContainsScreenPoint(screen, camera)) return true;
    }
    return false;
}

}  // namespace engine
