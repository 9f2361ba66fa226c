#pragma once
// Makes the path agent on the same object head for a target object: while
// this component is active and enabled and the target lives, the agent's
// destination is the target's position at the start of each physics step.
// A null or destroyed target leaves the destination where it was.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class DestinationSetter : public Component {
public:
    // The target's transform, or nullptr when none is set or it is gone.
    Transform* target() const { return target_ ? &target_->transform() : nullptr; }
    void SetTarget(Transform* target) { target_ = target ? Ref<GameObject>(&target->gameObject()) : Ref<GameObject>(); }

private:
    Ref<GameObject> target_;
};

}  // namespace engine
