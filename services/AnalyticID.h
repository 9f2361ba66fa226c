/*
 * Defines each id kind once as a macro list and expands that list twice: into a scoped enum inside
 * AnalyticID, and into the EnumTable specialisation from which names are looked up. A new value
 * therefore needs one line in its list. A new kind needs a list, an enum, a Name overload, a table
 * and a uniqueness check. The assertions at the end stop the build when a kind repeats a name or a
 * number.
 */
#pragma once
// The ids that analytics events carry: screens, buttons, ad placements, ad
// kinds and ad states, and the attribution event tokens. Every value is sent
// by its name (`AnalyticID::Name`), exactly as written here, misspellings
// included: the dashboards key on these texts.
#include <string>
#include <string_view>

#include "framework/core/EnumTable.h"

// Each id kind is one list of (name, value) pairs, expanded into the enum
// and into its name table (see EnumTable.h).
#define ANALYTIC_ID_ADS_TYPE_MEMBERS(X) \
    X(none, 0) \
    X(banner, 1) \
    X(interstitial, 2) \
    X(rewarded, 3) \
    X(iap, 4) \
    X(app_open, 5)
// AdsManager's handlers send click, completed, load_failed, show_failed, show_success and close;
// completed marks the reward event, not the end of the ad, which is close. The plain failed is a
// separate text from the load and show failures.
#define ANALYTIC_ID_MONETIZATION_STATE_MEMBERS(X) \
    X(none, 0) \
    X(click, 1) \
    X(loaded, 2) \
    X(completed, 3) \
    X(pending, 4) \
    X(load_failed, 5) \
    X(show_failed, 6) \
    X(deny, 7) \
    X(show_success, 8) \
    X(close, 9) \
    X(failed, 10) \
    X(request, 11) \
    X(show_request, 12)
// AdsManager starts with none as the placement of its three ad kinds. Since the member's name is
// what gets sent, renaming one changes the reported text, while changing its number does not.
#define ANALYTIC_ID_LOCATION_TRACKING_MEMBERS(X) \
    X(none, 0) \
    X(GetCoinAds, 1) \
    X(GetDiamiondAds, 2) \
    X(BackHome, 3) \
    X(SkipLevel, 4) \
    X(GetItemAdsIngame, 5) \
    X(GetItemBooster, 6) \
    X(Lose, 7) \
    X(X2RewardLosePopup, 8) \
    X(X2DailyReward, 9) \
    X(NewCharacterPopup, 10) \
    X(LotteryOpenBoxAds, 11) \
    X(GetItemBoosterAfterMission, 12) \
    X(Revive, 13) \
    X(SpinAds, 14) \
    X(X2SpinReward, 15) \
    X(GetAdsPersonal, 16) \
    X(UpgradeCharacterAds, 17) \
    X(NewCharacterHome, 18) \
    X(GetSkinCharacterPopup, 19) \
    X(TryCharacter, 20) \
    X(Win, 21) \
    X(X2RewardWinPopup, 22)
// There is no none here: 0 is UI_home, so a zero-initialised ScreenID reports a real screen.
// NewCharacterPopup is also an ad placement, with 17 here and 10 there; the scoped enums keep the
// two apart.
#define ANALYTIC_ID_SCREEN_ID_MEMBERS(X) \
    X(UI_home, 0) \
    X(Popup_settings, 1) \
    X(Popup_spin, 2) \
    X(Popup_daily_reward, 3) \
    X(Popup_start_world_roll_item, 4) \
    X(Popup_roll_item_choose_one, 5) \
    X(Popup_task_complete, 6) \
    X(Popup_revive, 7) \
    X(Popup_lose, 8) \
    X(Popup_win, 9) \
    X(UI_Play, 10) \
    X(UI_Loadout, 11) \
    X(UI_Shop, 12) \
    X(Popup_achievement, 13) \
    X(Pup_buy_itemingame, 14) \
    X(UI_ShopItem, 15) \
    X(Popup_starter_pack, 16) \
    X(NewCharacterPopup, 17) \
    X(Popup_lottery, 18) \
    X(Popup_try_character, 19) \
    X(Popup_personal, 20) \
    X(UI_Spin, 21)
