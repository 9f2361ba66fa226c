#pragma once
// The remote records: one record per remote key, each the parsed JSON text
// of that key (fields by name).
#include <string>
#include <vector>

namespace Brelvo::FirebaseService {

// Key "GameConfig": switches and amounts of the game as a whole. The shops
// read `ValueXCoinShopFollowUpgrade` (coins of a coin offer as a multiple of
// the highest upgrade cost), the new-skin offer `FreeFirstSkin`, the in-world
// ads `useAdverty`; the other fields are kept for the remote table's sake.
struct GameConfig {
    bool ShowInterSpl = false;
    bool NoInternetBlock = false;
    int CoinGetInReward = 0;
    int DiamondGetInReward = 0;
    int CoinCollect = 0;
    bool UseMinimap = false;
    int ValueXCoinShopFollowUpgrade = 0;
    int DiamondWin = 0;
    bool FreeFirstSkin = false;
    bool useAdverty = false;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("ShowInterSpl", r.ShowInterSpl);
        visit("NoInternetBlock", r.NoInternetBlock);
        visit("CoinGetInReward", r.CoinGetInReward);
        visit("DiamondGetInReward", r.DiamondGetInReward);
        visit("CoinCollect", r.CoinCollect);
        visit("UseMinimap", r.UseMinimap);
        visit("ValueXCoinShopFollowUpgrade", r.ValueXCoinShopFollowUpgrade);
        visit("DiamondWin", r.DiamondWin);
        visit("FreeFirstSkin", r.FreeFirstSkin);
        visit("useAdverty", r.useAdverty);
    }
};

// The fields both prize wheels' keys share: hours between free spins, then
// per wheel piece its amount, its kind and its chance.
struct SpinWheelConfig {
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

// Key "SpinConfig": the classic lucky wheel; its piece kinds are the wheel's
// own code (0 coins, 1 heal items, 2 shockwaves, 3 rocket rains).
struct SpinConfig : SpinWheelConfig {
    // A kind past the wheel's four would credit nothing.
    static bool Check(const SpinConfig& r) {
        for (int kind : r.ListTypeSpin)
            if (kind > 3) return false;
        return true;
    }
};

// Key "UpgadeCharacterConfig": diamond upgrade prices per character; nothing
// reads them yet, the checks still keep them sound.
struct UpgadeCharacterConfig {
    std::vector<int> ListPriceDiamonUpgradeChar1{};
    std::vector<int> ListPriceDiamonUpgradeChar2{};
    std::vector<int> ListPriceDiamonUpgradeChar3{};
    std::vector<int> ListPriceDiamonUpgradeChar4{};
    std::vector<int> ListPriceDiamonUpgradeChar5{};
    std::vector<int> ListPriceDiamonUpgradeChar6{};
    std::vector<int> ListPriceDiamonUpgradeChar7{};
    std::vector<int> ListPriceDiamonUpgradeChar8{};
    std::vector<int> ListPriceDiamonUpgradeChar9{};
    std::vector<int> ListPriceDiamonUpgradeChar10{};

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("ListPriceDiamonUpgradeChar1", r.ListPriceDiamonUpgradeChar1);
        visit("ListPriceDiamonUpgradeChar2", r.ListPriceDiamonUpgradeChar2);
        visit("ListPriceDiamonUpgradeChar3", r.ListPriceDiamonUpgradeChar3);
        visit("ListPriceDiamonUpgradeChar4", r.ListPriceDiamonUpgradeChar4);
        visit("ListPriceDiamonUpgradeChar5", r.ListPriceDiamonUpgradeChar5);
        visit("ListPriceDiamonUpgradeChar6", r.ListPriceDiamonUpgradeChar6);
        visit("ListPriceDiamonUpgradeChar7", r.ListPriceDiamonUpgradeChar7);
        visit("ListPriceDiamonUpgradeChar8", r.ListPriceDiamonUpgradeChar8);
        visit("ListPriceDiamonUpgradeChar9", r.ListPriceDiamonUpgradeChar9);
        visit("ListPriceDiamonUpgradeChar10", r.ListPriceDiamonUpgradeChar10);
    }
};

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

