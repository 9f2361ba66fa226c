/*
 * Shows battle and menu state on the widgets of the play scene and keeps the action behind the
 * mission button. OnCreate publishes the object under three display interfaces and OnRemove
 * withdraws it; between OnShow and OnHide two events refresh the bomb counter and the achievement
 * dots. Item and boss records are loaded on first use and then kept. The sequences and tweens go
 * on after the call that started them has returned, so their end state comes later.
 */
#include "battle_ui/GamePlayUI.h"

#include <algorithm>
#include <utility>

#include "battle/ZombieModeManager.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "data/AchievementManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "data/ConfigAssets.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioManager.h"

void GamePlayUI::PlaySound(std::string_view name) { AudioManager::Instance()->Shot(name); }

void GamePlayUI::StartCountdown() {
    // The clock stands still until CountdownContinue::Continue runs, so the panel's animation has
    // to advance on unscaled time.
    engine::Engine::Current().clock().SetTimeScale(0);
    if (countdownPanel) countdownPanel->SetActive(true);
}

void GamePlayUI::OnCreate() {
    // An object that CheckInstance refuses stops here and is not registered under any of the three
    // interfaces.
    if (!CheckInstance()) return;
    IBattleDisplay::Register(this, this);
    IBossHealthDisplay::Register(this, this);
    IBossBattleDisplay::Register(this, this);
}

void GamePlayUI::OnRemove() {
    IBattleDisplay::Withdraw(this);
    IBossHealthDisplay::Withdraw(this);
    IBossBattleDisplay::Withdraw(this);
}

void GamePlayUI::OnFirstFrame() {
    if (missionIngameButton) {
        // The listener holds a Ref and tests it, so a click after the display is gone does
        // nothing. It looks missionAction up at click time, which lets ActiveMissionIngame swap
        // the action without binding the button again.
        engine::Ref<GamePlayUI> self(this);
        missionIngameButton->onClick.AddListener([self] {
            if (self && self->missionAction) self->missionAction();
        });
    }
    DisableMissionIngame();
    const GameData* data = GameData::I();
    // Without game data the tutorial counts as done: the hint is hidden and the item buttons stay
    // as they are.
    if (data && !data->ControlTutorial()) {
        if (shootTutorial) shootTutorial->SetActive(true);
        if (useItemButton) useItemButton->SetActive(false);
    } else if (shootTutorial) {
        shootTutorial->SetActive(false);
    }
}

void GamePlayUI::OnShow() {
    EventDispatcher::RegisterListener(EventID::UpdateBoom, EventCallback(this, &GamePlayUI::OnUpdateBoom));
    EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(this, &GamePlayUI::OnUpdateData));
    SetItemUseIngame();
    UpdateInfoBoom();
    RandomNotification();
    CheckSpinNotif();
    CheckGiftNotif();
}

void GamePlayUI::OnHide() {
    // Removal names the same object and method pairs as OnShow; a listener added there needs its
    // counterpart here.
    EventDispatcher::RemoveListener(EventID::UpdateBoom, EventCallback(this, &GamePlayUI::OnUpdateBoom));
    EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(this, &GamePlayUI::OnUpdateData));
}

void GamePlayUI::OnUpdateBoom(engine::Component*, const std::any&) { UpdateInfoBoom(); }
void GamePlayUI::OnUpdateData(engine::Component*, const std::any&) { CheckAchievementNotifi(); }

std::optional<ItemIngameInfo> GamePlayUI::GetItemIngameInfo(ItemIngameType type) {
    // A failed load leaves the pointer empty, so the next call tries again. The caller receives a
    // copy of the record, or nullopt when the data or the kind is not there.
    if (!itemIngameData) itemIngameData = ConfigAssets::LoadItemIngameData(engine::Engine::Current().assets());
    if (!itemIngameData) return std::nullopt;
    if (const ItemIngameInfo* info = itemIngameData->GetItemIngameInfo(type)) return *info;
    return std::nullopt;
}

