// The level director: the completion test of every kind of level, the start
// of play by kind, the bonus level's clock and its two roads to the win, and
// the boss level's skin prize.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/GroundPosSpawnZombieController.h"
#include "battle/LevelFixture.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace battletest {
namespace {

using squadarena::StandInWeapon;

// ---- Completion by kind ---------------------------------------------------------------

TEST_F(LevelTest, EachKindOfLevelCompletesOnItsOwnConditions) {
    // Gate opens the exit and posts no win yet; Win posts the win at once and leaves the gate
    // shut. Both set isCompletedAll, Nothing leaves it false.
    enum class Ends { Nothing, Gate, Win };
    struct Case {
        const char* name;
        LevelType type;
        // The two counts are varied apart because both must reach the total: 10 spawned with 9
        // killed does not complete a level, and neither does 9 spawned with 10 killed.
        int spawned, killed;  // of 10
        int missionsDone, missions;
        // These become the room's boss index and the length of its boss list. 0 of 1 holds back a
        // Boss level but not a Normal one.
        int bossesDone, bosses;
        Ends expected;
    };
    // A value that matches none of the kinds in the table. Even a fully cleared room must not
    // complete it.
    const LevelType unknown = static_cast<LevelType>(7);
    const Case cases[] = {
        {"normal, all killed", LevelType::Normal, 10, 10, 0, 0, 0, 0, Ends::Gate},
        {"normal, one left alive", LevelType::Normal, 10, 9, 0, 0, 0, 0, Ends::Nothing},
        {"normal, kills counted but one not yet spawned", LevelType::Normal, 9, 10, 0, 0, 0, 0, Ends::Nothing},
        {"normal, its boss still being announced", LevelType::Normal, 10, 10, 0, 0, 0, 1, Ends::Gate},
        {"normal, missions left do not matter", LevelType::Normal, 10, 10, 0, 2, 0, 0, Ends::Gate},
        {"boss, the boss alive", LevelType::Boss, 10, 10, 0, 0, 0, 1, Ends::Nothing},
        {"boss, the boss dead", LevelType::Boss, 10, 10, 0, 0, 1, 1, Ends::Gate},
        {"boss, the boss dead but zombies left", LevelType::Boss, 10, 8, 0, 0, 1, 1, Ends::Nothing},
        {"dark, a mission left", LevelType::Dark, 10, 10, 1, 2, 0, 0, Ends::Nothing},
        {"dark, missions done", LevelType::Dark, 10, 10, 2, 2, 0, 0, Ends::Gate},
        {"mission, a mission left", LevelType::Mission, 10, 10, 0, 1, 0, 0, Ends::Nothing},
        {"mission, no missions at all", LevelType::Mission, 10, 10, 0, 0, 0, 0, Ends::Gate},
        {"rescue, missions done, zombies left", LevelType::Rescue, 10, 9, 1, 1, 0, 0, Ends::Nothing},
        {"rescue, all done", LevelType::Rescue, 10, 10, 1, 1, 0, 0, Ends::Gate},
        {"bonus, all killed", LevelType::Bonus, 10, 10, 0, 0, 0, 0, Ends::Win},
        {"bonus, one left", LevelType::Bonus, 10, 9, 0, 0, 0, 0, Ends::Nothing},
        {"a kind no level has", unknown, 10, 10, 0, 0, 0, 0, Ends::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Completion, the open door and the event log all live in the fixture, so each row gets a
        // new one. Tearing down first keeps the calls paired with the set-up and tear-down that
        // the test framework runs around the whole test.
        TearDown();
        SetUp();
        director->levelType = c.type;
        GateCompletedController* g = MakeGate();
        RoomController* room = MakeRoom(10);
        // MakeRoom fills the counters as for a cleared room; the row's own numbers replace them
        // before the check.
        room->currentZombieSpawnedOfRoom = c.spawned;
        room->killedZombieCountOfRoom = c.killed;
        room->missionCompletedInRoom = c.missionsDone;
        room->totalMissionInRoom = c.missions;
        // Default entries will do, since the rows differ just in how many bosses there are and how
        // far the index has come.
        room->listBossInfor.resize(static_cast<size_t>(c.bosses));
        room->currentBossIndex = c.bossesDone;

        director->CheckCompletedAll();
        EXPECT_EQ(director->isCompletedAll, c.expected != Ends::Nothing);
        EXPECT_EQ(g->isDoorOpened, c.expected == Ends::Gate);
        EXPECT_EQ(gateTrigger->activeSelf(), c.expected == Ends::Gate);
        EXPECT_EQ(events->Count(EventID::Win), c.expected == Ends::Win ? 1 : 0);
        // The time-up event goes out with a bonus win even here, where play was never started and
        // no clock has run.
        EXPECT_EQ(events->Count(EventID::LevelBonusTimeup), c.expected == Ends::Win ? 1 : 0);
    }
}

// The room starts with its four zombies counted as spawned and killed, so the missions alone hold
// the gate. The director runs the completion check itself after each mission: 1 of 2 keeps the
// gate shut, 2 of 2 opens it.
TEST_F(LevelTest, ACompletedMissionCountsInTheRoomAndCanOpenTheGate) {
    director->levelType = LevelType::Mission;
    GateCompletedController* g = MakeGate();
    RoomController* room = MakeRoom(4);
    room->totalMissionInRoom = 2;
    director->MissionRoomCompleted();
    EXPECT_EQ(room->missionCompletedInRoom, 1);
    EXPECT_FALSE(g->isDoorOpened);
    director->MissionRoomCompleted();
    EXPECT_EQ(room->missionCompletedInRoom, 2);
    EXPECT_TRUE(g->isDoorOpened);
}

// CurrentRoom gives null for an index outside the list, which is tried twice: index 0 with an
// empty list, then index 1 with one room. The completion check must survive the null and log it.
TEST_F(LevelTest, ALevelWithoutItsRoomNeverCompletesAndSaysSo) {
    MakeGate();
    director->indexCurrentRoom = 0;  // no rooms at all
    engine::LogCapture log;
    director->CheckCompletedAll();
    EXPECT_FALSE(director->isCompletedAll);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no room 0"), 1);
    EXPECT_EQ(director->CurrentRoom(), nullptr);
    RoomController* room = MakeRoom();
    EXPECT_EQ(director->CurrentRoom(), room);
    director->indexCurrentRoom = 1;
    EXPECT_EQ(director->CurrentRoom(), nullptr);
}

// ---- The level's first frame --------------------------------------------------------

TEST_F(LevelTest, TheFirstFrameGathersEveryWavesSpawnPointsAndScansTheMapHalfASecondLater) {
    engine::World& w = eng().world();
    // The fixture's director goes first, so that the Exists check further down speaks for the new
    // one.
    w.Destroy(&director->gameObject());
    Frames(1);
    auto point = [&w](const char* name) {
        return w.CreateObject(name)->AddComponent<GroundPosSpawnZombieController>();
    };
    GroundPosSpawnZombieController* a = point("A");
    GroundPosSpawnZombieController* b = point("B");
    GroundPosSpawnZombieController* gone = point("Gone");
    GroundPosSpawnZombieController* c = point("C");
    // Destroyed while the wave's list below still refers to it, so the gathering has to pass over
    // a dead entry.
    w.Destroy(gone);
    engine::GameObject* level = w.CreateObject("Level");
    // Kept inactive while the fields are filled, so that the director finds its graph and its
    // waves in place when it wakes.
    level->SetActive(false);
    director = level->AddComponent<PhaseManager>();
    director->pathGraph = arena().graph;
    // Three waves, the middle one without points. Wave order and the order within a wave are kept,
    // and repeats are not merged: {b, gone, a}, nothing and {c, b} give b, a, c, b.
    director->listRangeSpawnZombie.resize(3);
    director->listRangeSpawnZombie[0].listPosSpawnZombieOfPart = {b, gone, a};
    director->listRangeSpawnZombie[2].listPosSpawnZombieOfPart = {c, b};
    director->listGroundSpawnZombie = {c};  // left from nowhere: emptied first
    level->SetActive(true);
    ASSERT_TRUE(PhaseManager::Exists());
    // A node the physics world says is open, marked blocked by hand: only a
    // scan opens it again.
    const engine::GridPoint node = arena().graph->NodeAt({0, 0});
    arena().graph->SetWalkable(node, false);
    Frames(1);
    const std::vector<GroundPosSpawnZombieController*> expected = {b, a, c, b};
    std::vector<GroundPosSpawnZombieController*> gathered;
    for (const auto& p : director->listGroundSpawnZombie) gathered.push_back(p.get());
    EXPECT_EQ(gathered, expected);
    // One frame plus 0.45 s is still short of the half second, so the node must stay blocked; the
    // next 0.1 s crosses it.
    arena().Seconds(0.45);
    EXPECT_FALSE(arena().graph->IsWalkable(node));
    arena().Seconds(0.1);
    EXPECT_TRUE(arena().graph->IsWalkable(node));
}

// ---- Start of play ----------------------------------------------------------------------

TEST_F(LevelTest, StartGameRunsTheStepsOfTheLevelsKind) {
    struct Case {
        LevelType type;
        bool darkens;
        bool bonusTimer;
    };
    const Case cases[] = {
        {LevelType::Normal, false, false}, {LevelType::Dark, true, false},  {LevelType::Mission, false, false},
        {LevelType::Rescue, false, false}, {LevelType::Boss, false, false}, {LevelType::Bonus, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TearDown();
        SetUp();
        DarkModeControl* dark = MakeDarkness();
        director->levelType = c.type;
        // Moves the clock on from the set-up, so the recorded start can't match merely by being
        // the time the fixture was built.
        arena().Seconds(0.5);
        // No frame runs between this reading and StartGame, which is why the two times can be
        // compared without a tolerance.
        const double startedAt = Now();
        director->StartGame();
        EXPECT_DOUBLE_EQ(director->startSurvivalTime, startedAt);
        EXPECT_TRUE(director->phaseStarted);
        EXPECT_TRUE(battle->isPlayGame);
        EXPECT_EQ(display->levelTitles, std::vector<LevelType>{c.type});
        EXPECT_EQ(AudioManager::Instance()->currentTrack, "BGGameplay");
        EXPECT_EQ(display->bonusTimerShown, c.bonusTimer ? 1 : 0);
        // The full time is shown at the start itself, before a second has passed.
        EXPECT_EQ(display->timeTexts, c.bonusTimer ? std::vector<std::string>{"00:30"} : std::vector<std::string>{});
        EXPECT_EQ(director->RunningSequences("CountdownTimeLevelBonus"), c.bonusTimer ? 1 : 0);
        // The kill progress shows on every kind but the bonus level.
        EXPECT_EQ(display->zombieProgressActive, c.bonusTimer ? std::vector<bool>{} : std::vector<bool>{true});
        EXPECT_EQ(dark->isInDark, c.darkens);
        // The dark flag is set within the call, but the animator needs some frames to act on its
        // trigger. On the other kinds it reports no state at all, not even its default "light".
        arena().Seconds(0.3);
        EXPECT_EQ(darkAnimator->currentState(), c.darkens ? "darkness" : "");
    }
}

TEST_F(LevelTest, ASecondStartChangesNothing) {
    director->levelType = LevelType::Bonus;
    Play();
    // Takes the clock off its full value, so a second start that reset it would show up in the
    // comparison.
    arena().Seconds(3.2);
    // Compared exactly after the second call, which is possible because no frame runs in between.
    const float left = director->currentTimePlayLevelBonus;
    engine::LogCapture log;
    Play();
    EXPECT_EQ(director->currentTimePlayLevelBonus, left);
    EXPECT_EQ(display->bonusTimerShown, 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "StartGame called again"), 1);
}

// ---- The bonus level ---------------------------------------------------------------------

int IndexOf(const EventLog& log, EventID id) {
    // Finds the first posting of the event, so a later repeat does not move its place; -1 means it
    // was never posted.
    for (size_t i = 0; i < log.entries.size(); ++i)
        if (log.entries[i].id == id) return static_cast<int>(i);
    return -1;
}

TEST_F(LevelTest, TheBonusClockCountsDownPulsesFromFiveSecondsAndWinsAtZero) {
    director->levelType = LevelType::Bonus;
    // With 3 of 10 killed the room can't complete by kills, so the win has to come from the clock.
    MakeRoom(10)->killedZombieCountOfRoom = 3;
    Play();
    const double start = Now();
    ASSERT_EQ(display->timeTexts, std::vector<std::string>{"00:30"});
    // Runs the battle until `text` is the latest time shown and gives false if that takes more
    // than 40 s, a limit well beyond the whole 30 s clock.
    auto shows = [this](const char* text) {
        return arena().RunUntil([this, text] { return !display->timeTexts.empty() && display->timeTexts.back() == text; }, 40);
    };
    ASSERT_TRUE(shows("00:29"));
    EXPECT_NEAR(Now() - start, 1, 0.05);
    ASSERT_TRUE(shows("00:06"));
    // Marks the edge of the pulse: none yet at six seconds left, the first with the text for five.
    EXPECT_EQ(display->timeupEffects, 0);
    ASSERT_TRUE(shows("00:05"));
    EXPECT_EQ(display->timeupEffects, 1);
    EXPECT_EQ(events->Count(EventID::Win), 0);
    // Five seconds are left at this point, so the limit of 6 leaves one to spare.
    ASSERT_TRUE(arena().RunUntil([this] { return events->Count(EventID::Win) > 0; }, 6));
    EXPECT_EQ(display->timeTexts.back(), "00:00");
    EXPECT_EQ(display->timeupEffects, 6);  // 5, 4, 3, 2, 1 and 0 left
    // One text for each second from 00:30 down to 00:00, both ends included.
    EXPECT_EQ(display->timeTexts.size(), 31u);
    // The tolerance leaves 0.02 s of drift for each of the 30 ticks, against 0.05 s for the single
    // tick measured above.
    EXPECT_NEAR(Now() - start, 30, 0.6);
    EXPECT_TRUE(director->isLevelBonusTimeup);
    EXPECT_TRUE(director->isCompletedAll);
    EXPECT_EQ(events->Count(EventID::Win), 1);
    // Listeners to the time-up event must hear it before the win is announced.
    EXPECT_LT(IndexOf(*events, EventID::LevelBonusTimeup), IndexOf(*events, EventID::Win));
    arena().Seconds(2);
    // Won: the clock stopped before its "TIME UP".
    EXPECT_EQ(display->timeTexts.back(), "00:00");
    EXPECT_TRUE(display->timeColors.empty());
    EXPECT_EQ(director->RunningSequences("CountdownTimeLevelBonus"), 0);
}

TEST_F(LevelTest, ABonusLevelClearedBeforeTheClockEndsIsWonAtOnce) {
    director->levelType = LevelType::Bonus;
    RoomController* room = MakeRoom(10);
    // One short of the total, so the first check below must refuse and a single further kill
    // decides the level.
    room->killedZombieCountOfRoom = 9;
    Play();
    arena().Seconds(4.5);
    director->CheckCompletedAll();
    EXPECT_EQ(events->Count(EventID::Win), 0);
    // The count is raised by hand and nothing reacts to it until the next check.
    room->killedZombieCountOfRoom = 10;
    director->CheckCompletedAll();
    ASSERT_EQ(events->Count(EventID::Win), 1);
    EXPECT_LT(IndexOf(*events, EventID::LevelBonusTimeup), IndexOf(*events, EventID::Win));
    // The flag belongs to the clock reaching zero and stays false on an early win, although the
    // event of a similar name is posted with that win too.
    EXPECT_FALSE(director->isLevelBonusTimeup);
    // A clock still running would add about three more texts in the 3 s that follow.
    const size_t shown = display->timeTexts.size();
    arena().Seconds(3);
    EXPECT_EQ(display->timeTexts.size(), shown);  // the clock stopped with the win
    director->CheckCompletedAll();
    EXPECT_EQ(events->Count(EventID::Win), 1);  // once won, a later check posts nothing
}

TEST_F(LevelTest, ABonusClockEndingAfterTheLossShowsTimeUpInRed) {
    director->levelType = LevelType::Bonus;
    // Shortens the clock from its usual 30 s; set ahead of Play, because starting the level puts
    // the time on display.
    director->maxTimePlayLevelBonus = 3;
    MakeRoom(10)->killedZombieCountOfRoom = 0;
    // The squad's sole member, so its death alone loses the battle.
    StandInWeapon* m = Join({0, 0});
    Play();
    m->Dead();
    ASSERT_TRUE(battle->isLose);
    ASSERT_TRUE(arena().RunUntil([this] { return director->isLevelBonusTimeup; }, 4));
    // The clock still runs out after a loss, but it can't turn the loss into a win.
    EXPECT_EQ(events->Count(EventID::Win), 0);
    // The words come one step after zero, about a second later; 1.05 s is just enough to see them.
    arena().Seconds(1.05);
    EXPECT_EQ(display->timeTexts.back(), "TIME UP");
    ASSERT_EQ(display->timeColors.size(), 1u);
    EXPECT_EQ(display->timeColors[0], (engine::Color{1, 0, 0, 1}));
}

// ---- The boss level's skin prize ----------------------------------------------------------

class SkinPrizeTest : public LevelTest {
protected:
    // A completed level of `type` with the squad given by `kinds`; then the
    // win check (right after `beforeWin`).
    void WinWith(LevelType type, const std::vector<CharacterNameType>& kinds,
                 const std::function<void()>& beforeWin = {}) {
        director->levelType = type;
        float x = -4;
        // x grows before each use, so the members stand at -2, 0, 2 and so on, clear of one
        // another.
        for (CharacterNameType k : kinds) Join({x += 2, 0}, k);
        Play();
        // The prize depends on this flag and uses it up: it is false after a skin was given and
        // still true when none was.
        battle->isFreeSkin = true;
        // Set directly, so that the win check can be tried without a room, kills or a gate.
        director->isCompletedAll = true;
        // Runs after the squad has joined and play has started, so that numbers scripted here are
        // not drawn by those steps.
        if (beforeWin) beforeWin();
        director->CheckWin();
        EXPECT_EQ(events->Count(EventID::Win), 1);
    }
    // The skins the saved data still offers for this hero, or an empty list when the hero has no
    // entry.
    std::vector<int> SkinsNotOwned(int id) {
        std::vector<int> out;
        for (const GetNewSkinCharacterData& e : data->ListSkinCharacterCanGetNew())
            if (e.characterID == id) out = e.listIdSkinGetNew;
        return out;
    }
};

TEST_F(SkinPrizeTest, ABossLevelGivesOneOwnedAliveHeroASkinItDoesNotOwn) {
    // Read before the win, so that the prize is compared with what could be given at that time.
    const std::vector<int> pistolSkins = SkinsNotOwned(0);
    ASSERT_FALSE(pistolSkins.empty());
    // Both heroes are alive, but just the Pistol is owned, so the hero is certain whatever number
    // is drawn.
    WinWith(LevelType::Boss, {CharacterNameType::Pistol, CharacterNameType::Gatling});
    EXPECT_TRUE(battle->isNewHaveSkinUnlock());
    EXPECT_EQ(battle->idCharForSkin(), 0);  // the Gatling is not owned
    EXPECT_NE(std::find(pistolSkins.begin(), pistolSkins.end(), battle->idNewSkinUnlock()), pistolSkins.end());
    EXPECT_FALSE(battle->isFreeSkin);
}

TEST_F(SkinPrizeTest, TheHeroAndTheSkinAreDrawnAtRandom) {
    // Makes the Archer an owned hero too, which gives the draw two heroes to choose from.
    data->SetCharacterAvailable(3);
    data->UnlockCharacter(3);
    const std::vector<int> archerSkins = SkinsNotOwned(3);
    // With a single skin left the last would also be the first, and the second number would prove
    // nothing.
    ASSERT_GE(archerSkins.size(), 2u);
    // The second of the two heroes, then the last of its skins.
    WinWith(LevelType::Boss, {CharacterNameType::Pistol, CharacterNameType::Archer},
            [] { engine::Random::Script({0.99, 0.999}); });
    // 0.99 over two heroes is 1.98, so index 1, the Archer; 0.999 over, say, four skins is 3.996,
    // so index 3, the last one.
    EXPECT_EQ(battle->idCharForSkin(), 3);
    EXPECT_EQ(battle->idNewSkinUnlock(), archerSkins.back());
}

TEST_F(SkinPrizeTest, NoSkinWithoutAnEligibleHeroOrOnAnotherKind) {
    struct Case {
        const char* name;
        LevelType type;
        std::vector<CharacterNameType> squad;
        std::function<void(GameData&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no alive hero is owned", LevelType::Boss, {CharacterNameType::Gatling}, [](GameData&) {}},
        {"the hero owns every skin", LevelType::Boss, {CharacterNameType::Pistol},
         [](GameData& d) {
             // With skins 1 to 4 unlocked the Pistol has none left to be given.
             for (int skin = 1; skin < 5; ++skin) d.UnlockSkinByIdCharacterNotSelected(0, skin);
         }},
        {"the hero's skins were all offered, another hero's were not", LevelType::Boss, {CharacterNameType::Pistol},
         [](GameData& d) {
             d.SetCharacterAvailable(3);
             d.UnlockCharacter(3);
             // Here the skins are marked as offered without being unlocked. The Archer is owned
             // and still has skins to get, but it is not in the squad, so the prize must not pass
             // to it.
             for (int skin = 1; skin < 5; ++skin) d.SetSkinCharacterGetNew(0, skin);
         }},
        {"a normal level", LevelType::Normal, {CharacterNameType::Pistol}, [](GameData&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Has to follow SetUp, which brings new saved data for the row.
        c.prepare(*data);
        WinWith(c.type, c.squad);
        EXPECT_FALSE(battle->isNewHaveSkinUnlock());
        EXPECT_TRUE(battle->isFreeSkin);
    }
}

TEST_F(LevelTest, TheWinIsRefusedBeforeCompletionAndAfterTheEnd) {
    StandInWeapon* m = Join({0, 0});
    Play();
    director->CheckWin();
    EXPECT_EQ(events->Count(EventID::Win), 0);  // conditions not met
    // From here on completion is no longer what holds the win back, so the next refusal is due to
    // the loss alone.
    director->isCompletedAll = true;
    m->Dead();
    director->CheckWin();
    EXPECT_EQ(events->Count(EventID::Win), 0);  // lost
    // The refused check left the completion standing, so once the squad is revived the same call
    // wins.
    battle->Revive();
    director->CheckWin();
    EXPECT_EQ(events->Count(EventID::Win), 1);
    director->CheckWin();
    EXPECT_EQ(events->Count(EventID::Win), 1);  // won already
}

}  // namespace
}  // namespace battletest
