#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Calls fn on each enabled group from the object up, stopping after a group
// that ignores its parents; fn returns false to stop early.
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {  // no list made per object: drawing asks per graphic
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&a](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&on](const CanvasGroup& g) { return on = g.interactable(); });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&on](const CanvasGroup& g) { return on = g.blocksRaycasts(); });
    return on;
}

}  // namespace engine
