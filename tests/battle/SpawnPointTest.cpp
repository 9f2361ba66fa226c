// The level director's side of the waves: the triggers that start them,
// the spawn points chosen for them, the pool keys, the map grid, and level
// data that lacks what a wave needs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/MissionInLevelController.h"
#include "battle/RoomFixture.h"
#include "combat/MixSkinManager.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace roomtest {
namespace {

// Checks how a squad member touching a trigger becomes a running wave, and how the director picks
// the place it spawns from. The director maps the touched collider to a range entry, waits if the
// level has not started, and starts the wave that entry names; the wave then draws its points from
// the entry with its own number. Other tests cover lookups beside that path: pool keys, the map
// grid, idle zombies, the spawn point's animation and the room's missions. Set-up order matters,
// as the grid is computed from bounds and points already in place and missions are listed before
// the room's first frame.
TEST_F(RoomTest, ATriggerTouchedBeforeTheStartWaitsAndOnlyTheSquadStartsItOnce) {
    AddHole(0, {8, 6});
    AddTrigger(0, 0, {-6, -4});
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 3)}, {6, 6})});
    engine::GameObject* trigger = director->listRangeSpawnZombie[0].colliderRangeSpawn.get();

    // A zombie walking in is not the squad.
    ZombieBase* stranger = zombies->Spawn(NamePrefabPool::ZombieNormal, {-6, -4});
    ASSERT_NE(stranger, nullptr);
    Frames(5);
    EXPECT_TRUE(trigger->activeSelf());
    EXPECT_EQ(director->RunningSequences("WaitZombieSpawn"), 0);
    stranger->gameObject().SetActive(false);

    Join({-6, -4});
    Frames(5);
    // The trigger goes off at the first touch, although the wave still has to wait, so a later
    // touch cannot queue the wave again.
    EXPECT_FALSE(trigger->activeSelf());
    EXPECT_EQ(director->RunningSequences("WaitZombieSpawn"), 1);
    Run(3);
    EXPECT_TRUE(spawns.empty());  // the level has not started
    EXPECT_EQ(room->currentZombieSpawnedOfRoom, 0);

    // Starting the wave twice would show below as six spawns or a second running sequence.
    Join({-6, -4});  // a second member in the same place
    Play();
    Run(2);
    EXPECT_EQ(spawns.size(), 3u);
    EXPECT_EQ(room->RunningSequences(RoomController::SpawnSequenceName(0)), 1);
    // The waiting sequence ends once it has handed over to the room.
    EXPECT_EQ(director->RunningSequences("WaitZombieSpawn"), 0);
}

TEST_F(RoomTest, ATriggerStartsTheWaveItNamesAndAnUnlistedObjectNothing) {
    GroundPosSpawnZombieController* holeOfEntry0 = AddHole(0, {-7, 0});
    GroundPosSpawnZombieController* holeOfEntry1 = AddHole(1, {7, 0});
    AddTrigger(1, 0, {0, 6});  // entry 1's trigger starts wave 0
    MakeRoom({Wave({Entry(ZombieType::Normal, 1, 2)}, {6, 6}), Wave({Entry(ZombieType::TankZombie, 1, 2)}, {6, 6})});
    // Set directly, so that a touch starts its wave at once and does not go through the wait for
    // the start.
    director->phaseStarted = true;

    engine::GameObject* unlisted = eng().world().CreateObject("Unlisted");
    director->CheckColliderSpawnOfRoom(unlisted);
    // Neither an unlisted object nor null matches an entry, so both calls must return without
    // starting a wave.
    director->CheckColliderSpawnOfRoom(nullptr);
    Run(1);
    EXPECT_TRUE(spawns.empty());

    director->CheckColliderSpawnOfRoom(director->listRangeSpawnZombie[1].colliderRangeSpawn.get());
    Run(2);
    ASSERT_EQ(spawns.size(), 2u);
    // Normal and waveID 0 show that wave 0 ran, although the trigger belongs to entry 1; wave 1
    // would have brought TankZombies.
    for (const Spawn& s : spawns) {
        EXPECT_EQ(s.type, ZombieType::Normal);
        EXPECT_EQ(s.zombie->waveID, 0);
        // Wave w takes the points of entry w, whatever the trigger's entry.
        EXPECT_EQ(s.zombie->posGroundSpawn.get(), &holeOfEntry0->gameObject());
    }
    (void)holeOfEntry1;
}

