/*
 * Turns colliders into a grid of open and blocked nodes, numbers its connected regions, and
 * answers path and line-of-sight queries on it. SetSettings sizes the arrays and drops the old
 * scan; Scan or SetWalkable then fills walkable_ and renumbers area_, and until one of them has
 * run FindPath returns a failed result. FindPath snaps both ends with NearestWalkable, searches,
 * rebuilds the route from parent links and can shorten it with LineOfSight. The search arrays are
 * members reused by successive calls, so although FindPath is const, two searches on one graph
 * must not overlap.
 */
#include "engine/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kSide = 10;
constexpr int64_t kMaxNodes = int64_t{1} << 21;
constexpr int kDiagonal = 14;
constexpr GridPoint kSteps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// One open-list entry packed so a single compare orders the heap: lower f,
// then lower h, then lower node index (f: 26 bits, h: 17, index: 21; the
// grid is capped at 2^21 nodes, which also bounds f and h).
uint64_t Key(int f, int h, int index) {
    return (static_cast<uint64_t>(f) << 38) | (static_cast<uint64_t>(h) << 21) | static_cast<uint64_t>(index);
}
int IndexOf(uint64_t key) { return static_cast<int>(key & ((1u << 21) - 1)); }
int HOf(uint64_t key) { return static_cast<int>((key >> 21) & ((1u << 17) - 1)); }

}  // namespace

// Repairs the settings before they are used: negative sizes become 0, and an oversized grid loses
// rows, so 2000 x 2000 becomes 2000 x 1048. Both per-node arrays are resized together and start
// out blocked and unnumbered.
void GridGraph::SetSettings(const GridGraphSettings& settings) {
    settings_ = settings;
    settings_.width = std::max(settings_.width, 0);
    settings_.height = std::max(settings_.height, 0);
    if (static_cast<int64_t>(settings_.width) * settings_.height > kMaxNodes) {
        Log::Error("GridGraph on '" + name() + "': " + std::to_string(settings_.width) + " x " +
                   std::to_string(settings_.height) + " nodes is more than a graph holds; the height is cut");
        settings_.height = settings_.width > 0 ? static_cast<int>(kMaxNodes / settings_.width) : 0;
    }
    // Written as a negated greater-than so that NaN is replaced too; NodeAt, Scan and LineOfSight
    // divide by this size.
    if (!(settings_.nodeSize > 1e-4f)) settings_.nodeSize = 1e-4f;
    settings_.collisionRadius = std::max(settings_.collisionRadius, 0.0f);
    walkable_.assign(static_cast<size_t>(settings_.width) * static_cast<size_t>(settings_.height), 0);
    area_.assign(walkable_.size(), -1);
    scanned_ = false;
}

GridGraph::~GridGraph() {
    if (PathfindingSystem* s = PathfindingSystem::Find(gameObject().world().engine())) s->Unregister(*this);
}

void GridGraph::OnShow() { PathfindingSystem::Of(gameObject().world().engine()).Register(*this); }

void GridGraph::OnHide() {
    if (PathfindingSystem* s = PathfindingSystem::Find(gameObject().world().engine())) s->Unregister(*this);
}


// Points off the grid are ignored. An edit counts as a scan, so a grid set up by hand can be
// searched without Scan, and each call refloods the whole grid because one node can join or split
// areas.
void GridGraph::SetWalkable(GridPoint p, bool walkable) {
    if (!InBounds(p)) return;
    walkable_[static_cast<size_t>(Index(p))] = walkable ? 1 : 0;
    scanned_ = true;
    Number();
}

int GridGraph::AreaOf(GridPoint p) const {
    if (!IsWalkable(p) || area_.size() != walkable_.size()) return -1;
    return area_[static_cast<size_t>(Index(p))];
}

int GridGraph::walkableCount() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), uint8_t{1}));
}

Vec2 GridGraph::NodeCenter(GridPoint p) const {
    const float s = settings_.nodeSize;
    return {settings_.origin.x + (static_cast<float>(p.x) + 0.5f) * s, settings_.origin.y + (static_cast<float>(p.y) + 0.5f) * s};
}

