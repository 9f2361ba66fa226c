#pragma once
// The ids that analytics events carry: screens, buttons, ad placements, ad
// kinds and ad states, and the attribution event tokens. Every value is sent
// by its name (`AnalyticID::Name`), exactly as written here, misspellings
// included: the dashboards key on these texts.
#include <string>
#include <string_view>

struct AnalyticID {
    AnalyticID() = delete;

    enum class AdsType {
        none = 0,
        banner = 1,
        interstitial = 2,
        rewarded = 3,
        iap = 4,
        app_open = 5,
    };
    enum class MonetizationState {
        none = 0,
        click = 1,
        loaded = 2,
        completed = 3,
        pending = 4,
        load_failed = 5,
        show_failed = 6,
        deny = 7,
        show_success = 8,
        close = 9,
        failed = 10,
        request = 11,
        show_request = 12,
    };
    enum class LocationTracking {
        none = 0,
        GetCoinAds = 1,
        GetDiamiondAds = 2,
        BackHome = 3,
        SkipLevel = 4,
        GetItemAdsIngame = 5,
        GetItemBooster = 6,
        Lose = 7,
        X2RewardLosePopup = 8,
        X2DailyReward = 9,
        NewCharacterPopup = 10,
        LotteryOpenBoxAds = 11,
        GetItemBoosterAfterMission = 12,
        Revive = 13,
        SpinAds = 14,
        X2SpinReward = 15,
        GetAdsPersonal = 16,
        UpgradeCharacterAds = 17,
        NewCharacterHome = 18,
        GetSkinCharacterPopup = 19,
        TryCharacter = 20,
        Win = 21,
        X2RewardWinPopup = 22,
    };
    enum class ScreenID {
        UI_home = 0,
        Popup_settings = 1,
        Popup_spin = 2,
        Popup_daily_reward = 3,
        Popup_start_world_roll_item = 4,
        Popup_roll_item_choose_one = 5,
        Popup_task_complete = 6,
        Popup_revive = 7,
        Popup_lose = 8,
        Popup_win = 9,
        UI_Play = 10,
        UI_Loadout = 11,
        UI_Shop = 12,
        Popup_achievement = 13,
        Pup_buy_itemingame = 14,
        UI_ShopItem = 15,
        Popup_starter_pack = 16,
        NewCharacterPopup = 17,
        Popup_lottery = 18,
        Popup_try_character = 19,
        Popup_personal = 20,
        UI_Spin = 21,
    };
    enum class ButtonID {
        Button_play = 0,
        Button_levelup = 1,
        Button_settings = 2,
        Button_getmore_gold = 3,
        Button_getmore_diamond = 4,
        Button_no_ads = 5,
        Button_sound = 6,
        Button_music = 7,
        Button_vibration = 8,
        Button_home = 9,
        Button_restoreiap = 10,
        Button_exit_spin = 11,
        Button_spin = 12,
        Button_ad_spin = 13,
        Button_x2_reward = 14,
        Button_no_thanks = 15,
        Button_info = 16,
        Button_get_items = 17,
        Button_exit = 18,
        Button_choose_booster = 19,
        Button_get_it = 20,
        Button_continue = 21,
        Button_ad_revive = 22,
        Button_no = 23,
        thanks = 24,
        Button_upgrade = 25,
        Button_ads_rewards = 26,
        Button_Get_reward = 27,
        Button_Nothanks = 28,
        Button_Mission = 29,
        Button_healthpack = 30,
        Button_missile = 31,
        Button_levelup_gold = 32,
        Button_levelpup_diamond = 33,
        Button_unlock_skin_gold = 34,
        Button_unlock_skin_ads = 35,
        Button_unlock_skin_diamond = 36,
        Button_unlock_char_gold = 37,
        Button_unlock_char_diamond = 38,
        Button_purchase_diamond = 39,
        Button_purchase_ad_reward = 40,
        Button_close = 41,
        Button_use_coin = 42,
        Button_use_ads = 43,
        Button_buy_starterpack = 44,
        Button_shop = 45,
        Button_shopitem = 46,
        Button_loadout = 47,
        Button_starterpack = 48,
        Button_achievement = 49,
        Button_item1 = 50,
        Button_item2 = 51,
        Button_item3 = 52,
        Button_subinfor = 53,
        Button_ads_pack = 54,
        Button_gold_ads = 55,
        Button_diamond_ads = 56,
        Button_buy_sub = 57,
        Button_select_skin = 58,
        Button_quick_upgrade_ads = 59,
        Button_levelup_ads = 60,
        Button_getmore_gold_with_diamond = 61,
        Button_itempack = 62,
        Button_unlock_character = 63,
        Button_open_free = 64,
        Button_open_ads = 65,
        Button_try = 66,
        Button_personal = 67,
    };
    enum class GameEconomyState {
        none = 0,
        spend = 1,
        earn = 2,
    };
    enum class GameItemState {
        none = 0,
        unlock = 1,
        trying = 2,
        select = 3,
        preview = 4,
        use = 5,
        spend = 6,
        earn = 7,
        unlimited = 8,
    };
    enum class GameModeName {
        none = 0,
    };
    enum class GamePlayEvent {
        none = 0,
        game_start = 1,
        game_playing = 2,
        game_end = 3,
    };
    enum class GamePlayParam {
        none = 0,
        level = 1,
        mode = 2,
        map = 3,
        location = 4,
        state = 5,
    };
    enum class UseBehaviourState {
        none = 0,
        app_quit = 1,
        uninstall = 2,
    };

    // The value's name ("rewarded", "Revive"...); the number as text for a
    // value outside the list.
    static std::string Name(AdsType value);
    static std::string Name(MonetizationState value);
    static std::string Name(LocationTracking value);
    static std::string Name(ScreenID value);
    static std::string Name(ButtonID value);
    static std::string Name(GameEconomyState value);
    static std::string Name(GameItemState value);
    static std::string Name(GameModeName value);
    static std::string Name(GamePlayEvent value);
    static std::string Name(GamePlayParam value);
    static std::string Name(UseBehaviourState value);

    static constexpr bool isIOS = false;

    // Attribution event tokens of the game's own events. The values live in
    // the services settings asset ("adjustEventTokens"); an absent one is the
    // empty text.
    struct AdjustEventToken {
        AdjustEventToken() = delete;
        static std::string first_open();
        static std::string inter_click();
        static std::string inter_impression();
        static std::string reward_click();
        static std::string reward_completed();
        static std::string reward_impression();
        // The token stored under `name`.
        static std::string Get(std::string_view name);
    };
};
