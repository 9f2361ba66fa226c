#pragma once
// Holds the canvas scaler that a tablet layout would adjust; it does nothing
// itself.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
}

class CanvasIpad : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvasScaler;

    void OnCreate() override {}
};
