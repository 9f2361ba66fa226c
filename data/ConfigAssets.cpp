/*
 * Turns named JSON assets into checked, read-only records that callers share. Each loader follows
 * one path: Read parses the file, the roster loaders then fill in their stats tables through
 * Resolve, Validate lists the problems, and Report logs them and decides whether a record is
 * handed out. The Validate overloads gather problems instead of stopping at the first, so one load
 * shows all that they find. References have to be filled in before Validate runs, because the
 * roster checks look through them. No state is kept between calls: the maps of loaded tables and
 * of ids already met live only as long as the call that made them.
 */
#include "data/ConfigAssets.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/GameConfiguration.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace ConfigAssets {

namespace {

// Collects problems under a field prefix.
class Problems {
public:
    void Add(const std::string& field, const std::string& problem) { list_.push_back(field + ": " + problem); }
    // Moves the list out instead of copying it, so it is the last call on a collector, made in the
    // return statement of each Validate.
    std::vector<std::string> Take() { return std::move(list_); }
    bool empty() const { return list_.empty(); }

private:
    std::vector<std::string> list_;
};

// The index is zero-based, as in the JSON array. Calls nest for a list inside an entry:
// At("charConfig", 2) gives "charConfig[2]", and At on that plus ".listIdSkinAds" with 1 gives
// "charConfig[2].listIdSkinAds[1]".
std::string At(std::string_view list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// std::to_string writes six decimals, and the padding is cut off again: 1.5 becomes "1.500000" and
// then "1.5".
std::string Num(double v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The loop above stops at the decimal point, so zeros before it survive: 100 goes from
    // "100.000000" to "100." and, with the point dropped here, to "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Parses an asset into T, with an empty optional for either kind of failure. Callers need no
// message of their own, since both ways out have already logged one.
template <class T>
std::optional<T> Read(engine::Assets& assets, std::string_view name) {
    auto json = assets.LoadJson(name);  // logs a missing or malformed file
    if (!json) return std::nullopt;
    // get<T> throws on a missing field or one of the wrong kind. Catching it here turns bad data
    // into a logged failure of this one asset instead of an exception that leaves the loader.
    try {
        return json->get<T>();
    } catch (const std::exception& e) {
        engine::Log::Error("Asset '" + std::string(name) + "': " + e.what());
        return std::nullopt;
    }
}

// Logs each problem under the asset's name and returns true only when there were none. The loaders
// use the result as their gate, so a single problem is enough to withhold the record.
bool Report(std::string_view name, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) engine::Log::Error("Asset '" + std::string(name) + "': " + p);
    return problems.empty();
}

// Each stats table once per load, however many entries name it.
template <class Table, class Loader>
std::shared_ptr<const Table> Resolve(std::map<std::string, std::shared_ptr<const Table>>& loaded,
                                     const std::string& name, Loader load) {
    // A null result is a hit as well. If five entries name a table that fails to load, it is tried
    // and its errors logged once, and all five entries receive null.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    auto table = load(name);
    // Stored whether or not the load succeeded. Entries that name the same table end up sharing
    // one object.
    loaded.emplace(name, table);
    return table;
}

}  // namespace

// Checks each row by itself and against the row before it. An empty table skips the loop and
// yields the one problem about having no rows.
std::vector<std::string> Validate(const CharacterStatsBaseData& table) {
    Problems p;
    const auto& rows = table.characterStatsInfos;
    if (rows.empty()) p.Add("characterStatsInfos", "the table has no rows (the first row is read)");
    for (size_t i = 0; i < rows.size(); ++i) {
        const CharacterStatsInfo& r = rows[i];
        const std::string at = At("characterStatsInfos", i);
        // Row 0 must hold level 1, row 1 level 2 and so on, so a gap, a repeated level or a
        // swapped pair shows up at the row where the count breaks.
        if (r.level != static_cast<int32_t>(i + 1))
            p.Add(at + ".level", "expected " + std::to_string(i + 1) + ", found " + std::to_string(r.level));
        // The percentage heal works in whole hundredths of the maximum.
        if (r.maxHealth < 100) p.Add(at + ".maxHealth", std::to_string(r.maxHealth) + " is below 100");
        if (r.damage < 1) p.Add(at + ".damage", std::to_string(r.damage) + " is below 1");
        // Written as a negated comparison so that NaN is reported too: NaN > 0 is false, while a
        // plain "<= 0" test would let it through. The same form is used for the other speeds,
        // ranges and coefficients.
        if (!(r.moveSpeed > 0)) p.Add(at + ".moveSpeed", Num(r.moveSpeed) + " is not above 0");
        if (!(r.shootSpeed > 0)) p.Add(at + ".shootSpeed", Num(r.shootSpeed) + " is not above 0");
        if (!(r.attackRange > 0)) p.Add(at + ".attackRange", Num(r.attackRange) + " is not above 0");
        if (r.percentCriticalDamage < 0 || r.percentCriticalDamage > 100)
            p.Add(at + ".percentCriticalDamage", Num(r.percentCriticalDamage) + " is outside 0-100");
        if (r.baseUpgradeCost < 1) p.Add(at + ".baseUpgradeCost", std::to_string(r.baseUpgradeCost) + " is below 1");
        if (r.baseDiamondUpgradeCost < 1)
            p.Add(at + ".baseDiamondUpgradeCost", std::to_string(r.baseDiamondUpgradeCost) + " is below 1");
        // The upgrade formulas raise the coefficients to a power that grows with the level. At 1
        // the value stays flat, at 1.5 two steps multiply it by 2.25, and anything below 1 would
        // make costs or stats shrink as the level rises.
        if (!(r.upgradeCostCoefficient >= 1))
            p.Add(at + ".upgradeCostCoefficient", Num(r.upgradeCostCoefficient) + " is below 1");
        if (!(r.upgradeHealthCoefficient >= 1))
            p.Add(at + ".upgradeHealthCoefficient", Num(r.upgradeHealthCoefficient) + " is below 1");
        if (!(r.upgradeDamageCoefficient >= 1))
            p.Add(at + ".upgradeDamageCoefficient", Num(r.upgradeDamageCoefficient) + " is below 1");
        // Equal neighbours pass; only a fall is reported. The comparison is with the row directly
        // before, not with the highest so far: for health 100, 120, 110, 115 only the third row is
        // named, because 115 is above 110.
        if (i > 0) {
            const CharacterStatsInfo& prev = rows[i - 1];
            if (r.maxHealth < prev.maxHealth)
                p.Add(at + ".maxHealth", "falls below the row before (" + std::to_string(prev.maxHealth) + ")");
            if (r.damage < prev.damage)
                p.Add(at + ".damage", "falls below the row before (" + std::to_string(prev.damage) + ")");
        }
    }
    return p.Take();
}

// Rows carry their own kind, and each must match the kind of the table. The roster checks rely on
// this: they compare only the table's kind with the entry and need not look at its rows.
std::vector<std::string> Validate(const ZombieStatsBaseData& table) {
    Problems p;
    const auto& rows = table.characterStatsInfos;
    // A spawn reads row min(level - 1, last): an empty table has no row to give.
    if (rows.empty()) p.Add("characterStatsInfos", "the table has no rows (spawns read one)");
    for (size_t i = 0; i < rows.size(); ++i) {
        const ZombieStatsInfo& r = rows[i];
        const std::string at = At("characterStatsInfos", i);
        if (r.type != table.type)
            p.Add(at + ".type", "row of kind " + std::string(ToString(r.type)) + " in a table of kind " +
                                    std::string(ToString(table.type)));
        if (r.maxHealth < 1) p.Add(at + ".maxHealth", std::to_string(r.maxHealth) + " is below 1");
        // Zero damage is accepted here, unlike in the character table, where the lowest value is
        // 1.
        if (r.damage < 0) p.Add(at + ".damage", std::to_string(r.damage) + " is below 0");
        if (!(r.attackSpeed > 0)) p.Add(at + ".attackSpeed", Num(r.attackSpeed) + " is not above 0");
        if (!(r.moveSpeed > 0)) p.Add(at + ".moveSpeed", Num(r.moveSpeed) + " is not above 0");
        if (!(r.attackRange > 0)) p.Add(at + ".attackRange", Num(r.attackRange) + " is not above 0");
        if (r.jumpRange < 0) p.Add(at + ".jumpRange", Num(r.jumpRange) + " is below 0");
        if (r.rangeTargetAxit < 0) p.Add(at + ".rangeTargetAxit", Num(r.rangeTargetAxit) + " is below 0");
        if (r.score < 0) p.Add(at + ".score", std::to_string(r.score) + " is below 0");
        if (r.coinPercentage < 0 || r.coinPercentage > 100)
            p.Add(at + ".coinPercentage", Num(r.coinPercentage) + " is outside 0-100");
        // The first row has no predecessor, hence the guard. Health 50, 60, 60 passes, while 50,
        // 60, 55 is reported at index 2.
        if (i > 0) {
            const ZombieStatsInfo& prev = rows[i - 1];
            if (r.maxHealth < prev.maxHealth)
                p.Add(at + ".maxHealth", "falls below the row before (" + std::to_string(prev.maxHealth) + ")");
            if (r.damage < prev.damage)
                p.Add(at + ".damage", "falls below the row before (" + std::to_string(prev.damage) + ")");
        }
    }
    return p.Take();
}

// Works in two passes: the first checks every entry and notes which ids and types it met, the
// second uses those notes to find character types that no entry covers.
std::vector<std::string> Validate(const CharacterConfig& roster) {
    Problems p;
    // Both maps keep the index of the first entry with a given key, which lets a duplicate's
    // message point back to it.
    std::map<int32_t, size_t> firstById;
    std::map<CharacterNameType, size_t> firstByType;
    for (size_t i = 0; i < roster.charConfig.size(); ++i) {
        const CharConfig& c = roster.charConfig[i];
        const std::string at = At("charConfig", i);
        // The id must be the numeric value of the type, so code may go from one to the other with
        // a plain cast.
        if (c.id != static_cast<int32_t>(c.type))
            p.Add(at + ".id", std::to_string(c.id) + " differs from its type " + std::string(ToString(c.type)) + " (" +
                                  std::to_string(static_cast<int>(c.type)) + ")");
        // emplace leaves the map alone when the key is present and returns the existing element.
        // With id 3 at indexes 0, 4 and 6, both later entries are reported as duplicates of
        // charConfig[0].
        if (auto [it, added] = firstById.emplace(c.id, i); !added)
            p.Add(at + ".id", "duplicate id " + std::to_string(c.id) + " (first at " + At("charConfig", it->second) + ")");
        if (auto [it, added] = firstByType.emplace(c.type, i); !added)
            p.Add(at + ".type", "duplicate type " + std::string(ToString(c.type)) + " (first at " +
                                    At("charConfig", it->second) + ")");
        // The reference is null when the named table could not be loaded or failed its own checks.
        // Those errors were logged while the references were resolved; this line adds which entry
        // depends on the table.
        if (!c.characterStatsBaseData)
            p.Add(at + ".characterStatsBaseData", "table '" + c.characterStatsBaseData.name + "' is missing");
        if (c.objCharater.empty()) p.Add(at + ".objCharater", "no object template");
        if (c.skeletonDataAsset.empty()) p.Add(at + ".skeletonDataAsset", "no skeleton data");
        if (c.skinCount < 1) p.Add(at + ".skinCount", std::to_string(c.skinCount) + " is below 1 (skin 0 is owned)");
        const auto names = static_cast<int32_t>(c.skinStatsBaseData.listSkinStatsInfoData.size());
        // Skipped when the skin count itself is invalid, as that has just been reported and a
        // comparison with it would add nothing.
        if (c.skinCount >= 1 && names != c.skinCount)
            p.Add(at + ".skinStatsBaseData.listSkinStatsInfoData",
                  std::to_string(names) + " skin names for " + std::to_string(c.skinCount) + " skins");
        // Valid skins run from 0 to skinCount - 1: with 4 skins, 3 passes and 4 is reported. The
        // std::max keeps a count of 0 from causing a second message about a selected skin of 0.
        if (c.selectedSkin < 0 || c.selectedSkin >= std::max(c.skinCount, 1))
            p.Add(at + ".selectedSkin", std::to_string(c.selectedSkin) + " is not a skin of the character");
        // Each ad skin is checked on its own. With 4 skins the accepted values are 1 to 3; with a
        // single skin no value is accepted, so the list has to be empty.
        for (size_t k = 0; k < c.listIdSkinAds.size(); ++k) {
            const int32_t skin = c.listIdSkinAds[k];
            // Skin 0 is owned from the start; an ad can only give another one.
            if (skin < 1 || skin >= c.skinCount)
                p.Add(At(at + ".listIdSkinAds", k), std::to_string(skin) + " is not a skin to win (1 to " +
                                                        std::to_string(c.skinCount - 1) + ")");
        }
        const int32_t world = c.conditionCharacterUnlock.worldCompleteID;
        // Both ends are allowed, so 0 and TotalLevel itself pass.
        if (world < 0 || world > GameConfiguration::TotalLevel)
            p.Add(at + ".conditionCharacterUnlock.worldCompleteID",
                  std::to_string(world) + " is outside 0-" + std::to_string(GameConfiguration::TotalLevel));
    }
    // Counts through the enum's values from 0, so it depends on them being contiguous. A roster of
    // the right length can still fail here: a duplicated type takes the place of another, and both
    // the duplicate and the absent type are reported.
    for (int t = 0; t < kCharacterNameTypeCount; ++t) {
        const auto type = static_cast<CharacterNameType>(t);
        if (!firstByType.count(type))
            p.Add("charConfig", "no entry for " + std::string(ToString(type)) + " (" + std::to_string(t) + ")");
    }
    return p.Take();
}

// Unlike the other rosters, this one is read by position. The right length together with type
// equal to index already means each boss appears exactly once, which is why there is no map of
// types and no closing pass for absent ones.
std::vector<std::string> Validate(const BossConfig& roster) {
    Problems p;
    // The in-level display takes the entry at the position of the BossType value.
    if (roster.listBossInfo.size() != static_cast<size_t>(kBossTypeCount))
        p.Add("listBossInfo", std::to_string(roster.listBossInfo.size()) + " entries, one per boss (" +
                                  std::to_string(kBossTypeCount) + ") expected");
    std::map<int32_t, size_t> firstById;
    for (size_t i = 0; i < roster.listBossInfo.size(); ++i) {
        const BossInfoConfig& b = roster.listBossInfo[i];
        const std::string at = At("listBossInfo", i);
        if (static_cast<size_t>(b.type) != i)
            p.Add(at + ".type", std::string(ToString(b.type)) + " out of BossType order (expected " +
                                    std::string(ToString(static_cast<BossType>(i))) + ")");
        // The id only has to be unique here; it is not tied to the type's value or to the
        // position.
        if (auto [it, added] = firstById.emplace(b.id, i); !added)
            p.Add(at + ".id",
                  "duplicate id " + std::to_string(b.id) + " (first at " + At("listBossInfo", it->second) + ")");
        if (b.bossIcon.empty()) p.Add(at + ".bossIcon", "no icon");
        // The order of the two tests matters: the kind can be read only through a resolved
        // reference, so the null case has to be handled first.
        if (!b.zombieStatsBaseData)
            p.Add(at + ".zombieStatsBaseData", "table '" + b.zombieStatsBaseData.name + "' is missing");
        else if (b.zombieStatsBaseData->type != ZombieType::Boss)
            p.Add(at + ".zombieStatsBaseData",
                  "table '" + b.zombieStatsBaseData.name + "' is of kind " +
                      std::string(ToString(b.zombieStatsBaseData->type)) + ", not Boss");
    }
    return p.Take();
}

// The order of entries is free here, so coverage is checked by kind with a map instead of by
// position.
std::vector<std::string> Validate(const ZombieConfig& roster) {
    Problems p;
    std::map<int32_t, size_t> firstById;
    std::map<ZombieType, size_t> firstByType;
    for (size_t i = 0; i < roster.listZombieInfo.size(); ++i) {
        const ZombieInfoConfig& z = roster.listZombieInfo[i];
        const std::string at = At("listZombieInfo", i);
        if (auto [it, added] = firstById.emplace(z.id, i); !added)
            p.Add(at + ".id",
                  "duplicate id " + std::to_string(z.id) + " (first at " + At("listZombieInfo", it->second) + ")");
        // A Boss entry is reported but still goes through the remaining checks, so its other
        // problems appear in the same run.
        if (z.type == ZombieType::Boss) p.Add(at + ".type", "bosses belong to the boss roster");
        if (auto [it, added] = firstByType.emplace(z.type, i); !added)
            p.Add(at + ".type", "duplicate kind " + std::string(ToString(z.type)) + " (first at " +
                                    At("listZombieInfo", it->second) + ")");
        // Comparing the table's kind is enough to cover its rows, because a table whose rows
        // differ from its kind fails to load and is null here.
        if (!z.zombieStatsBaseData)
            p.Add(at + ".zombieStatsBaseData", "table '" + z.zombieStatsBaseData.name + "' is missing");
        else if (z.zombieStatsBaseData->type != z.type)
            p.Add(at + ".zombieStatsBaseData", "table '" + z.zombieStatsBaseData.name + "' is of kind " +
                                                   std::string(ToString(z.zombieStatsBaseData->type)) + ", not " +
                                                   std::string(ToString(z.type)));
    }
    for (int t = 0; t < kZombieTypeCount; ++t) {
        const auto type = static_cast<ZombieType>(t);
        // Boss is left out because it may not appear in this roster; asking for it would
        // contradict the check above.
        if (type != ZombieType::Boss && !firstByType.count(type))
            p.Add("listZombieInfo", "no entry for " + std::string(ToString(type)) + " (" + std::to_string(t) + ")");
    }
    return p.Take();
}

// Rows are independent here: amounts may rise or fall from one to the next, and 0 is a valid
// amount.
std::vector<std::string> Validate(const ZombieLevelData& table) {
    Problems p;
    // A level past the table takes the last row: an empty table has none.
    if (table.levelDataInfo.empty()) p.Add("levelDataInfo", "the table has no rows (every level reads one)");
    for (size_t i = 0; i < table.levelDataInfo.size(); ++i) {
        const LevelDataInfo& r = table.levelDataInfo[i];
        const std::string at = At("levelDataInfo", i);
        if (r.WinMoney < 0) p.Add(at + ".WinMoney", std::to_string(r.WinMoney) + " is below 0");
        if (r.CoinPerLevel < 0) p.Add(at + ".CoinPerLevel", std::to_string(r.CoinPerLevel) + " is below 0");
        if (r.DiamondInLevel < 0) p.Add(at + ".DiamondInLevel", std::to_string(r.DiamondInLevel) + " is below 0");
    }
    return p.Take();
}

// Entries may come in any order. The map finds duplicates during the walk and absent types
// afterwards.
std::vector<std::string> Validate(const ItemResourceData& catalogue) {
    Problems p;
    std::map<ItemResourceType, size_t> firstByType;
    for (size_t i = 0; i < catalogue.listItemResource.size(); ++i) {
        const ItemResourceInfo& item = catalogue.listItemResource[i];
        const std::string at = At("listItemResource", i);
        if (auto [it, added] = firstByType.emplace(item.type, i); !added)
            p.Add(at + ".type", "duplicate type " + std::string(ToString(item.type)) + " (first at " +
                                    At("listItemResource", it->second) + ")");
        if (item.nameItem.empty()) p.Add(at + ".nameItem", "no name");
        if (item.icon.empty()) p.Add(at + ".icon", "no icon");
    }
    // Starts at 1 and includes the last value, so the type with value 0 needs no entry while
    // kItemResourceTypeLast does.
    for (int t = 1; t <= kItemResourceTypeLast; ++t) {
        const auto type = static_cast<ItemResourceType>(t);
        if (!firstByType.count(type))
            p.Add("listItemResource", "no entry for " + std::string(ToString(type)) + " (" + std::to_string(t) + ")");
    }
    return p.Take();
}

// One list of kinds drives both directions: an entry must be in it, and each kind in it must have
// an entry. Adding a kind to the list therefore makes its record mandatory in the asset.
std::vector<std::string> Validate(const ItemIngameData& items) {
    // The kinds the item buttons and shops use; pickups and coins have no record.
    static constexpr ItemIngameType kUsable[] = {ItemIngameType::Heal,      ItemIngameType::Shockware,
                                                 ItemIngameType::RocketRain, ItemIngameType::BlackHole,
                                                 ItemIngameType::FreezeArea, ItemIngameType::Shield};
    Problems p;
    std::map<ItemIngameType, size_t> firstByType;
    for (size_t i = 0; i < items.listItemIngame.size(); ++i) {
        const ItemIngameInfo& item = items.listItemIngame[i];
        const std::string at = At("listItemIngame", i);
        // A kind outside the list is reported without being noted in the map, so two such entries
        // give two messages of this sort and none about a duplicate.
        if (std::find(std::begin(kUsable), std::end(kUsable), item.type) == std::end(kUsable))
            p.Add(at + ".type", std::string(ToString(item.type)) + " is no usable item");
        else if (auto [it, added] = firstByType.emplace(item.type, i); !added)
            p.Add(at + ".type", "duplicate type " + std::string(ToString(item.type)) + " (first at " +
                                    At("listItemIngame", it->second) + ")");
        if (item.nameItem.empty()) p.Add(at + ".nameItem", "no name");
        if (item.icon.empty()) p.Add(at + ".icon", "no icon");
        // A cooldown of 0 passes, and the negated form reports NaN as well.
        if (!(item.timeCountdownUse >= 0)) p.Add(at + ".timeCountdownUse", "is below 0");
    }
    for (ItemIngameType type : kUsable)
        if (!firstByType.count(type)) p.Add("listItemIngame", "no record for " + std::string(ToString(type)));
    return p.Take();
}

// Also serves as the loader LoadCharacterConfig passes to Resolve, so a failing table logs its own
// lines before the roster's.
std::shared_ptr<const CharacterStatsBaseData> LoadCharacterStats(engine::Assets& assets, std::string_view name) {
    auto table = Read<CharacterStatsBaseData>(assets, name);
    if (!table) return nullptr;
    // The name asked for is stored in the table, and this has to happen before the table is moved
    // into its const object below, after which it can no longer be changed.
    table->assetName = std::string(name);
    if (!Report(name, Validate(*table))) return nullptr;
    return std::make_shared<const CharacterStatsBaseData>(std::move(*table));
}

// Takes the same steps as LoadCharacterStats and feeds both the boss and the zombie roster.
std::shared_ptr<const ZombieStatsBaseData> LoadZombieStats(engine::Assets& assets, std::string_view name) {
    auto table = Read<ZombieStatsBaseData>(assets, name);
    if (!table) return nullptr;
    table->assetName = std::string(name);
    if (!Report(name, Validate(*table))) return nullptr;
    return std::make_shared<const ZombieStatsBaseData>(std::move(*table));
}

// A roster is all or nothing: one stats table that fails leaves a null reference, Validate reports
// it, and the whole roster comes back as nullptr.
std::shared_ptr<const CharacterConfig> LoadCharacterConfig(engine::Assets& assets, std::string_view name) {
    auto roster = Read<CharacterConfig>(assets, name);
    if (!roster) return nullptr;
    // Lives for this call only. The tables outlast it because the roster's entries share their
    // ownership.
    std::map<std::string, std::shared_ptr<const CharacterStatsBaseData>> loaded;
    // All references are resolved before any verdict, so the errors of every broken table reach
    // the log in a single load.
    for (CharConfig& c : roster->charConfig)
        c.characterStatsBaseData.asset = Resolve(loaded, c.characterStatsBaseData.name,
                                                 [&](const std::string& n) { return LoadCharacterStats(assets, n); });
    if (!Report(name, Validate(*roster))) return nullptr;
    return std::make_shared<const CharacterConfig>(std::move(*roster));
}

// Has its own map of loaded tables, so a table named by both this roster and the zombie roster is
// built once for each.
std::shared_ptr<const BossConfig> LoadBossConfig(engine::Assets& assets, std::string_view name) {
    auto roster = Read<BossConfig>(assets, name);
    if (!roster) return nullptr;
    std::map<std::string, std::shared_ptr<const ZombieStatsBaseData>> loaded;
    for (BossInfoConfig& b : roster->listBossInfo)
        b.zombieStatsBaseData.asset = Resolve(loaded, b.zombieStatsBaseData.name,
                                              [&](const std::string& n) { return LoadZombieStats(assets, n); });
    if (!Report(name, Validate(*roster))) return nullptr;
    return std::make_shared<const BossConfig>(std::move(*roster));
}

// Follows the boss roster's path; the kind of each table is compared with its entry only after all
// of them are resolved.
std::shared_ptr<const ZombieConfig> LoadZombieConfig(engine::Assets& assets, std::string_view name) {
    auto roster = Read<ZombieConfig>(assets, name);
    if (!roster) return nullptr;
    std::map<std::string, std::shared_ptr<const ZombieStatsBaseData>> loaded;
    for (ZombieInfoConfig& z : roster->listZombieInfo)
        z.zombieStatsBaseData.asset = Resolve(loaded, z.zombieStatsBaseData.name,
                                              [&](const std::string& n) { return LoadZombieStats(assets, n); });
    if (!Report(name, Validate(*roster))) return nullptr;
    return std::make_shared<const ZombieConfig>(std::move(*roster));
}

// This table and the two item assets below refer to no other asset, so parsing is followed
// directly by the checks.
std::shared_ptr<const ZombieLevelData> LoadZombieLevelData(engine::Assets& assets, std::string_view name) {
    auto table = Read<ZombieLevelData>(assets, name);
    if (!table) return nullptr;
    if (!Report(name, Validate(*table))) return nullptr;
    return std::make_shared<const ZombieLevelData>(std::move(*table));
}

std::shared_ptr<const ItemResourceData> LoadItemResourceData(engine::Assets& assets, std::string_view name) {
    auto catalogue = Read<ItemResourceData>(assets, name);
    if (!catalogue) return nullptr;
    if (!Report(name, Validate(*catalogue))) return nullptr;
    // The parsed value is moved, not copied, into the shared const object; the local is not used
    // afterwards.
    return std::make_shared<const ItemResourceData>(std::move(*catalogue));
}

std::shared_ptr<const ItemIngameData> LoadItemIngameData(engine::Assets& assets, std::string_view name) {
    auto items = Read<ItemIngameData>(assets, name);
    if (!items) return nullptr;
    if (!Report(name, Validate(*items))) return nullptr;
    return std::make_shared<const ItemIngameData>(std::move(*items));
}

}  // namespace ConfigAssets
