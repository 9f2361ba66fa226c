#pragma once
// Sets the sorting order or layer of a list of particle renderers at once
// (template data fills the list; dead entries are skipped).
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class ParticleSystem;
}

class SortingOrderParticle : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> listParticleRender;

    void SetSortingOrder(int order);
    // By a layer mask's integer value, taken as the layer's place in the
    // sorting-layer table (engine/SortingLayer.h); a value the table does not
    // have gives "Default" and a warning.
    void SetSortingLayer(int layer);
    // By name (an unknown name sorts as "Default", as renderers do).
    void SetSortingLayer(std::string_view nameLayer);
};
