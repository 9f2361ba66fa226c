#pragma once
// The home view: what the play scene shows between battles, inside the
// battle menu's home content ("Prefabs/UI/MainUI/HomeView", built by
// HomePopupTemplate.h). It carries the play button, the hero button and the
// buy-next-hero button, the world row, the limited-offer button with its
// countdown, and one button per popup of the meta game; the view's template
// binds the buttons to the operations below (no other code calls them).
//
// First show (OnFirstFrame, once per load of the play scene that shows the
// home content), in this order:
//   1. the home part of the select-skin tutorial (CheckSelectSkinTutorial);
//   2. the rescued-hero offer "Popup/NewCharacterPopup", when the battle
//      left that news (newCharacterAvailable, cleared when it opens);
//   3. else the new-skin offer "Popup/NewSkinPopup" for the news newSkin
//      (cleared when it opens): so after a battle with both only the hero
//      offer opens, and the skin news waits for the next first show;
//   4. unless step 2 or 3 opened one: the lottery "Popup/LotteryPopup" on a
//      lottery level (the remote LotteryConfig.LevelShowLottery lists the
//      level index) not yet offered (GameData::LevelShowLottery below it,
//      then set to it);
//   5. unless the tutorial, step 2 or step 3 showed something: the daily
//      reward "Popup/DailyRewardPopup" 0.5 s later (scaled time), from the
//      level index 4 on, when the daily gift is due by the same rule as the
//      battle menu's (GameplayMenu::IsDailyRewardDue: none claimed yet, or
//      fewer than seven and another local calendar day than the last claim);
//   6. the buy-next-hero button (CheckButtonUnlockCharacter);
//   7. the play caption: the level title (GameplayMenu::LevelTitle);
//   8. the play button's effect every 5 s of scaled time, the first after 5 s.
// A popup whose template is missing is not opened: a warning, and its news
// or its lottery level is kept for a later show.
//
// Limited offer (CheckTimeEvent, on every show and on each of the four
// pack-bought events): the four limited packs (starter, Rambo recruit,
// weapon support, billionaire) are on offer for IAPConfig.TimeResetEvent
// hours from the first show of the home view in this save (GameData's
// TimeEvent, the UTC start as "yyyy-MM-dd HH:mm:ss"; a text that does not
// parse counts as none, which starts the offer now). `timeRemaining` is the
// seconds left; the countdown sequence "TimeCountDownEvent" runs one step a
// second of real time while the view is shown: the time left ("hh:mm:ss") to
// the limited-offer button (StarterPackButtonController), the starter-pack
// popup and the store screen (a bought pack there shows "SOLD"); at 0 the
// button reads "Closed" and hides and the store's packs close. With all four
// packs bought the countdown stops at once and the button is gone.
//
// World row: "WORLD n" (n the level index); the next button is interactable
// only while the level index is below GameData::LevelUnlocked, so no level
// can be skipped; the previous one while the index is above 1. One switch
// per view: the level index moves by one and the scene reloads on the home
// content (GameplayMenu::isHome, SceneLoadManager::LoadSceneHome).
//
// Play starts the level in the current scene (GameplayMenu::Play): reloading
// the scene first would land on the home content again on every fifth level.
//
// Main thread only. The countdown waits on real time; the daily popup's
// delay and the play effect on scaled time.
#include <string>
#include <string_view>

#include "battle/HomePopupNews.h"
#include "engine/DateTime.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

class StarterPackButtonController;

class HomePopup : public SingletonBehaviour<HomePopup>, public HomePopupNews {
public:
    static constexpr const char* kTimeCountDownEvent = "TimeCountDownEvent";
    static constexpr const char* kShowDaily = "ShowDaily";
    static constexpr const char* kShowFXButtonPlay = "ShowFXButtonPlay";
    static constexpr double kDailyDelay = 0.5;      // scaled seconds
    static constexpr double kFxPeriod = 5;          // scaled seconds
    static constexpr double kCountdownStep = 1;     // real seconds
    static constexpr int kDailyFromLevel = 4;       // level index
    static constexpr const char* kFxAnimation = "fx";
    static constexpr const char* kClosedText = "Closed";
    static constexpr int kTutorialSortingOrder = 70;

