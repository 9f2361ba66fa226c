#pragma once
// Ids of the game's event bus, with the names its log lines print.
#include <string_view>

enum class EventID {
    StartGame = 0,
    PauseGame = 1,
    ContinueGame = 2,
    ChangeSkin = 3,
    SkinClick = 4,
    Win = 5,
    Lose = 6,
    PlayerDead = 7,
    PlayerRevive = 8,
    UpdateData = 9,
    UpdateCoin = 10,
    UpdateSkin = 11,
    WatchAd = 12,
    BannerShowing = 13,
    BuyRemoveAds = 14,
    BuyStarterPack = 15,
    BuySpecial = 16,
    SetMusic = 17,
    SetSound = 18,
    SetVibrate = 19,
    ZombieDead = 20,
    UpdateSetting = 21,
    UpdateBoom = 22,
    UpdatePlayerStats = 23,
    UpdateItem = 24,
    CharacterOrder = 25,
    HideWaypoint = 26,
    UpdateAchievement = 27,
    Tutorial = 28,
    ShowPopupMuteAudioGameplay = 29,
    ClosePopupUnMuteAudioGameplay = 30,
    ChangeAudioFollowPopup = 31,
    BuyRamboPack = 32,
    BuyWeaponPack = 33,
    BuyBillionarePack = 34,
    LevelBonusTimeup = 35,
    UnlockCharacterInShopIAP = 36,
    ChangeSkinIngame = 37,
    RewardAds = 38,
};

inline constexpr int kEventIDCount = 39;

// The id's name ("RewardAds"); the number as text for a value outside the list.
std::string_view EventIDName(EventID id);