void GamePlayUI::SetItemUseIngame() {
    // The order of kKinds is the order of the buttons, and a shorter button list sets up fewer of
    // them. A kind without a record still reaches SetupStart, as nullopt. Clearing itemTypeSlot3
    // goes with giving the third button back to Shockware, so a booster set by SetItemUseSlot3
    // does not outlast the next OnShow.
    constexpr ItemIngameType kKinds[] = {ItemIngameType::Shield, ItemIngameType::RocketRain, ItemIngameType::Shockware};
    for (size_t i = 0; i < std::size(kKinds) && i < listUseItemIngameSlot.size(); ++i)
        if (listUseItemIngameSlot[i]) listUseItemIngameSlot[i]->SetupStart(GetItemIngameInfo(kKinds[i]));
    itemTypeSlot3 = ItemIngameType::None;
}

void GamePlayUI::SetItemUseSlot3(ItemIngameType type) {
    itemTypeSlot3 = type;
    if (listUseItemIngameSlot.size() > 2 && listUseItemIngameSlot[2])
        listUseItemIngameSlot[2]->SetupStart(GetItemIngameInfo(type));
}

void GamePlayUI::UpdateInfoBoom() {
    // With no battle state the count is 0, which hides the icon.
    const int64_t bombs = ZombieModeManager::Exists() ? ZombieModeManager::Instance()->boomCollect : 0;
    if (bombs < 1) {
        if (iconBoom) iconBoom->SetActive(false);
        return;
    }
    if (iconBoom) iconBoom->SetActive(true);
    if (txt_ValueBoom) txt_ValueBoom->SetText("x" + std::to_string(bombs));
}

void GamePlayUI::ShowZombieProgressAfterTut() {
    if (tutorialInforObject) tutorialInforObject->SetActive(false);
}

void GamePlayUI::SetLevelInfor(LevelType type) {
    if (!MissionText) return;
    // A null caption means there is no goal to show, and it also covers a level type the switch
    // does not list.
    const char* caption = nullptr;
    switch (type) {
        case LevelType::Dark: caption = "Fix the light"; break;
        case LevelType::Mission: caption = "Complete mission"; break;
        case LevelType::Rescue: caption = "Save the teamate"; break;
        case LevelType::Boss: caption = "Defeat the boss"; break;
        case LevelType::Normal:
        case LevelType::Bonus: break;
    }
    MissionText->gameObject().SetActive(caption != nullptr);
    if (caption) MissionText->SetText(caption);
}

void GamePlayUI::DisableMissionIngame() {
    if (missionIngameButton) missionIngameButton->SetInteractable(false);
    if (missionIngameCanvasGroup) missionIngameCanvasGroup->SetAlpha(0.3f);
    // The action is dropped along with the interaction, so whatever it captured is released here.
    missionAction = nullptr;
    ActiveHandTutorialMission(false);
}

void GamePlayUI::ActiveMissionIngame(std::function<void()> action) {
    missionAction = std::move(action);
    if (missionIngameCanvasGroup) missionIngameCanvasGroup->SetAlpha(1);
    if (missionIngameButton) missionIngameButton->SetInteractable(true);
}

void GamePlayUI::ActiveHandTutorialMission(bool active) {
    if (!handMissionTutorial) return;
    handMissionTutorial->SetActive(active);
    // Hiding ends before the animator is touched; showing starts the clip from its beginning, also
    // on a repeated call.
    if (!active) return;
    if (auto* animator = handMissionTutorial->GetComponent<engine::Animator>()) animator->Play("Hand_Click", 0, 0);
}

namespace {

// A canvas of its own above a tutorial shade; our raycasts follow the drawing
// order, so the canvas alone makes the object take the touches too.
void LiftAboveShade(engine::GameObject& go, bool lift) {
    // An existing canvas is reused, so lifting twice still leaves one, and lowering an object
    // without one does nothing. Lowering destroys whatever canvas it finds, so the object must not
    // rely on a canvas of its own for anything else.
    auto* canvas = go.GetComponent<engine::Canvas>();
    if (lift) {
        if (!canvas) canvas = go.AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("UI");
        canvas->SetSortingOrder(70);
    } else if (canvas) {
        go.world().Destroy(canvas);
    }
}

}  // namespace

