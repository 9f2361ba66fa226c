/*
 * Each frame the drawn line's points are read from the line controller, turned into four-corner
 * outlines and compared with what the polygon collider holds. The collider is written to when the
 * two differ. With fewer than two points the outline list is empty, which clears a collider that
 * still has paths.
 */
#include "battle/LineCollision.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Transform.h"

std::vector<engine::Vec2> LineCollision::CalculateColliderPoints(engine::Vec3 p0, engine::Vec3 p1) const {
    const float k = (lineController ? lineController->GetWidth() : 0.0f) / deviveValue;
    const float m = (p1.y - p0.y) / (p1.x - p0.x);
    engine::Vec3 d{k, 0, 0};
    // Equal x (or a run so short the slope overflows) is a vertical segment.
    if (p1.x != p0.x && std::isfinite(m)) {
        const float norm = std::sqrt(m * m + 1);
        d = {-k * m / norm, k / norm, 0};
    }
    // The corners are computed in world space, while a path is kept in the space of the object
    // carrying the collider.
    const engine::Transform& local = polygonCollider ? polygonCollider->transform() : transform();
    return {local.InverseTransformPoint(p0 + d).xy(), local.InverseTransformPoint(p1 + d).xy(),
            local.InverseTransformPoint(p1 - d).xy(), local.InverseTransformPoint(p0 - d).xy()};
}

void LineCollision::LateTick() {
    if (!polygonCollider || !lineController) return;
    const std::vector<engine::Vec3> points = lineController->GetPositions();
    std::vector<std::vector<engine::Vec2>> paths;
    if (points.size() >= 2) {
        // Written as a negated test so that NaN is refused along with zero and negative divisors.
        if (!(deviveValue > 0)) {
            if (!warnedDivisor_)
                engine::Log::Error("LineCollision on '" + name() + "': deviveValue " + std::to_string(deviveValue) +
                                   " gives no thickness; the line has no collider");
            warnedDivisor_ = true;
        } else {
            paths.reserve(points.size() - 1);
            for (size_t i = 0; i + 1 < points.size(); ++i)
                paths.push_back(CalculateColliderPoints(points[i], points[i + 1]));
        }
    }
    // An unchanged outline keeps the collider's shapes as they are.
    bool same = static_cast<int>(paths.size()) == polygonCollider->pathCount();
    // Equal counts are established first, so GetPath is not asked for an index the collider lacks.
    for (size_t i = 0; same && i < paths.size(); ++i) same = polygonCollider->GetPath(static_cast<int>(i)) == paths[i];
    if (!same) polygonCollider->SetPaths(std::move(paths));
}
