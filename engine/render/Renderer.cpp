#include "engine/render/Renderer.h"

#include "engine/Camera.h"
#include <set>

#include "engine/Log.h"
#include "engine/SortingLayer.h"

namespace engine {

DrawContext::DrawContext(const Camera& camera, SpriteCatalog& sprites, double time, double unscaledTime)
    : camera_(camera), sprites_(sprites), time_(time), unscaledTime_(unscaledTime) {}

Vec2 DrawContext::ToScreen(Vec3 world) const { return camera_.WorldToScreenPoint(world).xy(); }

float DrawContext::pixelsPerUnit() const {
    const float size = camera_.orthographicSize();
    return size > 0 ? 0.5f * static_cast<float>(camera_.pixelHeight()) / size : 0.0f;
}

int SortingLayerIndex(std::string_view layer, std::string_view owner) {
    if (!layer.empty() && !SortingLayer::Exists(layer)) {
        // Once per name: a typo in content shows in the log instead of hiding a sprite.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(layer)).second)
            Log::Warning("Unknown sorting layer '" + std::string(layer) + "' on '" + std::string(owner) +
                         "', drawn as \"Default\"");
    }
    return SortingLayer::IndexOf(layer);
}

int Renderer::sortingLayerIndex() const { return SortingLayerIndex(layer_, name()); }

}  // namespace engine
