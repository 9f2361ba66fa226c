#pragma once
// The camera as a component: an orthographic view along +z, centred on its
// object's position. The view is `orthographicSize` world units from the
// centre to the top edge (so twice that high) and as wide as the screen's
// aspect makes it; the screen is the device's pixel size, origin at the
// bottom left, y up.
//
// This first form does not roll (the transform's rotation is not applied)
// and has no perspective mode; the drawing and follow layers extend it.
// Every query reads the transform and the device screen size at the call,
// so a moved camera or a resized screen is seen at once.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.0f;

    // The camera the game draws with: the first active and enabled camera
    // (in creation order) tagged "MainCamera", else the first active and
    // enabled camera, else nullptr. Needs a running engine. Reads a list of
    // the active cameras (ActiveRegistry.h), not the whole world.
    static Camera* main();
    static Camera* main(Engine& engine);

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    Vec3 position() const;
    Vec3 forward() const { return {0, 0, 1}; }

    // The screen of the device of the camera's engine, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height; 1 when the height is 0

    // Screen pixels (x, y) of a world point; z is its distance in front of
    // the camera along `forward` (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: screen pixels (x, y) and a distance z in front of the
    // camera give the world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // Keep the engine's list of active cameras; a camera also makes sure
    // presses on world colliders are dispatched (WorldPresses.h).
    void OnShow() override;
    void OnHide() override;

private:
    float orthographicSize_ = kDefaultOrthographicSize;
};

}  // namespace engine
