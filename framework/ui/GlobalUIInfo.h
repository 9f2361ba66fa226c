/*
 * Gives menus and popups their names as compile-time constants, so the code that pushes one can
 * share a single spelling instead of repeating a literal.
 */
#pragma once
// The identifiers menus are pushed by. Each is a template path relative to
// `UIDefaultPath`, the folder passed to CanvasManager::Init: the template of
// a menu is that folder followed by its identifier.
#include <string_view>

// The members are static views of string literals: no instance is needed, and the text lives as
// long as the program, so a view may be kept without copying. The compiler does not check the
// paths, so an identifier and the name its template is registered under have to change together.
struct GlobalUIInfo {
    // The slash belongs to the folder and the identifiers start without one, so plain joining
    // gives the path: "Prefabs/UI/" and "Popup/WinPopup" make "Prefabs/UI/Popup/WinPopup".
    static constexpr std::string_view UIDefaultPath = "Prefabs/UI/";

    // The subfolder is part of the identifier: "HomeMenu" alone would give a different path.
    static constexpr std::string_view HomeMenu = "MainUI/HomeMenu";
    static constexpr std::string_view GameplayMenu = "MainUI/GameplayMenu";

    static constexpr std::string_view LosePopup = "Popup/LosePopup";
    static constexpr std::string_view WinPopup = "Popup/WinPopup";
    static constexpr std::string_view RevivePopup = "Popup/RevivePopup";
    static constexpr std::string_view DailyRewardPopup = "Popup/DailyRewardPopup";
    static constexpr std::string_view ShopItemIngamePopup = "Popup/ShopItemIngamePopup";
    static constexpr std::string_view SpinPopup = "Popup/SpinPopup";
    static constexpr std::string_view UpgradePopup = "Popup/UpgradePopup";
    static constexpr std::string_view SettingPopup = "Popup/SettingPopup";
    static constexpr std::string_view IAPShopPopup = "Popup/IAPShopPopup";
    static constexpr std::string_view SelectLevelPopup = "Popup/SelectLevelPopup";
    static constexpr std::string_view DecorPopup = "Popup/DecorPopup";
    static constexpr std::string_view CharacterPopup = "Popup/CharacterPopup";
    static constexpr std::string_view StarterPackPopup = "Popup/StarterPackPopup";
    static constexpr std::string_view MissionIngamePopup = "Popup/MissionIngamePopup";
    static constexpr std::string_view BuyItemPopup = "Popup/BuyItemPopup";
    static constexpr std::string_view NewCharacterPopup = "Popup/NewCharacterPopup";
    static constexpr std::string_view NewSkinPopup = "Popup/NewSkinPopup";
    static constexpr std::string_view BoosterItemPopup = "Popup/BoosterItemPopup";
    static constexpr std::string_view SlotMachineBoosterItemPopup = "Popup/SlotMachineBoosterItemPopup";
    static constexpr std::string_view DetailItemPopup = "Popup/DetailItemPopup";
    static constexpr std::string_view AchievementPopup = "Popup/AchievementPopup";
    static constexpr std::string_view BossListPopup = "Popup/BossListPopup";
    static constexpr std::string_view NewUnlockItemPopup = "Popup/NewUnlockItemPopup";
    static constexpr std::string_view LotteryPopup = "Popup/LotteryPopup";
    static constexpr std::string_view TryCharacterPopup = "Popup/TryCharacterPopup";
    static constexpr std::string_view PersonalPopup = "Popup/PersonalPopup";
};
