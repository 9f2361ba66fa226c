// A room's waves: batches from the pools at a wave's spawn point, the cap
// on zombies alive, the entries taken one after the other, the kill count
// with its display, the boss announced once at the room's total, and bad
// wave entries that log and let the wave go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/RoomFixture.h"
#include "engine/Random.h"

namespace roomtest {
namespace {

// Steps a room's waves frame by frame and compares the recorded spawns, the room's counters and
// what reached the display. A test that spawns puts down its spawn points, builds the room with
// MakeRoom, starts a wave with SpawZombie and lets time run. A spawn raises both the spawned and
// the alive count; a kill lowers the alive count and raises the kill count, and the kill count
// meeting the room's total clears the room or calls its boss. Timing checks allow one and a half
// frames, since spawns fall on frames.
constexpr double kFrame = 1.0 / 60;

// Spawns grouped into batches: a gap longer than the in-batch spacing
// starts a new batch.
std::vector<std::vector<Spawn>> Batches(const std::vector<Spawn>& spawns) {
    std::vector<std::vector<Spawn>> out;
    for (const Spawn& s : spawns) {
        // The gap runs from the last spawn of the open batch, not from its first, so a long batch
        // is not cut. The emptiness test comes first because back() needs an element.
        if (out.empty() || s.time - out.back().back().time > RoomController::kBatchSpacing + 0.2) out.emplace_back();
        out.back().push_back(s);
    }
    return out;
}

TEST_F(RoomTest, AWaveSpawnsItsEntriesInBatchesAtOneSpawnPoint) {
    // The first draw after the wave starts is the first batch's size.
    struct Case {
        // The sizes fit 4 + floor(unit * 3) for the range 4 to 6: 0.5 gives 4 + 1 = 5 and 0.99
        // gives 4 + 2 = 6.
        double unit;
        int first;
    } cases[] = {{0.0, 4}, {0.5, 5}, {0.99, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Points added for the same entry pile up across cases, and a wave that drew an old one
        // would fail the check on posGroundSpawn.
        director->listRangeSpawnZombie.clear();
        GroundPosSpawnZombieController* hole = AddHole(0, {5, 3});
        MakeRoom({Wave({Entry(ZombieType::Normal, 3, 5), Entry(ZombieType::SpeedZombie, 7, 3)}, {4, 6}, 1)});
        EXPECT_EQ(room->totalZombieOfRoom, 8);
        EXPECT_EQ(room->listWaveInfo[0].zombieEndWave, 8);
        // Scripted after MakeRoom, so that no draw made while the room is set up can use the value
        // up.
        engine::Random::Script({c.unit});
        room->SpawZombie(0);
        Run(8);

        ASSERT_EQ(spawns.size(), 8u);
        const auto batches = Batches(spawns);
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[0].size(), static_cast<size_t>(c.first));
        // The rest may be smaller than the minimum of 4: after a first batch of 6 only 2 are left.
        EXPECT_EQ(batches[1].size(), static_cast<size_t>(8 - c.first));  // what was left
        for (const auto& batch : batches)
            for (size_t i = 1; i < batch.size(); ++i)
                EXPECT_NEAR(batch[i].time - batch[i - 1].time, RoomController::kBatchSpacing, 1.5 * kFrame);
        // After a batch's last zombie: its spacing, then the wave's countdown.
        EXPECT_NEAR(batches[1].front().time - batches[0].back().time, RoomController::kBatchSpacing + 1, 1.5 * kFrame);
        for (size_t i = 0; i < spawns.size(); ++i) {
            SCOPED_TRACE(i);
            // Entries change by count, not by batch. With a first batch of 4 the fifth Normal
            // opens the second batch; with 6 the first SpeedZombie closes the first batch.
            const bool first = i < 5;
            EXPECT_EQ(spawns[i].type, first ? ZombieType::Normal : ZombieType::SpeedZombie);
            EXPECT_EQ(spawns[i].row, Row(first ? 3 : 7));
            EXPECT_EQ(spawns[i].zombie->waveID, 0);
            EXPECT_EQ(spawns[i].zombie->posGroundSpawn.get(), &hole->gameObject());
        }
        EXPECT_EQ(room->currentZombieSpawnedOfRoom, 8);
        EXPECT_EQ(room->remainZombieOfRoom, 8);
        // The finished wave goes on polling.
        EXPECT_EQ(room->RunningSequences(RoomController::SpawnSequenceName(0)), 1);
        for (ZombieBase* z : Alive()) z->gameObject().SetActive(false);
        eng().world().Destroy(&room->gameObject());
        Frames(1);
    }
}

TEST_F(RoomTest, NoBatchStartsAtTheCapAndAfterKillsOnlyTheFreePlacesFill) {
    AddHole(0, {6, 0});
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 40)}, {6, 6}, 0.5f)});
    room->SpawZombie(0);
    // Three batches of 6 make 18, which is still under the cap, so a fourth starts but brings only
    // 2. The other 20 of the wave's 40 wait for kills.
    Run(10);
    EXPECT_EQ(room->remainZombieOfRoom, 20);
    EXPECT_EQ(room->currentZombieSpawnedOfRoom, 20);
    EXPECT_EQ(Alive().size(), 20u);

    // Taken before the first kill, so the indexes below do not shift as zombies die.
    std::vector<ZombieBase*> alive = Alive();
    for (int i = 0; i < 3; ++i) Kill(alive[static_cast<size_t>(i)]);
    EXPECT_EQ(room->killedZombieCountOfRoom, 3);
    EXPECT_EQ(room->remainZombieOfRoom, 17);
    const size_t before = spawns.size();
    Run(3);
    // A batch of six may bring only the three free places.
    EXPECT_EQ(spawns.size() - before, 3u);
    const auto batches = Batches(std::vector<Spawn>(spawns.begin() + static_cast<long>(before), spawns.end()));
    EXPECT_EQ(batches.size(), 1u);
    EXPECT_EQ(room->remainZombieOfRoom, 20);
    // Kills never lower the spawned count: 20 + 3 = 23, while the alive count went from 17 back to
    // 20.
    EXPECT_EQ(room->currentZombieSpawnedOfRoom, 23);
}