    // ---- set by the template ---------------------------------------------
    engine::Ref<engine::GameObject> starterPackBtn;
    engine::Ref<engine::GameObject> worldObject;
    engine::Ref<engine::Button> nextWorldBtn;
    engine::Ref<engine::Button> preWorldBtn;
    engine::Ref<engine::Image> nextWorldDisplayImage;
    engine::Ref<engine::Image> preWorldDisplayImage;
    std::string arrowAvailable;
    std::string arrowNotAvailable;
    engine::Ref<engine::Text> worldText;
    engine::Ref<engine::Button> unlockCharacterButton;
    engine::Ref<engine::Text> diamondPriceUnlockCharacterText;
    engine::Ref<engine::Text> levelBtnPlayText;
    engine::Ref<engine::SkeletonGraphic> fxButtonPlaySkeleton;
    engine::Ref<engine::Button> characterButton;
    engine::Ref<engine::GameObject> tutSelectSkinObject;

    // ---- run time ---------------------------------------------------------
    bool canChangeWorld = true;
    // Seconds left of the limited offer (see the header comment).
    float timeRemaining = 0;
    bool isShowSelectSkinHome = false;
    bool isShowNewCharacterPopup = false;
    bool isShowNewSkinPopup = false;

    // Listeners (the four pack-bought events: CheckTimeEvent;
    // UpdatePlayerStats: CheckButtonUnlockCharacter), the world row, then
    // CheckTimeEvent.
    void OnShow() override;
    // Removes the listeners.
    void OnHide() override;
    // The first-show sequence (header comment).
    void OnFirstFrame() override;

    // ---- the view's buttons --------------------------------------------------
    void Play();
    // Ends the home skin tutorial when it shows; GameData::CharacterType =
    // position (in the roster order); "Popup/CharacterPopup".
    void CharacterBtnClick(int position);
    // Buys the next hero for diamonds: too few opens the store on its
    // diamond page ({2}) and takes nothing; otherwise the price is taken,
    // the hero owned and placed on the home battlefield, its achievements
    // counted, `UpdateData` and `UpdatePlayerStats` posted, the sound
    // "Yeah" played and "user_diamond_skin_purchase" sent {"pack_id": the
    // name of its first skin, "level": the level index}. Nothing when no
    // hero can be bought.
    void ButtonUnlockCharacterClick();
    // "Popup/IAPShopPopup" on its limited-pack page ({0}).
    void StarterPackBtnClick();
    // "Popup/IAPShopPopup" on the page it showed last.
    void ShopIAPClick();
    void ShopItemIngameButtonClick();
    void AchievementButtonClick();
    void PersonalButtonClick();
    void ShowDaily();
    void OnSpinClick();
    void SelectLevelClick();
    void DecorClick();
    void BossListBtnClick();
    // The world row's buttons (header comment); a switch the row does not
    // allow does nothing.
    void SelectWorld(bool isNext);

    // ---- the steps --------------------------------------------------------------
    void CheckSelectSkinTutorial();
    void CheckShowNewCharacterPopup();
    void CheckShowNewSkinPopup();
    void CheckShowLotteryPopup();
    void CheckShowDaily();
    // Price text and button shown while a hero can be bought, else hidden.
    void CheckButtonUnlockCharacter();
    void CheckButtonSelectWorld();
    // Plays "fx" once on the play button's effect.
    void ShowFXButtonPlay();
    virtual void CheckTimeEvent();
    // Starts the offer now: TimeEvent = now (UTC), the full time left,
    // `UpdateData` posted, the countdown started.
    virtual void RestartTimeEvent();
    // One step of the countdown (header comment).
    virtual engine::Sequence TimeCountDownEvent();

    // The seconds left of the limited offer: the shown view's own count;
    // without one, computed from the save (the full offer when it has not
    // started yet). The store screen reads it.
    static float OfferTimeRemaining();
    // The seconds left at `nowUtc` of an offer that started at `timeEvent`
    // (none or unreadable: not started, the full offer).
    static float OfferTimeRemaining(const std::string& timeEvent, engine::DateTime nowUtc);
    // The whole offer in seconds (IAPConfig.TimeResetEvent hours).
    static float OfferSeconds();

    // Opens a popup of the meta game: none, with a warning, when it has no
    // template.
    static BaseUIMenu* OpenPopup(std::string_view identifier, const InitParams& params = {});

private:
    // The limited-offer button's countdown: the scene's, else the view's own.
    StarterPackButtonController* ButtonCountdown() const;
    void EndSelectSkinTutorial();
    void StartCountdown();
    void WriteCountdown(const std::string& text);
    void CloseOffer();

    bool listening_ = false;
    engine::Ref<engine::Canvas> tutorialCanvas_;
};
