// The shapes of the collider kinds, and the split of concave outlines into
// convex pieces (Box2D polygons are convex with at most 8 corners).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"

namespace engine {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Positive for a left turn at b, negative for a right turn, zero when the three points lie on one
// line. (0,0), (1,0), (1,1) gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

ShapePiece Polygon(std::vector<Vec2> points) {
    ShapePiece p;
    p.kind = ShapePiece::Kind::Polygon;
    p.points = std::move(points);
    return p;
}

ShapePiece Circle(Vec2 center, float radius) {
    ShapePiece p;
    p.kind = ShapePiece::Kind::Circle;
    p.center = center;
    p.radius = radius;
    return p;
}

std::vector<Vec2> Rectangle(Vec2 center, Vec2 half) {
    return {center + Vec2{-half.x, -half.y}, center + Vec2{half.x, -half.y}, center + Vec2{half.x, half.y},
            center + Vec2{-half.x, half.y}};
}

// Removes repeated and collinear corners (also across the closing edge).
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).SqrLength() > 1e-10f) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-10f) pts.pop_back();
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            // Dividing by both edge lengths leaves the sine of the turning angle, so the limit
            // below means the same for small and large outlines. The floor keeps the divisor above
            // zero.
            const float scale = std::max((b - a).Length() * (c - b).Length(), 1e-12f);
            // The dot product must be positive, so only corners where the line runs straight on
            // go; a spike that doubles back has no turn either, but stays.
            if (std::fabs(Turn(a, b, c)) / scale < 1e-6f && Vec2::Dot(b - a, c - b) > 0) {
                // An erase changes the neighbours' corners, so the scan starts again from the
                // first one.
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return pts;
}

// Positive when the corners run counter-clockwise, negative when clockwise. The unit square from
// the origin sums to 2 and gives 1.
float SignedArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) a += Cross(pts[i], pts[(i + 1) % pts.size()]);
    return 0.5f * a;
}

// True only when each segment has its ends strictly on opposite sides of the other. Touching at an
// end or lying along the same line gives a zero product and does not count.
bool SegmentsCross(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    const float d1 = Cross(p2 - p1, q1 - p1), d2 = Cross(p2 - p1, q2 - p1);
    const float d3 = Cross(q2 - q1, p1 - q1), d4 = Cross(q2 - q1, p2 - q1);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfIntersects(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    // Tests each pair of edges once, starting two ahead because adjacent edges share a corner.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    return false;
}

// Expects counter-clockwise corners; a clockwise outline fails at its first clear turn. The small
// tolerance lets flat corners pass.
bool IsConvex(const std::vector<Vec2>& pts) {
    for (size_t i = 0; i < pts.size(); ++i)
        if (Turn(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) < -1e-7f) return false;
    return true;
}

// For a counter-clockwise triangle. The border counts as inside, so a corner that merely touches
// an ear's edge blocks that ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Corners that actually turn (collinear joins left by merging do not count).
size_t CornerCount(const std::vector<Vec2>& pts) {
    size_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        if (std::fabs(Turn(pts[(i + pts.size() - 1) % pts.size()], pts[i], pts[(i + 1) % pts.size()])) > 1e-7f) ++n;
    return n;
}

}  // namespace

