#pragma once
// The game's fixed constants and its price rules: the coin and diamond
// costs of upgrading a character, the prices of characters and skins, the
// prices of in-level items, and the stats a character has at a level.
//
// Prices combine the first row of the character's stats table (through
// GameData's roster), the remote records (FirebaseRemote's
// `buyCharacterConfig` and `shopItemIngame`, read at the time of the call,
// so a fetch that lands later changes later prices; without a remote
// service, the shipped defaults of the asset "RemoteDefaults", as when a
// remote record is missing) and the player's roster.
//
// Arithmetic is 32-bit floating point, powers included; conversions to an
// integer truncate toward zero and saturate at the integer's range. Only the
// diamond upgrade rule rounds, to nearest with ties to even.
//
// Static only; main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/CharacterStatsBaseData.h"
#include "data/GameTypes.h"
#include "services/GameTool/FirebaseServices/RemoteRecords.h"

struct CharConfig;

class GameConfiguration {
public:
    GameConfiguration() = delete;

    // Number of levels; caps GameData::CurrentLevel and LevelUnlocked.
    static constexpr int TotalLevel = 100;
    static constexpr bool CanShowBanner = true;  // nothing reads it
    // Starting value of a mission's completion timer in a level.
    static constexpr float TimeDoingMission = 0;
    // The roster order: character ids as the roster shows, unlocks and prices them.
    static inline const std::vector<int> listIDCharacter{0, 7, 3, 1, 8, 2, 6, 5, 4, 9};
    // Level numbers (CurrentLevel + 1) before which a character trial may be
    // offered: 5, then 11 to 103 in steps of 4.
    static const std::vector<int> ListLevelShowTryCharacter;
    // The battle camera's base orthographic size.
    static constexpr float OriginalOrthorSizeCamera = 8.55f;

    // The preference "SceneBeforeOpen" (default "").
    static std::string SceneBeforeOpen();
    static void SetSceneBeforeOpen(const std::string& value);

    // True when the id is not in the roster order.
    static bool IsCharacterCommingSoon(int id);
    // The id at that position of the roster order; 0 outside it.
    static int GetIdCharacterByIdInList(int idInList);
    // The name of skin `idSkin` of the character (skin 0's name for a skin
    // past the names); "No Name" when the character has no skin names or no
    // roster entry.
    static std::string GetNameCharById(int id, int idSkin);

    // Growth rule: baseValue x coefficient^(level - 1), the exponent 0 for
    // levels below 2; truncated.
    static int64_t CharacterStatsUpgradeFormula(int64_t baseValue, float coefficient, int level);
    // Diamond rule: with m = max(level, 1), round(round(base x c^((m-1)/10))
    // x c^(m/10)), both roundings to nearest, ties to even.
    static int64_t CharacterStatsUpgradeDiamondFormula(int64_t baseValue, float coefficient, int level);

    // Coin cost of the next upgrade of a character at `level` (growth rule on
    // the first row's baseUpgradeCost and upgradeCostCoefficient); 1000
    // without roster entry, stats table or first row.
    static int64_t GetCoinUpgradeChar(int id, int level);
    // Diamond cost of the next upgrade (diamond rule on baseDiamondUpgradeCost
    // and upgradeCostCoefficient); 3 without entry, table or row.
    static int64_t GetDiamondUpgradeChar(int id, int level);

    // Skin prices from the remote lists ListPriceCoinSkinChar1..10 /
    // ListPriceDiamonSkinChar1..10 (list id + 1, entry idSkin). Any other id,
    // a missing record or list, or a skin outside the list: entry 0 of list 1
    // (0 when that list is empty too).
    static int GetCoinUnlockSkinChar(int id, int idSkin);
    static int GetDiamondUnlockSkinChar(int id, int idSkin);
    // Character price: ListPriceDiamondCharacter at the id's position in the
    // roster order; entry 0 for an id outside the order, a list too short or
    // a missing record (0 when there is no entry 0 either).
    static int GetDiamondUnlockChar(int id);

    // One in-level item: in diamonds from the remote ShopItemIngame record
    // (Heal, Shockware, RocketRain, Shield; any other kind the heal price);
    // in coins from H = GameData::HighestCoinUpgradeCharacterCurrent: Heal
    // H x 0.4, RocketRain H x 0.8, any other kind H.
    static int64_t PriceShopItemIngame(ItemIngameType type, bool isDiamond);

    // The remote records in force, read at the time of use: the remote
    // service's when it exists, otherwise the shipped defaults (empty
    // records without the asset).
    static const Brelvo::FirebaseService::SpinConfig2& SpinRecord();
    static const Brelvo::FirebaseService::LotteryConfig& LotteryRecord();
    static const Brelvo::FirebaseService::PersonalConfig& PersonalRecord();
    static const Brelvo::FirebaseService::GameConfig& GameRecord();
    static const Brelvo::FirebaseService::IAPConfig& IAPRecord();
    static const Brelvo::FirebaseService::IAPShopConfig& IAPShopRecord();

    // The stats of a character at a level: the first row with its health and
    // damage grown by the growth rule (upgradeHealthCoefficient,
    // upgradeDamageCoefficient); every other field as the first row has it.
    // The one rule the roster screen, the prices and the squad members'
    // set-up share.
    static CharacterStatsInfo CharacterStatsAtLevel(const CharacterStatsInfo& firstRow, int level);
    static std::optional<CharacterStatsInfo> CharacterStatsAtLevel(const CharConfig& config, int level);
    // By character id through GameData's roster; none without entry or row.
    static std::optional<CharacterStatsInfo> GetCharacterStatsAtLevel(int id, int level);
};
