#pragma once
// The display layer of the play scene: one component on the scene's canvas,
// present while the home content shows and during a battle, reached through
// its singleton accessor.
//
// What is here: the operations that the framework, the battle state and the
// squad and enemies call: the two joysticks, the resume countdown, the shoot
// control, the boss gauge and notice, the completed-mission flourish, the
// third item button's booster and the power bar. It lends the battle state
// its side (IBattleDisplay) and the bosses' health bars the gauge
// (IBossHealthDisplay) while it lives. The item buttons themselves, bomb
// counter, kill progress, goal caption, kill-streak text, bonus timer,
// notification dots and tutorials come with the battle interface.
//
// All references are set by the display's template (the scene); a missing
// one is skipped. Main thread only; delays are scaled time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleDisplay.h"
#include "battle/BossInfor.h"
#include "combat/BossBattleDisplay.h"
#include "combat/BossHealthDisplay.h"
#include "data/BossConfig.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonBehaviour.h"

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
    // (None while it serves the Shockware). The button's own set-up joins
    // with the item buttons.
    ItemIngameType itemTypeSlot3 = ItemIngameType::None;

    void OnCreate() override;
    void OnRemove() override;

    // ---- The room's progress, the kill streak, the bonus timer ----
    // "Kill zombies: k/n"; its first child is the completion tick.
    engine::Ref<engine::Text> KillAllZombieText;
    engine::TweenRef KillAllZombieTextDoAnim;
    engine::Ref<engine::Image> zombieProgressValue;
    std::vector<engine::Ref<engine::Image>> bossProgressImages;
    std::string zombieDefaultSprite;
    engine::Ref<engine::Text> killTextEffect;
    std::vector<std::string> killTextStrings{"KILLING SPREE!", "RAMPAGE!", "UNSTOPPABLE!", "GODLIKE!"};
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
    void SetLevelInfor(LevelType) {}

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
    engine::Sequence WaitBossNotifCallback(std::function<void()> callBack);
    engine::Sequence DisabledKillEffect();
    static void PlaySound(std::string_view name);
};
