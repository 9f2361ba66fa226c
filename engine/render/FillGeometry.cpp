/*
 * Turns a fill's method, amount and origin into the outline of the part that shows. FillPolygon
 * settles empty, whole and straight fills itself and hands radial ones to Radial as a centre, a
 * start angle and a sweep. Radial uses Exit to find where the sweep's two edges meet the square's
 * border.
 */
#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

const std::vector<Vec2> kWhole = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Where a ray from `c` at `angle` (radians) leaves the unit square.
Vec2 Exit(Vec2 c, float angle) {
    // The nearest side ahead wins. Directions within 1e-6 of parallel to a side skip it: from
    // (0.5, 0) at 180 degrees the rounded sine can be slightly negative, and the bottom side would
    // then stop the ray at its own start instead of at (0, 0).
    const Vec2 d{std::cos(angle), std::sin(angle)};
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t == std::numeric_limits<float>::max()) t = 0;
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

std::vector<Vec2> Radial(Vec2 centre, float startDeg, float sweepDeg, bool clockwise) {
    const float dir = clockwise ? -1.0f : 1.0f;
    const float start = startDeg * kDeg2Rad;
    const float sweep = sweepDeg * kDeg2Rad;
    std::vector<Vec2> out{centre, Exit(centre, start)};
    // The square's corners inside the sweep, in sweep order.
    struct Corner {
        float along;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (Vec2 p : kWhole) {
        const Vec2 v = p - centre;
        // A centre lying on a corner has no direction to it, and is already the first point.
        if (v.SqrLength() < 1e-8f) continue;
        float along = dir * (std::atan2(v.y, v.x) - start);
        const float turn = 2 * 3.14159265f;
        // fmod keeps the sign, so negative angles gain a turn to land in 0..2 pi. Corners at
        // either end of the sweep are left out because Exit supplies those points.
        along = std::fmod(along, turn);
        if (along < 0) along += turn;
        if (along > 1e-5f && along < sweep - 1e-5f) corners.push_back({along, p});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (const Corner& c : corners) out.push_back(c.p);
    out.push_back(Exit(centre, start + dir * sweep));
    return out;
}

}  // namespace

std::vector<Vec2> FillPolygon(const DrawFill& fill) {
    const float a = Clamp01(fill.amount);
    if (fill.method == DrawFill::Method::None || a >= 1) return kWhole;
    if (a <= 0) return {};
    // Wraps any origin into 0..3, negative ones too (-1 gives 3), so the tables below stay in
    // range.
    const int origin = ((fill.origin % 4) + 4) % 4;
    switch (fill.method) {
        case DrawFill::Method::Horizontal:
            if (origin % 2 == 0) return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
            return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
        case DrawFill::Method::Vertical:
            if (origin % 2 == 0) return {{0, 0}, {1, 0}, {1, a}, {0, a}};
            return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
        case DrawFill::Method::Radial360: {
            static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            // Half a clockwise fill from the bottom gives centre, (0.5, 0), (0, 0), (0, 1), (0.5,
            // 1): the left half.
            return Radial({0.5f, 0.5f}, kStart[origin], a * 360, fill.clockwise);
        }
        case DrawFill::Method::Radial180: {
            static constexpr Vec2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kInward[4] = {90, 0, -90, 180};
            const float start = kInward[origin] + (fill.clockwise ? 90.0f : -90.0f);
            return Radial(kCentre[origin], start, a * 180, fill.clockwise);
        }
        case DrawFill::Method::Radial90: {
            static constexpr Vec2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kInward[4] = {45, -45, -135, 135};
            const float start = kInward[origin] + (fill.clockwise ? 45.0f : -45.0f);
            return Radial(kCentre[origin], start, a * 90, fill.clockwise);
        }
        case DrawFill::Method::None:
            break;
    }
    return kWhole;
}

}  // namespace engine
