/*
 * Checks the polygon that engine::FillPolygon returns for a DrawFill, in a unit square with y
 * pointing up. The first test compares the area of each polygon with the fill amount and probes it
 * with one point that must be visible and one that must not, so a wrong origin or direction fails
 * even when the area is right. The second test takes amounts at or beyond both ends, where the
 * number of points tells a whole rectangle from nothing.
 */
#include "engine/render/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::DrawFill;
using engine::Vec2;
using Method = engine::DrawFill::Method;

float Area(const std::vector<Vec2>& p) {
    float a = 0;
    // Shoelace sum; the modulo joins the last point to the first, and the absolute value below
    // makes the winding irrelevant.
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// Inside the fan of triangles from the first point.
bool Covers(const std::vector<Vec2>& p, Vec2 q) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Written as i + 1 < size so that an empty polygon skips the loop instead of underflowing;
    // fewer than three points cover nothing.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const float d1 = side(p[0], p[i], q), d2 = side(p[i], p[i + 1], q), d3 = side(p[i + 1], p[0], q);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean q is outside. A zero counts for neither sign, so a point on an edge is
        // covered, whichever way the triangle winds.
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(FillGeometryTest, VisiblePartMatchesMethodOriginAndDirection) {
    struct Case {
        const char* what;
        DrawFill fill;
        float area;
        Vec2 shown;
        Vec2 hidden;
    };
    // The amount is also the expected area. Vertical 0.25 from origin 1 shows y from 0.75 to 1, so
    // 0.9 is visible and 0.6 is not.
    const std::vector<Case> cases = {
        {"horizontal from the left", {Method::Horizontal, 0.3f, 0, true}, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"horizontal from the right", {Method::Horizontal, 0.3f, 1, true}, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical from the bottom", {Method::Vertical, 0.6f, 0, true}, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
        {"vertical from the top", {Method::Vertical, 0.25f, 1, true}, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        // From the bottom, a clockwise quarter turn covers the lower left quarter.
        {"radial 360 clockwise", {Method::Radial360, 0.25f, 0, true}, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"radial 360 counter-clockwise", {Method::Radial360, 0.25f, 0, false}, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {"radial 360 from the top, most of it", {Method::Radial360, 0.75f, 2, true}, 0.75f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        // Around the bottom middle, clockwise from the left edge.
        {"radial 180 half", {Method::Radial180, 0.5f, 0, true}, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        // Around the bottom left corner, clockwise from the top edge.
        {"radial 90 half", {Method::Radial90, 0.5f, 0, true}, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto polygon = engine::FillPolygon(c.fill);
        EXPECT_NEAR(Area(polygon), c.area, 1e-4);
        EXPECT_TRUE(Covers(polygon, c.shown));
        EXPECT_FALSE(Covers(polygon, c.hidden));
    }
}

TEST(FillGeometryTest, EndsOfTheAmount) {
    struct Case {
        const char* what;
        DrawFill fill;
        size_t points;
    };
    // Method::None ignores its amount: 0.2 still gives all four corners.
    const std::vector<Case> cases = {
        {"no fill", {Method::None, 0.2f, 0, true}, 4},
        {"full", {Method::Radial360, 1, 0, true}, 4},
        {"over full is full", {Method::Horizontal, 3, 0, true}, 4},
        {"nothing", {Method::Radial90, 0, 0, true}, 0},
        {"below nothing is nothing", {Method::Vertical, -1, 0, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::FillPolygon(c.fill).size(), c.points);
    }
}

}  // namespace
