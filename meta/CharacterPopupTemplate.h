#pragma once
// The template of the hero roster (CharacterPopup.h), as a code recipe, on
// the 1080 x 1920 reference canvas:
//
//   "Prefabs/UI/Popup/CharacterPopup"   pushed as "Popup/CharacterPopup"
//
//   CharacterPopup          CanvasGroup, Animator (the shared clips), CharacterPopup
//     Dim                   full-screen backdrop, takes the taps beside the panel
//     Panel
//       Title, CloseButton (Close)
//       NameSkin, TitleLevel
//       Preview             the figure (SkeletonGraphic) with the AK extra head,
//                           the witch portal, the upgrade effect;
//                           PrevButton (PreCharater), NextButton (NextCharater)
//       SkinColumn          the skin cells (SwapSkin(skin id)) in a vertical
//                           scroll view, resized by SetLockedScroll
//       Stats               level, health, damage, shooting speed
//       AvailableSkinInfo, NotAvailable, InfoLock (UnlockAt)
//       BuySkin             coin (CoinBuySkin), diamond (DiamonBuySkin), ad (AdsBuySkin)
//       SelectSkin          select (SelectSkinButtonClick), selected
//       BuyCharacter        diamond (DiamondBuyCharacter)
//       Upgrade             coin (CoinUpgrade), diamond (DiamonUpGrade), ad (AdsUpgrade)
//       Locked              over the preview and the upgrade row of a hero not
//                           owned: the lock badge and a cover taking the taps
//       Roster              the ten roster cells in a horizontal scroll view
//       TutorialSelectSkin  the tutorial's overlay with its hands
//     Audio                 the popup's own sound source
//     BlockClick            the click blocker of the open / close animations
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace CharacterPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/CharacterPopup";
// Skin cells in the column: the most skins a hero has.
inline constexpr int kSkinCells = 6;
}  // namespace CharacterPopupTemplate

void RegisterCharacterPopupTemplate(engine::Engine& engine);
