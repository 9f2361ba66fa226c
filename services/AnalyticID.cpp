#include "services/AnalyticID.h"

#include <array>

#include "services/API.h"
#include "services/BrelvoSettings.h"

namespace {

constexpr std::array<std::string_view, 6> kAdsTypeNames{
    "none", "banner", "interstitial", "rewarded", "iap", "app_open",
};
constexpr std::array<std::string_view, 13> kMonetizationStateNames{
    "none", "click",        "loaded", "completed", "pending", "load_failed",  "show_failed",
    "deny", "show_success", "close",  "failed",    "request", "show_request",
};
constexpr std::array<std::string_view, 23> kLocationTrackingNames{
    "none",
    "GetCoinAds",
    "GetDiamiondAds",
    "BackHome",
    "SkipLevel",
    "GetItemAdsIngame",
    "GetItemBooster",
    "Lose",
    "X2RewardLosePopup",
    "X2DailyReward",
    "NewCharacterPopup",
    "LotteryOpenBoxAds",
    "GetItemBoosterAfterMission",
    "Revive",
    "SpinAds",
    "X2SpinReward",
    "GetAdsPersonal",
    "UpgradeCharacterAds",
    "NewCharacterHome",
    "GetSkinCharacterPopup",
    "TryCharacter",
    "Win",
    "X2RewardWinPopup",
};
constexpr std::array<std::string_view, 22> kScreenIDNames{
    "UI_home",
    "Popup_settings",
    "Popup_spin",
    "Popup_daily_reward",
    "Popup_start_world_roll_item",
    "Popup_roll_item_choose_one",
    "Popup_task_complete",
    "Popup_revive",
    "Popup_lose",
    "Popup_win",
    "UI_Play",
    "UI_Loadout",
    "UI_Shop",
    "Popup_achievement",
    "Pup_buy_itemingame",
    "UI_ShopItem",
    "Popup_starter_pack",
    "NewCharacterPopup",
    "Popup_lottery",
    "Popup_try_character",
    "Popup_personal",
    "UI_Spin",
};
constexpr std::array<std::string_view, 68> kButtonIDNames{
    "Button_play",
    "Button_levelup",
    "Button_settings",
    "Button_getmore_gold",
    "Button_getmore_diamond",
    "Button_no_ads",
    "Button_sound",
    "Button_music",
    "Button_vibration",
    "Button_home",
    "Button_restoreiap",
    "Button_exit_spin",
    "Button_spin",
    "Button_ad_spin",
    "Button_x2_reward",
    "Button_no_thanks",
    "Button_info",
    "Button_get_items",
    "Button_exit",
    "Button_choose_booster",
    "Button_get_it",
    "Button_continue",
    "Button_ad_revive",
    "Button_no",
    "thanks",
    "Button_upgrade",
    "Button_ads_rewards",
    "Button_Get_reward",
    "Button_Nothanks",
    "Button_Mission",
    "Button_healthpack",
    "Button_missile",
    "Button_levelup_gold",
    "Button_levelpup_diamond",
    "Button_unlock_skin_gold",
    "Button_unlock_skin_ads",
    "Button_unlock_skin_diamond",
    "Button_unlock_char_gold",
    "Button_unlock_char_diamond",
    "Button_purchase_diamond",
    "Button_purchase_ad_reward",
    "Button_close",
    "Button_use_coin",
    "Button_use_ads",
    "Button_buy_starterpack",
    "Button_shop",
    "Button_shopitem",
    "Button_loadout",
    "Button_starterpack",
    "Button_achievement",
    "Button_item1",
    "Button_item2",
    "Button_item3",
    "Button_subinfor",
    "Button_ads_pack",
    "Button_gold_ads",
    "Button_diamond_ads",
    "Button_buy_sub",
    "Button_select_skin",
    "Button_quick_upgrade_ads",
    "Button_levelup_ads",
    "Button_getmore_gold_with_diamond",
    "Button_itempack",
    "Button_unlock_character",
    "Button_open_free",
    "Button_open_ads",
    "Button_try",
    "Button_personal",
};
constexpr std::array<std::string_view, 3> kGameEconomyStateNames{
    "none",
    "spend",
    "earn",
};
constexpr std::array<std::string_view, 9> kGameItemStateNames{
    "none", "unlock", "trying", "select", "preview", "use", "spend", "earn", "unlimited",
};
constexpr std::array<std::string_view, 1> kGameModeNameNames{
    "none",
};
constexpr std::array<std::string_view, 4> kGamePlayEventNames{
    "none",
    "game_start",
    "game_playing",
    "game_end",
};
constexpr std::array<std::string_view, 6> kGamePlayParamNames{
    "none", "level", "mode", "map", "location", "state",
};
constexpr std::array<std::string_view, 3> kUseBehaviourStateNames{
    "none",
    "app_quit",
    "uninstall",
};

template <class Enum, size_t N>
std::string NameOf(Enum value, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<size_t>(value);
    return i < N ? std::string(names[i]) : std::to_string(static_cast<int>(value));
}

}  // namespace

std::string AnalyticID::Name(AdsType value) { return NameOf(value, kAdsTypeNames); }
std::string AnalyticID::Name(MonetizationState value) { return NameOf(value, kMonetizationStateNames); }
std::string AnalyticID::Name(LocationTracking value) { return NameOf(value, kLocationTrackingNames); }
std::string AnalyticID::Name(ScreenID value) { return NameOf(value, kScreenIDNames); }
std::string AnalyticID::Name(ButtonID value) { return NameOf(value, kButtonIDNames); }
std::string AnalyticID::Name(GameEconomyState value) { return NameOf(value, kGameEconomyStateNames); }
std::string AnalyticID::Name(GameItemState value) { return NameOf(value, kGameItemStateNames); }
std::string AnalyticID::Name(GameModeName value) { return NameOf(value, kGameModeNameNames); }
std::string AnalyticID::Name(GamePlayEvent value) { return NameOf(value, kGamePlayEventNames); }
std::string AnalyticID::Name(GamePlayParam value) { return NameOf(value, kGamePlayParamNames); }
std::string AnalyticID::Name(UseBehaviourState value) { return NameOf(value, kUseBehaviourStateNames); }

std::string AnalyticID::AdjustEventToken::Get(std::string_view name) {
    // Read at each use: the facade loads the settings asset once.
    const BrelvoSettings* settings = API::Instance()->GetBrelvoSettings(/*logName=*/false);
    if (!settings) return {};
    auto it = settings->adjustEventTokens.find(std::string(name));
    return it == settings->adjustEventTokens.end() ? std::string() : it->second;
}

std::string AnalyticID::AdjustEventToken::first_open() { return Get("first_open"); }
std::string AnalyticID::AdjustEventToken::inter_click() { return Get("inter_click"); }
std::string AnalyticID::AdjustEventToken::inter_impression() { return Get("inter_impression"); }
std::string AnalyticID::AdjustEventToken::reward_click() { return Get("reward_click"); }
std::string AnalyticID::AdjustEventToken::reward_completed() { return Get("reward_completed"); }
std::string AnalyticID::AdjustEventToken::reward_impression() { return Get("reward_impression"); }