// As with the screens, 0 is a real id, Button_play. Some names differ only slightly and are still
// separate ids with separate texts: Button_no_thanks is 15 and Button_Nothanks is 28. The member
// thanks has no prefix and is sent as just that word.
#define ANALYTIC_ID_BUTTON_ID_MEMBERS(X) \
    X(Button_play, 0) \
    X(Button_levelup, 1) \
    X(Button_settings, 2) \
    X(Button_getmore_gold, 3) \
    X(Button_getmore_diamond, 4) \
    X(Button_no_ads, 5) \
    X(Button_sound, 6) \
    X(Button_music, 7) \
    X(Button_vibration, 8) \
    X(Button_home, 9) \
    X(Button_restoreiap, 10) \
    X(Button_exit_spin, 11) \
    X(Button_spin, 12) \
    X(Button_ad_spin, 13) \
    X(Button_x2_reward, 14) \
    X(Button_no_thanks, 15) \
    X(Button_info, 16) \
    X(Button_get_items, 17) \
    X(Button_exit, 18) \
    X(Button_choose_booster, 19) \
    X(Button_get_it, 20) \
    X(Button_continue, 21) \
    X(Button_ad_revive, 22) \
    X(Button_no, 23) \
    X(thanks, 24) \
    X(Button_upgrade, 25) \
    X(Button_ads_rewards, 26) \
    X(Button_Get_reward, 27) \
    X(Button_Nothanks, 28) \
    X(Button_Mission, 29) \
    X(Button_healthpack, 30) \
    X(Button_missile, 31) \
    X(Button_levelup_gold, 32) \
    X(Button_levelpup_diamond, 33) \
    X(Button_unlock_skin_gold, 34) \
    X(Button_unlock_skin_ads, 35) \
    X(Button_unlock_skin_diamond, 36) \
    X(Button_unlock_char_gold, 37) \
    X(Button_unlock_char_diamond, 38) \
    X(Button_purchase_diamond, 39) \
    X(Button_purchase_ad_reward, 40) \
    X(Button_close, 41) \
    X(Button_use_coin, 42) \
    X(Button_use_ads, 43) \
    X(Button_buy_starterpack, 44) \
    X(Button_shop, 45) \
    X(Button_shopitem, 46) \
    X(Button_loadout, 47) \
    X(Button_starterpack, 48) \
    X(Button_achievement, 49) \
    X(Button_item1, 50) \
    X(Button_item2, 51) \
    X(Button_item3, 52) \
    X(Button_subinfor, 53) \
    X(Button_ads_pack, 54) \
    X(Button_gold_ads, 55) \
    X(Button_diamond_ads, 56) \
    X(Button_buy_sub, 57) \
    X(Button_select_skin, 58) \
    X(Button_quick_upgrade_ads, 59) \
    X(Button_levelup_ads, 60) \
    X(Button_getmore_gold_with_diamond, 61) \
    X(Button_itempack, 62) \
    X(Button_unlock_character, 63) \
    X(Button_open_free, 64) \
    X(Button_open_ads, 65) \
    X(Button_try, 66) \
    X(Button_personal, 67)
// spend and earn also exist in GameItemState under other numbers. A cast between the two kinds
// changes the meaning: earn is 2 here, and 2 there is trying.
#define ANALYTIC_ID_GAME_ECONOMY_STATE_MEMBERS(X) \
    X(none, 0) \
    X(spend, 1) \
    X(earn, 2)
// earn and spend give the same text here as in GameEconomyState, so the text alone does not tell
// which kind a value came from.
#define ANALYTIC_ID_GAME_ITEM_STATE_MEMBERS(X) \
    X(none, 0) \
    X(unlock, 1) \
    X(trying, 2) \
    X(select, 3) \
    X(preview, 4) \
    X(use, 5) \
    X(spend, 6) \
    X(earn, 7) \
    X(unlimited, 8)
// A list with a single member still goes through the same enum, table and Name path as the others.
// To add a mode, end the line before it with a backslash, since the whole list is one macro
// definition.
#define ANALYTIC_ID_GAME_MODE_NAME_MEMBERS(X) \
    X(none, 0)
#define ANALYTIC_ID_GAME_PLAY_EVENT_MEMBERS(X) \
    X(none, 0) \
    X(game_start, 1) \
    X(game_playing, 2) \
    X(game_end, 3)
// Short words such as map can serve as members because the enum is scoped: the value is reached as
// GamePlayParam::map and does not clash with other names.
#define ANALYTIC_ID_GAME_PLAY_PARAM_MEMBERS(X) \
    X(none, 0) \
    X(level, 1) \
    X(mode, 2) \
    X(map, 3) \
    X(location, 4) \
    X(state, 5)
#define ANALYTIC_ID_USE_BEHAVIOUR_STATE_MEMBERS(X) \
    X(none, 0) \
    X(app_quit, 1) \
    X(uninstall, 2)

// Groups the id kinds and is not meant to be created, hence the deleted constructor. Unlike a
// namespace, a struct cannot be reopened elsewhere, so a new kind has to be added in here.
struct AnalyticID {
    AnalyticID() = delete;

