/*
 * Takes the canvas beside this component once, keeps the reference and applies the sorting fields
 * as they stand at creation; later field changes have no effect here.
 */
#include "framework/ui/CanvasOverrideSetup.h"

#include "engine/Log.h"
#include "engine/ui/Canvas.h"

void CanvasOverrideSetup::OnCreate() {
    overrideCanvas = GetComponent<engine::Canvas>();
    engine::Canvas* canvas = overrideCanvas.get();
    if (!canvas) {
        engine::Log::Warning("CanvasOverrideSetup on '" + name() + "' has no canvas");
        return;
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(layerName);
    canvas->SetSortingOrder(sortingOrder);
}
