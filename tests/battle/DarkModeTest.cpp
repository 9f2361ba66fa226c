// The darkness of dark levels: hidden until asked, darkened once however
// often it is asked, cleared only while dark, and following the squad.
#include <gtest/gtest.h>

#include "battle/LevelFixture.h"
#include "engine/DelayedCalls.h"
#include "engine/Transform.h"

namespace battletest {
namespace {

TEST_F(LevelTest, TheDarknessDarkensOnceAfterItsDelayHoweverOftenItIsAsked) {
    DarkModeControl* dark = MakeDarkness();
    EXPECT_FALSE(darkContent->activeSelf());
    dark->SetDarkTheme(0.25f);
    // This request arrives while the first is still waiting, so the count below must stay at one;
    // a second queued call would darken twice.
    dark->SetDarkTheme(0.25f);
    EXPECT_TRUE(darkContent->activeSelf());
    EXPECT_TRUE(dark->isInDark);
    EXPECT_EQ(engine::DelayedCalls::Of(eng()).Count(*dark, "SetDark"), 1);
    // 0.2 seconds falls short of the 0.25 delay and 0.1 more makes 0.3, so the two checks bracket
    // the moment of darkening.
    arena().Seconds(0.2);
    EXPECT_NE(darkAnimator->currentState(), "darkness");
    arena().Seconds(0.1);
    EXPECT_EQ(darkAnimator->currentState(), "darkness");
    dark->SetDarkTheme(0);  // still dark: nothing
    Frames(2);
    // The animator is already in "darkness", so its state could not reveal a repeat; a trigger
    // left set or a call still waiting would.
    EXPECT_FALSE(darkAnimator->IsTriggerSet(DarkModeControl::kDarkTrigger));
    EXPECT_EQ(engine::DelayedCalls::Of(eng()).Count(*dark, "SetDark"), 0);
}

TEST_F(LevelTest, ClosingBeforeAnyDarknessDoesNothing) {
    DarkModeControl* dark = MakeDarkness();
    dark->CloseDark(0.25f);
    // Twice the requested delay, so a late effect would show as well.
    arena().Seconds(0.5);
    EXPECT_FALSE(darkContent->activeSelf());
    EXPECT_FALSE(dark->isInDark);
    EXPECT_EQ(engine::DelayedCalls::Of(eng()).Count(*dark), 0);
    EXPECT_FALSE(darkAnimator->IsTriggerSet(DarkModeControl::kCloseTrigger));
}

TEST_F(LevelTest, ClosedDarknessStaysShownForItsAnimatorAndCanDarkenAgain) {
    DarkModeControl* dark = MakeDarkness();
    dark->SetDarkTheme(0.25f);
    arena().Seconds(0.3);
    dark->CloseDark(0.25f);
    dark->CloseDark(0.25f);
    // The flag drops at the call itself, without waiting out the 0.25 seconds, so it is already
    // down while SetClose is still queued.
    EXPECT_FALSE(dark->isInDark);
    EXPECT_EQ(engine::DelayedCalls::Of(eng()).Count(*dark, "SetClose"), 1);
    arena().Seconds(0.3);
    EXPECT_EQ(darkAnimator->currentState(), "cleared");
    EXPECT_TRUE(darkContent->activeSelf());
    // Asking again after a close must get through: the guard against repeated requests holds only
    // while it is dark.
    dark->SetDarkTheme(0.25f);
    arena().Seconds(0.3);
    EXPECT_EQ(darkAnimator->currentState(), "darkness");
}

TEST_F(LevelTest, TheDarknessMovesWithTheSquadsFollowPoint) {
    DarkModeControl* dark = MakeDarkness();
    // Starting away from the point matters: if this offset survived the parenting, the darkness
    // would ride beside the squad instead of ending exactly at (-3, 2).
    dark->transform().SetPosition({5, 5, 0});
    engine::Transform& point = arena().followPoint->transform();
    dark->FollowCharacter(&point);
    EXPECT_EQ(dark->transform().parent(), &point);
    arena().MoveFollowPoint({-3, 2});
    EXPECT_FLOAT_EQ(dark->transform().position().x, -3);
    EXPECT_FLOAT_EQ(dark->transform().position().y, 2);
}

TEST_F(LevelTest, ABattleStateMadeWithTheDarknessHandsItTheFollowPoint) {
    DarkModeControl* dark = MakeDarkness();
    eng().world().Destroy(&battle->gameObject());
    Frames(1);
    battle = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    // The point has to be set before the first frame, because that is when the battle state hands
    // it to the darkness.
    battle->SetCentralPosCharacter(arena().followPoint);
    Frames(1);  // its first frame
    EXPECT_EQ(dark->transform().parent(), &arena().followPoint->transform());
}

TEST_F(LevelTest, ADarkLevelDarkensAQuarterSecondAfterItStarts) {
    DarkModeControl* dark = MakeDarkness();
    // The type must be set before Play, which reads it to ask for the darkness.
    director->levelType = LevelType::Dark;
    Play();
    EXPECT_TRUE(darkContent->activeSelf());
    arena().Seconds(0.2);
    EXPECT_NE(darkAnimator->currentState(), "darkness");
    arena().Seconds(0.1);
    EXPECT_EQ(darkAnimator->currentState(), "darkness");
    EXPECT_TRUE(dark->isInDark);
}

}  // namespace
}  // namespace battletest
