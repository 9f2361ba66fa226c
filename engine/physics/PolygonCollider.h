#pragma once
// One or more closed outlines (paths), each a simple polygon in the object's
// own space (offset added), convex or not, in either winding. Each path is a
// solid region of its own (paths do not cut holes in each other). Concave
// paths are split into convex pieces of at most 8 corners (ear clipping,
// then neighbouring pieces merged while they stay convex). A path with fewer
// than three distinct corners, or without area, gives no shape; so does a
// self-intersecting one, with a warning.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Collider {
public:
    int pathCount() const { return static_cast<int>(paths_.size()); }
    void SetPathCount(int count);
    // An empty path for an index out of range.
    const std::vector<Vec2>& GetPath(int index) const;
    // Grows the path list when `index` is past its end.
    void SetPath(int index, std::vector<Vec2> points);
    void SetPaths(std::vector<std::vector<Vec2>> paths);

    void Describe(std::vector<ShapePiece>& out) const override;

private:
    std::vector<std::vector<Vec2>> paths_;
    // Convex pieces of the paths, made once per change.
    mutable std::vector<ShapePiece> pieces_;
    mutable bool piecesValid_ = false;
};

// Splits a simple polygon into convex pieces of at most `maxCorners`
// corners, counter-clockwise. Gives nothing for a degenerate or
// self-intersecting outline (`ok` is then false).
std::vector<std::vector<Vec2>> SplitIntoConvex(const std::vector<Vec2>& outline, int maxCorners, bool* ok = nullptr);

}  // namespace engine
