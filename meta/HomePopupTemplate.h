#pragma once
// The template of the home view (HomePopup.h) and its top bar
// (CurrencyUIManager.h), as a code recipe, built by the battle menu into its
// home content (GameplayMenuTemplate::kHomeViewPath):
//
//   "Prefabs/UI/MainUI/HomeView"
//
//   HomeView                  HomePopup (stretched over the home content)
//     TopBar                  CurrencyUIManager: CoinButton, DiamondButton
//                             (over the scene's balance counters, which
//                             draw on top of them), SettingButton
//     WorldRow                PrevWorldButton, WorldText, NextWorldButton
//     LeftColumn              StoreButton, ItemShopButton, AchievementButton,
//                             DailyButton, SpinButton
//     RightColumn             StarterPackButton (StarterPackButtonController,
//                             its countdown "Time"), PersonalButton,
//                             BossListButton, DecorButton, SelectLevelButton
//     BottomRow               CharacterButton (the roster), PlayButton
//                             ("LEVEL n", its effect "PlayFx" behind it),
//                             UnlockCharacterButton (a diamond and the price)
//     HeroCards               the empty band of the hero cards: the template
//                             kHeroCardListPath is built into it when
//                             registered
//     TutSelectSkin           the select-skin tutorial's overlay (hidden)
// Every button carries a ButtonSound (the click sound). The middle of the
// screen stays free: the home battlefield's squad shows through it.
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace HomePopupTemplate {
inline constexpr std::string_view kHeroCardListPath = "Prefabs/UI/MainUI/HeroCardList";
// The play button's effect: a UI skeleton with the animation "fx".
inline constexpr std::string_view kPlayFxSkeleton = "UI/PlayButtonFx";
inline constexpr std::string_view kArrowAvailable = "Sprites/UI/ArrowOn";
inline constexpr std::string_view kArrowNotAvailable = "Sprites/UI/ArrowOff";
}  // namespace HomePopupTemplate

void RegisterHomePopupTemplate(engine::Engine& engine);