void GamePlayUI::SetTutMissionButton(bool add) {
    if (missionIngameButton) LiftAboveShade(missionIngameButton->gameObject(), add);
}

void GamePlayUI::SetTutUpgradeItem(bool isAdd) {
    if (scrollRect) scrollRect->SetEnabled(!isAdd);
    // This call only hides the tutorial object; with isAdd true, showing it is left to the caller.
    if (!isAdd && tutUpgradeObject) tutUpgradeObject->SetActive(false);
    if (firstUpgradeItem) LiftAboveShade(*firstUpgradeItem, isAdd);
}

void GamePlayUI::OpenSettting(bool isPlayingGame) {
    // The flag travels as a bool inside std::any, so the receiver has to read it back as exactly
    // that type.
    CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(isPlayingGame)});
}

void GamePlayUI::RandomNotification() {
    constexpr int kValues[] = {0, 0, 1, 1, 2, 2, 3, 3};
    // The upper bound is exclusive, so the index runs from 0 to 7. Index 3 gives value 1 and hides
    // the dot; index 4 gives 2 and shows it.
    const int value = kValues[engine::Random::Range(0, static_cast<int>(std::size(kValues)))];
    if (buttonNotifications.size() > 1 && buttonNotifications[1]) buttonNotifications[1]->SetActive(value >= 2);
    CheckAchievementNotifi();
}

bool GamePlayUI::PeriodAlmostOver(const std::string& savedLocalTime, int hours) {
    if (savedLocalTime.empty()) return true;
    const std::optional<engine::DateTime> saved = engine::DateTime::Parse(savedLocalTime);
    // An unreadable saved time counts as no time at all.
    if (!saved) return true;
    const engine::DateTime now = engine::Engine::Current().device().clock().NowLocal();
    // With 24 hours the period is 86400 s: a time saved 20 hours ago leaves 14400 s and gives
    // false, one saved 86399 s ago leaves 1 s and gives true. A saved time in the future leaves
    // more than the whole period and gives false. The saved text has to be local time, like the
    // clock it is compared with.
    const float left = static_cast<float>(hours) * 3600.0f - static_cast<float>(now.SecondsSince(*saved));
    return left <= 1;
}

void GamePlayUI::CheckSpinNotif() {
    if (buttonNotifications.empty() || !buttonNotifications[0]) return;
    const GameData* data = GameData::I();
    // Without game data the dot keeps its last state.
    if (!data) return;
    buttonNotifications[0]->SetActive(PeriodAlmostOver(data->TimeSpin(), GameConfiguration::SpinRecord().TimeResetSpin));
}

void GamePlayUI::CheckGiftNotif() {
    if (!giftNotification) return;
    const GameData* data = GameData::I();
    if (!data) return;
    giftNotification->SetActive(
        PeriodAlmostOver(data->TimeResetPersonal(), GameConfiguration::PersonalRecord().TimeResetPersonal));
}

void GamePlayUI::CheckAchievementNotifi() {
    // With fewer than four dots neither achievement dot is touched. Otherwise both go dark first
    // and are lit again from the states, so claiming the last open achievement puts its dot out at
    // the next UpdateData.
    if (buttonNotifications.size() < 4) return;
    if (buttonNotifications[2]) buttonNotifications[2]->SetActive(false);
    if (buttonNotifications[3]) buttonNotifications[3]->SetActive(false);
    const AchievementManager* store = AchievementManager::instance.get();
    if (!store) return;
    for (size_t i = 0; i < store->States.size(); ++i) {
        const AchievementState& state = store->States[i];
        if (!state.Achieved || state.Collected) continue;
        // Positions count from zero, so dot 2 stands for the first 33 entries.
        const size_t dot = i <= 32 ? 2 : 3;
        if (buttonNotifications[dot]) buttonNotifications[dot]->SetActive(true);
    }
}

