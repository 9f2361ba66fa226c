/*
 * Keeps a list of dots and a line renderer's points matched by index. AddDot grows both together,
 * and LateTick then copies the position of dot i into point i. The getters read the renderer
 * rather than the dots, so they give the points as last written. Without a renderer the getters
 * return defaults and the setters do nothing.
 */
#include "battle/LineController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Transform.h"

// Falls back to a lookup on the own object while lr is empty or its target is gone. The result may
// be null, so callers test it.
engine::LineRenderer* LineController::Renderer() const {
    return lr ? lr.get() : GetComponent<engine::LineRenderer>();
}

void LineController::OnCreate() {
    if (!lr) lr = GetComponent<engine::LineRenderer>();
    // Starting from zero points lets AddDot's one-by-one growth keep the point count equal to the
    // dot count.
    if (engine::LineRenderer* r = Renderer()) r->SetPositionCount(0);
    dots.clear();
}

void LineController::AddDot(DotController* dot) {
    if (!dot) {
        engine::Log::Error("LineController on '" + name() + "': AddDot without a dot");
        return;
    }
    dot->SetLine(this);
    // Taken before the dot is appended, so the first dot gets index 0.
    dot->SetIndex(static_cast<int>(dots.size()));
    if (engine::LineRenderer* r = Renderer()) r->SetPositionCount(r->positionCount() + 1);
    dots.emplace_back(dot);
}

engine::Vec3 LineController::GetFirstPoint() const {
    const engine::LineRenderer* r = Renderer();
    return r ? r->GetPosition(0) : engine::Vec3{};
}

std::vector<engine::Vec3> LineController::GetPositions() const {
    const engine::LineRenderer* r = Renderer();
    return r ? r->positions() : std::vector<engine::Vec3>{};
}

float LineController::GetWidth() const {
    const engine::LineRenderer* r = Renderer();
    return r ? r->startWidth() : 0.0f;
}

void LineController::SplitPointsAtIndex(int index, std::vector<engine::Ref<DotController>>& before,
                                        std::vector<engine::Ref<DotController>>& after) {
    // Cleared before the range check, so a refused index hands back two empty lists rather than
    // old contents.
    before.clear();
    after.clear();
    if (index < 0 || index >= static_cast<int>(dots.size())) {
        engine::Log::Error("LineController on '" + name() + "': no dot " + std::to_string(index) + " to split at (" +
                           std::to_string(dots.size()) + " dots)");
        return;
    }
    // For dots A, B, C, D and index 1, before is A, after is C, D, and this line keeps A, C, D.
    // Both copies come before the erase, which invalidates the iterator.
    const auto at = dots.begin() + index;
    before.assign(dots.begin(), at);
    after.assign(at + 1, dots.end());
    dots.erase(at);
}

void LineController::SetColor(engine::Color colour) {
    if (engine::LineRenderer* r = Renderer()) r->SetColor(colour);
}

void LineController::ToggleLoop() {
    if (engine::LineRenderer* r = Renderer()) r->SetLoop(!r->loop());
}

bool LineController::isLooped() const {
    const engine::LineRenderer* r = Renderer();
    return r && r->loop();
}

void LineController::LateTick() {
    if (dots.size() < 2) return;
    engine::LineRenderer* r = Renderer();
    if (!r) return;
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;  // a dot destroyed by its owner keeps its last point
        const engine::Vec3 p = dots[i]->transform().position();
        r->SetPosition(static_cast<int>(i), {p.x, p.y, p.z + kDepthBehindDots});
    }
}