TEST_F(RoomTest, WavesSpawningTogetherShareTheCap) {
    AddHole(0, {6, 0});
    AddHole(1, {-6, 0});
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 15)}, {6, 6}, 0.5f),
              Wave({Entry(ZombieType::TankZombie, 1, 15)}, {6, 6}, 0.5f)});
    room->SpawZombie(0);
    // The second wave starts a few frames late, so the two sequences are out of step while they
    // fill the same 20 places with 30 zombies.
    Frames(5);
    room->SpawZombie(1);
    int most = 0;
    for (int i = 0; i < 12 * 60; ++i) {
        Frames(1);
        // Sampled after each frame, because the value at the end would hide a short rise above the
        // cap.
        most = std::max(most, room->remainZombieOfRoom);
    }
    EXPECT_EQ(most, 20);
    EXPECT_EQ(room->currentZombieSpawnedOfRoom, 20);
    EXPECT_EQ(Alive().size(), 20u);
}

TEST_F(RoomTest, AnEntryIsUsedBeforeItsCountIsTested) {
    using T = ZombieType;
    // The sum of the counts ends the wave, whichever entries used it up. In the second case 2 + 0
    // + 2 = 4: two Normal and the one SpeedZombie that a count of 0 still gives leave a single
    // TankZombie. In the third, three TankZombies reach the sum of 3 before the entry with 0 gets
    // its turn.
    struct Case {
        std::vector<ZombieInfo> entries;
        std::vector<T> expected;
    } cases[] = {
        // A count of 0 still yields one; the last entry then yields one fewer.
        {{Entry(T::Normal, 1, 0), Entry(T::TankZombie, 1, 3)}, {T::Normal, T::TankZombie, T::TankZombie}},
        {{Entry(T::Normal, 1, 2), Entry(T::SpeedZombie, 1, 0), Entry(T::TankZombie, 1, 2)},
         {T::Normal, T::Normal, T::SpeedZombie, T::TankZombie}},
        {{Entry(T::TankZombie, 1, 3), Entry(T::Normal, 1, 0)}, {T::TankZombie, T::TankZombie, T::TankZombie}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        director->listRangeSpawnZombie.clear();
        AddHole(0, {-5, 0});
        MakeRoom({Wave(c.entries, {6, 6}, 1)});
        room->SpawZombie(0);
        Run(6);
        std::vector<T> got;
        for (const Spawn& s : spawns) got.push_back(s.type);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(room->currentZombieSpawnedOfRoom, room->totalZombieOfRoom);
        for (ZombieBase* z : Alive()) z->gameObject().SetActive(false);
        eng().world().Destroy(&room->gameObject());
        Frames(1);
    }
}

TEST_F(RoomTest, KillsFeedTheProgressAndShowAStreakTextEveryTwentieth) {
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 45)})});
    ASSERT_FALSE(display->zombieProgress.empty());
    EXPECT_EQ(display->zombieProgress.back(), std::make_pair(0, 45));
    std::vector<int> streakAt;
    for (int kill = 1; kill <= 45; ++kill) {
        const size_t texts = display->killTexts.size();
        // A kill can be reported without a zombie; the room counts it all the same, so no wave has
        // to run here.
        room->RespawZombie(nullptr, 0);
        // A longer list after the call means this very kill added a text.
        if (display->killTexts.size() > texts) streakAt.push_back(kill);
        EXPECT_EQ(display->zombieProgress.back(), std::make_pair(kill, 45));
    }
    EXPECT_EQ(streakAt, (std::vector<int>{20, 40}));
    for (const std::string& text : display->killTexts) EXPECT_EQ(text, "");  // the display picks one
    EXPECT_TRUE(display->bossNotices.empty());
}

