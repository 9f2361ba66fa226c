#pragma once
// Template data for a banner layout: objects and the positions they would
// take with a banner. Nothing reads it; it does nothing itself.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class UIShowingBanner : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> listObject;
    std::vector<engine::Vec2> newPos;
};