TEST_F(RoomTest, ASpawnPointIsDrawnFromItsWavesEntryOnly) {
    std::vector<GroundPosSpawnZombieController*> holes = {AddHole(0, {1, 1}), AddHole(0, {2, 2}), AddHole(0, {3, 3})};
    GroundPosSpawnZombieController* other = AddHole(1, {4, 4});
    std::map<GroundPosSpawnZombieController*, int> drawn;
    // An even draw gives each point about 100 of the 300, with a spread of about 8, so the bound
    // of 60 below leaves ample room for chance.
    for (int i = 0; i < 300; ++i) ++drawn[director->GetPosSpawnZombieRandom(0)];
    // Indexing the map adds a key for whatever was drawn, so a size of 3 also rules out null and
    // the other entry's point. It has to be tested before the loop below, whose own lookups would
    // add missing keys.
    ASSERT_EQ(drawn.size(), 3u);
    for (GroundPosSpawnZombieController* h : holes) EXPECT_GT(drawn[h], 60);
    EXPECT_EQ(director->GetPosSpawnZombieRandom(1), other);
}

TEST_F(RoomTest, AWaveWithoutSpawnPointsOrARoomWithoutWavesSpawnsNothingAndSaysWhy) {
    struct Case {
        const char* what;
        bool emptyEntry;   // the wave's range entry has no points
        bool noEntry;      // the level lists no range entry for it
    } cases[] = {{"no spawn points", true, false}, {"no spawn entry for wave 0", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director->listRangeSpawnZombie.clear();
        // One default entry exists but holds no points. In the other case the list stays empty, so
        // wave 0 has no entry at all.
        if (c.emptyEntry) director->listRangeSpawnZombie.resize(1);
        MakeRoom({Wave({Entry(ZombieType::Normal, 1, 5)})});
        // A new capture for each case, opened after set-up, so the count of 1 covers this wave
        // alone.
        engine::LogCapture log;
        room->SpawZombie(0);
        Run(4);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.what), 1);  // once, not at every attempt
        EXPECT_TRUE(spawns.empty());
        // All five zombies leave the total, 5 - 5 = 0, since a wave with no place to spawn would
        // otherwise keep the room from being cleared.
        EXPECT_EQ(room->totalZombieOfRoom, 0);  // the room can still be cleared
        EXPECT_TRUE(room->IsTotalZombieOfRoomClear());
        eng().world().Destroy(&room->gameObject());
        Frames(1);
    }

    // A room without waves: its boss has no point to come from, and a wave
    // id it does not have starts nothing.
    MakeRoom({}, {Boss(BossType::Boss_1)});
    EXPECT_EQ(room->totalZombieOfRoom, 0);
    engine::LogCapture log;
    room->SpawBoss();
    room->SpawZombie(0);
    Run(2);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no waves"), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no wave 0"), 1);
    EXPECT_TRUE(spawns.empty());
    // A boss without a point is passed over like one without a pool, so the index moves on and
    // does not stay at a boss that cannot come.
    EXPECT_EQ(room->currentBossIndex, 1);
    EXPECT_EQ(room->RunningSequences(RoomController::SpawnSequenceName(0)), 0);
}

TEST_F(RoomTest, PoolKeysOfEveryZombieKindAndBoss) {
    using T = ZombieType;
    using K = NamePrefabPool;
    // DogZombie shares the pool of Normal, and a value with no enumerator, 42 here, falls back to
    // that pool too.
    const std::pair<T, K> kinds[] = {
        {T::Normal, K::ZombieNormal},     {T::Boss, K::Boss1},          {T::SpeedZombie, K::ZombieSpeed},
        {T::BoomZombie, K::ZombieBoom},   {T::TankZombie, K::ZombieTank}, {T::JumpZombie, K::ZombieJump},
        {T::DogZombie, K::ZombieNormal},  {T::CoinZombie, K::ZombieCoin}, {T::ItemZombie, K::ZombieItem},
        {T::AxitZombie, K::ZombiePosion}, {static_cast<T>(42), K::ZombieNormal},
    };
    for (const auto& [type, key] : kinds) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(RoomController::GetNameZombiePooling(type), key);
        // The room and the director each have this mapping, and the two must agree for every kind.
        EXPECT_EQ(PhaseManager::GetNameZombiePooling(type), key);
    }
    using B = BossType;
    // The last two values lie just outside the enumerators at either end and fall back to Boss1.
    const std::pair<B, K> bosses[] = {
        {B::Boss_1, K::Boss1},   {B::Boss_2, K::Boss2},   {B::Boss_3, K::Boss3},   {B::Boss_4, K::Boss4},
        {B::Boss_5, K::Boss5},   {B::Boss_6, K::Boss6},   {B::Boss_7, K::Boss7},   {B::Boss_8, K::Boss8},
        {B::Boss_9, K::Boss9},   {B::Boss_10, K::Boss10}, {B::Boss_11, K::Boss11}, {B::Boss_12, K::Boss12},
        {static_cast<B>(-1), K::Boss1}, {static_cast<B>(12), K::Boss1},
    };
    for (const auto& [type, key] : bosses) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(RoomController::GetNameBossPooling(type), key);
    }
}