GridPoint GridGraph::NodeAt(Vec2 world, bool* inside) const {
    const float s = settings_.nodeSize;
    // Floor rather than a plain cast puts -0.3 in column -1, not 0, so a point just left of the
    // grid is reported as outside.
    const float fx = std::floor((world.x - settings_.origin.x) / s);
    const float fy = std::floor((world.y - settings_.origin.y) / s);
    const bool in = fx >= 0 && fy >= 0 && fx < static_cast<float>(width()) && fy < static_cast<float>(height());
    if (inside) *inside = in;
    // Clamped while still a float, because converting a value beyond int's range is undefined; the
    // inner max keeps the bounds ordered on an empty grid.
    const auto clampTo = [](float v, int n) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(std::max(n - 1, 0)))); };
    return {clampTo(fx, width()), clampTo(fy, height())};
}

std::optional<GridPoint> GridGraph::NearestWalkable(Vec2 world, int area) const {
    if (width() <= 0 || height() <= 0) return std::nullopt;
    bool inside = false;
    const GridPoint c = NodeAt(world, &inside);
    if (inside && IsWalkable(c) && (area < 0 || area_[static_cast<size_t>(Index(c))] == area)) return c;
    const float s = settings_.nodeSize;
    const float offset = (NodeCenter(c) - world).Length();
    std::optional<GridPoint> best;
    float bestD = std::numeric_limits<float>::infinity();
    int bestIndex = 0;
    auto consider = [&](GridPoint p) {
        if (!IsWalkable(p) || (area >= 0 && area_[static_cast<size_t>(Index(p))] != area)) return;
        const float d = (NodeCenter(p) - world).SqrLength();
        if (!best || d < bestD || (d == bestD && Index(p) < bestIndex)) {
            best = p;
            bestD = d;
            bestIndex = Index(p);
        }
    };
    const int maxRing = std::max(width(), height());
    for (int r = 0; r <= maxRing; ++r) {
        if (best) {
            // A ring-r centre is at least r * s from the middle centre, so at least that minus
            // offset from the point. With s = 1, offset 0.3 and a neighbour found at distance 0.7,
            // reach before ring 2 is 1.7, and 2.89 > 0.49 ends the search. Stopping at the first
            // hit instead could miss a nearer centre in the next ring.
            const float reach = static_cast<float>(r) * s - offset;  // nearest any ring-r node can be
            if (reach > 0 && reach * reach > bestD) break;
        }
        for (int y = c.y - r; y <= c.y + r; ++y) {
            if (y < 0 || y >= height()) continue;
            if (y == c.y - r || y == c.y + r) {
                for (int x = std::max(c.x - r, 0); x <= std::min(c.x + r, width() - 1); ++x) consider({x, y});
            } else {
                if (c.x - r >= 0) consider({c.x - r, y});
                if (r > 0 && c.x + r < width()) consider({c.x + r, y});
            }
        }
    }
    return best;
}

// Breadth-first flood fill that gives each connected group the next number from 0. Its neighbour
// rule must match the one in FindPath, corner test included, or a goal in the start's area could
// turn out unreachable.
void GridGraph::Number() {
    area_.assign(walkable_.size(), -1);
    int next = 0;
    std::deque<int> queue;
    for (int start = 0; start < static_cast<int>(walkable_.size()); ++start) {
        if (!walkable_[static_cast<size_t>(start)] || area_[static_cast<size_t>(start)] >= 0) continue;
        area_[static_cast<size_t>(start)] = next;
        queue.push_back(start);
        while (!queue.empty()) {
            const GridPoint p = Point(queue.front());
            queue.pop_front();
            for (int d = 0; d < (settings_.diagonals ? 8 : 4); ++d) {
                const GridPoint q{p.x + kSteps[d].x, p.y + kSteps[d].y};
                if (!IsWalkable(q) || area_[static_cast<size_t>(Index(q))] >= 0) continue;
                if (d >= 4 && (!IsWalkable({q.x, p.y}) || !IsWalkable({p.x, q.y}))) continue;
                area_[static_cast<size_t>(Index(q))] = next;
                queue.push_back(Index(q));
            }
        }
        ++next;
    }
}

