#pragma once
// The display layer of the play scene: one component on the scene's canvas,
// present while the home content shows and during a battle, reached through
// its singleton accessor. It keeps no progress of its own: everything it
// shows is pushed in through the operations below by the battle state, the
// level director, the rooms, the missions, the bosses, the battle menu, the
// buy-item popup and the settings popup.
//
// It holds the two joysticks, the three use-item buttons (0 Shield, 1
// RocketRain, 2 Shockware or the booster of item slot 3), the bomb counter,
// the room's kill progress and boss icons, the boss banner, the goal
// caption, the mission button, the kill-streak text, the bonus timer, the
// resume countdown panel, the shoot tutorial, the menu buttons' dots and the
// upgrade tutorial's highlight. It lends the battle state its side
// (IBattleDisplay) and the bosses their health gauge and banner
// (IBossHealthDisplay, IBossBattleDisplay) while it lives.
//
// Lifecycle: first frame binds the mission button, disables it, and while
// the control tutorial is not done shows the shoot hint and hides the item
// buttons for the rest of the scene. OnShow listens to UpdateBoom and
// UpdateData and sets up the item buttons, the bomb counter and the dots;
// OnHide stops listening.
//
// All references are set by the display's template (GamePlayUITemplate); a
// missing one is skipped. Main thread only; delays are scaled time unless
// said otherwise.
#include <functional>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleDisplay.h"
#include "battle/BossInfor.h"
#include "combat/BossBattleDisplay.h"
#include "combat/BossHealthDisplay.h"
#include "data/BossConfig.h"
#include "data/ItemIngameData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonBehaviour.h"

class UseItemIngameSlotController;
class EventCallback;

