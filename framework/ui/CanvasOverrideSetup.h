#pragma once
// Gives the canvas on its object its own sorting: override sorting on, the
// sorting layer `layerName` and the order `sortingOrder`, once, at creation.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
}

class CanvasOverrideSetup : public engine::Component {
public:
    std::string layerName;
    int sortingOrder = 0;
    // The canvas of this object, taken at creation.
    engine::Ref<engine::Canvas> overrideCanvas;

    // Without a canvas on the object it logs a warning and does nothing.
    void OnCreate() override;
};