void GridGraph::Scan() {
    const size_t count = static_cast<size_t>(width()) * static_cast<size_t>(height());
    // Every node starts open again, so earlier SetWalkable edits are lost.
    walkable_.assign(count, 1);
    PhysicsWorld& physics = PhysicsWorld::Of(gameObject().world().engine());
    physics.SyncTransforms();
    const float s = settings_.nodeSize;
    const float r = settings_.collisionRadius;
    for (Collider* c : physics.Colliders(settings_.obstacleMask, false)) {
        if (!c->hasShapes()) continue;
        const Rect b = c->bounds();
        // The bounds grown by the radius pick the nodes worth the exact circle test. With origin
        // 0, node size 1, radius 0.5 and bounds from x = 2 to 3, columns floor(1.5) = 1 to
        // floor(3.5) = 3 are visited; a collider off the grid gives an empty range.
        const int x0 = std::max(static_cast<int>(std::floor((b.x - r - settings_.origin.x) / s)), 0);
        const int y0 = std::max(static_cast<int>(std::floor((b.y - r - settings_.origin.y) / s)), 0);
        const int x1 = std::min(static_cast<int>(std::floor((b.x + b.width + r - settings_.origin.x) / s)), width() - 1);
        const int y1 = std::min(static_cast<int>(std::floor((b.y + b.height + r - settings_.origin.y) / s)), height() - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint8_t& w = walkable_[static_cast<size_t>(Index({x, y}))];
                if (w && c->OverlapCircle(NodeCenter({x, y}), r)) w = 0;
            }
    }
    Number();
    scanned_ = true;
    ++scans_;
}

// Walks the nodes the segment crosses, one boundary at a time. From (0.5, 0.5) to (2.5, 1.5) on
// unit nodes with origin 0, tx starts at 0.25 and ty at 0.5, so it visits (0, 0), (1, 0), (1, 1)
// and (2, 1).
bool GridGraph::LineOfSight(Vec2 a, Vec2 b) const {
    const float s = settings_.nodeSize;
    const Vec2 ua = (a - settings_.origin) / s, ub = (b - settings_.origin) / s;
    int x = static_cast<int>(std::floor(ua.x)), y = static_cast<int>(std::floor(ua.y));
    const int ex = static_cast<int>(std::floor(ub.x)), ey = static_cast<int>(std::floor(ub.y));
    if (!IsWalkable({x, y})) return false;
    const float dx = ub.x - ua.x, dy = ub.y - ua.y;
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // tdx and tdy are the shares of the segment spent crossing one node along each axis; tx and ty
    // are the shares at which it meets the next vertical and horizontal grid line. An axis without
    // movement gets infinity, so the other one is stepped.
    const float tdx = dx != 0 ? 1.0f / std::fabs(dx) : inf;
    const float tdy = dy != 0 ? 1.0f / std::fabs(dy) : inf;
    float tx = dx != 0 ? (sx > 0 ? (static_cast<float>(x) + 1 - ua.x) : (ua.x - static_cast<float>(x))) * tdx : inf;
    float ty = dy != 0 ? (sy > 0 ? (static_cast<float>(y) + 1 - ua.y) : (ua.y - static_cast<float>(y))) * tdy : inf;
    // Rounding could carry the walk past the end node, so the number of steps is capped.
    for (int guard = std::abs(ex - x) + std::abs(ey - y) + 2; guard > 0 && (x != ex || y != ey); --guard) {
        if (std::fabs(tx - ty) < 1e-6f) {  // through a corner: both nodes beside it must be open
            if (!IsWalkable({x + sx, y}) || !IsWalkable({x, y + sy})) return false;
            x += sx;
            y += sy;
            tx += tdx;
            ty += tdy;
        } else if (tx < ty) {
            x += sx;
            tx += tdx;
        } else {
            y += sy;
            ty += tdy;
        }
        if (!IsWalkable({x, y})) return false;
    }
    return true;
}

