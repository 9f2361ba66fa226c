#pragma once
// A canvas group: alpha, interactable and raycast blocking for a whole
// subtree. Each is multiplied (alpha) or and-ed (the flags) down the tree
// through every enabled group on the object and its ancestors, up to and
// including the first group that ignores its parent groups.
//   alpha           scales what is drawn (Graphic::drawnColor);
//   interactable    false makes every selectable below not interactable
//                   (it still takes raycasts, so it still swallows taps);
//   blocksRaycasts  false lets raycasts pass through the subtree's graphics.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined values for an object (1 / true without any group).
    static float EffectiveAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool BlocksRaycasts(const GameObject& go);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