TEST_F(RoomTest, TheMapGridHoldsEachSpawnPointInItsFirstCell) {
    // The bounds are 12 wide and 18 high, which gives 2 columns and 3 rows of cells measuring 6 by
    // 6.
    auto* bounds = director->gameObject().AddComponent<engine::CameraBounds>();
    bounds->left = -6;
    bounds->right = 6;
    bounds->bottom = -9;
    bounds->top = 9;
    director->cameraBounds = bounds;
    // These points go into the director's level-wide list, from which the grid is filled, not into
    // a wave's range entry.
    auto hole = [&](Vec2 at) {
        engine::GameObject* go = eng().world().CreateObject("Ground");
        go->transform().SetPosition({at.x, at.y, 0});
        auto* h = go->AddComponent<GroundPosSpawnZombieController>();
        director->listGroundSpawnZombie.emplace_back(h);
        return h;
    };
    GroundPosSpawnZombieController* corner = hole({-6, -9});
    GroundPosSpawnZombieController* border = hole({0, 0});  // on four cells' borders
    GroundPosSpawnZombieController* top1 = hole({3, 5});
    GroundPosSpawnZombieController* top2 = hole({4, 8});
    hole({7, 0});  // outside the bounds
    // Called after the bounds and all the points are set, since it sorts the points listed at that
    // moment into cells.
    director->CalculatePartOfMap();

    ASSERT_EQ(director->listPartAreaMap.size(), 6u);
    // Cells run left to right, then upward, so the index is row * 2 + column: the cell at (0, 3)
    // is 2 * 2 + 1 = 5.
    const Vec2 mins[] = {{-6, -9}, {0, -9}, {-6, -3}, {0, -3}, {-6, 3}, {0, 3}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const PartOfMapInfo& cell = director->listPartAreaMap[i];
        EXPECT_FLOAT_EQ(cell.minPosOfPart.x, mins[i].x);
        EXPECT_FLOAT_EQ(cell.minPosOfPart.y, mins[i].y);
        EXPECT_FLOAT_EQ(cell.maxPosOfPart.x, mins[i].x + 6);
        EXPECT_FLOAT_EQ(cell.maxPosOfPart.y, mins[i].y + 6);
    }
    // Keeps the order of the cell's list, which matters because the search for a free point goes
    // through it from the front.
    auto holds = [&](size_t i) {
        std::vector<GroundPosSpawnZombieController*> out;
        for (const auto& ref : director->listPartAreaMap[i].listPosSpawnZombieOfPart) out.push_back(ref.get());
        return out;
    };
    using V = std::vector<GroundPosSpawnZombieController*>;
    EXPECT_EQ(holds(0), V{corner});
    // x = 0 is the right edge of cell 2 and the left edge of cell 3. Both edges count as inside,
    // and the lower index wins, so the point is not held twice.
    EXPECT_EQ(holds(2), V{border});
    EXPECT_EQ(holds(5), (V{top1, top2}));
    EXPECT_TRUE(holds(1).empty() && holds(3).empty() && holds(4).empty());

    // (2, 7) lies in cell 5, which spans x from 0 to 6 and y from 3 to 9.
    battle->SetPosCentralCharacter({2, 7});
    EXPECT_EQ(director->CurrentPartCharacterZone(), &director->listPartAreaMap[5]);
    EXPECT_EQ(director->GetPosSpawnZombie(), top1);
    // A point that is busy spawning is skipped, and the next one in the same cell is taken.
    top1->isSpawning = true;
    EXPECT_EQ(director->GetPosSpawnZombie(), top2);
    battle->SetPosCentralCharacter({20, 0});
    EXPECT_EQ(director->CurrentPartCharacterZone(), nullptr);
    // Outside the grid there is no cell and so no point; a caller has to expect null.
    EXPECT_EQ(director->GetPosSpawnZombie(), nullptr);
}

TEST_F(RoomTest, TheHomeIdleZombieEntryIsDrawnFromTheList) {
    EXPECT_EQ(director->GetInfoZombie(), nullptr);
    director->listZombieInfoHomeIdle = {Entry(ZombieType::Normal, 1, 1), Entry(ZombieType::TankZombie, 2, 1)};
    // Keyed by address: the draw returns pointers into the director's own list, so they hold only
    // while that list is left unchanged.
    std::map<const ZombieInfo*, int> drawn;
    for (int i = 0; i < 100; ++i) ++drawn[director->GetInfoZombie()];
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[&director->listZombieInfoHomeIdle[0]], 20);
    EXPECT_GT(drawn[&director->listZombieInfoHomeIdle[1]], 20);
}

