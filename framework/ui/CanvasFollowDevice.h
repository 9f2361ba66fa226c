#pragma once
// Fits a canvas (and optionally the camera) to the device's screen aspect:
// a table of aspects gives the canvas's width-or-height match and the
// camera's size, interpolated between neighbouring rows.
//
// The fit runs once, at creation (`OnCreate`); a later change of the window
// size or orientation is followed only when `FixCamSizeFollowScreen` is
// called again. Rows are read in table order and are expected in ascending
// `Aspect` (the table is not sorted here).
//
// Every camera of this 2D game is orthographic, so a row's
// `PerspectiveSize` is carried as data and never applied.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

// One row of the table: a screen aspect and what to use at it.
struct ResolutionInfor {
    std::string Name;
    float Aspect = 0;
    float CamSize = 0;          // orthographic size
    float PerspectiveSize = 60; // field of view in degrees (unused: cameras are orthographic)
    float Scaler = 0;           // canvas match, 0 = width to 1 = height
};

// Field names are the keys.
void from_json(const nlohmann::json& j, ResolutionInfor& row);
void to_json(nlohmann::json& j, const ResolutionInfor& row);

class CanvasFollowDevice : public engine::Component {
public:
    // The aspect last measured.
    float Aspect = 0;
    bool GizmosUpdate = false;  // editor display only
    // Measure height over width (a portrait game) instead of width over height.
    bool IsInvert = false;
    // Also set the camera's orthographic size from the table.
    bool changeCamSize = false;
    // The camera's size when no row applied at the last fit.
    float CurCamSize = 0;
    // The table; the defaults below stand until template data replaces them.
    std::vector<ResolutionInfor> Resolutions;

    // The canvas whose match is set (the one on this object), and the camera.
    engine::Ref<engine::Canvas> _canvasScaler;
    // Set by template data: at creation it is replaced by the scene's main
    // camera, which also becomes the canvas's world camera.
    engine::Ref<engine::Camera> _cam;

    // Rows for aspects 1.2488688, 1.3339844, 1.7777778, 2.1662223 and 2, in
    // that order, each with `PerspectiveSize` 60 and everything else 0.
    CanvasFollowDevice();

    // Takes the canvas, swaps in the main camera, fits, and logs
    // "Resolution: <width>/<height>" of the screen.
    void OnCreate() override;

    // One fit, at once. Nothing while this component is disabled. Finds the
    // first camera of the scene and the canvas of this object when they are
    // not known yet. An aspect equal to a row (the last row excepted: it only
    // ever closes a pair) takes that row's match and camera size; one
    // strictly between two neighbouring rows interpolates the match and the
    // orthographic size; outside the table nothing changes and the camera's
    // size is kept in `CurCamSize`.
    void FixCamSizeFollowScreen();
};