class GamePlayUI : public SingletonBehaviour<GamePlayUI>,
                   public IBattleDisplay,
                   public IBossHealthDisplay,
                   public IBossBattleDisplay {
public:
    static constexpr double kWarningRedSeconds = 1.2;   // "WarningRed" to "WarningText"
    static constexpr double kWarningTextSeconds = 2.0;  // "WarningText" to the callback
    static constexpr float kZombieProgressSpeed = 30;    // fill units a second
    static constexpr double kKillTextSeconds = 5;        // real time
    static constexpr const char* kZombieProgressPrefix = "Kill zombies: ";

    // The two on-screen joysticks; the battle state shows the one the
    // player's setting names and hides the other.
    engine::Ref<engine::Joystick> floatingJoystick_;
    engine::Ref<engine::Joystick> fixedJoystick_;
    // The power bar's fill (optional).
    engine::Ref<engine::Image> characterPowerValue;
    // The booster the third item button serves since SetItemUseSlot3
    // (None while it serves the Shockware).
    ItemIngameType itemTypeSlot3 = ItemIngameType::None;

    // ---- The item buttons and the bomb counter ----
    // The item records; loaded from "ItemIngameData" when unset.
    std::shared_ptr<const ItemIngameData> itemIngameData;
    // Elements 0, 1 and 2 are used.
    std::vector<engine::Ref<UseItemIngameSlotController>> listUseItemIngameSlot;
    // The group holding the item buttons.
    engine::Ref<engine::GameObject> useItemButton;
    engine::Ref<engine::GameObject> iconBoom;
    engine::Ref<engine::Text> txt_ValueBoom;

    // ---- Mission button and tutorials ----
    engine::Ref<engine::Button> missionIngameButton;
    engine::Ref<engine::CanvasGroup> missionIngameCanvasGroup;
    std::function<void()> missionAction;
    // The hand hint on the mission button; its animator has "Hand_Click".
    engine::Ref<engine::GameObject> handMissionTutorial;
    engine::Ref<engine::GameObject> tutorialInforObject;
    engine::Ref<engine::Text> tutorialInforText;
    engine::Ref<engine::GameObject> tutUpgradeObject;
    engine::Ref<engine::GameObject> firstUpgradeItem;
    engine::Ref<engine::ScrollRect> scrollRect;

    // ---- Notification dots ----
    // The personal-offer button's dot.
    engine::Ref<engine::GameObject> giftNotification;
    // 0 spin wheel, 1 shown at random, 2 and 3 achievements (positions up
    // to 32 and from 33).
    std::vector<engine::Ref<engine::GameObject>> buttonNotifications;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnShow() override;
    void OnHide() override;
    void OnRemove() override;

    // Buttons 0, 1, 2 set up with the Shield, RocketRain and Shockware
    // records. Runs at OnShow and from the battle menu's Play.
    void SetItemUseIngame();
    // The first record of that kind in the item data, in array order.
    std::optional<ItemIngameInfo> GetItemIngameInfo(ItemIngameType type);
    // Below 1 bomb the counter hides; else "x<count>".
    void UpdateInfoBoom();
    // Hides the tutorial information panel.
    void ShowZombieProgressAfterTut();
    void SetScore(int) {}
    // Not interactable, alpha 0.3, no action, no hand hint.
    void DisableMissionIngame() override;
    // The action stored, alpha 1, interactable.
    void ActiveMissionIngame(std::function<void()> action);
    void ActiveHandTutorialMission(bool active);
    // true: the mission button draws above a tutorial shade (its own canvas
    // on the "UI" layer at order 70); false: that canvas removed.
    void SetTutMissionButton(bool add);
    // true: the hero list stops scrolling and its first upgrade item draws
    // above the shade; false: scrolling back, the tutorial hidden, the
    // item's own canvas removed.
    void SetTutUpgradeItem(bool isAdd);
    // Pushes "Popup/SettingPopup" with {isPlayingGame}.
    void OpenSettting(bool isPlayingGame);
    // Dot 1 with probability one half, then the achievement dots.
    void RandomNotification();
    // Dot 0: shown when no spin was taken or at most 1 s of the remote
    // "SpinConfig2" period is left.
    void CheckSpinNotif();
    // The personal-offer dot: the same test with the personal offers'
    // period ("PersonalConfig").
    void CheckGiftNotif();
    // Dots 2 and 3: an achieved, unclaimed achievement at a position up to
    // 32 lights dot 2, from 33 dot 3.
    void CheckAchievementNotifi();

    // ---- The room's progress, the kill streak, the bonus timer ----
    // "Kill zombies: k/n"; its first child is the completion tick.
    engine::Ref<engine::Text> KillAllZombieText;
    engine::TweenRef KillAllZombieTextDoAnim;
    engine::Ref<engine::Image> zombieProgressValue;
    std::vector<engine::Ref<engine::Image>> bossProgressImages;
    std::string zombieDefaultSprite;
    engine::Ref<engine::Text> killTextEffect;
    std::vector<std::string> killTextStrings{"UNSTOPPABLE", "GODLIKE", "RAMPAGE", "KILLING SPREE", "MONSTER KILL"};
    bool textKillShowing = false;
    engine::Ref<engine::Text> timeText;
    // The battle-scene menu's level title (GameplayMenu::levelText when the
    // menu has one; this otherwise).
    engine::Ref<engine::Text> levelText;

    // ---- IBattleDisplay ----
    engine::Joystick* fixedJoystick() const override { return fixedJoystick_.get(); }
    engine::Joystick* floatingJoystick() const override { return floatingJoystick_.get(); }
    void SetItemUseSlot3(ItemIngameType type) override;
    // The power bar's fill tweens to countTimePow / totalTime over 1 s, linear.
    void CheckPowTime(int countTimePow, int totalTime) override;
    // When current <= total: the caption and the bar (30 fill units a
    // second); then, when current >= total, the tick, its tween and the
    // sound "MissionCompleteText". A total of 0 shows an empty bar.
    void CheckZombieProgress(int current, int total) override;
    void ActiveZombieProgress(bool) override {}
    // Empty: image 0 shows the default zombie icon; else image i the icon
    // of boss i. Images past the list keep their state; bosses past the
    // images are skipped with an error line.
    void SetUpBossProgress(const std::vector<BossInfor>& bosses) override;
    // Dropped while one shows; else shown with "TextKillFX" for 5 s of real time.
    void ActiveKillTextEffect(const std::string& specialString) override;
    void ActiveUILevelBonus() override;
    void SetTimeText(const std::string& text) override;
    void SetColorTimeText(engine::Color color) override;
    void EffectTimeTextTimeup() override;
    // The level title, then SetLevelInfor.
    void SetLevelText(LevelType type) override;
    // The goal caption: hidden for normal and bonus levels; "Fix the
    // light", "Complete mission", "Save the teamate", "Defeat the boss".
    void SetLevelInfor(LevelType type);

    // ---- IBossBattleDisplay ----
    void HideBossNotifi() override { ActiveBossNotifi(false, nullptr, nullptr); }

    // The resume countdown panel, carrying CountdownContinue; its animation
    // (held by the template) ends in CountdownContinue::Continue.
    engine::Ref<engine::GameObject> countdownPanel;
    // The room's kill progress group.
    engine::Ref<engine::GameObject> zombieProgressObject;
    // The boss banner, with the boss's icon and its health fill.
    engine::Ref<engine::GameObject> bossNotification;
    engine::Ref<engine::Image> bossImage;
    engine::Ref<engine::Image> bossFillImage;
    // The caption of the level's goal; its first child is the completion tick.
    engine::Ref<engine::Text> MissionText;
    // The caption's tween animation (kept for restarts; optional).
    engine::TweenRef MissionTextDoAnim;
    // The shoot tutorial hint.
    engine::Ref<engine::GameObject> shootTutorial;
    // The boss roster: a boss's icon is the `bossIcon` of the entry at the
    // position of its BossType value. Loaded from "BossConfig" when unset.
    std::shared_ptr<const BossConfig> bossConfig;

    // Time scale 0 and the countdown panel shown; the panel's countdown puts
    // the time scale back to 1 and posts ContinueGame when it ends. The
    // buy-item popup and the settings popup opened in battle call it at the
    // end of their closing animation.
    void StartCountdown();
    // The shoot control: the battle state's shoot flag
    // (`ZombieModeManager::isShoot`, which squad members fire by) follows
    // `isClick`; a press also records the control tutorial as done (saved)
    // and hides the shoot hint.
    void ShootButton(bool isClick);
    // The boss gauge's fill = current / total while current <= total;
    // otherwise it stays. Every health refresh of a boss's bar calls it.
    void CheckBossProgress(float current, float total) override;
    // true (the room's form): gauge to 0, the boss's icon, the banner shown,
    // the kill progress hidden, then `WaitBossNotifCallback`: "WarningRed",
    // 1.2 s, "WarningText", 2 s, then `callBack` when given.
    // false (the bosses' form; `boss` and `callBack` may be none): when the
    // banner shows, it hides together with the kill progress; otherwise
    // nothing.
    void ActiveBossNotifi(bool active, const BossInfor* boss, std::function<void()> callBack) override;
    // The tick of the goal caption shown, its tween restarted and the sound
    // "MissionCompleteText". A completed mission and a boss's death call it.
    void CompletedMissionIngame() override;

    // The icon of a boss type ("" when the roster has no entry there).
    std::string BossIcon(BossType type);

private:
    // The shown-or-hidden rule of the spin and gift dots: no saved time, or
    // at most 1 s of `hours` left since it.
    static bool PeriodAlmostOver(const std::string& savedLocalTime, int hours);
    void OnUpdateBoom(engine::Component*, const std::any&);
    void OnUpdateData(engine::Component*, const std::any&);
    engine::Sequence WaitBossNotifCallback(std::function<void()> callBack);
    engine::Sequence DisabledKillEffect();
    static void PlaySound(std::string_view name);
};
