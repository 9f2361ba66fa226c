// The display's side of the battle: the shoot control drives the battle
// state's shoot flag, the display lends its joysticks, third item button and
// power bar to the battle state and its boss gauge to the bosses' bars.
#include <gtest/gtest.h>

#include "battle/BattleDisplay.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "combat/BossHealthDisplay.h"
#include "combat/SquadBattleState.h"
#include "data/GameData.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "framework/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace {

// Joins a GamePlayUI to a ZombieModeManager in a small world and checks the calls between them: a
// shot goes from the display to the battle, while joysticks, boosters and boss progress are
// followed the other way or through the static Current() accessors. The parts are bare objects
// assigned by hand before the first frame, so the tests rely only on the widgets named in SetUp.
// Dispatcher listeners are static state, hence the clearing before and after each test.
class GamePlayUIBattleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        engine::World& w = eng().world();
        w.CreateObject("GameData")->AddComponent<GameData>();
        ui = w.CreateObject("Canvas")->AddComponent<GamePlayUI>();
        ui->floatingJoystick_ = w.CreateObject("FloatingJoystick")->AddComponent<engine::Joystick>();
        ui->fixedJoystick_ = w.CreateObject("FixedJoystick")->AddComponent<engine::Joystick>();
        ui->fixedJoystick_->kind = engine::JoystickKind::Fixed;
        ui->bossFillImage = w.CreateObject("BossFill")->AddComponent<engine::Image>();
        ui->characterPowerValue = w.CreateObject("PowerFill")->AddComponent<engine::Image>();
        battle = w.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        Frames(1);
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }
    GamePlayUI* ui = nullptr;
    ZombieModeManager* battle = nullptr;
};

TEST_F(GamePlayUIBattleTest, TheShootControlIsWhatSquadMembersFireBy) {
    ISquadBattleState* squadView = ISquadBattleState::Current();
    ASSERT_EQ(squadView, battle);
    ui->ShootButton(true);
    EXPECT_TRUE(battle->isShoot());
    EXPECT_TRUE(GameData::I()->ControlTutorial());
    ui->ShootButton(false);
    // Read through the interface this time, so the release is seen by code that holds only an
    // ISquadBattleState.
    EXPECT_FALSE(squadView->isShoot());
}

TEST_F(GamePlayUIBattleTest, TheBattleStateTakesBothJoysticksAndShowsTheDefaultOne) {
    EXPECT_EQ(battle->floatingJoystick.get(), ui->floatingJoystick());
    EXPECT_EQ(battle->fixedJoystick.get(), ui->fixedJoystick());
    // No choice made and no remote record: the floating joystick.
    EXPECT_EQ(battle->joystick.get(), ui->floatingJoystick());
    EXPECT_TRUE(ui->floatingJoystick_->gameObject().activeSelf());
    EXPECT_FALSE(ui->fixedJoystick_->gameObject().activeSelf());
    GameData::I()->ChooseFixedJoystick(true);
    // No frame runs between this post and the checks, so the sticks must be switched during the
    // post itself.
    EventDispatcher::PostEvent(EventID::UpdateSetting, nullptr);
    EXPECT_EQ(battle->joystick.get(), ui->fixedJoystick());
    EXPECT_FALSE(ui->floatingJoystick_->gameObject().activeSelf());
}

TEST_F(GamePlayUIBattleTest, ABoosterForSlotThreeTakesOverTheThirdButton) {
    battle->CollectItemSlot3(ItemIngameType::FreezeArea);
    EXPECT_EQ(ui->itemTypeSlot3, ItemIngameType::FreezeArea);
    battle->CollectItemSlot3(ItemIngameType::BlackHole);  // the slot is full
    EXPECT_EQ(ui->itemTypeSlot3, ItemIngameType::FreezeArea);
}

TEST_F(GamePlayUIBattleTest, ThePowerBarTweensToItsShareOverOneSecond) {
    ui->characterPowerValue->SetFillAmount(0);
    ui->CheckPowTime(2, 5);
    // Five steps of 0.1 s are half the tween, and half of 2/5 is 0.2. At an even pace one frame
    // moves the bar by 0.04, so the 0.05 margin covers a tween that is one frame ahead or behind.
    Frames(5, 0.1f);
    EXPECT_NEAR(ui->characterPowerValue->fillAmount(), 0.2f, 0.05f);
    // Six more steps make 1.1 s, past the tween's end, so the bar must rest at 2/5 = 0.4.
    Frames(6, 0.1f);
    EXPECT_FLOAT_EQ(ui->characterPowerValue->fillAmount(), 0.4f);
    ui->CheckPowTime(3, 0);  // no total: nothing moves
    // These 1.2 s outlast a whole tween, so one started by the zero total would show in the value.
    Frames(12, 0.1f);
    EXPECT_FLOAT_EQ(ui->characterPowerValue->fillAmount(), 0.4f);
}

TEST_F(GamePlayUIBattleTest, TheDisplayLendsItsSidesWhileItLives) {
    ASSERT_EQ(IBattleDisplay::Current(), ui);
    ASSERT_EQ(IBossHealthDisplay::Current(), ui);
    IBossHealthDisplay::Current()->CheckBossProgress(30, 60);
    EXPECT_FLOAT_EQ(ui->bossFillImage->fillAmount(), 0.5f);
    eng().world().Destroy(&ui->gameObject());
    // Both accessors must be empty as soon as Destroy returns, with no frame in between. From here
    // on ui no longer points to a live display and must not be used.
    EXPECT_EQ(IBattleDisplay::Current(), nullptr);
    EXPECT_EQ(IBossHealthDisplay::Current(), nullptr);
    battle->CollectItemSlot3(ItemIngameType::BlackHole);  // no display: only the record
    EXPECT_EQ(battle->itemCollectTypeSlot3, ItemIngameType::BlackHole);
}

}  // namespace