// Cleans the outline, refuses it if it has no area or crosses itself, and returns it whole if it
// is convex and small enough. Otherwise it cuts triangles off and merges them again. The L shape
// (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) becomes four triangles, then two pieces of four
// corners. `ok` may be null; it turns true once the outline has passed the checks.
std::vector<std::vector<Vec2>> SplitIntoConvex(const std::vector<Vec2>& outline, int maxCorners, bool* ok) {
    if (ok) *ok = false;
    std::vector<Vec2> pts = CleanOutline(outline);
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-8f) return {};
    // The turn tests below take counter-clockwise as positive, so a clockwise outline has to be
    // reversed before them.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (SelfIntersects(pts)) return {};
    if (ok) *ok = true;
    if (IsConvex(pts) && pts.size() <= static_cast<size_t>(maxCorners)) return {pts};

    // Ear clipping over corner indices.
    std::vector<size_t> ring(pts.size());
    std::iota(ring.begin(), ring.end(), size_t{0});
    std::vector<std::vector<size_t>> pieces;
    size_t guard = 0;
    // Each cut removes one corner, so n corners need n - 3 cuts; the guard is only an upper bound
    // far above that.
    while (ring.size() > 3 && guard < pts.size() * pts.size() + 8) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const size_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            if (Turn(a, b, c) <= 1e-9f) continue;  // reflex or flat corner: no ear
            bool empty = true;
            // Another remaining corner inside the triangle would mean that the cut from a to c can
            // leave the outline.
            for (size_t k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(pts[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            pieces.push_back({ia, ib, ic});
            // Only the tip b goes; a and c stay and are now joined by the cut, which becomes an
            // edge of the remaining ring.
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // numerically stuck: keep what was cut
    }
    if (ring.size() == 3) pieces.push_back(ring);

    // Merge neighbours across a shared edge while the union stays convex.
    auto toPoints = [&](const std::vector<size_t>& idx) {
        std::vector<Vec2> out;
        for (size_t k : idx) out.push_back(pts[k]);
        return out;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t p = 0; p < pieces.size() && !merged; ++p) {
            for (size_t q = p + 1; q < pieces.size() && !merged; ++q) {
                const auto& P = pieces[p];
                const auto& Q = pieces[q];
                for (size_t i = 0; i < P.size() && !merged; ++i) {
                    const size_t u = P[i], v = P[(i + 1) % P.size()];
                    for (size_t j = 0; j < Q.size(); ++j) {
                        // All pieces run counter-clockwise, so a shared edge appears as u, v in
                        // one piece and as v, u in the other.
                        if (Q[j] != v || Q[(j + 1) % Q.size()] != u) continue;
                        std::vector<size_t> m;
                        for (size_t k = 0; k < P.size(); ++k) m.push_back(P[(i + 1 + k) % P.size()]);  // v .. u
                        for (size_t k = 2; k < Q.size(); ++k) m.push_back(Q[(j + k) % Q.size()]);      // after u .. before v
                        const auto mp = toPoints(m);
                        // Flat joins are not counted because CleanOutline takes them out at the
                        // end; the limit applies to the corners that remain.
                        if (IsConvex(mp) && CornerCount(mp) <= static_cast<size_t>(maxCorners)) {
                            pieces[p] = std::move(m);
                            // The erase makes Q stale. The break and the `merged` tests end the
                            // loops before it is read again, and the search restarts with the
                            // first pair, since a grown piece may now fit others.
                            pieces.erase(pieces.begin() + static_cast<long>(q));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
    std::vector<std::vector<Vec2>> out;
    for (const auto& piece : pieces) out.push_back(CleanOutline(toPoints(piece)));  // joins left straight
    return out;
}

// ---- Collider kinds --------------------------------------------------------

void BoxCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Describe(std::vector<ShapePiece>& out) const {
    out.push_back(Polygon(Rectangle(offset(), size_ * 0.5f)));
}

void CircleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider::Describe(std::vector<ShapePiece>& out) const { out.push_back(Circle(offset(), radius_)); }

void CapsuleCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Describe(std::vector<ShapePiece>& out) const {
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float width = vertical ? size_.x : size_.y;
    const float length = vertical ? size_.y : size_.x;
    const float r = 0.5f * width;
    const float half = 0.5f * length - r;  // centre to the centre of each end circle
    if (half <= 0) {
        out.push_back(Circle(offset(), r));
        return;
    }
    // The default size of 0.5 by 1 gives r = 0.25 and half = 0.25: circles at 0.25 above and below
    // the offset, and a square of side 0.5 between them.
    const Vec2 axis = vertical ? Vec2{0, half} : Vec2{half, 0};
    out.push_back(Circle(offset() + axis, r));
    out.push_back(Circle(offset() - axis, r));
    out.push_back(Polygon(Rectangle(offset(), vertical ? Vec2{r, half} : Vec2{half, r})));
}

void PolygonCollider::SetPathCount(int count) {
    count = std::max(count, 0);
    if (count == pathCount()) return;
    paths_.resize(static_cast<size_t>(count));
    piecesValid_ = false;
    ShapeChanged();
}

const std::vector<Vec2>& PolygonCollider::GetPath(int index) const {
    // Gives an index out of range something lasting to refer to.
    static const std::vector<Vec2> kEmpty;
    return index >= 0 && index < pathCount() ? paths_[static_cast<size_t>(index)] : kEmpty;
}

void PolygonCollider::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // Setting a path past the end fills the gap with empty ones, which Describe skips: with one
    // path, index 3 makes four, of which 1 and 2 are empty.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    piecesValid_ = false;
    ShapeChanged();
}

void PolygonCollider::SetPaths(std::vector<std::vector<Vec2>> paths) {
    paths_ = std::move(paths);
    piecesValid_ = false;
    ShapeChanged();
}

void PolygonCollider::Describe(std::vector<ShapePiece>& out) const {
    if (!piecesValid_) {
        // The split is the costly part, so it is kept until a path changes. The pieces are stored
        // without the offset, which is added to copies below; SetOffset therefore needs no new
        // split.
        pieces_.clear();
        for (size_t i = 0; i < paths_.size(); ++i) {
            if (paths_[i].empty()) continue;
            bool ok = false;
            auto convex = SplitIntoConvex(paths_[i], 8, &ok);
            // Paths that clean down to fewer than three corners give no shape and no warning.
            if (!ok && paths_[i].size() >= 3 && CleanOutline(paths_[i]).size() >= 3)
                Log::Warning("PolygonCollider on '" + name() + "': path " + std::to_string(i) +
                             " crosses itself or has no area; it gives no shape");
            for (auto& piece : convex) pieces_.push_back(Polygon(std::move(piece)));
        }
        piecesValid_ = true;
    }
    for (const ShapePiece& p : pieces_) {
        ShapePiece moved = p;
        for (Vec2& v : moved.points) v += offset();
        out.push_back(std::move(moved));
    }
}

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
    // Not compared with the old points, so each call counts as a shape change.
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider::Describe(std::vector<ShapePiece>& out) const {
    const Vec2* last = nullptr;
    for (const Vec2& p : points_) {
        // Measured from the last point kept, so short steps add up: x = 0, 0.003, 0.006 gives one
        // segment from 0 to 0.006.
        if (last && (p - *last).Length() < 0.005f) continue;
        if (last) {
            ShapePiece s;
            s.kind = ShapePiece::Kind::Segment;
            s.points = {*last + offset(), p + offset()};
            out.push_back(std::move(s));
        }
        last = &p;
    }
}

}  // namespace engine
