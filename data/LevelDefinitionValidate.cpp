// The checks of a level: what the level director, its room and the hero
// slots rely on, so a broken level is a list of error lines at build time
// instead of an index out of range, a wave that never starts or a squad
// standing in a wall during play.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/LevelDefinition.h"
#include "data/MissionIngameInfo.h"

namespace LevelDefinitions {

namespace {

// 1L << 21 is 2097152 nodes; Map reports an error only when a level's count goes above this, so
// exactly that many still passes.
constexpr long kMaxGridNodes = 1L << 21;  // the path graph's own limit
// Must stay equal to the spacing of the grid the level is built with, or the node count in Map is
// computed for a different grid.
constexpr float kNodeSize = 0.5f;         // the level's path grid (LevelTemplate)

// Two decimals at most, trailing zeros dropped: "3.2", "20", "-1.25".
std::string Num(float v) {
    // The largest float prints as 39 digits, so with a sign, the point, two decimals and the
    // terminator it takes 44 bytes and fits.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    // "%.2f" puts in a decimal point even for whole numbers, and that point stops the zero
    // stripping: "20.00" becomes "20." and then "20". With a format that left the point out, "20"
    // would shrink to "2".
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Also used for pairs that are not positions, such as the map size and a wave's batch range.
std::string Where(engine::Vec2 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

// Nested paths come from joining these with dots: "rooms[0]" and Indexed("waves", 1) give
// "rooms[0].waves[1]".
std::string Indexed(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Names must match exactly, including case. A mission, turret or ad chest with an empty variant
// fails, since no list here holds an empty name.
bool VariantKnown(PlacedObjectKind kind, const std::string& variant) {
    auto among = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (variant == n) return true;
        return false;
    };
    switch (kind) {
        case PlacedObjectKind::Mission:
            return among({"Rescue", "Electronic", "NormalFixer"});
        case PlacedObjectKind::Turret:
            return among({"Normal", "Slow", "Flame"});
        case PlacedObjectKind::AdChest:
            return among({"Item", "Skin"});
        case PlacedObjectKind::Pickup: {
            const auto type = EnumFromName<ItemIngameType>(variant);
            // None is a real member of the enum, so a name lookup alone could accept it; a pickup
            // has to name an actual item.
            return type && *type != ItemIngameType::None;
        }
        default:
            // The remaining kinds have no variants, so any text here is an error rather than being
            // silently ignored.
            return variant.empty();
    }
}

// Collects every problem in one pass instead of stopping at the first. It keeps references to the
// level and the limits, so both must outlive it, and it serves a single Run because the collected
// errors are moved out at the end.
class Checker {
public:
    Checker(const LevelDefinition& level, const LevelLimits& limits) : level_(level), limits_(limits) {}

    // The order of these calls is the order of the error lines. No step depends on an earlier one
    // having passed: a bad map size is reported and the other checks still run.
    std::vector<std::string> Run() {
        Map();
        Rooms();
        Walls();
        Starts();
        Gate();
        PointList("teamatePoints", level_.teamatePoints);
        PointList("smallCoinPoints", level_.smallCoinPoints);
        PointList("bigCoinPoints", level_.bigCoinPoints);
        PointList("airDropPoints", level_.airDropPoints);
        // Idle zombies carry no position, so they get the same type, level and count checks as
        // wave entries but no placement check.
        for (size_t i = 0; i < level_.homeIdleZombies.size(); ++i)
            Entry(Indexed("homeIdleZombies", i), level_.homeIdleZombies[i]);
        Objects();
        return std::move(errors_);
    }

private:
    void Error(const std::string& field, const std::string& problem) {
        errors_.push_back(level_.name + ": " + field + ": " + problem);
    }

    // Rectangles are stored by centre, so the map from (0, 0) to (18, 30) becomes centre (9, 15)
    // with size (18, 30).
    LevelRect Area() const { return LevelRect{{level_.size.x / 2, level_.size.y / 2}, level_.size}; }

    bool InCamera(engine::Vec2 p) const {
        const LevelCamera& c = level_.camera;
        return p.x >= c.left && p.x <= c.right && p.y >= c.bottom && p.y <= c.top;
    }

    // The wall whose rectangle, widened by the clearance, holds `p`, or -1.
    int WallAt(engine::Vec2 p) const {
        for (size_t i = 0; i < level_.walls.size(); ++i) {
            LevelRect r = level_.walls[i].rect;
            // Twice the clearance is added because the size grows evenly about the centre. A wall
            // at (4, 15) of size (3, 1) becomes 4 by 2, covering x 2 to 6 and y 14 to 16, so a
            // point at (5.8, 15) counts as blocked though the wall itself ends at x 5.5.
            r.size = {r.size.x + 2 * kWallClearance, r.size.y + 2 * kWallClearance};
            if (r.Contains(p)) return static_cast<int>(i);
        }
        // Index 0 is a valid wall, hence the negative result for none; callers test for >= 0. With
        // overlapping walls, the lowest index is the one reported.
        return -1;
    }

    // A point the squad or a zombie stands on: inside the map and the
    // camera bounds, clear of every wall.
    void Placement(const std::string& field, engine::Vec2 p, bool clearOfWalls = true) {
        // Map and camera are alternatives, so a point outside both gives one line, the map one.
        // The wall test below is separate and can add a second line for the same point.
        if (!Area().Contains(p))
            Error(field, Where(p) + " is outside the map (0, 0) to " + Where(level_.size));
        else if (!InCamera(p))
            Error(field, Where(p) + " is outside the camera bounds");
        const int wall = clearOfWalls ? WallAt(p) : -1;
        if (wall >= 0) Error(field, Where(p) + " is inside walls[" + std::to_string(wall) + "]");
    }

    void PointList(const std::string& list, const std::vector<engine::Vec2>& points) {
        for (size_t i = 0; i < points.size(); ++i) Placement(Indexed(list, i), points[i]);
    }

    void Map() {
        if (level_.size.x <= 0 || level_.size.y <= 0) {
            // The rest of Map is skipped, because a node count for a zero or negative size means
            // nothing.
            Error("size", Where(level_.size) + " is not a map size");
            return;
        }
        // Each axis has one node more than it has steps, since both edges carry nodes. An 18 by 30
        // map gives 37 * 61 = 2257 nodes.
        const long nodes = static_cast<long>(level_.size.x / kNodeSize + 1) * static_cast<long>(level_.size.y / kNodeSize + 1);
        if (nodes > kMaxGridNodes) Error("size", Where(level_.size) + " needs more path nodes than a graph holds");
        const LevelCamera& c = level_.camera;
        // Equal bounds fail too, so the all-zero camera of a default record is reported.
        if (c.left >= c.right || c.bottom >= c.top) Error("camera", "left must be below right and bottom below top");
        if (level_.levelType == LevelKind::Bonus && level_.maxTimePlayLevelBonus <= 0)
            Error("maxTimePlayLevelBonus", "a Bonus level needs a time above 0");
        if (level_.maxCountCharacterTeamate < 1) Error("maxCountCharacterTeamate", "must be at least 1");
        if (level_.widthArea < 1 || level_.heightArea < 1) Error("widthArea", "the map grid needs at least one cell");
        // Zero is allowed. One line stands for all five delays, so the loop stops at the first
        // negative one.
        for (float delay : {level_.timeSpawnTeamateWithCountSmaller, level_.timeSpawnTeamateWithCountBigger,
                            level_.delayTimeSpawnSmallCoin, level_.delayTimeSpawnBigCoin, level_.delayTimeSpawnAirDrop})
            if (delay < 0) {
                Error("delays", "a delay below 0");
                break;
            }
    }

    void Entry(const std::string& field, const LevelZombieEntry& e) {
        if (e.zombieType == ZombieType::Boss)
            Error(field + ".zombieType", "'Boss' is no wave zombie (bosses go in the room's bosses)");
        // Levels are floats and the upper bound is exclusive at one past the last row: with 100
        // rows, 100.5 passes and 101 fails. The boss level check in Room follows the same rule.
        if (e.levelZombie < 1 || e.levelZombie >= static_cast<float>(limits_.zombieLevels) + 1)
            Error(field + ".levelZombie",
                  Num(e.levelZombie) + " is outside the stats table's levels 1 to " + std::to_string(limits_.zombieLevels));
        if (e.countZombieSpawn < 1) Error(field + ".countZombieSpawn", "must be at least 1");
    }

    void Rooms() {
        if (level_.rooms.size() != 1) {
            Error("rooms", std::to_string(level_.rooms.size()) + " rooms; a level has exactly one");
            if (level_.rooms.empty()) return;
        }
        // With more than one room each is still checked, so their own problems are listed beside
        // the wrong count.
        for (size_t r = 0; r < level_.rooms.size(); ++r) Room(Indexed("rooms", r), level_.rooms[r]);
    }

    void Room(const std::string& field, const LevelRoom& room) {
        if (room.maxZombieOnMapAtTime < 1) Error(field + ".maxZombieOnMapAtTime", "must be at least 1");
        if (room.waves.empty()) Error(field + ".waves", "a room needs at least one wave");
        for (size_t w = 0; w < room.waves.size(); ++w) Wave(field + "." + Indexed("waves", w), room.waves[w]);
        const size_t bosses = room.bosses.size();
        if (bosses > 1) Error(field + ".bosses", std::to_string(bosses) + " bosses; a room announces only one");
        // Independent of the check above: five bosses against four icons give two lines, while two
        // bosses give only the first.
        if (bosses > static_cast<size_t>(limits_.bossIcons))
            Error(field + ".bosses", std::to_string(bosses) + " bosses but the display has " +
                                         std::to_string(limits_.bossIcons) + " boss icons");
        // Other kinds of level may have a boss but need none.
        if (level_.levelType == LevelKind::Boss && bosses == 0)
            Error(field + ".bosses", "a Boss level needs its boss");
        for (size_t b = 0; b < bosses; ++b) {
            const float lv = room.bosses[b].levelBoss;
            if (lv < 1 || lv >= static_cast<float>(limits_.bossLevels) + 1)
                Error(field + "." + Indexed("bosses", b) + ".levelBoss",
                      Num(lv) + " is outside the stats table's levels 1 to " + std::to_string(limits_.bossLevels));
        }
    }

    void Wave(const std::string& field, const LevelWave& wave) {
        if (!wave.trigger) {
            Error(field + ".trigger", "missing; nothing would start the wave");
        } else {
            const LevelRect& t = *wave.trigger;
            // A missing trigger and an empty one are told apart; an empty one still has its centre
            // checked.
            if (t.size.x <= 0 || t.size.y <= 0) Error(field + ".trigger", "the area has no size");
            // An area may cover walls; its centre must lie on the map.
            Placement(field + ".trigger.at", t.at, false);
        }
        if (wave.entries.empty()) Error(field + ".entries", "a wave needs at least one entry");
        for (size_t e = 0; e < wave.entries.size(); ++e) Entry(field + "." + Indexed("entries", e), wave.entries[e]);
        if (wave.spawnPoints.empty()) Error(field + ".spawnPoints", "a wave needs at least one spawn point");
        for (size_t p = 0; p < wave.spawnPoints.size(); ++p)
            Placement(field + "." + Indexed("spawnPoints", p), wave.spawnPoints[p]);
        // Equal bounds are fine and give a fixed batch size: (4, 4) passes, while (6, 4) and (0,
        // 3) fail.
        if (wave.batch.x < 1 || wave.batch.y < wave.batch.x)
            Error(field + ".batch", "needs 1 <= smallest <= largest, found " + Where(wave.batch));
        if (wave.countdown <= 0) Error(field + ".countdown", "must be above 0");
    }

    void Walls() {
        for (size_t i = 0; i < level_.walls.size(); ++i) {
            const LevelRect& r = level_.walls[i].rect;
            if (r.size.x <= 0 || r.size.y <= 0) Error(Indexed("walls", i), "a wall needs a size above 0");
        }
    }

    void Starts() {
        if (level_.startPoints.empty()) Error("startPoints", "the squad needs a start point");
        for (size_t i = 0; i < level_.startPoints.size(); ++i) {
            const std::string field = Indexed("startPoints", i);
            const engine::Vec2 p = level_.startPoints[i];
            Placement(field, p);
            // By the margins in the header, a start at (10.25, 4) needs x 4.75 to 13.25 and y 1.15
            // to 7.5 free. On a map 18 wide that keeps a start's x between 5.5 and 15.
            const LevelRect slots = SlotArea(p);
            const LevelRect area = Area();
            if (slots.Left() < area.Left() || slots.Right() > area.Right() || slots.Bottom() < area.Bottom() ||
                slots.Top() > area.Top())
                Error(field, "the hero slots around " + Where(p) + " leave the map");
            // Every wall in the way gets its own line, unlike Placement, which names only the
            // first. The slot area already includes room for the bodies, so the walls are not
            // widened here.
            for (size_t w = 0; w < level_.walls.size(); ++w)
                if (slots.Overlaps(level_.walls[w].rect))
                    Error(field, "walls[" + std::to_string(w) + "] stands where the hero slots around " + Where(p) +
                                     " go");
        }
    }

    void Gate() {
        if (level_.levelType == LevelKind::Bonus) {
            // The gate's position is not checked here, since on this kind of level its presence is
            // already the error.
            if (level_.gate) Error("gate", "a Bonus level is won without a gate");
            return;
        }
        if (!level_.gate) {
            Error("gate", "missing; only a Bonus level has none");
            return;
        }
        Placement("gate", *level_.gate);
    }

    void Objects() {
        for (size_t i = 0; i < level_.objects.size(); ++i) {
            const LevelPlacedObject& o = level_.objects[i];
            const std::string field = Indexed("objects", i);
            Placement(field, o.at);
            if (!VariantKnown(o.kind, o.variant))
                Error(field + ".variant", "'" + o.variant + "' is no " + std::string(EnumName(o.kind)) + " variant");
            const bool mission = o.kind == PlacedObjectKind::Mission;
            // Empty is accepted everywhere and leaves the default object. A name fails on an
            // object that is no mission even if the name exists: a Turret with "BookLabRoom" gets
            // the "(missions only)" ending.
            if (!o.mission.empty() && (!mission || !EnumFromName<MissionIngameName>(o.mission)))
                Error(field + ".mission", "'" + o.mission + "' is no mission object" + (mission ? "" : " (missions only)"));
            const bool rescue = mission && o.variant == "Rescue";
            // Narrower than the rule for `mission`: a NormalFixer or Electronic mission may name
            // an object but not a character.
            if (!o.character.empty() && (!rescue || !EnumFromName<CharacterNameType>(o.character)))
                Error(field + ".character",
                      "'" + o.character + "' is no character" + (rescue ? "" : " (Rescue missions only)"));
        }
    }

    const LevelDefinition& level_;
    const LevelLimits& limits_;
    std::vector<std::string> errors_;
};

}  // namespace

std::vector<std::string> Validate(const LevelDefinition& level, const LevelLimits& limits) {
    return Checker(level, limits).Run();
}

std::vector<std::string> ValidateSet(const std::map<int, LevelDefinition>& levels, const LevelLimits& limits) {
    std::vector<std::string> errors;
    // Missing levels come first in ascending order. They have no record to take a name from, so
    // the name is built from the number.
    for (int n = 1; n <= kLevelCount; ++n)
        if (!levels.count(n)) errors.push_back(ResourceName(n) + ": missing");
    for (const auto& [n, level] : levels) {
        // The map key decides the number, not the record's name. A level outside the range, such
        // as 101, is reported and still has its contents checked.
        if (n < 1 || n > kLevelCount)
            errors.push_back(level.name + ": no level " + std::to_string(n) + " (levels are 1 to " +
                             std::to_string(kLevelCount) + ")");
        for (std::string& e : Validate(level, limits)) errors.push_back(std::move(e));
    }
    return errors;
}

}  // namespace LevelDefinitions
