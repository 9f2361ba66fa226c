#pragma once
// Ids of the game's event bus, with the names its log lines print. The ids
// are one list of (name, value) pairs that expands into the enum and its
// names (EnumTable.h), so the two cannot drift.
#include <string_view>

#include "framework/core/EnumTable.h"

#define EVENT_ID_MEMBERS(X) \
    X(StartGame, 0) \
    X(PauseGame, 1) \
    X(ContinueGame, 2) \
    X(ChangeSkin, 3) \
    X(SkinClick, 4) \
    X(Win, 5) \
    X(Lose, 6) \
    X(PlayerDead, 7) \
    X(PlayerRevive, 8) \
    X(UpdateData, 9) \
    X(UpdateCoin, 10) \
    X(UpdateSkin, 11) \
    X(WatchAd, 12) \
    X(BannerShowing, 13) \
    X(BuyRemoveAds, 14) \
    X(BuyStarterPack, 15) \
    X(BuySpecial, 16) \
    X(SetMusic, 17) \
    X(SetSound, 18) \
    X(SetVibrate, 19) \
    X(ZombieDead, 20) \
    X(UpdateSetting, 21) \
    X(UpdateBoom, 22) \
    X(UpdatePlayerStats, 23) \
    X(UpdateItem, 24) \
    X(CharacterOrder, 25) \
    X(HideWaypoint, 26) \
    X(UpdateAchievement, 27) \
    X(Tutorial, 28) \
    X(ShowPopupMuteAudioGameplay, 29) \
    X(ClosePopupUnMuteAudioGameplay, 30) \
    X(ChangeAudioFollowPopup, 31) \
    X(BuyRamboPack, 32) \
    X(BuyWeaponPack, 33) \
    X(BuyBillionarePack, 34) \
    X(LevelBonusTimeup, 35) \
    X(UnlockCharacterInShopIAP, 36) \
    X(ChangeSkinIngame, 37) \
    X(RewardAds, 38)
enum class EventID { EVENT_ID_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<EventID> {
    using Enum = EventID;
    static constexpr EnumEntry<Enum> entries[] = {EVENT_ID_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<EventID>() && EnumIsUnique<EventID>());

inline constexpr int kEventIDCount = static_cast<int>(EnumCount<EventID>());

// The id's name ("RewardAds"); the number as text for a value outside the list.
std::string_view EventIDName(EventID id);
