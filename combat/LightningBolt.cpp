/*
 * Draws one lightning link as several jagged lines over a straight light line. Init builds the
 * renderers switched off, Activate and Deactive toggle them as a group, and DrawLightning
 * recomputes their points. Lines that fail to build are left out and the rest still work, so the
 * list can be shorter than the requested count.
 */
#include "combat/LightningBolt.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"

namespace {

// A line object of `path`: its renderer, or null (logged) when the template
// cannot be built or draws no line.
engine::LineRenderer* MakeLine(const std::string& path, engine::Transform* parent) {
    engine::GameObject* go = engine::Engine::Current().templates().Instantiate(path, parent);
    if (!go) {
        engine::Log::Error("LightningBolt: no line template '" + path + "'");
        return nullptr;
    }
    auto* line = go->GetComponent<engine::LineRenderer>();
    // Only logged here; the null goes back to Init, which leaves the line out.
    if (!line) engine::Log::Error("LightningBolt: template '" + path + "' has no LineRenderer");
    return line;
}

}  // namespace

void LightningBolt::Init(int count, const std::string& lineTemplate, const std::string& lightTemplate,
                         engine::Transform* parent) {
    lineRenderer.clear();
    for (int i = 0; i < count; ++i) {
        engine::LineRenderer* line = MakeLine(lineTemplate, parent);
        if (!line) continue;
        line->SetEnabled(false);
        // Tests the list and not the index, so if the first template instance fails, the next line
        // that is built supplies the controller.
        if (lineRenderer.empty()) lightningRendererControl = line->GetComponent<LightningRendererController>();
        lineRenderer.emplace_back(line);
    }
    if (engine::LineRenderer* light = MakeLine(lightTemplate, parent)) {
        light->SetEnabled(false);
        lightRenderer = light;
    }
    IsActive = false;
}

void LightningBolt::InitLineRenderer() {
    if (lightningRendererControl) lightningRendererControl->SetEnabled(true);
}

void LightningBolt::Activate() {
    for (auto& line : lineRenderer)
        if (line) line->SetEnabled(true);
    if (lightRenderer) lightRenderer->SetEnabled(true);
    IsActive = true;
}

void LightningBolt::Deactive() {
    for (auto& line : lineRenderer)
        if (line) line->SetEnabled(false);
    if (lightRenderer) lightRenderer->SetEnabled(false);
    // Hides the end object now; the controller's own Tick would do so only when it next runs.
    if (lightningRendererControl) lightningRendererControl->Deactive();
    IsActive = false;
}

void LightningBolt::DrawLightning(float sourceX, float sourceY, float targetX, float targetY) {
    const engine::Vec2 source{sourceX, sourceY};
    const engine::Vec2 target{targetX, targetY};
    const float d = engine::Vec2::Distance(source, target);
    // With a SegmentLength of 0.2, a link of 0.9 gives floor(4.5) + 2 = 6 points, and one of 0.15
    // gives just the two ends. SegmentLength must be above 0, because longer links are divided by
    // it.
    segments = d <= SegmentLength ? 2 : static_cast<int>(std::floor(d / SegmentLength)) + 2;
    for (auto& ref : lineRenderer) {
        engine::LineRenderer* line = ref.get();
        if (!line) continue;
        // Built anew for each line, because the points are moved into the renderer and every line
        // needs its own jags.
        std::vector<engine::Vec3> points(static_cast<size_t>(segments));
        points.front() = {source.x, source.y, 0};
        // Only inner points are jagged. With 6 points, j runs from 1 to 4 and places them at 1/6
        // to 4/6 of the way; with 2 points the loop does not run.
        for (int j = 1; j <= segments - 2; ++j) {
            const float t = std::clamp(static_cast<float>(j) / static_cast<float>(segments), 0.0f, 1.0f);
            const engine::Vec2 p = source + (target - source) * t;
            const float jx = engine::Random::Range(-kJag, kJag);
            const float jy = engine::Random::Range(-kJag, kJag);
            points[static_cast<size_t>(j)] = {p.x + jx, p.y + jy, 0};
        }
        // The ends carry no jag, so links that share an end point meet exactly.
        points.back() = {target.x, target.y, 0};
        line->SetPositions(std::move(points));
    }
    if (engine::LineRenderer* light = lightRenderer.get())
        light->SetPositions({{source.x, source.y, 0}, {target.x, target.y, 0}});
}
