#pragma once
// Throws a dead zombie's body parts: for every entry of `listPartBody`
// whose skin number is `id` (the zombie's skin, written at each spawn), one
// part of each of its templates is taken from the reuse list `partBodyPool`
// at 1 above the zombie's feet and kicked off (PartBodyController); the
// part switches itself off when it has flown and is reused at a later
// death. Without a list given (a zombie built by hand) the controller keeps
// one of its own. A part template that cannot be built logs an error (the
// engine's template registry names it) and is skipped.
#include <memory>
#include <vector>

#include "combat/PartBodyInfo.h"
#include "combat/PartBodyPool.h"
#include "engine/Component.h"

class PartBodyCharacterController : public engine::Component {
public:
    std::vector<PartBodyInfo> listPartBodyInfo;
    int id = 0;
    std::shared_ptr<PartBodyPool> partBodyPool;

    void SetID(int value) { id = value; }
    void ForcePart();
};