    // The list receives ENUM_TABLE_MEMBER as its X and applies it to each pair, so X(banner, 1)
    // becomes the enumerator banner with the value 1. Scoped enums let several kinds have their
    // own none.
    enum class AdsType { ANALYTIC_ID_ADS_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class MonetizationState { ANALYTIC_ID_MONETIZATION_STATE_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class LocationTracking { ANALYTIC_ID_LOCATION_TRACKING_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class ScreenID { ANALYTIC_ID_SCREEN_ID_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class ButtonID { ANALYTIC_ID_BUTTON_ID_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class GameEconomyState { ANALYTIC_ID_GAME_ECONOMY_STATE_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class GameItemState { ANALYTIC_ID_GAME_ITEM_STATE_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class GameModeName { ANALYTIC_ID_GAME_MODE_NAME_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class GamePlayEvent { ANALYTIC_ID_GAME_PLAY_EVENT_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class GamePlayParam { ANALYTIC_ID_GAME_PLAY_PARAM_MEMBERS(ENUM_TABLE_MEMBER) };
    enum class UseBehaviourState { ANALYTIC_ID_USE_BEHAVIOUR_STATE_MEMBERS(ENUM_TABLE_MEMBER) };

    // The value's name ("rewarded", "Revive"...); the number as text for a
    // value outside the list.
    static std::string Name(AdsType value);
    // One overload for each kind, so the static type decides the table: ScreenID 0 gives "UI_home"
    // and ButtonID 0 gives "Button_play". A plain int matches no overload, because scoped enums do
    // not convert implicitly.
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

    // A compile-time constant, so code that tests it with if constexpr is settled during the
    // build.
    static constexpr bool isIOS = false;

    // Attribution event tokens of the game's own events. The values live in
    // the services settings asset ("adjustEventTokens"); an absent one is the
    // empty text.
    struct AdjustEventToken {
        AdjustEventToken() = delete;
        // These are functions and not constants because the tokens are known only once the
        // settings are loaded. Each returns its own copy of the text.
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

// The specialisations stand outside AnalyticID because EnumTable is a template of the enclosing
// scope. They have to come after the enums they name and before the first use of the table, which
// here is the assertions below.
template <>
struct EnumTable<AnalyticID::AdsType> {
    using Enum = AnalyticID::AdsType;
    // The second expansion of the same list: X(rewarded, 3) becomes an entry that ties the name to
    // the value. The array takes its length from the list, so there is no count to keep in step.
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_ADS_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::MonetizationState> {
    using Enum = AnalyticID::MonetizationState;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_MONETIZATION_STATE_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::LocationTracking> {
    using Enum = AnalyticID::LocationTracking;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_LOCATION_TRACKING_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::ScreenID> {
    using Enum = AnalyticID::ScreenID;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_SCREEN_ID_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::ButtonID> {
    using Enum = AnalyticID::ButtonID;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_BUTTON_ID_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::GameEconomyState> {
    using Enum = AnalyticID::GameEconomyState;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_GAME_ECONOMY_STATE_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::GameItemState> {
    using Enum = AnalyticID::GameItemState;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_GAME_ITEM_STATE_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::GameModeName> {
    using Enum = AnalyticID::GameModeName;
    // An array cannot be empty, so this table relies on the list keeping at least one member.
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_GAME_MODE_NAME_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::GamePlayEvent> {
    using Enum = AnalyticID::GamePlayEvent;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_GAME_PLAY_EVENT_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::GamePlayParam> {
    using Enum = AnalyticID::GamePlayParam;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_GAME_PLAY_PARAM_MEMBERS(ENUM_TABLE_ENTRY)};
};
template <>
struct EnumTable<AnalyticID::UseBehaviourState> {
    using Enum = AnalyticID::UseBehaviourState;
    static constexpr EnumEntry<Enum> entries[] = {ANALYTIC_ID_USE_BEHAVIOUR_STATE_MEMBERS(ENUM_TABLE_ENTRY)};
};

// Names and values are unique within each kind.
static_assert(EnumIsUnique<AnalyticID::AdsType>());
// C++ accepts two enumerators with one number, such as a new X(closed, 9) beside X(close, 9). A
// lookup by value could not tell them apart, so the build stops here instead. The check works
// within one kind; none may appear in several.
static_assert(EnumIsUnique<AnalyticID::MonetizationState>());
static_assert(EnumIsUnique<AnalyticID::LocationTracking>());
static_assert(EnumIsUnique<AnalyticID::ScreenID>());
static_assert(EnumIsUnique<AnalyticID::ButtonID>());
static_assert(EnumIsUnique<AnalyticID::GameEconomyState>());
static_assert(EnumIsUnique<AnalyticID::GameItemState>());
static_assert(EnumIsUnique<AnalyticID::GameModeName>());
static_assert(EnumIsUnique<AnalyticID::GamePlayEvent>());
static_assert(EnumIsUnique<AnalyticID::GamePlayParam>());
// A kind without such a line still compiles, but a repeated number in it would go unnoticed.
static_assert(EnumIsUnique<AnalyticID::UseBehaviourState>());