PathResult GridGraph::FindPath(Vec2 from, Vec2 to) const {
    PathResult result;
    if (!scanned_ || width() <= 0 || height() <= 0) return result;
    const auto start = NearestWalkable(from);
    if (!start) return result;
    const int area = AreaOf(*start);
    bool destInside = false;
    const GridPoint destNode = NodeAt(to, &destInside);
    // Dereferenced without a test because the start itself is a walkable node of this area, so
    // there is at least one candidate.
    const GridPoint goal = *NearestWalkable(to, area);
    const bool exact = destInside && goal == destNode;
    result.end = exact ? to : NodeCenter(goal);
    result.snapped = !exact;

    const size_t count = walkable_.size();
    // g_ and parent_ mean something only where seen_ equals stamp_, so raising the stamp discards
    // the previous search without clearing the arrays.
    if (g_.size() != count) {
        g_.assign(count, 0);
        parent_.assign(count, -1);
        seen_.assign(count, 0);
        closed_.assign(count, 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: old stamps could match again
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        stamp_ = 1;
    }
    const bool diagonals = settings_.diagonals;
    auto heuristic = [&](GridPoint p) {
        const int dx = std::abs(p.x - goal.x), dy = std::abs(p.y - goal.y);
        // The cost on an empty grid: dx = 5, dy = 3 gives 80 - 18 = 62, the same as three
        // diagonals and two side steps. It must not overestimate, or the first arrival at the goal
        // might not be the cheapest.
        return diagonals ? kSide * (dx + dy) + (kDiagonal - 2 * kSide) * std::min(dx, dy) : kSide * (dx + dy);
    };
    const int startIndex = Index(*start), goalIndex = Index(goal);
    std::vector<uint64_t>& open = open_;
    open.clear();
    const auto later = std::greater<uint64_t>();
    g_[static_cast<size_t>(startIndex)] = 0;
    parent_[static_cast<size_t>(startIndex)] = -1;
    seen_[static_cast<size_t>(startIndex)] = stamp_;
    open.push_back(Key(heuristic(*start), heuristic(*start), startIndex));
    const int bound = settings_.maxSearchNodes > 0 ? settings_.maxSearchNodes : static_cast<int>(count);
    int best = startIndex, bestH = heuristic(*start), bestG = 0;
    bool found = false;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        const uint64_t e = open.back();
        open.pop_back();
        const int index = IndexOf(e);
        const size_t ei = static_cast<size_t>(index);
        // A node reached again by a cheaper way is pushed a second time rather than updated in the
        // heap; the cheaper entry comes out first, and this drops the leftover.
        if (closed_[ei] == stamp_) continue;
        closed_[ei] = stamp_;
        ++result.expanded;
        if (index == goalIndex) {
            found = true;
            break;
        }
        const int g = g_[ei];
        const int eh = HOf(e);
        // Remembers the expanded node with the lowest estimate, then the lowest cost, as the end
        // of a partial path.
        if (eh < bestH || (eh == bestH && g < bestG)) {
            best = index;
            bestH = eh;
            bestG = g;
        }
        // Tested after the goal check, so a goal reached on the last allowed expansion still
        // counts as complete.
        if (result.expanded >= bound) break;
        const GridPoint p = Point(index);
        for (int d = 0; d < (diagonals ? 8 : 4); ++d) {
            const GridPoint q{p.x + kSteps[d].x, p.y + kSteps[d].y};
            if (!Open(q.x, q.y)) continue;
            if (d >= 4 && (!Open(q.x, p.y) || !Open(p.x, q.y))) continue;
            const size_t qi = static_cast<size_t>(Index(q));
            if (closed_[qi] == stamp_) continue;
            const int ng = g + (d >= 4 ? kDiagonal : kSide);
            if (seen_[qi] == stamp_ && ng >= g_[qi]) continue;
            seen_[qi] = stamp_;
            g_[qi] = ng;
            parent_[qi] = index;
            const int h = heuristic(q);
            open.push_back(Key(ng + h, h, static_cast<int>(qi)));
            std::push_heap(open.begin(), open.end(), later);
        }
    }
    const int endIndex = found ? goalIndex : best;
    result.status = found ? PathResult::Status::Complete : PathResult::Status::Partial;
    if (!found) {
        result.end = NodeCenter(Point(endIndex));
        result.snapped = true;
    }

    std::vector<Vec2> nodes;
    // Parent links run from end to start. The start node is left out, so a search that ends where
    // it began yields no nodes and the end point alone is returned.
    for (int i = endIndex; i != startIndex && i >= 0; i = parent_[static_cast<size_t>(i)]) nodes.push_back(NodeCenter(Point(i)));
    std::reverse(nodes.begin(), nodes.end());
    if (nodes.empty())
        nodes.push_back(result.end);
    else
        nodes.back() = result.end;

    // Greedy shortening: from each anchor, k moves on while the next waypoint is in plain sight,
    // and those passed over are dropped. nodes[i] is kept without a test, so each pass advances
    // even when from lies on a blocked node.
    if (settings_.smoothPaths && nodes.size() > 1) {
        std::vector<Vec2> smooth;
        Vec2 anchor = from;
        size_t i = 0;
        while (i < nodes.size()) {
            size_t k = i;
            while (k + 1 < nodes.size() && LineOfSight(anchor, nodes[k + 1])) ++k;
            smooth.push_back(nodes[k]);
            anchor = nodes[k];
            i = k + 1;
        }
        nodes = std::move(smooth);
    }
    result.points = std::move(nodes);
    return result;
}

}  // namespace engine
