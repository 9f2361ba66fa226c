/*
 * Measures the camera's aspect, looks for it in the table of rows and applies the match and camera
 * size found there. OnCreate settles which camera and canvas are used and then runs the fit; later
 * fits come through the registered operation or a direct call. The JSON functions convert single
 * rows of that table.
 */
#include "framework/ui/CanvasFollowDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace {

// The usual game-engine float comparison: relative to the larger magnitude,
// with a floor of a few of the smallest floats for values near zero.
bool Approximately(float a, float b) {
    // The tolerance grows with the values: around 1.7777778 it is about 0.0000018. The small floor
    // lets two zeros compare equal, since the test is strict.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

ResolutionInfor DefaultRow(float aspect) {
    ResolutionInfor row;
    row.Aspect = aspect;
    return row;
}

// Initialising this constant performs the registration, which makes the fit callable by name.
const bool kRegistered = [] {
    engine::Operations::Register<CanvasFollowDevice>("FixCamSizeFollowScreen",
                                                     &CanvasFollowDevice::FixCamSizeFollowScreen);
    return true;
}();

}  // namespace

void from_json(const nlohmann::json& j, ResolutionInfor& row) {
    // Resetting first gives absent keys their defaults, even when the row passed in already held
    // values. A key that is present with the wrong type, such as text for a number, makes get_to
    // throw.
    row = ResolutionInfor{};
    if (auto it = j.find("Name"); it != j.end()) it->get_to(row.Name);
    if (auto it = j.find("Aspect"); it != j.end()) it->get_to(row.Aspect);
    if (auto it = j.find("CamSize"); it != j.end()) it->get_to(row.CamSize);
    if (auto it = j.find("PerspectiveSize"); it != j.end()) it->get_to(row.PerspectiveSize);
    if (auto it = j.find("Scaler"); it != j.end()) it->get_to(row.Scaler);
}

void to_json(nlohmann::json& j, const ResolutionInfor& row) {
    j = nlohmann::json{{"Name", row.Name},
                       {"Aspect", row.Aspect},
                       {"CamSize", row.CamSize},
                       {"PerspectiveSize", row.PerspectiveSize},
                       {"Scaler", row.Scaler}};
}

CanvasFollowDevice::CanvasFollowDevice()
    : Resolutions{DefaultRow(1.2488688f), DefaultRow(1.3339844f), DefaultRow(1.7777778f), DefaultRow(2.1662223f),
                  DefaultRow(2.0f)} {}

void CanvasFollowDevice::OnCreate() {
    _canvasScaler = GetComponent<engine::Canvas>();
    if (_cam) {
        _cam = engine::Camera::main();
        if (engine::Canvas* canvas = _canvasScaler.get(); canvas && _cam) canvas->SetWorldCamera(_cam.get());
    }
    // Must follow the camera swap above, or the aspect would be taken from the template's camera.
    FixCamSizeFollowScreen();
    const engine::Device& device = gameObject().world().engine().device();
    engine::Log::Info("Resolution: " + std::to_string(device.screenWidth()) + "/" +
                      std::to_string(device.screenHeight()));
}

void CanvasFollowDevice::FixCamSizeFollowScreen() {
    if (!enabled()) return;
    if (!_cam) _cam = gameObject().world().FindObjectOfType<engine::Camera>();
    if (!_canvasScaler) _canvasScaler = GetComponent<engine::Canvas>();
    engine::Camera* cam = _cam.get();
    engine::Canvas* scaler = _canvasScaler.get();

    // Without a camera the aspect measured last is kept (0 at first), and the table is still
    // searched with it.
    if (cam) {
        const float aspect = cam->aspect();
        // A 1080 by 1920 screen has aspect 0.5625; inverted it becomes about 1.7778, so portrait
        // screens can use rows above 1.
        Aspect = IsInvert ? 1.0f / aspect : aspect;
    }
    const auto setMatch = [scaler](float match) {
        if (scaler) scaler->SetMatchWidthOrHeight(engine::Clamp01(match));
    };
    // The last row only ever closes a pair: it is never matched exactly.
    for (size_t i = 0; i + 1 < Resolutions.size(); ++i) {
        // Tables with fewer than two rows never get here, so the next row always exists.
        const ResolutionInfor& row = Resolutions[i];
        const ResolutionInfor& next = Resolutions[i + 1];
        if (Approximately(row.Aspect, Aspect)) {
            setMatch(row.Scaler);
            if (cam && changeCamSize) cam->SetOrthographicSize(row.CamSize);
            return;
        }
        if (Aspect > row.Aspect && Aspect < next.Aspect) {
            // With rows at 1.5 and 2.0 and matches 0 and 1, an aspect of 1.75 gives t = 0.5 and a
            // match of 0.5. The strict bounds above rule out a zero divisor.
            const float t = (Aspect - row.Aspect) / (next.Aspect - row.Aspect);
            setMatch(row.Scaler + t * (next.Scaler - row.Scaler));
            if (cam && changeCamSize) cam->SetOrthographicSize(row.CamSize + t * (next.CamSize - row.CamSize));
            return;
        }
    }
    if (cam) CurCamSize = cam->orthographicSize();
}
