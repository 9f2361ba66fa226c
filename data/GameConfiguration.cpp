/*
 * Answers questions about prices, upgrade costs and character stats by level, and hands out the
 * configuration records behind them. A record comes from the remote service when one exists,
 * otherwise from the shipped asset, which is parsed once and cached here. Character figures start
 * from the first row of the character's stats table, found through GameData, and grow by a power
 * formula. Results are worked out on each call, so a change in the records or the game data shows
 * at the next question. Lookups that find nothing return a fallback or an empty value instead of
 * failing.
 */
#include "data/GameConfiguration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

using Brelvo::FirebaseService::BuyCharacterConfig;
using Brelvo::FirebaseService::FirebaseRemote;
using Brelvo::FirebaseService::GameConfig;
using Brelvo::FirebaseService::IAPConfig;
using Brelvo::FirebaseService::IAPShopConfig;
using Brelvo::FirebaseService::LotteryConfig;
using Brelvo::FirebaseService::PersonalConfig;
using Brelvo::FirebaseService::ShopItemIngame;
using Brelvo::FirebaseService::SpinConfig2;

namespace {

// A power held as a 32-bit float, as every price and stat formula keeps it.
float Pow32(float base, float exponent) {
    // The power is computed in double and rounded to float once. The formulas below truncate or
    // round their results, so carrying more precision through could move a price by one.
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Toward zero, saturating at the 64-bit range; NaN gives 0.
int64_t TruncateToLong(float value) {
    // NaN has to be caught first: it fails both range comparisons and would reach the cast, which
    // is undefined for NaN and for values outside the target range. Ordinary values lose their
    // fraction, so 1.9 gives 1 and -1.9 gives -1.
    if (std::isnan(value)) return 0;
    constexpr float kLimit = 9.223372036854775808e18f;  // 2^63, exact in a float
    // The limit is one more than the largest int64_t, hence >= and not >.
    if (value >= kLimit) return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// To the nearest integer, ties to the even one, whatever the FPU's mode.
float RoundHalfToEven(float value) {
    // Only a difference of exactly one half goes on to the even test: 2.5 gives 2, 3.5 gives 4,
    // and -2.5 has floor -3, which is odd, so it gives -2. Infinity comes back as infinity and is
    // then capped by TruncateToLong.
    const float below = std::floor(value);
    const float diff = value - below;  // exact: both are floats this close
    if (diff > 0.5f) return below + 1;
    if (diff < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

// Null when there is no GameData, no such character or no first row. Each caller picks its own
// fallback, so the result must be tested before use.
const CharacterStatsInfo* FirstRow(int id) {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(id) : nullptr;
    return config ? config->FirstStatsRow() : nullptr;
}

// The records a remote service holds before any fetch: the shipped defaults
// of the asset "RemoteDefaults". Without a remote service the prices are
// these, as they are when a remote record is missing. Read again only when
// the engine or the asset changes.
struct ShippedRecords {
    // Used only for comparison with the current engine, never followed.
    const engine::Engine* engine = nullptr;
    // Identifies the JSON the records were parsed from. Holding it also keeps that JSON alive, so
    // a newer one cannot turn up at the same address and be mistaken for it.
    std::shared_ptr<const nlohmann::json> source;
    BuyCharacterConfig buyCharacterConfig;
    ShopItemIngame shopItemIngame;
    SpinConfig2 spinConfig2;
    LotteryConfig lotteryConfig;
    PersonalConfig personalConfig;
    GameConfig gameConfig;
    IAPConfig iAPConfig;
    IAPShopConfig iAPShopConfig;
};

// ParseRecord takes text, so the record's part of the asset is written out and parsed again. An
// asset that is no object, an absent key and a failed parse all end in a default record.
template <class Record>
Record ShippedRecord(const nlohmann::json& asset, const char* key) {
    if (!asset.is_object()) return Record{};
    auto it = asset.find(key);
    if (it == asset.end()) return Record{};
    return Brelvo::FirebaseService::ParseRecord<Record>(it->dump()).value_or(Record{});
}

// Returns a reference to one static cache that a later call may refill when the engine or the
// asset changes, so use the result at once instead of storing it.
const ShippedRecords& Shipped() {
    static ShippedRecords cache;
    engine::Engine& eng = engine::Engine::Current();
    if (cache.engine != &eng) {
        cache = ShippedRecords{};
        cache.engine = &eng;
    }
    // Without the asset the records stay empty and the prices 0; the remote
    // service's start reports a missing or broken asset.
    engine::JsonAsset asset;
    // The existence test comes first because LoadJson logs a missing file, and this runs each time
    // a shipped record is wanted.
    if (eng.assets().Exists("RemoteDefaults")) asset = eng.assets().LoadJson("RemoteDefaults");
    // The same JSON as last time means the parsed records still hold. With no asset at all both
    // pointers are null and the empty records are returned.
    if (cache.source == asset.shared()) return cache;
    // Cleared before refilling, so that nothing from the former asset remains when the new one is
    // absent.
    cache = ShippedRecords{};
    cache.engine = &eng;
    cache.source = asset.shared();
    if (asset) {
        cache.buyCharacterConfig = ShippedRecord<BuyCharacterConfig>(*asset, "BuyCharacterConfig");
        cache.shopItemIngame = ShippedRecord<ShopItemIngame>(*asset, "ShopItemIngame");
        cache.spinConfig2 = ShippedRecord<SpinConfig2>(*asset, "SpinConfig2");
        cache.lotteryConfig = ShippedRecord<LotteryConfig>(*asset, "LotteryConfig");
        cache.personalConfig = ShippedRecord<PersonalConfig>(*asset, "PersonalConfig");
        cache.gameConfig = ShippedRecord<GameConfig>(*asset, "GameConfig");
        cache.iAPConfig = ShippedRecord<IAPConfig>(*asset, "IAPConfig");
        cache.iAPShopConfig = ShippedRecord<IAPShopConfig>(*asset, "IAPShopConfig");
    }
    return cache;
}

// Read when the price is asked for, so a fetch that lands later counts.
const BuyCharacterConfig& BuyRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->buyCharacterConfig;
    return Shipped().buyCharacterConfig;
}

// The record is taken whole from one source; single prices missing from the remote record are not
// filled in from the shipped one.
const ShopItemIngame& ShopRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->shopItemIngame;
    return Shipped().shopItemIngame;
}

using PriceList = std::vector<int> BuyCharacterConfig::*;

// Indexed by character id, so id 0 uses the list ending in Char1 and id 3 the one ending in Char4.
// Member pointers let the same table work on whichever record BuyRecord returns.
constexpr PriceList kCoinSkinLists[10] = {
    &BuyCharacterConfig::ListPriceCoinSkinChar1, &BuyCharacterConfig::ListPriceCoinSkinChar2,
    &BuyCharacterConfig::ListPriceCoinSkinChar3, &BuyCharacterConfig::ListPriceCoinSkinChar4,
    &BuyCharacterConfig::ListPriceCoinSkinChar5, &BuyCharacterConfig::ListPriceCoinSkinChar6,
    &BuyCharacterConfig::ListPriceCoinSkinChar7, &BuyCharacterConfig::ListPriceCoinSkinChar8,
    &BuyCharacterConfig::ListPriceCoinSkinChar9, &BuyCharacterConfig::ListPriceCoinSkinChar10,
};
constexpr PriceList kDiamondSkinLists[10] = {
    &BuyCharacterConfig::ListPriceDiamonSkinChar1, &BuyCharacterConfig::ListPriceDiamonSkinChar2,
    &BuyCharacterConfig::ListPriceDiamonSkinChar3, &BuyCharacterConfig::ListPriceDiamonSkinChar4,
    &BuyCharacterConfig::ListPriceDiamonSkinChar5, &BuyCharacterConfig::ListPriceDiamonSkinChar6,
    &BuyCharacterConfig::ListPriceDiamonSkinChar7, &BuyCharacterConfig::ListPriceDiamonSkinChar8,
    &BuyCharacterConfig::ListPriceDiamonSkinChar9, &BuyCharacterConfig::ListPriceDiamonSkinChar10,
};

// Entry `index` of `list`, or entry 0 of the first list. The fallback is the
// first list's entry 0, never the chosen list's last entry.
int PriceAt(const std::vector<int>* list, int index, const std::vector<int>* firstList) {
    // With a first list of 100, 200 and a chosen list of just 300, index 1 is past the end and the
    // price is 100, not 300.
    if (list && index >= 0 && index < static_cast<int>(list->size())) return (*list)[static_cast<size_t>(index)];
    if (firstList && !firstList->empty()) return firstList->front();
    return 0;
}

// Taking the array by reference fixes its size at 10, which matches the id test below. For an id
// outside 0 to 9 no list is chosen, and the price falls back to the first list's first entry
// whatever the skin.
int SkinPrice(const PriceList (&lists)[10], int id, int idSkin) {
    const BuyCharacterConfig& record = BuyRecord();
    const std::vector<int>* first = &(record.*lists[0]);
    const std::vector<int>* chosen = (id >= 0 && id <= 9) ? &(record.*lists[id]) : nullptr;
    return PriceAt(chosen, chosen ? idSkin : 0, first);
}

}  // namespace

// Level 5, then every fourth level from 11 to 103: 11, 15, 19 and so on, 25 levels in all.
const std::vector<int> GameConfiguration::ListLevelShowTryCharacter = [] {
    std::vector<int> levels{5};
    for (int level = 11; level <= 103; level += 4) levels.push_back(level);
    return levels;
}();

// Reads the preferences each time and keeps no copy; the key has to stay the same as in the
// setter.
std::string GameConfiguration::SceneBeforeOpen() {
    return engine::Engine::Current().preferences().GetString("SceneBeforeOpen", "");
}

void GameConfiguration::SetSceneBeforeOpen(const std::string& value) {
    engine::Engine::Current().preferences().SetString("SceneBeforeOpen", value);
}

// True for every id that is not in listIDCharacter, negative and unknown ones included.
bool GameConfiguration::IsCharacterCommingSoon(int id) {
    return std::find(listIDCharacter.begin(), listIDCharacter.end(), id) == listIDCharacter.end();
}

// Takes a position in the list, not an id. A position outside the list gives id 0.
int GameConfiguration::GetIdCharacterByIdInList(int idInList) {
    if (idInList < 0 || idInList >= static_cast<int>(listIDCharacter.size())) return 0;
    return listIDCharacter[static_cast<size_t>(idInList)];
}

std::string GameConfiguration::GetNameCharById(int id, int idSkin) {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(id) : nullptr;
    if (!config) return "No Name";
    const auto& names = config->skinStatsBaseData.listSkinStatsInfoData;
    if (names.empty()) return "No Name";
    // A skin index out of range gets the name of skin 0, not "No Name", which is kept for an
    // unknown character or one with no names.
    if (idSkin < 0 || idSkin >= static_cast<int>(names.size())) return names.front().skinName;
    return names[static_cast<size_t>(idSkin)].skinName;
}

// Level 1 and anything below it use exponent 0 and give the base value. Base 100 with coefficient
// 1.5 at level 3 is 100 times 2.25, so 225; a fraction would be cut off, not rounded.
int64_t GameConfiguration::CharacterStatsUpgradeFormula(int64_t baseValue, float coefficient, int level) {
    const int e = level >= 2 ? level - 1 : 0;
    return TruncateToLong(Pow32(coefficient, static_cast<float>(e)) * static_cast<float>(baseValue));
}

// Grows in two rounded steps. Base 10, coefficient 2, level 10: 2^0.9 times 10 is about 18.66,
// rounded to 19, and 2^1 times 19 gives 38. Without the rounding in between it would be 37. Even
// level 1 is above the base here: 10 times 2^0.1 rounds to 11.
int64_t GameConfiguration::CharacterStatsUpgradeDiamondFormula(int64_t baseValue, float coefficient, int level) {
    const int m = level >= 2 ? level : 1;
    const float e1 = static_cast<float>(m - 1) / 10.0f;
    const float e2 = static_cast<float>(m) / 10.0f;
    const float a = Pow32(coefficient, e1) * static_cast<float>(baseValue);
    const float r = static_cast<float>(TruncateToLong(RoundHalfToEven(a)));
    const float b = Pow32(coefficient, e2) * r;
    return TruncateToLong(RoundHalfToEven(b));
}

// A character without a stats row costs 1000 coins at any level.
int64_t GameConfiguration::GetCoinUpgradeChar(int id, int level) {
    const CharacterStatsInfo* first = FirstRow(id);
    if (!first) return 1000;
    return CharacterStatsUpgradeFormula(first->baseUpgradeCost, first->upgradeCostCoefficient, level);
}

int64_t GameConfiguration::GetDiamondUpgradeChar(int id, int level) {
    const CharacterStatsInfo* first = FirstRow(id);
    if (!first) return 3;
    // Starts from its own base cost but shares the cost coefficient with the coin price, so
    // changing that coefficient moves both.
    return CharacterStatsUpgradeDiamondFormula(first->baseDiamondUpgradeCost, first->upgradeCostCoefficient, level);
}

int GameConfiguration::GetCoinUnlockSkinChar(int id, int idSkin) { return SkinPrice(kCoinSkinLists, id, idSkin); }

int GameConfiguration::GetDiamondUnlockSkinChar(int id, int idSkin) {
    return SkinPrice(kDiamondSkinLists, id, idSkin);
}

// Prices are matched by the character's position in listIDCharacter, not by id as the skin lists
// are, so reordering that list reassigns them. An unknown id becomes position -1 and gets the
// first price.
int GameConfiguration::GetDiamondUnlockChar(int id) {
    const std::vector<int>& prices = BuyRecord().ListPriceDiamondCharacter;
    auto it = std::find(listIDCharacter.begin(), listIDCharacter.end(), id);
    const int position = it == listIDCharacter.end() ? -1 : static_cast<int>(it - listIDCharacter.begin());
    return PriceAt(&prices, position, &prices);
}

int64_t GameConfiguration::PriceShopItemIngame(ItemIngameType type, bool isDiamond) {
    if (isDiamond) {
        const ShopItemIngame& shop = ShopRecord();
        switch (type) {
            case ItemIngameType::Shockware: return shop.ShockwareDiamond;
            case ItemIngameType::RocketRain: return shop.RocketDiamond;
            case ItemIngameType::Shield: return shop.ShieldDiamond;
            // Heal has no case of its own and is priced here, together with every kind not named
            // above.
            default: return shop.HealthPackDiamond;
        }
    }
    const GameData* data = GameData::I();
    // Coin prices follow the player's current upgrade cost: at 1000 a Heal is 400, a RocketRain
    // 800 and any other kind 1000. Without GameData they are 0.
    const float highest = static_cast<float>(data ? data->HighestCoinUpgradeCharacterCurrent() : 0);
    switch (type) {
        case ItemIngameType::Heal: return TruncateToLong(highest * 0.4f);
        case ItemIngameType::RocketRain: return TruncateToLong(highest * 0.8f);
        default: return TruncateToLong(highest);
    }
}

// Speeds, ranges and upgrade costs stay those of the row passed in; only name, level, health and
// damage change. Pass the table's unscaled row: health 200 with coefficient 1.5 becomes 300 at
// level 2, and feeding that result back in would give 450.
CharacterStatsInfo GameConfiguration::CharacterStatsAtLevel(const CharacterStatsInfo& firstRow, int level) {
    CharacterStatsInfo stats = firstRow;
    stats.levelName = "LEVEL " + std::to_string(level);
    stats.level = level;
    stats.maxHealth = CharacterStatsUpgradeFormula(firstRow.maxHealth, firstRow.upgradeHealthCoefficient, level);
    stats.damage = CharacterStatsUpgradeFormula(firstRow.damage, firstRow.upgradeDamageCoefficient, level);
    return stats;
}

// For callers that already hold the character's config; it does not go through GameData, unlike
// the overload by id below.
std::optional<CharacterStatsInfo> GameConfiguration::CharacterStatsAtLevel(const CharConfig& config, int level) {
    const CharacterStatsInfo* first = config.FirstStatsRow();
    if (!first) return std::nullopt;
    return CharacterStatsAtLevel(*first, level);
}

std::optional<CharacterStatsInfo> GameConfiguration::GetCharacterStatsAtLevel(int id, int level) {
    const CharacterStatsInfo* first = FirstRow(id);
    if (!first) return std::nullopt;
    return CharacterStatsAtLevel(*first, level);
}

const SpinConfig2& GameConfiguration::SpinRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->spinConfig2;
    return Shipped().spinConfig2;
}

const LotteryConfig& GameConfiguration::LotteryRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->lotteryConfig;
    return Shipped().lotteryConfig;
}

const PersonalConfig& GameConfiguration::PersonalRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->personalConfig;
    return Shipped().personalConfig;
}

const GameConfig& GameConfiguration::GameRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->gameConfig;
    return Shipped().gameConfig;
}

// The source is chosen at the moment of the call. A reference kept from before the remote service
// existed goes on pointing at the shipped records, so ask again instead of holding on to it.
const IAPConfig& GameConfiguration::IAPRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->iAPConfig;
    return Shipped().iAPConfig;
}

const IAPShopConfig& GameConfiguration::IAPShopRecord() {
    if (FirebaseRemote::Exists()) return FirebaseRemote::Instance()->iAPShopConfig;
    return Shipped().iAPShopConfig;
}
