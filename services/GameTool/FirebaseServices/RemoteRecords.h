#pragma once
// The remote records that the game data and the squad read: one record per
// remote key, each the parsed JSON text of that key (fields by name). The
// other keys' records join this header with the services that read them.
#include <string>
#include <vector>

namespace Brelvo::FirebaseService {

// Key "BuyCharacterConfig": skin prices of the characters with id 0 to 9
// (list n for id n - 1, indexed by skin id), in coins and in diamonds, and the
// diamond price of each character by its position in the roster order.
struct BuyCharacterConfig {
    std::vector<int> ListPriceCoinSkinChar1{};
    std::vector<int> ListPriceCoinSkinChar2{};
    std::vector<int> ListPriceCoinSkinChar3{};
    std::vector<int> ListPriceCoinSkinChar4{};
    std::vector<int> ListPriceCoinSkinChar5{};
    std::vector<int> ListPriceCoinSkinChar6{};
    std::vector<int> ListPriceCoinSkinChar7{};
    std::vector<int> ListPriceCoinSkinChar8{};
    std::vector<int> ListPriceCoinSkinChar9{};
    std::vector<int> ListPriceCoinSkinChar10{};
    std::vector<int> ListPriceDiamonSkinChar1{};
    std::vector<int> ListPriceDiamonSkinChar2{};
    std::vector<int> ListPriceDiamonSkinChar3{};
    std::vector<int> ListPriceDiamonSkinChar4{};
    std::vector<int> ListPriceDiamonSkinChar5{};
    std::vector<int> ListPriceDiamonSkinChar6{};
    std::vector<int> ListPriceDiamonSkinChar7{};
    std::vector<int> ListPriceDiamonSkinChar8{};
    std::vector<int> ListPriceDiamonSkinChar9{};
    std::vector<int> ListPriceDiamonSkinChar10{};
    std::vector<int> ListPriceDiamondCharacter{};

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("ListPriceCoinSkinChar1", r.ListPriceCoinSkinChar1);
        visit("ListPriceCoinSkinChar2", r.ListPriceCoinSkinChar2);
        visit("ListPriceCoinSkinChar3", r.ListPriceCoinSkinChar3);
        visit("ListPriceCoinSkinChar4", r.ListPriceCoinSkinChar4);
        visit("ListPriceCoinSkinChar5", r.ListPriceCoinSkinChar5);
        visit("ListPriceCoinSkinChar6", r.ListPriceCoinSkinChar6);
        visit("ListPriceCoinSkinChar7", r.ListPriceCoinSkinChar7);
        visit("ListPriceCoinSkinChar8", r.ListPriceCoinSkinChar8);
        visit("ListPriceCoinSkinChar9", r.ListPriceCoinSkinChar9);
        visit("ListPriceCoinSkinChar10", r.ListPriceCoinSkinChar10);
        visit("ListPriceDiamonSkinChar1", r.ListPriceDiamonSkinChar1);
        visit("ListPriceDiamonSkinChar2", r.ListPriceDiamonSkinChar2);
        visit("ListPriceDiamonSkinChar3", r.ListPriceDiamonSkinChar3);
        visit("ListPriceDiamonSkinChar4", r.ListPriceDiamonSkinChar4);
        visit("ListPriceDiamonSkinChar5", r.ListPriceDiamonSkinChar5);
        visit("ListPriceDiamonSkinChar6", r.ListPriceDiamonSkinChar6);
        visit("ListPriceDiamonSkinChar7", r.ListPriceDiamonSkinChar7);
        visit("ListPriceDiamonSkinChar8", r.ListPriceDiamonSkinChar8);
        visit("ListPriceDiamonSkinChar9", r.ListPriceDiamonSkinChar9);
        visit("ListPriceDiamonSkinChar10", r.ListPriceDiamonSkinChar10);
        visit("ListPriceDiamondCharacter", r.ListPriceDiamondCharacter);
    }
};

// Key "PowerIngame": the battle's timed power-up cycle and its stat multiplier.
struct PowerIngame {
    bool canPower = false;
    float countTimePower = 0;
    float countTimeNormal = 0;
    float powerValue = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("canPower", r.canPower);
        visit("countTimePower", r.countTimePower);
        visit("countTimeNormal", r.countTimeNormal);
        visit("powerValue", r.powerValue);
    }
};

// Key "ShopItemIngame": diamond prices of one in-level heal, rocket rain,
// shield and shockwave.
struct ShopItemIngame {
    int HealthPackDiamond = 0;
    int RocketDiamond = 0;
    int ShieldDiamond = 0;
    int ShockwareDiamond = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("HealthPackDiamond", r.HealthPackDiamond);
        visit("RocketDiamond", r.RocketDiamond);
        visit("ShieldDiamond", r.ShieldDiamond);
        visit("ShockwareDiamond", r.ShockwareDiamond);
    }
    // A price of 0 would hand the item out for nothing: such a record is
    // refused like a negative one.
    static bool Check(const ShopItemIngame& r) {
        return r.HealthPackDiamond > 0 && r.RocketDiamond > 0 && r.ShieldDiamond > 0 && r.ShockwareDiamond > 0;
    }
};

// Key "SettingConfig": the joystick kind a player gets before picking one in
// the settings (true: the fixed joystick, false: the floating one).
struct SettingConfig {
    bool FixedJoystick = false;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("FixedJoystick", r.FixedJoystick);
    }
};

// Keys "SpinConfig" and "SpinConfig2": the prize wheels. Hours between free
// spins, then per wheel piece its amount, its kind (for "SpinConfig2" an
// ItemResourceType value, for "SpinConfig" the classic wheel's own code) and
// its chance.
struct SpinConfig2 {
    int TimeResetSpin = 0;
    std::vector<int> ListValueSpin{};
    std::vector<int> ListTypeSpin{};
    std::vector<float> ListPercentageSpin{};
    int CoinOnUnlockedSkin = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("TimeResetSpin", r.TimeResetSpin);
        visit("ListValueSpin", r.ListValueSpin);
        visit("ListTypeSpin", r.ListTypeSpin);
        visit("ListPercentageSpin", r.ListPercentageSpin);
        visit("CoinOnUnlockedSkin", r.CoinOnUnlockedSkin);
    }
};

// Key "LotteryConfig": ad-opened boxes before the guaranteed skin, whether
// the first opening is free, and the levels after which the lottery is
// offered.
struct LotteryConfig {
    int MaxCountAdsRewardSkin = 0;
    int CountWinShowLottery = 0;
    bool FreeLotteryFirstOpen = false;
    std::vector<int> LevelShowLottery{};

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("MaxCountAdsRewardSkin", r.MaxCountAdsRewardSkin);
        visit("CountWinShowLottery", r.CountWinShowLottery);
        visit("FreeLotteryFirstOpen", r.FreeLotteryFirstOpen);
        visit("LevelShowLottery", r.LevelShowLottery);
    }
};

// Key "PersonalConfig": hours until the personal offers reset.
struct PersonalConfig {
    int TimeResetPersonal = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("TimeResetPersonal", r.TimeResetPersonal);
    }
};

// Key "LocalNotificationConfig": whether the start-up schedules the local
// reminder notifications.
struct LocalNotificationConfig {
    bool PushNotification = false;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("PushNotification", r.PushNotification);
    }
};

}  // namespace Brelvo::FirebaseService