// Key "IAPConfig": what the paid and free offers grant and show (coins,
// diamonds, in-level items), the limited offers' timer in hours, and the
// diamond prices shown on the three coin boxes.
struct IAPConfig {
    int AmountCoinSub = 0;
    int AmountCoinPackRemoveAds = 0;
    int AmountCoinPack1 = 0;
    int AmountCoinFree = 0;
    int AmountDiamonSub = 0;
    int AmountDiamonPackRemoveAds = 0;
    int AmountDiamonPack1 = 0;
    int AmountDiamonFree = 0;
    int AmountCoinPackStarter = 0;
    int AmountDiamonPackStarter = 0;
    int AmountItemInGameEvent = 0;
    int TimeResetEvent = 0;
    int AmountCoinRamboPack = 0;
    int AmountDiamondRamboPack = 0;
    int AmountDiamondBillionarePack = 0;
    int AmountBagOfDiamond = 0;
    int AmountPileOfDiamond = 0;
    int AmountBoxOfDiamond = 0;
    int AmountFineBoxOfDiamond = 0;
    int AmountEpicBoxOfDiamond = 0;
    int priceBoxOfGold = 0;
    int priceBigBoxOfGold = 0;
    int priceLargeBoxOfGold = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("AmountCoinSub", r.AmountCoinSub);
        visit("AmountCoinPackRemoveAds", r.AmountCoinPackRemoveAds);
        visit("AmountCoinPack1", r.AmountCoinPack1);
        visit("AmountCoinFree", r.AmountCoinFree);
        visit("AmountDiamonSub", r.AmountDiamonSub);
        visit("AmountDiamonPackRemoveAds", r.AmountDiamonPackRemoveAds);
        visit("AmountDiamonPack1", r.AmountDiamonPack1);
        visit("AmountDiamonFree", r.AmountDiamonFree);
        visit("AmountCoinPackStarter", r.AmountCoinPackStarter);
        visit("AmountDiamonPackStarter", r.AmountDiamonPackStarter);
        visit("AmountItemInGameEvent", r.AmountItemInGameEvent);
        visit("TimeResetEvent", r.TimeResetEvent);
        visit("AmountCoinRamboPack", r.AmountCoinRamboPack);
        visit("AmountDiamondRamboPack", r.AmountDiamondRamboPack);
        visit("AmountDiamondBillionarePack", r.AmountDiamondBillionarePack);
        visit("AmountBagOfDiamond", r.AmountBagOfDiamond);
        visit("AmountPileOfDiamond", r.AmountPileOfDiamond);
        visit("AmountBoxOfDiamond", r.AmountBoxOfDiamond);
        visit("AmountFineBoxOfDiamond", r.AmountFineBoxOfDiamond);
        visit("AmountEpicBoxOfDiamond", r.AmountEpicBoxOfDiamond);
        visit("priceBoxOfGold", r.priceBoxOfGold);
        visit("priceBigBoxOfGold", r.priceBigBoxOfGold);
        visit("priceLargeBoxOfGold", r.priceLargeBoxOfGold);
    }
    // The coin boxes are bought with diamonds: a price of 0 would give them
    // away. A timer of 0 hours would restart the limited offers at once.
    static bool Check(const IAPConfig& r) {
        return r.priceBoxOfGold > 0 && r.priceBigBoxOfGold > 0 && r.priceLargeBoxOfGold > 0 && r.TimeResetEvent > 0;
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

// Key "SpinConfig2": the spin popup's wheel; its piece kinds are
// ItemResourceType values.
struct SpinConfig2 : SpinWheelConfig {};

// Key "IAPShopConfig": coins and diamonds of the store's offers, the member
// offer's daily coins and diamonds, and the diamond prices of the three coin
// boxes.
struct IAPShopConfig {
    int BagOfGoldPack = 0;
    int BoxOfGoldPack = 0;
    int BigBoxOfGoldPack = 0;
    int LargeBoxOfGoldPack = 0;
    int HandfulOfDiamond = 0;
    int BagOfDiamond = 0;
    int PileOfDiamond = 0;
    int BoxOfDiamond = 0;
    int FineBoxOfDiamond = 0;
    int EpicOfDiamond = 0;
    int GunslingerRecruitGold = 0;
    int GunslingerRecruitDiamond = 0;
    int VipMemberGold = 0;
    int VipMemberDiamond = 0;
    int PriceBoxOfGoldPack = 0;
    int PriceBigBoxOfGoldPack = 0;
    int PriceLargeBoxOfGoldPack = 0;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("BagOfGoldPack", r.BagOfGoldPack);
        visit("BoxOfGoldPack", r.BoxOfGoldPack);
        visit("BigBoxOfGoldPack", r.BigBoxOfGoldPack);
        visit("LargeBoxOfGoldPack", r.LargeBoxOfGoldPack);
        visit("HandfulOfDiamond", r.HandfulOfDiamond);
        visit("BagOfDiamond", r.BagOfDiamond);
        visit("PileOfDiamond", r.PileOfDiamond);
        visit("BoxOfDiamond", r.BoxOfDiamond);
        visit("FineBoxOfDiamond", r.FineBoxOfDiamond);
        visit("EpicOfDiamond", r.EpicOfDiamond);
        visit("GunslingerRecruitGold", r.GunslingerRecruitGold);
        visit("GunslingerRecruitDiamond", r.GunslingerRecruitDiamond);
        visit("VipMemberGold", r.VipMemberGold);
        visit("VipMemberDiamond", r.VipMemberDiamond);
        visit("PriceBoxOfGoldPack", r.PriceBoxOfGoldPack);
        visit("PriceBigBoxOfGoldPack", r.PriceBigBoxOfGoldPack);
        visit("PriceLargeBoxOfGoldPack", r.PriceLargeBoxOfGoldPack);
    }
    // The coin boxes are bought with diamonds: a price of 0 would give them away.
    static bool Check(const IAPShopConfig& r) {
        return r.PriceBoxOfGoldPack > 0 && r.PriceBigBoxOfGoldPack > 0 && r.PriceLargeBoxOfGoldPack > 0;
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

// Key "FirebaseConfig": whether the push-messaging token is logged (masked)
// once the records are in.
struct FirebaseConfig {
    bool LogFirebaseMessagingToken = false;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("LogFirebaseMessagingToken", r.LogFirebaseMessagingToken);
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
