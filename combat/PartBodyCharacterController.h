#pragma once
// Throws a dead zombie's body parts: for every entry of `listPartBody`
// whose skin number is `id` (the zombie's skin, written at each spawn), each
// of its part templates is built at 1 above the zombie's feet and kicked
// off (PartBodyController). Parts are built from their templates and destroy
// themselves: they are rare, short-lived and vary by skin, so they are not
// pooled. A part template that cannot be built logs an error (the engine's
// template registry names it) and is skipped.
#include <vector>

#include "combat/PartBodyInfo.h"
#include "engine/Component.h"

class PartBodyCharacterController : public engine::Component {
public:
    std::vector<PartBodyInfo> listPartBodyInfo;
    int id = 0;

    void SetID(int value) { id = value; }
    void ForcePart();
};
