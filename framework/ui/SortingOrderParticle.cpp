/*
 * Passes one sorting order or layer name on to each live particle system in the list. A layer
 * given by number is first turned into a name, so both layer overloads end in the same loop.
 */
#include "framework/ui/SortingOrderParticle.h"

#include <string>

#include "engine/Log.h"
#include "engine/SortingLayer.h"
#include "engine/render/ParticleSystem.h"

void SortingOrderParticle::SetSortingOrder(int order) {
    for (auto& renderer : listParticleRender)
        if (engine::ParticleSystem* p = renderer.get()) p->SetSortingOrder(order);
}

void SortingOrderParticle::SetSortingLayer(int layer) {
    const auto& names = engine::SortingLayer::Names();
    std::string name = "Default";
    // With four layers in the table, 0 to 3 pick a name, while -1 and 4 keep Default.
    if (layer >= 0 && layer < static_cast<int>(names.size())) {
        name = names[static_cast<size_t>(layer)];
    } else {
        engine::Log::Warning("SortingOrderParticle: no sorting layer " + std::to_string(layer) + ", using Default");
    }
    SetSortingLayer(std::string_view(name));
}

void SortingOrderParticle::SetSortingLayer(std::string_view nameLayer) {
    for (auto& renderer : listParticleRender)
        if (engine::ParticleSystem* p = renderer.get()) p->SetSortingLayerName(std::string(nameLayer));
}