void GamePlayUI::CheckPowTime(int countTimePow, int totalTime) {
    if (!characterPowerValue || totalTime == 0) return;
    // The running tween is stopped first, so that two tweens never drive the same fill. The casts
    // come before the division: 3 of 10 gives 0.3, where integers would give 0.
    engine::Tweens().Kill(*characterPowerValue);
    const float fill = static_cast<float>(countTimePow) / static_cast<float>(totalTime);
    engine::DoFillAmount(*characterPowerValue, fill, 1)->SetEase(engine::Ease::Linear);
}

void GamePlayUI::ShootButton(bool isClick) {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->SetShoot(isClick);
    // A release only clears the shoot flag. The tutorial steps below run on each press, not just
    // on the first.
    if (!isClick) return;
    if (GameData* data = GameData::I()) data->SetControlTutorial(true);
    if (shootTutorial) shootTutorial->SetActive(false);
}

void GamePlayUI::CheckBossProgress(float current, float total) {
    if (current > total) return;
    if (bossFillImage) bossFillImage->SetFillAmount(current / total);
}

std::string GamePlayUI::BossIcon(BossType type) {
    if (!bossConfig) bossConfig = ConfigAssets::LoadBossConfig(engine::Engine::Current().assets());
    if (!bossConfig) return {};
    // A negative value would turn into a very large index, so the single bound check covers both
    // ends. The roster is read by position, so reordering it changes which icon a boss gets.
    const auto index = static_cast<size_t>(type);
    if (index >= bossConfig->listBossInfo.size()) return {};
    return bossConfig->listBossInfo[index].bossIcon;
}

void GamePlayUI::ActiveBossNotifi(bool active, const BossInfor* boss, std::function<void()> callBack) {
    if (active) {
        if (bossFillImage) bossFillImage->SetFillAmount(0);
        if (bossImage && boss) bossImage->SetSprite(BossIcon(boss->bossType));
        if (bossNotification) bossNotification->SetActive(true);
        if (zombieProgressObject) zombieProgressObject->SetActive(false);
        // The callback is moved into the sequence, which outlives this call. Nothing in the hiding
        // branch stops that sequence, so the callback still comes when the banner is hidden early.
        StartSequence("WaitBossNotifCallback", WaitBossNotifCallback(std::move(callBack)));
        return;
    }
    // A banner whose parent is inactive counts as not showing, and then the kill progress is left
    // alone too.
    if (bossNotification && bossNotification->activeInHierarchy()) {
        if (zombieProgressObject) zombieProgressObject->SetActive(false);
        bossNotification->SetActive(false);
    }
}

// The callback is taken by value so that the coroutine keeps it across the waits. It comes 3.2 s
// of scaled time after the start, and time scale 0 holds it back.
engine::Sequence GamePlayUI::WaitBossNotifCallback(std::function<void()> callBack) {
    PlaySound("WarningRed");
    co_await engine::Wait::Seconds(kWarningRedSeconds);
    PlaySound("WarningText");
    co_await engine::Wait::Seconds(kWarningTextSeconds);
    if (callBack) callBack();
}

void GamePlayUI::CompletedMissionIngame() {
    if (MissionText) {
        const auto& children = MissionText->transform().children();
        if (!children.empty()) children.front()->gameObject().SetActive(true);
    }
    // Restart plays the kept tween from its beginning, so one tween serves every completion.
    if (MissionTextDoAnim) MissionTextDoAnim->Restart();
    PlaySound("MissionCompleteText");
}

void GamePlayUI::CheckZombieProgress(int current, int total) {
    // The two tests overlap on purpose of the counts: 5 of 10 updates text and bar and stops
    // below, 10 of 10 does both parts, and 12 of 10 leaves text and bar alone but still completes.
    // A further call at or above the total plays the tick's tween and the sound again.
    if (current <= total) {
        if (KillAllZombieText)
            KillAllZombieText->SetText(std::string(kZombieProgressPrefix) + std::to_string(current) + "/" +
                                       std::to_string(total));
        if (zombieProgressValue) {
            // 0 of 0 shows an empty bar, never a NaN fill.
            const float fill = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
            engine::Tweens().Kill(*zombieProgressValue);
            // Speed-based means the 30 is a rate and not a duration: a full sweep from 0 to 1
            // takes about 0.03 s.
            engine::DoFillAmount(*zombieProgressValue, fill, kZombieProgressSpeed)->SetSpeedBased();
        }
    }
    if (current < total) return;
    if (KillAllZombieText) {
        const auto& children = KillAllZombieText->transform().children();
        if (!children.empty()) children.front()->gameObject().SetActive(true);
    }
    if (KillAllZombieTextDoAnim) KillAllZombieTextDoAnim->Restart();
    PlaySound("MissionCompleteText");
}