TEST_F(RoomTest, ARoomWithoutBossesNeverAnnouncesOne) {
    AddHole(0, {4, 4});
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 3)}, {6, 6})});
    ASSERT_EQ(display->bossProgress.size(), 1u);
    // The room reports its bosses to the display at set-up even when there are none.
    EXPECT_TRUE(display->bossProgress[0].empty());
    room->SpawZombie(0);
    Run(2);
    for (ZombieBase* z : Alive()) Kill(z);
    EXPECT_EQ(room->killedZombieCountOfRoom, 3);
    EXPECT_TRUE(room->IsTotalZombieOfRoomClear());
    EXPECT_TRUE(display->bossNotices.empty());
    EXPECT_FALSE(room->bossSpawned);
}

TEST_F(RoomTest, ABadEntryLogsItsKindAndTheWaveGoesOn) {
    using T = ZombieType;
    struct Case {
        ZombieInfo bad;
        std::string named;  // in the error line
    } cases[] = {
        {Entry(T::Boss, 1, 2), "zombie Boss (1) level 1"},          // no pool of its key here
        {Entry(T::TankZombie, 101, 2), "level 101 is beyond"},    // past the 100 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        director->listRangeSpawnZombie.clear();
        AddHole(0, {3, -3});
        // The bad entry stands between two good ones, so the wave has to get past it and not
        // merely end there.
        MakeRoom({Wave({Entry(T::Normal, 2, 2), c.bad, Entry(T::SpeedZombie, 2, 2)}, {6, 6})});
        // At set-up the bad entry still counts, 2 + 2 + 2 = 6. Its two places are taken off once
        // spawning it fails.
        EXPECT_EQ(room->totalZombieOfRoom, 6);
        engine::LogCapture log;
        room->SpawZombie(0);
        Run(4);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.named), 1);
        std::vector<T> got;
        for (const Spawn& s : spawns) got.push_back(s.type);
        EXPECT_EQ(got, (std::vector<T>{T::Normal, T::Normal, T::SpeedZombie, T::SpeedZombie}));
        // What can never come leaves the count, so the room can still be cleared.
        EXPECT_EQ(room->totalZombieOfRoom, 4);
        EXPECT_EQ(display->zombieProgress.back(), std::make_pair(0, 4));
        for (ZombieBase* z : Alive()) Kill(z);
        EXPECT_TRUE(room->IsTotalZombieOfRoomClear());
        Run(3);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.named), 1);  // once, not per attempt
        eng().world().Destroy(&room->gameObject());
        Frames(1);
    }
}

// ---- The boss --------------------------------------------------------------------------