TEST_F(RoomTest, ASpawnPointPlaysItsAnimationOnceAtATime) {
    GroundPosSpawnZombieController* hole = AddHole(0, {0, 0});
    // Without a skeleton nothing plays, and nothing stays marked as playing.
    hole->PlaySpawnAnim();
    EXPECT_FALSE(hole->isRunningAnim);

    auto* skeleton = hole->gameObject().AddComponent<engine::SkeletonAnimation>();
    MixSkinManager::SetSkeletonDataAsset(skeleton, "Zombies/Normal", "");
    ASSERT_TRUE(MixSkinManager::HasAnimation(skeleton, "spawn"));
    hole->mainSkeleton = skeleton;
    hole->PlaySpawnAnim();
    EXPECT_TRUE(hole->isRunningAnim);
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(skeleton, "spawn"));
    // Lets the track time move off 0, so that a restart by the second call would show as a drop.
    Frames(6);
    const float played = skeleton->state.GetCurrent(0)->trackTime;
    hole->PlaySpawnAnim();  // while it plays: not restarted
    EXPECT_FLOAT_EQ(skeleton->state.GetCurrent(0)->trackTime, played);
    // The mark has to clear by itself when the animation ends, or the point could never play it
    // again.
    EXPECT_TRUE(arena().RunUntil([hole] { return !hole->isRunningAnim; }, 5));
}

TEST_F(RoomTest, MissionsOfTheRoomAreSwitchedOffAtSetUpAndTheCurrentOnesWaypointFollowsTheEvents) {
    auto mission = [&](const std::string& n) {
        engine::GameObject* go = eng().world().CreateObject(n);
        auto* m = go->AddComponent<MissionInLevelController>();
        m->waypoint = eng().world().CreateObject(n + "Waypoint");
        auto* zone = go->AddComponent<engine::CircleCollider>();
        zone->SetIsTrigger(true);
        m->colliderTriggerCharacter = zone;
        return m;
    };
    MissionInLevelController* first = mission("First");
    MissionInLevelController* second = mission("Second");
    engine::GameObject* go = eng().world().CreateObject("Room");
    room = go->AddComponent<RoomController>();
    room->listMissionInRoom = {engine::Ref<MissionInLevelController>(first), engine::Ref<MissionInLevelController>(second)};
    // The first frame runs the room's set-up, which reads the mission list, so the list is filled
    // before it.
    Frames(1);
    // Starts one before the first mission, so that the first ActiveNextMission lands on index 0.
    EXPECT_EQ(room->currentMissionIndex, -1);
    EXPECT_EQ(room->totalMissionInRoom, 2);
    for (MissionInLevelController* m : {first, second}) {
        EXPECT_FALSE(m->isMissionActivate);
        EXPECT_FALSE(m->waypoint->activeSelf());
        EXPECT_FALSE(m->colliderTriggerCharacter->enabled());
    }
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);  // no current mission yet: nothing
    EXPECT_FALSE(first->waypoint->activeSelf());

    room->ActiveNextMission();
    EXPECT_TRUE(first->isMissionActivate);
    EXPECT_TRUE(first->waypoint->activeSelf());
    EXPECT_TRUE(first->colliderTriggerCharacter->enabled());
    EXPECT_FALSE(second->isMissionActivate);
    // The steps build on each other: a revive brings the waypoint back after a hide and again
    // after a loss, so neither hides it for good.
    struct Step {
        EventID id;
        bool shown;
    } steps[] = {{EventID::PauseGame, false},    {EventID::ContinueGame, true}, {EventID::HideWaypoint, false},
                 {EventID::PlayerRevive, true},  {EventID::Lose, false},        {EventID::PlayerRevive, true},
                 {EventID::Win, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.id));
        EventDispatcher::PostEvent(s.id, nullptr);
        EXPECT_EQ(first->waypoint->activeSelf(), s.shown);
        EXPECT_FALSE(second->waypoint->activeSelf());
    }
    // An inactive mission's waypoint stays hidden.
    second->ActiveWaypoint(true);
    EXPECT_FALSE(second->waypoint->activeSelf());

    room->ActiveNextMission();
    EXPECT_TRUE(second->isMissionActivate);
    EXPECT_TRUE(second->waypoint->activeSelf());
    go->SetActive(false);  // hidden: it no longer listens
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    // The event sent while the room was inactive is lost, not kept for later, so the waypoint
    // still shows until the next pause.
    EXPECT_TRUE(second->waypoint->activeSelf());
    go->SetActive(true);
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    EXPECT_FALSE(second->waypoint->activeSelf());

    room->ActiveNextMission();  // past the last: nothing
    // The index stops at 2, equal to the number of missions, and so names none of them.
    EXPECT_EQ(room->currentMissionIndex, 2);
    room->DeativeAllMission();
    EXPECT_FALSE(first->isMissionActivate || second->isMissionActivate);
    EXPECT_FALSE(first->colliderTriggerCharacter->enabled() || second->colliderTriggerCharacter->enabled());
}

}  // namespace
}  // namespace roomtest