void GamePlayUI::SetUpBossProgress(const std::vector<BossInfor>& bosses) {
    if (bosses.empty()) {
        if (!bossProgressImages.empty() && bossProgressImages.front()) {
            bossProgressImages.front()->gameObject().SetActive(true);
            bossProgressImages.front()->SetSprite(zombieDefaultSprite);
        }
        return;
    }
    for (size_t i = 0; i < bosses.size(); ++i) {
        // The first boss without an image ends the loop, so there is one error line however many
        // are left over. With 3 bosses and 2 images, the first two icons are set.
        if (i >= bossProgressImages.size()) {
            engine::Log::Error("GamePlayUI: the room lists " + std::to_string(bosses.size()) +
                               " bosses but the display has " + std::to_string(bossProgressImages.size()) +
                               " boss icons");
            return;
        }
        if (!bossProgressImages[i]) continue;
        bossProgressImages[i]->gameObject().SetActive(true);
        bossProgressImages[i]->SetSprite(BossIcon(bosses[i].bossType));
    }
}

void GamePlayUI::ActiveKillTextEffect(const std::string& specialString) {
    if (textKillShowing) return;
    // The flag is raised before anything is shown and lowered by DisabledKillEffect; a text that
    // arrives in between is lost, not queued.
    textKillShowing = true;
    std::string text = specialString;
    // A random phrase is drawn only when the caller gives no text.
    if (text.empty() && !killTextStrings.empty())
        text = killTextStrings[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(killTextStrings.size())))];
    if (killTextEffect) {
        killTextEffect->SetText(text);
        killTextEffect->gameObject().SetActive(true);
    }
    PlaySound("TextKillFX");
    StartSequence("DisabledKillEffect", DisabledKillEffect());
}

engine::Sequence GamePlayUI::DisabledKillEffect() {
    // Real time lets the text disappear even at time scale 0. The flag is lowered only here, so
    // this sequence has to reach its end before another text can show.
    co_await engine::Wait::RealSeconds(kKillTextSeconds);
    if (killTextEffect) killTextEffect->gameObject().SetActive(false);
    textKillShowing = false;
}

void GamePlayUI::ActiveUILevelBonus() {
    if (timeText) timeText->gameObject().SetActive(true);
}

void GamePlayUI::SetTimeText(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

void GamePlayUI::SetColorTimeText(engine::Color color) {
    if (timeText) timeText->SetColor(color);
}

void GamePlayUI::EffectTimeTextTimeup() {
    if (!timeText) return;
    timeText->SetColor({1, 0, 0, 1});
    // The text may be gone when the tween completes, so the callback holds a Ref and tests it. Two
    // yoyo loops grow the text to 1.2 in 0.4 s and bring it back in another 0.4 s, so the red
    // turns white after 0.8 s.
    engine::Ref<engine::Text> text = timeText;
    engine::DoScale(timeText->transform(), 1.2f, 0.4f)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(2, engine::LoopType::Yoyo)
        ->OnComplete([text] {
            if (text) text->SetColor({1, 1, 1, 1});
        });
}

void GamePlayUI::SetLevelText(LevelType type) {
    // The title is the menu's; without a menu the display's own text shows it.
    if (GameplayMenu::IsInstanceValid()) {
        GameplayMenu::I()->SetLevelText(type);
        // On this path the goal caption is not set from here; SetLevelInfor below runs only
        // without a menu.
        return;
    }
    if (levelText) levelText->SetText(GameplayMenu::LevelTitle(type));
    SetLevelInfor(type);
}
