#pragma once
// A level's walkable grid for path finding: `width` x `height` square nodes
// of `nodeSize`, node (0, 0) having its lower-left corner at `origin` (world
// coordinates; the graph does not follow its object's transform).
//
// `Scan` reads the physics world at the call: a node is blocked when a
// solid collider (triggers do not block) on `obstacleMask` lies within
// `collisionRadius` of its centre. Until the first scan every node is
// blocked. Nodes connect to their 4 side neighbours and, with `diagonals`,
// to the 4 corner ones when both side nodes between are walkable (no
// cutting corners). Walkable nodes that reach each other form an area; a
// scan numbers the areas.
//
// `FindPath` is A* with integer costs (10 a side step, 14 a diagonal) and
// fixed tie-breaks (lower f, then lower h, then lower node index), so equal
// inputs give equal paths. A graph holds at most 2^21 nodes (about 1448 x
// 1448); larger settings are cut, with an error. The start snaps to the walkable node nearest the
// start point; the end to the walkable node nearest the destination within
// the start's area, so an off-grid, blocked or unreachable destination gives
// a path to the nearest place that can be reached. A search stops after
// `maxSearchNodes` expanded nodes and then gives a partial path to the
// expanded node nearest the goal.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

struct GridGraphSettings {
    Vec2 origin;             // lower-left corner of node (0, 0)
    int width = 0;           // nodes along x
    int height = 0;          // nodes along y
    float nodeSize = 1.0f;
    LayerMask obstacleMask = 0;
    float collisionRadius = 0.5f;  // clearance around obstacles, from each node's centre
    bool diagonals = true;
    int maxSearchNodes = 0;        // 0: no bound below the node count
    bool smoothPaths = true;       // drop waypoints a straight walk over walkable nodes can skip
};

struct GridPoint {
    int x = 0, y = 0;
    constexpr bool operator==(const GridPoint&) const = default;
};

struct PathResult {
    enum class Status { Complete, Partial, Failed };
    Status status = Status::Failed;
    // Waypoints after the start, the last one the end point: the destination
    // itself when its node was reached, else the centre of the snapped node.
    std::vector<Vec2> points;
    Vec2 end;
    bool snapped = false;   // the end is not the destination asked for
    int expanded = 0;       // nodes the search expanded
};

class GridGraph : public Component {
public:
    ~GridGraph() override;
    const GridGraphSettings& settings() const { return settings_; }
    // Takes effect at once; the graph then waits for a new scan.
    void SetSettings(const GridGraphSettings& settings);

    // Marks blocked nodes from the physics world now (transforms synced first).
    void Scan();
    bool scanned() const { return scanned_; }
    uint64_t scanCount() const { return scans_; }

    int width() const { return settings_.width; }
    int height() const { return settings_.height; }
    bool InBounds(GridPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < width() && p.y < height(); }
    bool IsWalkable(GridPoint p) const { return Open(p.x, p.y); }
    // Marks one node by hand (tests, scripted doors); areas are renumbered.
    void SetWalkable(GridPoint p, bool walkable);
    // Area number of a walkable node, -1 for a blocked or outside one.
    int AreaOf(GridPoint p) const;
    int walkableCount() const;

    Vec2 NodeCenter(GridPoint p) const;
    // The node under a world point, clamped onto the grid; `inside` says
    // whether the point lay on the grid.
    GridPoint NodeAt(Vec2 world, bool* inside = nullptr) const;
    // The node under `world` when it is walkable (and in that area when
    // area >= 0), else the walkable node whose centre is nearest, ties to
    // the lower node index; nullopt when there is none.
    std::optional<GridPoint> NearestWalkable(Vec2 world, int area = -1) const;
    // Whether a straight walk from `a` to `b` crosses only walkable nodes.
    bool LineOfSight(Vec2 a, Vec2 b) const;

    // A* from `from` to `to` (see the header comment). Synchronous.
    PathResult FindPath(Vec2 from, Vec2 to) const;

    void OnShow() final;
    void OnHide() final;

private:
    // walkable_ always holds width x height entries (SetSettings sizes it).
    bool Open(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(settings_.width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(settings_.height) &&
               walkable_[static_cast<size_t>(y * settings_.width + x)] != 0;
    }
    int Index(GridPoint p) const { return p.y * settings_.width + p.x; }
    GridPoint Point(int index) const { return {index % settings_.width, index / settings_.width}; }
    void Number();

    GridGraphSettings settings_;
    std::vector<uint8_t> walkable_;
    std::vector<int> area_;
    bool scanned_ = false;
    uint64_t scans_ = 0;
    // Search scratch, reused between searches (stamped, never cleared).
    mutable std::vector<int> g_;
    mutable std::vector<int> parent_;
    mutable std::vector<uint32_t> seen_;
    mutable std::vector<uint32_t> closed_;
    mutable std::vector<uint64_t> open_;
    mutable uint32_t stamp_ = 0;
};

}  // namespace engine
