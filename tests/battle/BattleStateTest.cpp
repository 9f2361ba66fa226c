// The battle state's roads with real squad members: the win road through the
// gate (and the three ways it could hang), the lose road, the revive, the
// end-of-battle coins, the boosters, item slot 3, the loss count per level
// and the popup mute.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "battle/HomePopupNews.h"
#include "battle/ZombieModeManager.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "battle/BattleFixture.h"

namespace battletest {
namespace {

using squadarena::StandInWeapon;

constexpr double kWinRoadLimit = 25;  // simulated seconds a win road may take here

// ---- The win road ------------------------------------------------------------------

TEST_F(BattleTest, WinRoadGateWalkTeleportsWinAndTheWinPopupOneSecondLater) {
    StandInWeapon* a = Join({-6, -3});
    StandInWeapon* b = Join({6, -3});
    Play();
    gate->transform().SetPosition({0, 4, 0});
    // Set by hand in place of clearing waves, because these tests start at the walk and not at the
    // fighting.
    director->isCompletedAll = true;  // the gate is open
    battle->isJoystickMove = false;
    battle->SetAllCharacterMoveCenterGateComplete(&gate->transform());
    EXPECT_TRUE(a->isMoveToGate && b->isMoveToGate);

    ASSERT_TRUE(arena().RunUntil([&] { return events->Count(EventID::Win) > 0; }, kWinRoadLimit));
    EXPECT_EQ(battle->countCharacterTeleted, 2);
    EXPECT_TRUE(battle->isWin);
    EXPECT_EQ(battle->RunningSequences(), 0);  // the teleport wait ended with the win
    // The time comes from the log entry, stamped as the event was posted, so the delay measured
    // below does not depend on when the loop noticed the win.
    const double wonAt = events->TimeOf(EventID::Win);

    ASSERT_TRUE(arena().RunUntil([&] { return OpenPopup("Popup/WinPopup") != nullptr; }, 3));
    EXPECT_NEAR(Now() - wonAt, ZombieModeManager::kShowWinDelay, 0.05);
    // The plain win popup is opened without parameters, unlike the new unlock popup, which gets
    // three.
    EXPECT_TRUE(OpenPopup("Popup/WinPopup")->params.empty());
    EXPECT_EQ(events->Count(EventID::Win), 1);
    // A second check after the win posts nothing more.
    director->CheckWin();
    EXPECT_EQ(events->Count(EventID::Win), 1);
}

TEST_F(BattleTest, AMemberDyingOnTheWalkDoesNotHoldUpTheOthersTeleport) {
    // One member starts 3 units below the gate, the other about 17 units away at (12, -8). The far
    // one dies before a frame has passed, so it cannot have teleported first.
    StandInWeapon* near = Join({0, 1});
    StandInWeapon* far = Join({12, -8});
    Play();
    gate->transform().SetPosition({0, 4, 0});
    director->isCompletedAll = true;
    battle->SetAllCharacterMoveCenterGateComplete(&gate->transform());
    far->Dead();
    ASSERT_TRUE(arena().RunUntil([&] { return events->Count(EventID::Win) > 0; }, kWinRoadLimit));
    // The total counts those who really teleported, so the dead member is missing from it rather
    // than being counted as arrived.
    EXPECT_EQ(battle->countCharacterTeleted, 1);
    EXPECT_TRUE(near->isTransitionTeleport);
}

// Each of these would wait for ever without its mend; the limit is simulated time.
TEST_F(BattleTest, TheWinRoadCannotHang) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // The lambdas capture this and not the objects, because the loop rebuilds the fixture before
    // running a case. They read battle, gate and director at that moment and so get the new ones.
    const std::vector<Case> cases = {
        {"a teammate joins during the gate walk",
         [this] {
             Join({0, 2});
             Play();
             gate->transform().SetPosition({0, 4, 0});
             director->isCompletedAll = true;
             battle->SetAllCharacterMoveCenterGateComplete(&gate->transform());
             // A few frames let the walk get going, so the next member joins in the middle of it.
             // Being added to the squad must send that member to the gate too, or the wait for the
             // teleports would lack one.
             Frames(3);
             StandInWeapon* late = Join({10, -6});
             EXPECT_TRUE(late->isMoveToGate);
         }},
        {"the squad falls during the walk and a revive brings one back",
         [this] {
             StandInWeapon* m = Join({12, -8});
             Play();
             // The gate is nearly 29 units from the member, so after ten frames it is still
             // walking when it dies.
             gate->transform().SetPosition({-12, 8, 0});
             director->isCompletedAll = true;
             battle->SetAllCharacterMoveCenterGateComplete(&gate->transform());
             Frames(10);
             m->Dead();
             // Lose is posted within the call to Dead, with no frame needed in between.
             EXPECT_EQ(events->Count(EventID::Lose), 1);
             Frames(5);
             battle->Revive();
             EXPECT_TRUE(m->isMoveToGate);
             // Exactly one wait may be running: none would leave the win without a trigger, and
             // two would mean the revive had started another beside the old one.
             EXPECT_EQ(battle->RunningSequences("WaitCharacterTeleted"), 1);
         }},
        {"a bonus level's time ran out while the squad was down",
         [this] {
             StandInWeapon* m = Join({0, 0});
             director->levelType = LevelType::Bonus;
             Play();
             m->Dead();
             // The bonus clock runs out: the win is refused while lost.
             director->isLevelBonusTimeup = true;
             director->isCompletedAll = true;
             director->CheckWin();
             // The refused check must not use up the win. The test calls CheckWin no more, so Win
             // has to come from the revive or from the frames after it.
             EXPECT_EQ(events->Count(EventID::Win), 0);
             battle->Revive();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test runner has already called SetUp once, so the fixture is torn down first and
        // then built afresh for the case.
        TearDown();
        SetUp();
        c.run();
        EXPECT_TRUE(arena().RunUntil([&] { return events->Count(EventID::Win) > 0; }, kWinRoadLimit));
        EXPECT_TRUE(battle->isWin);
    }
}

// ---- The lose road ------------------------------------------------------------------

TEST_F(BattleTest, LastDeathPostsLoseOnceAndTheRevivePopupFollowsTwoSecondsLater) {
    StandInWeapon* a = Join({-2, 0});
    StandInWeapon* b = Join({2, 0});
    Play();
    // An unrelated popup is opened so that the check after the revive popup appears can show that
    // it was closed.
    CanvasManager::Push("Popup/SettingPopup", {false});
    a->Dead();
    EXPECT_EQ(events->Count(EventID::Lose), 0);
    b->Dead();
    EXPECT_EQ(events->Count(EventID::Lose), 1);
    EXPECT_TRUE(battle->isLose);
    EXPECT_TRUE(battle->listPlayer.empty());
    // The last member to fall is remembered, since that is the one a revive brings back.
    EXPECT_EQ(battle->characterDeadFinal.get(), b);
    // No frame has run since the second death, so the present time is also the time of the loss.
    const double lostAt = Now();

    ASSERT_TRUE(arena().RunUntil([&] { return OpenPopup("Popup/RevivePopup") != nullptr; }, 3));
    EXPECT_NEAR(Now() - lostAt, ZombieModeManager::kShowLoseDelay, 0.05);
    EXPECT_FALSE(CanvasManager::IsPopupShow("Popup/SettingPopup"));  // every popup closed first

    // A death heard after the loss changes nothing.
    EventDispatcher::PostEvent(EventID::PlayerDead, battle, static_cast<engine::Component*>(a));
    EXPECT_EQ(events->Count(EventID::Lose), 1);
    EXPECT_EQ(battle->characterDeadFinal.get(), a);  // stored, but no second loss
}

TEST_F(BattleTest, ADeathWhileOthersLiveCheersOnceInThreeSeconds) {
    StandInWeapon* a = Join({-2, 0});
    StandInWeapon* b = Join({0, 0});
    // This member stays alive throughout, so neither of the two deaths below ends the battle.
    Join({2, 0});
    Play();
    // The times count from this death: no cheer at 0.9 s, one by 1.1 s, when the second member
    // dies. At 3.6 s the total is still one and isCheer has dropped, so the second death was
    // absorbed and a later one could cheer again.
    a->Dead();
    arena().Seconds(0.9);
    EXPECT_EQ(CheerStarts(), 0);
    arena().Seconds(0.2);
    EXPECT_EQ(CheerStarts(), 1);
    b->Dead();  // within the three seconds
    arena().Seconds(2.5);
    EXPECT_EQ(CheerStarts(), 1);
    EXPECT_FALSE(battle->isCheer);
}

TEST_F(BattleTest, AfterARevivalDeathsCheerAgainAndTheRevivePopupDueEarlierStaysShut) {
    StandInWeapon* a = Join({-2, 0});
    StandInWeapon* b = Join({2, 0});
    Play();
    a->Dead();  // the cheer starts
    arena().Seconds(0.5);
    b->Dead();  // the loss stops it halfway
    battle->Revive();  // before the revive popup was due
    arena().Seconds(2.5);
    // The loss came at 0.5 s, so its popup was due at about 2.5 s. The test is now at 3 s, which
    // shows that the revive cancelled the pending popup and did not merely outrun it.
    EXPECT_EQ(OpenPopup("Popup/RevivePopup"), nullptr);
    // A second living member is needed, or the next death would be a loss and not a cheer.
    Join({0, 3});
    b->Dead();
    arena().Seconds(1.1);
    // A total of one proves two things: the cheer begun before the loss never sounded, and its
    // three-second guard was lifted so that this death could start a new one.
    EXPECT_EQ(CheerStarts(), 1);
}

TEST_F(BattleTest, ReviveAfterThreeDeathsBringsBackOnlyTheThirdWithTheLongerShieldAndLevelDamage) {
    StandInWeapon* first = Join({-3, 0});
    StandInWeapon* second = Join({0, 0});
    StandInWeapon* third = Join({3, 0});
    Play();
    // Taken before the booster, as this is the value the revive must restore. The ASSERT_GT below
    // makes sure the booster changed it, or the later equality would prove nothing.
    const int64_t levelDamage = third->dameShoot;
    battle->SetPercentIncreaseTotalDamageTeamate();
    ASSERT_GT(third->dameShoot, levelDamage);
    first->Dead();
    second->Dead();
    third->Dead();
    ASSERT_TRUE(battle->isLose);
    arena().Seconds(2.5);

    battle->Revive();
    EXPECT_FALSE(battle->isLose);
    EXPECT_TRUE(battle->isPlayGame);
    EXPECT_EQ(events->Count(EventID::PlayerRevive), 1);
    // The alive list, the player list and the transform list must agree after a revive, each
    // holding the one returned member and no leftovers.
    ASSERT_EQ(battle->listPlayerAlive.size(), 1u);
    EXPECT_EQ(battle->listPlayerAlive[0].get(), third);
    ASSERT_EQ(battle->listPlayer.size(), 1u);
    EXPECT_EQ(battle->listCharacterAliveTrans.size(), 1u);
    EXPECT_TRUE(first->isDead && second->isDead);
    EXPECT_FALSE(third->isDead);
    EXPECT_EQ(third->dameShoot, levelDamage);  // the booster's raise undone

    // The revive shield (2 s) gives way to the normal one (3 s).
    arena().Seconds(2.5);
    // At 2.5 s the shorter shield would be over, and at 3.2 s the longer one is. The two overlap
    // from the revive and do not add up, since 2 + 3 would keep the shield on until 5 s.
    EXPECT_TRUE(third->isTimeShield);
    arena().Seconds(0.7);
    EXPECT_FALSE(third->isTimeShield);

    // Nobody else is dead: a second revive does nothing.
    engine::LogCapture log;
    // The log capture starts just before this call, so the one warning counted below belongs to
    // this revive.
    battle->Revive();
    EXPECT_EQ(events->Count(EventID::PlayerRevive), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Revive with no dead member"), 1);
}

TEST_F(BattleTest, ReviveWithNoDeadMemberDoesNothing) {
    Join({0, 0});
    Play();
    battle->Revive();
    EXPECT_EQ(events->Count(EventID::PlayerRevive), 0);
    EXPECT_EQ(battle->listPlayerAlive.size(), 1u);
}

TEST_F(BattleTest, WhicheverEndComesFirstHolds) {
    struct Case {
        const char* name;
        EventID first, second;
        const char* popup;
        const char* notPopup;
    };
    const Case cases[] = {
        {"win after lose", EventID::Lose, EventID::Win, "Popup/RevivePopup", "Popup/WinPopup"},
        {"lose after win", EventID::Win, EventID::Lose, "Popup/WinPopup", "Popup/RevivePopup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StandInWeapon* m = Join({0, 0});
        Play();
        // Both events are posted back to back with no frame between them. The second must
        // therefore be refused by the flags the first one set, on the battle and on the member
        // alike.
        EventDispatcher::PostEvent(c.first, director);
        EventDispatcher::PostEvent(c.second, director);
        EXPECT_EQ(battle->isWin, c.first == EventID::Win);
        EXPECT_EQ(battle->isLose, c.first == EventID::Lose);
        EXPECT_EQ(m->isWin, c.first == EventID::Win);
        EXPECT_EQ(m->isLose, c.first == EventID::Lose);
        // Long enough for either popup to appear, so the absence of the other one is not just a
        // matter of looking too early.
        arena().Seconds(3);
        EXPECT_NE(OpenPopup(c.popup), nullptr);
        EXPECT_EQ(OpenPopup(c.notPopup), nullptr);
    }
}

TEST_F(BattleTest, AFreeSkinWonOpensTheNewUnlockPopupAndLeavesTheHomeNewsUnset) {
    struct Case {
        const char* name;
        bool freeSkin;
        const char* popup;
    };
    const Case cases[] = {{"free skin", true, "Popup/NewUnlockItemPopup"}, {"ad chest skin", false, "Popup/WinPopup"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Join({0, 0});
        Play();
        // The hero's id comes first and the skin's second, as the parameter and home news checks
        // below confirm.
        battle->SetNewSkinUnlock(3, 2);
        battle->isFreeSkin = c.freeSkin;
        EventDispatcher::PostEvent(EventID::Win, director);
        arena().Seconds(1.1);
        ProbePopup* popup = OpenPopup(c.popup);
        ASSERT_NE(popup, nullptr);
        if (c.freeSkin) {
            ASSERT_EQ(popup->params.size(), 3u);
            // any_cast throws when the stored type differs, so the popup must be given exactly
            // int, int and bool. The size is asserted first to keep the indexes valid.
            EXPECT_EQ(std::any_cast<int>(popup->params[0]), 3);
            EXPECT_EQ(std::any_cast<int>(popup->params[1]), 2);
            EXPECT_TRUE(std::any_cast<bool>(popup->params[2]));
        }
        battle->CheckNewSkinCompleted();
        // The free skin has been shown by its own popup, so no news is left for the home view; the
        // other skin is announced there instead.
        EXPECT_EQ(bool(HomePopupNews::newSkin), !c.freeSkin);
        if (!c.freeSkin) {
            EXPECT_EQ(HomePopupNews::idCharacterSkin.get(), 3);
            EXPECT_EQ(HomePopupNews::idNewSkin.get(), 2);
        }
    }
}

// ---- Counters, boosters and item slot 3 ------------------------------------------------

TEST_F(BattleTest, EndOfBattleCoinsAddTheBonusFraction) {
    struct Case {
        int64_t coins;
        bool booster;
        int64_t expected;
    };
    // With the booster, 1001 coins gain three tenths, 300.3, and the fraction is dropped: 1001 +
    // 300 = 1301.
    const Case cases[] = {{1001, true, 1301}, {1001, false, 1001}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The rows share one battle, so both the coins and the booster's fraction are put back to
        // zero before each.
        battle->coinCollect = 0;
        battle->percentIncreaseCoinEndgame = 0;
        battle->CollectCoin(c.coins);
        if (c.booster) battle->SetPercentIncreaseCoinEndgame();
        EXPECT_EQ(battle->coinCollectEndGame(), c.expected);
    }
}

TEST_F(BattleTest, ABoosterTakenTwiceRaisesTheMembersTwiceWhileItsFractionStays) {
    StandInWeapon* m = Join({0, 0});
    const int64_t base = m->dameShoot;
    // The raise is cut to a whole number on every step and the second works on the raised value. A
    // base of 10 would go to 13 (3.5 becomes 3) and then to 17 (4.55 becomes 4), not to 16.
    const int64_t once = base + static_cast<int64_t>(static_cast<float>(base) * 0.35f);
    battle->SetPercentIncreaseTotalDamageTeamate();
    EXPECT_EQ(m->dameShoot, once);
    battle->SetPercentIncreaseTotalDamageTeamate();
    EXPECT_EQ(m->dameShoot, once + static_cast<int64_t>(static_cast<float>(once) * 0.35f));
    // The battle's own fraction is set and not summed, so it still reads as one booster after two
    // were taken.
    EXPECT_FLOAT_EQ(battle->percentIncreaseTotalDamageTeamate, ItemIngameStatsConfig::PercentIncreaseTotalDamageTeamate);

    const int64_t health = m->maxHealth;
    battle->SetPercentIncreaseHPTeamate();
    battle->SetPercentIncreaseHPTeamate();
    // The bound is a single raise, so exceeding it shows that the second booster reached the
    // member as well.
    EXPECT_GT(m->maxHealth, health + static_cast<int64_t>(static_cast<float>(health) * 0.35f));
    EXPECT_FLOAT_EQ(battle->percentIncreaseHPTeamate, 0.35f);
}

TEST_F(BattleTest, ItemSlotThreeTakesOneBoosterAndRefusesTheNextWhileFull) {
    battle->CollectItemSlot3(ItemIngameType::BlackHole);
    battle->CollectItemSlot3(ItemIngameType::FreezeArea);
    EXPECT_EQ(battle->itemCollectTypeSlot3, ItemIngameType::BlackHole);
    // The refused booster must not reach the display either, or the button would show an item the
    // battle does not hold.
    EXPECT_EQ(display->slot3, std::vector<ItemIngameType>{ItemIngameType::BlackHole});
    // True here means that the slot holds an item, not that it is free to take one.
    EXPECT_TRUE(battle->CheckItemSlot3Available());
    // Setting the slot writes it directly, whereas collecting refuses while it is full. None
    // empties it, so the next collect succeeds.
    battle->SetItemCollectSlot3(ItemIngameType::None);  // used
    battle->CollectItemSlot3(ItemIngameType::FreezeArea);
    EXPECT_EQ(display->slot3.back(), ItemIngameType::FreezeArea);
}

TEST_F(BattleTest, BombsCountAndAnnounceEveryChange) {
    battle->CollectBoom(1);
    battle->CollectBoom(1);
    // A negative amount spends a bomb. The count goes 1, 2, 1, and the event is posted for the
    // decrease too, which makes three posts.
    battle->CollectBoom(-1);
    EXPECT_EQ(battle->boomCollect, 1);
    EXPECT_EQ(events->Count(EventID::UpdateBoom), 3);
}

// ---- Loss count per level ------------------------------------------------------------

TEST_F(BattleTest, LossesAreCountedPerLevelAcrossSceneLoads) {
    // Stands in for a scene load: the battle state is replaced while the saved data and the static
    // counters live on. The frame after Destroy lets the old state go before a new one is created.
    auto reload = [this] {
        eng().world().Destroy(&battle->gameObject());
        Frames(1);
        battle = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
        Frames(1);
    };
    // The level must be set before the reload, because the new battle state compares it with the
    // last level played as it starts.
    data->SetCurrentLevel(3);
    reload();
    EXPECT_EQ(ZombieModeManager::lastLevelPlay.get(), 3);
    battle->CheckCountLose();
    reload();  // replaying the same level
    battle->CheckCountLose();
    EXPECT_EQ(ZombieModeManager::totalCountLoseWithLevel.get(), 2);
    // Two losses on the same level are enough for the easier setting.
    EXPECT_TRUE(battle->IsLoseSetEasyLevel());
    battle->ResetCountLose();  // a win
    EXPECT_EQ(ZombieModeManager::totalCountLoseWithLevel.get(), 0);
    // A fresh loss is recorded first, so that the zero at the end is the work of the level change
    // and not left over from the reset above.
    battle->CheckCountLose();
    data->SetCurrentLevel(4);
    reload();  // another level
    EXPECT_EQ(ZombieModeManager::lastLevelPlay.get(), 4);
    EXPECT_EQ(ZombieModeManager::totalCountLoseWithLevel.get(), 0);
}

// ---- Popup mute --------------------------------------------------------------------------

TEST_F(BattleTest, TheBattleStaysMutedUntilTheLastMutingPopupCloses) {
    // Probe popups post no events, so the test opens the popup and then posts the mute request
    // that goes with it.
    CanvasManager::Push("Popup/CharacterPopup");
    EventDispatcher::PostEvent(EventID::ShowPopupMuteAudioGameplay, nullptr);
    CanvasManager::Push("Popup/IAPShopPopup");
    EventDispatcher::PostEvent(EventID::ShowPopupMuteAudioGameplay, nullptr);
    EXPECT_TRUE(ZombieModeManager::isMuteAudioShowPopup);
    EXPECT_EQ(events->Count(EventID::ChangeAudioFollowPopup), 2);

    // The popup is closed before the event is posted, because the battle decides by what is still
    // open. The character popup remains, so the mute holds and no audio change is announced.
    CanvasManager::Pop("Popup/IAPShopPopup");
    EventDispatcher::PostEvent(EventID::ClosePopupUnMuteAudioGameplay, nullptr);
    EXPECT_TRUE(ZombieModeManager::isMuteAudioShowPopup);
    EXPECT_EQ(events->Count(EventID::ChangeAudioFollowPopup), 2);

    CanvasManager::Pop("Popup/CharacterPopup");
    EventDispatcher::PostEvent(EventID::ClosePopupUnMuteAudioGameplay, nullptr);
    EXPECT_FALSE(ZombieModeManager::isMuteAudioShowPopup);
    // The third change is the unmute itself; the first two came with the two opened popups.
    EXPECT_EQ(events->Count(EventID::ChangeAudioFollowPopup), 3);
}

TEST_F(BattleTest, PlayStartsOnceAndFreesTheSquad) {
    StandInWeapon* m = Join({0, 0});
    battle->isJoystickMove = false;
    // The negated "or" requires all three flags to be down; before play starts a member may not
    // shoot, aim or move.
    EXPECT_FALSE(m->canShoot || m->canAim || m->canMove);
    director->StartGame();
    EXPECT_TRUE(director->phaseStarted);
    EXPECT_TRUE(battle->isPlayGame);
    EXPECT_TRUE(m->canShoot && m->canAim && m->canMove);
    EXPECT_TRUE(battle->isJoystickMove);
    // Lowered by hand as a marker: a second start that did its work again would raise it.
    m->canShoot = false;
    battle->PlayGame();  // already playing: nothing
    EXPECT_FALSE(m->canShoot);
}

TEST_F(BattleTest, TheTeammateCapFollowsTheOwnedHeroesAtEveryChangeOfTheSquad) {
    EXPECT_EQ(director->maxCountCharacterTeamate, 5);
    // Hero 8 is made available but not unlocked, so it does not count yet. The starting hero and
    // 7, 3 and 1 make the four owned heroes used below.
    for (int id : {7, 3, 1, 8}) data->SetCharacterAvailable(id);
    for (int id : {7, 3, 1}) data->UnlockCharacter(id);
    StandInWeapon* m = Join({0, 0});
    EXPECT_EQ(director->maxCountCharacterTeamate, 7);  // 4 owned + 3
    // The unlock comes between two changes of the squad, and the removal that follows picks it up:
    // 5 owned + 3 = 8.
    data->UnlockCharacter(8);
    battle->RemovePlayerToList(m);
    EXPECT_EQ(director->maxCountCharacterTeamate, 8);
}

TEST_F(BattleTest, NewsForTheHomeViewNamesTheNextUnlockableHero) {
    // The flag is static, so it is lowered here to give the checks below a known start.
    HomePopupNews::newCharacterAvailable = false;
    battle->CheckNewCharacterRescue(0);  // owned already: no news
    EXPECT_FALSE(battle->newCharacterAvailable);
    battle->CheckNewCharacterRescue();
    EXPECT_FALSE(HomePopupNews::newCharacterAvailable.get());

    data->SetCharacterAvailable(7);  // the next hero of the roster order
    // The call with an id notes the rescued hero in the battle state; the call without one passes
    // the news on to the home view.
    battle->CheckNewCharacterRescue(9);
    EXPECT_TRUE(battle->newCharacterAvailable);
    EXPECT_EQ(battle->idNewCharacterRescue, 9);
    battle->CheckNewCharacterRescue();
    const int next = data->NextIdCharacterCanUnlock();
    ASSERT_EQ(next, 7);  // not the hero that was rescued
    EXPECT_TRUE(HomePopupNews::newCharacterAvailable.get());
    EXPECT_EQ(HomePopupNews::newCharacterRescueID.get(), next);
    // The noted id 9 has been replaced by 7, so the battle and the home view name the same hero.
    EXPECT_EQ(battle->idNewCharacterRescue, next);
}

TEST_F(BattleTest, SkinPrizesGoOnlyToOwnedAliveHeroesWithSkinsLeftOncePerHero) {
    data->SetCharacterAvailable(3);
    data->UnlockCharacter(3);
    Join({-2, 0});                              // Pistol, owned
    Join({0, 0});                               // a second Pistol
    Join({2, 0}, CharacterNameType::Archer);    // owned
    Join({4, 0}, CharacterNameType::Gatling);   // not owned
    // The two Pistols share hero id 0 and give one entry, Archer gives 3, and Gatling is left out
    // because that hero is not owned.
    EXPECT_EQ(battle->ListIdCharacterAliveCanGetSkin(), (std::vector<int>{0, 3}));
    // Unlocking skins 1 to 4 leaves the Pistol hero nothing to win, so it drops out although its
    // members are alive and owned.
    for (int skin = 1; skin < 5; ++skin) data->UnlockSkinByIdCharacterNotSelected(0, skin);
    EXPECT_EQ(battle->ListIdCharacterAliveCanGetSkin(), (std::vector<int>{3}));
}

TEST_F(BattleTest, ThePowerCycleAlternatesItsPhasesOnTheDisplaysBar) {
    Join({0, 0});
    // Short phases are set before the sequence starts, so that more than one full cycle fits into
    // the seven seconds.
    battle->limitTimeDeBuff = 2;
    battle->limitTimeBuff = 2;
    battle->StartSequence("DelayPow", battle->DelayPow());
    arena().Seconds(7.05);
    // The first number climbs to the phase's length while charging, falls to 0 while the power
    // lasts, then climbs again: 1, 2, then 1, 0, then 1, 2.
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 2}, {1, 2}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(display->powTimes, expected);
    EXPECT_EQ(battle->characterPowing.get(), battle->listPlayerAlive[0].get());
    // One member is alive, so 0 is the sole valid index; 5 must leave the current holder as it
    // was.
    battle->Pow(5);  // outside the alive list: ignored
    EXPECT_EQ(battle->characterPowing.get(), battle->listPlayerAlive[0].get());
}

TEST_F(BattleTest, CreationOpensTheBattleSceneMenuAndTheMenuMusic) {
    // There is nothing to trigger here, since the fixture's SetUp has already created the battle
    // state.
    EXPECT_NE(CanvasManager::IsSpecificUIShown("MainUI/GameplayMenu"), nullptr);
    EXPECT_EQ(AudioManager::Instance()->currentTrack, "BGMenu");
}

TEST_F(BattleTest, ListenersAreRemovedWithTheBattleState) {
    const int before = EventDispatcher::ListenerCount(EventID::PlayerDead);
    eng().world().Destroy(&battle->gameObject());
    Frames(1);
    // Exactly one listener goes, the battle's own. The count is compared with its earlier value
    // because others may listen for the same event.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::PlayerDead), before - 1);
    // The shared pointer to the current battle must be emptied as well, or squad code asking for
    // it would reach a destroyed object.
    EXPECT_EQ(ISquadBattleState::Current(), nullptr);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The zombies chase the living members the battle state lends them: in
// joining order, the fallen left out.
TEST_F(BattleTest, ZombiesAreLentTheLivingMembersInJoiningOrder) {
    squadarena::StandInWeapon* a = Join({-2, 0});
    squadarena::StandInWeapon* b = Join({2, 0}, CharacterNameType::Witch);
    Play();
    ASSERT_EQ(IZombieBattleState::Current(), battle);
    EXPECT_EQ(battle->AliveMemberObjects(), (std::vector<engine::GameObject*>{&a->gameObject(), &b->gameObject()}));
    a->Dead();
    // The fallen member is gone from the list at once, with no frame between its death and this
    // check.
    EXPECT_EQ(battle->AliveMemberObjects(), (std::vector<engine::GameObject*>{&b->gameObject()}));
}

}  // namespace
}  // namespace battletest