TEST_F(RoomBossTest, OnlyTheFirstBossIsAnnouncedAtTheTotalAndSpawnedAfterTheWarning) {
    AddHole(0, {-4, 4});
    GroundPosSpawnZombieController* last = AddHole(1, {6, -4});
    // The waves' zombies add up to 2 + 1 = 3, the number of kills the boss waits for; neither wave
    // has a threshold of its own.
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 2)}, {6, 6}), Wave({Entry(ZombieType::Normal, 1, 1)}, {6, 6})},
             {Boss(BossType::Boss_1, 3), Boss(BossType::Boss_2, 3)});
    EXPECT_EQ(room->zombieCountForBoss, 3);
    ASSERT_EQ(display->bossProgress.size(), 1u);
    EXPECT_EQ(display->bossProgress[0].size(), 2u);
    room->SpawZombie(0);
    room->SpawZombie(1);
    Run(2);
    std::vector<ZombieBase*> alive = Alive();
    ASSERT_EQ(alive.size(), 3u);
    Kill(alive[0]);
    Kill(alive[1]);
    EXPECT_TRUE(display->bossNotices.empty());
    Kill(alive[2]);
    ASSERT_EQ(display->bossNotices.size(), 1u);
    EXPECT_TRUE(display->bossNotices[0].active);
    EXPECT_EQ(display->bossNotices[0].type, BossType::Boss_1);
    EXPECT_TRUE(room->bossSpawned);
    // Nothing comes before the display's warning has run its callback.
    Run(1);
    EXPECT_TRUE(zombies->Active(NamePrefabPool::Boss1).empty());
    ASSERT_TRUE(display->bossCallback);
    // The test plays the display's part here: the room handed over the callback with the notice,
    // and running it is what brings the boss.
    display->bossCallback();
    const auto bosses = zombies->Active(NamePrefabPool::Boss1);
    ASSERT_EQ(bosses.size(), 1u);
    auto* boss = bosses[0]->GetComponent<ZombieBase>();
    EXPECT_EQ(boss->roomController(), room);
    EXPECT_EQ(boss->posGroundSpawn.get(), &last->gameObject());  // a point of the last wave
    EXPECT_EQ(room->remainZombieOfRoom, 1);
    // A boss counts as alive but not as a spawned wave zombie, so this stays at 3.
    EXPECT_EQ(room->currentZombieSpawnedOfRoom, 3);

    room->RemoveBossInList(boss);
    EXPECT_EQ(room->currentBossIndex, 1);
    // The index moved to 1, but the room lists two bosses, so one is still undefeated.
    EXPECT_FALSE(room->IsAllBossDefeated());
    Run(3);
    EXPECT_EQ(display->bossNotices.size(), 1u);  // the second is never announced
    EXPECT_TRUE(zombies->Active(NamePrefabPool::Boss2).empty());
}

TEST_F(RoomBossTest, TheKillThatReachesTheTotalAnnouncesTheBossAndRunsTheCompletionTest) {
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 2)})}, {Boss(BossType::Boss_1)});
    room->RespawZombie(nullptr, 0);
    EXPECT_EQ(events->Count(EventID::Win), 0);
    // A bonus level already complete wins on its next completion test.
    director->levelType = LevelType::Bonus;
    // Set between the two kills, so the win below can only come from the second. That one call has
    // to announce the boss and still run the completion test.
    director->isCompletedAll = true;
    room->RespawZombie(nullptr, 0);
    EXPECT_EQ(display->bossNotices.size(), 1u);
    EXPECT_EQ(events->Count(EventID::Win), 1);
}

TEST_F(RoomBossTest, ABossThatCannotBeSpawnedIsPassedOver) {
    AddHole(0, {0, 5});
    // Boss_3 has no pool in this level.
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 1)})}, {Boss(BossType::Boss_3)});
    engine::LogCapture log;
    room->SpawBoss();
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "boss Boss_3"), 1);
    // The failed boss moves the index from 0 to 1, past the end of a list of one, which counts as
    // all defeated. The alive count must not rise for it, or the room would wait for a kill that
    // cannot come.
    EXPECT_EQ(room->currentBossIndex, 1);
    EXPECT_EQ(room->remainZombieOfRoom, 0);
    EXPECT_TRUE(room->IsAllBossDefeated());
}

}  // namespace
}  // namespace roomtest
