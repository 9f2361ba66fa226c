/*
 * Turns a level's JSON into a LevelDefinition, or refuses it at the first error. Load fetches the
 * asset and hands it to Parse, which runs Level; that descends through a reader for each nested
 * object, such as rooms, then waves, then entries. Readers report trouble by throwing, Within adds
 * the outer field names as the error climbs, and Parse turns it into nullopt and a message.
 * LimitsFrom stands apart: it counts the zombie and boss levels that the stats tables cover.
 */
#include "data/LevelDefinition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"
#include "engine/Assets.h"

// Edges count as inside, unlike in Overlaps.
bool LevelRect::Contains(engine::Vec2 p) const {
    return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top();
}

// Strict comparisons let rectangles share an edge: spans 0..2 and 2..4 do not overlap, because 2 <
// 2 is false.
bool LevelRect::Overlaps(const LevelRect& o) const {
    return Left() < o.Right() && o.Left() < Right() && Bottom() < o.Top() && o.Bottom() < Top();
}

namespace LevelDefinitions {

namespace {

using AssetRead::Json;

// The object's keys must all be among `known`.
void OnlyKeys(const Json& j, std::initializer_list<std::string_view> known) {
    // The object check comes first because a JSON iterator has a key() only when it walks an
    // object.
    AssetRead::RequireObject(j);
    // Without this a misspelt optional key would pass unnoticed and leave its default in force.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            throw AssetFieldError(it.key(), "unknown field");
}

// Runs `read` with `field` put in front of any error it throws.
template <class F>
auto Within(const std::string& field, F&& read) {
    try {
        return read();
    } catch (AssetFieldError& e) {
        // The error is caught by reference and rethrown with a bare throw, so each level adds to
        // the same object. A bad "batch" in the third wave of the first room gathers "waves[2]",
        // then "rooms[0]", on its way out.
        e.Prepend(field);
        throw;
    }
}

// A point [x, y] of finite numbers; `field` names it in the error ("" when
// the caller puts the name in front).
engine::Vec2 PointOf(const Json& v, const std::string& field) {
    // The array test must precede the size and index tests, which rely on it.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw AssetFieldError(field, "expected a point [x, y]");
    const double x = v[0].get<double>(), y = v[1].get<double>();
    constexpr double kFar = 1e6;  // no level is anywhere near this large
    // The range is checked on the doubles, before narrowing to float. Exactly 1e6 in either
    // direction still passes.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFar || std::fabs(y) > kFar)
        throw AssetFieldError(field, "out of range");
    return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 Point(const Json& j, std::string_view key) { return PointOf(AssetRead::Field(j, key), std::string(key)); }

engine::Vec2 PointOr(const Json& j, std::string_view key, engine::Vec2 fallback) {
    // The fallback covers an absent key only; a key that is present but malformed still throws.
    // IntOr and BoolOr share this rule.
    return j.contains(key) ? Point(j, key) : fallback;
}

int IntOr(const Json& j, std::string_view key, int fallback) {
    return j.contains(key) ? AssetRead::Int(j, key) : fallback;
}

bool BoolOr(const Json& j, std::string_view key, bool fallback) {
    return j.contains(key) ? AssetRead::Bool(j, key) : fallback;
}

template <NamedEnum E>
E Named(const Json& j, std::string_view key) {
    const std::string text = AssetRead::Text(j, key);
    // Level files give kinds by member name, such as "TankZombie", not by the integer the save
    // uses. Renaming an enum member therefore breaks the levels that mention it.
    const std::optional<E> value = EnumFromName<E>(text);
    if (!value) throw AssetFieldError(std::string(key), "unknown kind '" + text + "'");
    return *value;
}

// An optional list, each element read by `read(element, "key[i]")`.
template <class T, class F>
std::vector<T> ListOf(const Json& j, std::string_view key, F&& read) {
    std::vector<T> out;
    // An absent list reads as empty, so a caller that requires the key must test for it
    // separately.
    if (!j.contains(key)) return out;
    const Json& list = j.at(std::string(key));
    if (!list.is_array()) throw AssetFieldError(std::string(key), "expected a list");
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
        // The index is put on here, so element readers need not name themselves in their errors.
        out.push_back(Within(field, [&] { return read(list[i], field); }));
    }
    return out;
}

std::vector<engine::Vec2> Points(const Json& j, std::string_view key) {
    // The empty name keeps the key from appearing twice, since ListOf already prepends "key[i]".
    return ListOf<engine::Vec2>(j, key, [](const Json& v, const std::string&) { return PointOf(v, ""); });
}

LevelRect Rect(const Json& j) {
    OnlyKeys(j, {"at", "size"});
    // Braced initialisers run left to right, so a fault in "at" is reported before one in "size".
    return LevelRect{Point(j, "at"), Point(j, "size")};
}

LevelZombieEntry Entry(const Json& j) {
    OnlyKeys(j, {"nameZombie", "zombieType", "levelZombie", "countZombieSpawn"});
    LevelZombieEntry e;
    e.nameZombie = AssetRead::TextOr(j, "nameZombie", "");
    e.zombieType = Named<ZombieType>(j, "zombieType");
    e.levelZombie = AssetRead::Float(j, "levelZombie");
    e.countZombieSpawn = AssetRead::Int(j, "countZombieSpawn");
    return e;
}

LevelWave Wave(const Json& j) {
    OnlyKeys(j, {"batch", "countdown", "trigger", "spawnPoints", "entries"});
    LevelWave w;
    // The new wave's own value is passed as the fallback, so defaults are kept in one place, the
    // struct's declaration. Room and Level do the same.
    w.batch = PointOr(j, "batch", w.batch);
    w.countdown = AssetRead::FloatOr(j, "countdown", w.countdown);
    // Rect does not know which key it was read from, so Within supplies "trigger". Without the key
    // the wave keeps its initial trigger.
    if (j.contains("trigger")) w.trigger = Within("trigger", [&] { return Rect(j.at("trigger")); });
    w.spawnPoints = Points(j, "spawnPoints");
    w.entries = ListOf<LevelZombieEntry>(j, "entries", [](const Json& v, const std::string&) { return Entry(v); });
    return w;
}

LevelBoss Boss(const Json& j) {
    OnlyKeys(j, {"bossType", "levelBoss"});
    return LevelBoss{Named<BossType>(j, "bossType"), AssetRead::Float(j, "levelBoss")};
}

LevelRoom Room(const Json& j) {
    OnlyKeys(j, {"maxZombieOnMapAtTime", "waves", "bosses"});
    LevelRoom r;
    r.maxZombieOnMapAtTime = IntOr(j, "maxZombieOnMapAtTime", r.maxZombieOnMapAtTime);
    r.waves = ListOf<LevelWave>(j, "waves", [](const Json& v, const std::string&) { return Wave(v); });
    r.bosses = ListOf<LevelBoss>(j, "bosses", [](const Json& v, const std::string&) { return Boss(v); });
    return r;
}

LevelWall Wall(const Json& j) {
    OnlyKeys(j, {"at", "size", "sprite"});
    return LevelWall{LevelRect{Point(j, "at"), Point(j, "size")}, AssetRead::TextOr(j, "sprite", "")};
}

LevelDecor Decor(const Json& j) {
    OnlyKeys(j, {"sprite", "at", "size"});
    return LevelDecor{AssetRead::Text(j, "sprite"), Point(j, "at"), PointOr(j, "size", {})};
}

LevelPlacedObject Placed(const Json& j) {
    OnlyKeys(j, {"kind", "at", "variant", "mission", "character"});
    // The three texts are optional for every kind and read as "" when absent; nothing here ties
    // them to the kind.
    return LevelPlacedObject{Named<PlacedObjectKind>(j, "kind"), Point(j, "at"), AssetRead::TextOr(j, "variant", ""),
                             AssetRead::TextOr(j, "mission", ""), AssetRead::TextOr(j, "character", "")};
}

LevelCamera Camera(const Json& j) {
    OnlyKeys(j, {"left", "right", "bottom", "top"});
    return LevelCamera{AssetRead::Float(j, "left"), AssetRead::Float(j, "right"), AssetRead::Float(j, "bottom"),
                       AssetRead::Float(j, "top")};
}

LevelDefinition Level(const Json& j) {
    // A new level field must be added to this list as well as read below, or files that use it are
    // refused.
    OnlyKeys(j, {"levelType", "size", "camera", "spawnZombieOnStart", "maxCountCharacterTeamate",
                 "countTeamateChangeTime", "timeSpawnTeamateWithCountSmaller", "timeSpawnTeamateWithCountBigger",
                 "delayTimeSpawnSmallCoin", "delayTimeSpawnBigCoin", "delayTimeSpawnAirDrop", "canSpawnSkin",
                 "maxTimePlayLevelBonus", "widthArea", "heightArea", "rooms", "walls", "decor", "startPoints", "gate",
                 "teamatePoints", "smallCoinPoints", "bigCoinPoints", "airDropPoints", "homeIdleZombies",
                 "objects"});
    LevelDefinition d;
    d.levelType = Named<LevelKind>(j, "levelType");
    d.size = Point(j, "size");
    d.camera = Within("camera", [&] { return Camera(AssetRead::Field(j, "camera")); });
    d.spawnZombieOnStart = BoolOr(j, "spawnZombieOnStart", d.spawnZombieOnStart);
    d.maxCountCharacterTeamate = IntOr(j, "maxCountCharacterTeamate", d.maxCountCharacterTeamate);
    d.countTeamateChangeTime = IntOr(j, "countTeamateChangeTime", d.countTeamateChangeTime);
    d.timeSpawnTeamateWithCountSmaller =
        AssetRead::FloatOr(j, "timeSpawnTeamateWithCountSmaller", d.timeSpawnTeamateWithCountSmaller);
    d.timeSpawnTeamateWithCountBigger =
        AssetRead::FloatOr(j, "timeSpawnTeamateWithCountBigger", d.timeSpawnTeamateWithCountBigger);
    d.delayTimeSpawnSmallCoin = AssetRead::FloatOr(j, "delayTimeSpawnSmallCoin", d.delayTimeSpawnSmallCoin);
    d.delayTimeSpawnBigCoin = AssetRead::FloatOr(j, "delayTimeSpawnBigCoin", d.delayTimeSpawnBigCoin);
    d.delayTimeSpawnAirDrop = AssetRead::FloatOr(j, "delayTimeSpawnAirDrop", d.delayTimeSpawnAirDrop);
    d.canSpawnSkin = BoolOr(j, "canSpawnSkin", d.canSpawnSkin);
    d.maxTimePlayLevelBonus = AssetRead::FloatOr(j, "maxTimePlayLevelBonus", d.maxTimePlayLevelBonus);
    d.widthArea = IntOr(j, "widthArea", d.widthArea);
    d.heightArea = IntOr(j, "heightArea", d.heightArea);
    d.rooms = ListOf<LevelRoom>(j, "rooms", [](const Json& v, const std::string&) { return Room(v); });
    // ListOf returns an empty list for a missing key, so absence needs its own test. An explicit
    // empty "rooms" list is accepted.
    if (!j.contains("rooms")) throw AssetFieldError("rooms", "missing");
    d.walls = ListOf<LevelWall>(j, "walls", [](const Json& v, const std::string&) { return Wall(v); });
    d.decor = ListOf<LevelDecor>(j, "decor", [](const Json& v, const std::string&) { return Decor(v); });
    d.startPoints = Points(j, "startPoints");
    if (j.contains("gate")) d.gate = Point(j, "gate");
    d.teamatePoints = Points(j, "teamatePoints");
    d.smallCoinPoints = Points(j, "smallCoinPoints");
    d.bigCoinPoints = Points(j, "bigCoinPoints");
    d.airDropPoints = Points(j, "airDropPoints");
    d.homeIdleZombies =
        ListOf<LevelZombieEntry>(j, "homeIdleZombies", [](const Json& v, const std::string&) { return Entry(v); });
    d.objects = ListOf<LevelPlacedObject>(j, "objects", [](const Json& v, const std::string&) { return Placed(v); });
    return d;
}

}  // namespace

// Level 3 gives kFolder followed by "Level_3".
std::string ResourceName(int level) { return std::string(kFolder) + "Level_" + std::to_string(level); }

LevelRect SlotArea(engine::Vec2 start) {
    const float left = start.x - kSlotLeft, right = start.x + kSlotRight;
    const float bottom = start.y - kSlotBelow, top = start.y + kSlotAbove;
    // LevelRect takes a centre and a size, so the edges are converted: left 2 and right 8 give
    // centre 5 and width 6.
    return LevelRect{{(left + right) / 2, (bottom + top) / 2}, {right - left, top - bottom}};
}

std::optional<LevelDefinition> Parse(const nlohmann::json& json, std::string_view name, std::string* error) {
    try {
        LevelDefinition level = Level(json);
        // The name comes from the caller, not the JSON, where a "name" key would be refused as
        // unknown.
        level.name = std::string(name);
        return level;
    } catch (const AssetFieldError& e) {
        if (error) *error = std::string(name) + ": " + e.what();
    } catch (const std::exception& e) {
        // Other standard exceptions, such as those nlohmann::json throws, end here too, so they
        // reach the caller as nullopt. They carry no field path, because Within extends only
        // AssetFieldError.
        if (error) *error = std::string(name) + ": " + e.what();
    }
    return std::nullopt;
}

LevelLimits LimitsFrom(engine::Assets& assets) {
    LevelLimits limits;
    // Counts the rows of one stats table; -1 means there is no usable table, which differs from 0,
    // a table with an empty list.
    auto rows = [&](const std::string& name) -> int {
        if (!assets.Exists(name)) return -1;
        engine::JsonAsset json = assets.LoadJson(name);
        if (!json || !json->is_object() || !json->contains("characterStatsInfos")) return -1;
        const Json& list = json->at("characterStatsInfos");
        return list.is_array() ? static_cast<int>(list.size()) : -1;
    };
    int zombies = -1, bosses = -1;
    for (const auto& entry : EnumTable<ZombieType>::entries) {
        // Bosses are measured from their own BossStats tables below, so this member is left out of
        // the zombie minimum.
        if (entry.value == ZombieType::Boss) continue;
        const int n = rows("ZombieStats/" + std::string(entry.name));
        // The shortest table wins, so a level within the limit has a row in every table that was
        // counted. Tables of 30 and 20 rows plus a missing one give 20.
        if (n >= 0) zombies = zombies < 0 ? n : std::min(zombies, n);
    }
    for (const auto& entry : EnumTable<BossType>::entries) {
        const int n = rows("BossStats/" + std::string(entry.name));
        if (n >= 0) bosses = bosses < 0 ? n : std::min(bosses, n);
    }
    // When no table was found, the limit keeps the default LevelLimits gives it.
    if (zombies >= 0) limits.zombieLevels = zombies;
    if (bosses >= 0) limits.bossLevels = bosses;
    return limits;
}

std::optional<LevelDefinition> Load(engine::Assets& assets, int level, std::string* error) {
    const std::string name = ResourceName(level);
    // Existence is tested apart from reading so that the message can tell a missing level from an
    // unreadable one.
    if (!assets.Exists(name)) {
        if (error) *error = name + ": missing";
        return std::nullopt;
    }
    engine::JsonAsset json = assets.LoadJson(name);
    if (!json) {
        if (error) *error = name + ": not readable JSON";
        return std::nullopt;
    }
    return Parse(*json, name, error);
}

}  // namespace LevelDefinitions
