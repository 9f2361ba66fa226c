// The zombie base on real zombie templates in the squad arena: spawn and
// stats, skins by level, chase and wander, the hole, melee hits, damage,
// push, slow, pull, debuffs, death with its drops and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Buff.h"
#include "combat/CanvasCharacterController.h"
#include "combat/PartBodyCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/JumpZombie.h"
#include "combat/ZombieAttackCollider.h"
#include "combat/ZombieCoinController.h"
#include "combat/ZombieController.h"
#include "combat/ZombieFireAxitController.h"
#include "combat/ZombieTemplates.h"
#include "data/AchievementManager.h"
#include "data/AchivementController.h"
#include "engine/Log.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/EventDispatcher.h"
#include "meta/AchievementTemplates.h"
#include "support/SquadArena.h"

namespace {

using squadarena::FakeZombieRoom;
using squadarena::RealZombies;
using squadarena::StandInPickup;

// Puts zombies made from the real templates into a simulated arena and reads their public state
// after each step of a life: spawn, chase, hits, death and return to the pool. The fixture builds
// a set of pools for each test and gathers log lines of any level but Info, so tests can look for
// messages. Spawn hands back a zombie still in its spawn animation, SpawnLive one that can already
// be hit. A test then calls the zombie directly, or lets frames run when the result comes from an
// update. Listeners belong to the dispatcher rather than to a test, so they are cleared on both
// sides of each one.
class ZombieBaseTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        zombies_ = std::make_unique<RealZombies>(arena());
        // The sink's lambda holds a pointer to this fixture, so the returned id is kept to take it
        // out again before the fixture goes.
        sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.level != engine::LogLevel::Info) logs_.push_back(line.text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        // The zombies were built on the arena, so they go before the base class takes it down.
        zombies_.reset();
        SquadArenaTest::TearDown();
        EventDispatcher::ClearAllListener();
    }
    RealZombies& zombies() { return *zombies_; }
    // A match on part of a line is enough, so the wording around a name may change without
    // breaking a test.
    bool Logged(const std::string& part) const {
        return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // A member that may be hit, at `at`.
    squadarena::StandInWeapon* Member(engine::Vec2 at) {
        auto* m = arena().SpawnMember(CharacterNameType::Pistol, at);
        m->ActiveStatus();
        m->CharacterCanMove(false);  // stands where it is put, still hittable
        return m;
    }
    // Measured on the ground plane; a difference in z does not count.
    static float Distance(const engine::Component& a, const engine::Component& b) {
        return (a.transform().position().xy() - b.transform().position().xy()).Length();
    }

    // Held by pointer because one test drops these pools half way and builds a poorer set in their
    // place.
    std::unique_ptr<RealZombies> zombies_;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

// ---- Spawn and stats --------------------------------------------------------

TEST_F(ZombieBaseTest, EveryKindSpawnsFromItsPoolWithItsClassAndStatsRow) {
    struct Case {
        NamePrefabPool key;
        ZombieType type;
        // A dynamic_cast also accepts a derived class, so a case checks that the zombie is at
        // least of this class. The exact kind is pinned by the type field.
        bool (*isClass)(ZombieBase*);
    };
    const Case cases[] = {
        {NamePrefabPool::ZombieNormal, ZombieType::Normal, [](ZombieBase* z) { return dynamic_cast<ZombieController*>(z) != nullptr; }},
        {NamePrefabPool::ZombieSpeed, ZombieType::SpeedZombie, [](ZombieBase* z) { return dynamic_cast<ZombieController*>(z) != nullptr; }},
        {NamePrefabPool::ZombieBoom, ZombieType::BoomZombie, [](ZombieBase* z) { return dynamic_cast<ZombieController*>(z) != nullptr; }},
        {NamePrefabPool::ZombieTank, ZombieType::TankZombie, [](ZombieBase* z) { return dynamic_cast<ZombieController*>(z) != nullptr; }},
        {NamePrefabPool::ZombieJump, ZombieType::JumpZombie, [](ZombieBase* z) { return dynamic_cast<JumpZombie*>(z) != nullptr; }},
        {NamePrefabPool::ZombieCoin, ZombieType::CoinZombie, [](ZombieBase* z) { return dynamic_cast<ZombieCoinController*>(z) != nullptr; }},
        {NamePrefabPool::ZombieItem, ZombieType::ItemZombie, [](ZombieBase* z) { return dynamic_cast<ZombieController*>(z) != nullptr; }},
        {NamePrefabPool::ZombiePosion, ZombieType::AxitZombie, [](ZombieBase* z) { return dynamic_cast<ZombieFireAxitController*>(z) != nullptr; }},
    };
    FakeZombieRoom room;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.key)));
        ZombieBase* z = zombies().Spawn(c.key, {0, 0}, 3, &room);
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(c.isClass(z));
        EXPECT_EQ(z->type, c.type);
        EXPECT_TRUE(z->gameObject().CompareTag("Enemy"));
        // Spawning: not hittable until its "spawn" animation has played.
        EXPECT_TRUE(z->isSpawning);
        // The hit is far larger than a low-level zombie could ignore by chance: if it counted
        // during the spawn, health would no longer equal the maximum.
        z->Hit(1000, false);
        EXPECT_EQ(z->currentHealth, z->health);
        // Levels count from 1 and rows from 0, so level 3 reads index 2.
        const ZombieStatsInfo& row = z->zombieStatsBaseData->characterStatsInfos[2];
        EXPECT_EQ(z->dame, row.damage);
        EXPECT_EQ(z->health, row.maxHealth);
        EXPECT_FLOAT_EQ(z->speedMove, row.moveSpeed);
        EXPECT_FLOAT_EQ(z->rangeCanAttackPlayer, row.attackRange);
        EXPECT_EQ(z->GetZombieScore(), row.score);
        // Aiming and the agent's speed are read after the spawn animation has ended, since a
        // spawning zombie is not in play yet.
        ASSERT_TRUE(zombies().UntilLive(*z));
        EXPECT_TRUE(z->canAim);
        EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), row.moveSpeed);
        // Switched off before the next kind appears on the same point, so the kinds do not meet in
        // the arena.
        z->gameObject().SetActive(false);
    }
}

TEST_F(ZombieBaseTest, DogZombiesAreServedByTheNormalPool) {
    EXPECT_EQ(ZombieTemplates::PoolKeyOf(ZombieType::DogZombie), NamePrefabPool::ZombieNormal);
    EXPECT_EQ(ZombieTemplates::PoolKeyOf(ZombieType::AxitZombie), NamePrefabPool::ZombiePosion);
    // A boss has no pool among the zombie kinds, and the answer is None rather than a fallback to
    // the normal pool.
    EXPECT_EQ(ZombieTemplates::PoolKeyOf(ZombieType::Boss), NamePrefabPool::None);
}

TEST_F(ZombieBaseTest, LevelsPastTheTableTakeTheLastRowAndHomeZombiesAreHarmless) {
    // Level 500 would ask for index 499. The lookup has to stop at the last row instead of reading
    // past the end.
    ZombieBase* past = zombies().Spawn(NamePrefabPool::ZombieTank, {0, 0}, 500);
    const auto& rows = past->zombieStatsBaseData->characterStatsInfos;
    EXPECT_EQ(past->health, rows.back().maxHealth);
    EXPECT_EQ(past->dame, rows.back().damage);

    // Here the sixth argument is set, and for the tutorial zombie below the fifth. Either one
    // alone must replace the level 40 row with zero damage and the fixed harmless health.
    ZombieBase* home = zombies().Spawn(NamePrefabPool::ZombieTank, {2, 0}, 40, nullptr, false, true);
    EXPECT_EQ(home->dame, 0);
    EXPECT_EQ(home->health, ZombieBase::kHarmlessHealth);
    ZombieBase* tutorial = zombies().Spawn(NamePrefabPool::ZombieNormal, {4, 0}, 40, nullptr, true);
    EXPECT_EQ(tutorial->dame, 0);
    EXPECT_EQ(tutorial->health, ZombieBase::kHarmlessHealth);
    EXPECT_EQ(tutorial->attackCollider->dame, 0);  // the hitbox follows the zombie's damage
}

TEST_F(ZombieBaseTest, AZombieWithoutStatsLogsItsNameAndKeepsItsStats) {
    ZombieBase* z = zombies().Spawn(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    const int64_t health = z->health;
    // The table is taken away after a normal spawn, so there are level 1 stats to keep. Asking for
    // level 4 next shows that the call leaves health alone when it has no row to read.
    z->zombieStatsBaseData = nullptr;
    z->SetupStatsData(false, 4);
    EXPECT_TRUE(Logged("ZombieNormal"));
    EXPECT_TRUE(Logged("no stats table"));
    EXPECT_EQ(z->health, health);
}

TEST_F(ZombieBaseTest, AKindWithoutItsSkeletonOrRosterEntryBuildsNothingAndSaysWhich) {
    // A pool key that is no zombie kind.
    EXPECT_EQ(ZombieTemplates::BuildZombie(eng().world(), NamePrefabPool::Boss1), nullptr);
    EXPECT_TRUE(Logged("Boss1"));
    // A pool whose template was never registered: the pool gives nothing.
    PoolingManager* pools = zombies().pools;
    // The caller gets null for a pool that was not registered, so a null check is the way to
    // notice it.
    EXPECT_EQ(pools->GetObject(NamePrefabPool::Boss2), nullptr);
}

TEST_F(ZombieBaseTest, SkinNumberFollowsTheLevelButNotForCoinZombies) {
    // The table follows (level - 1) / 2 in whole numbers, held at 4: level 5 gives 4 / 2 = 2, and
    // level 30 would give 14 but stays at 4.
    const struct {
        int level;
        int skin;
    } table[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {30, 4}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(ZombieBase::SkinIdForLevel(row.level), row.skin);
        ZombieBase* z = zombies().Spawn(NamePrefabPool::ZombieSpeed, {0, 0}, row.level);
        // A frame runs before the reads, so the skin is checked as it stands after the first
        // update and not just as the spawn call left it.
        Frames(1);
        EXPECT_EQ(z->idSkin, row.skin);
        EXPECT_EQ(z->mainSkeleton->skeleton.skin().name, "Z" + std::to_string(row.skin));
        // Body parts are named by skin, as in Z2_Head, so this number has to agree with the drawn
        // skin or a zombie would shed the parts of another one.
        EXPECT_EQ(z->partBodyCharacterController->id, row.skin);
        z->gameObject().SetActive(false);
    }
    // Level 9 gives skin 4 to the other kinds, so a 0 here comes from the kind and not from the
    // level.
    ZombieBase* coin = zombies().Spawn(NamePrefabPool::ZombieCoin, {0, 0}, 9);
    Frames(1);
    EXPECT_EQ(coin->idSkin, 0);
    EXPECT_EQ(coin->mainSkeleton->skeleton.skin().name, "Z0");
}

TEST_F(ZombieBaseTest, WithoutASpawnAnimationTheZombieIsLiveAtOnce) {
    ZombieBase* z = zombies().Spawn(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    // The first life runs through its spawn animation as usual, so the second differs from it just
    // in the missing skeleton data.
    ASSERT_TRUE(zombies().UntilLive(*z));
    z->gameObject().SetActive(false);
    // The same object again, its skeleton now without data: no "spawn".
    z->characterAnimationControl->characterSkeleton.Reset();
    z->gameObject().SetActive(true);
    z->SpawInRoom(nullptr, 1, false, false, 0);
    // No frame has run since the spawn call, so the zombie must have become live inside that call.
    EXPECT_FALSE(z->isSpawning);
    EXPECT_TRUE(z->canAim);
}

// ---- Movement ---------------------------------------------------------------

TEST_F(ZombieBaseTest, ARoomZombieChasesTheNearestLivingMemberAndAttacksInRange) {
    // From (-8, 0) this member is 18 units away and the next one, at (-2, 6), about 8.5, so the
    // nearest is not the first one spawned.
    auto* far = Member({10, 0});
    auto* near = Member({-2, 6});
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {-8, 0}, 1, &room);
    Frames(2);
    EXPECT_TRUE(z->isFollowPlayer);
    EXPECT_EQ(z->playerTrans.get(), &near->gameObject());
    // The member is held in place, so if this distance shrinks it is the zombie that has walked.
    const float start = Distance(*z, *near);
    ASSERT_TRUE(arena().RunUntil([&] { return z->isAttacking; }, 10));
    EXPECT_LT(Distance(*z, *near), start);
    // The 0.05 is a tolerance on the comparison, not a part of the attack range.
    EXPECT_LE(Distance(*z, *near), z->rangeCanAttackPlayer + 0.05f);
    // Its facing follows the target: left of the zombie's feet or right.
    EXPECT_EQ(z->mainSkeleton->transform().localScale().x > 0,
              near->transform().position().x > z->transform().position().x);
    (void)far;
}

TEST_F(ZombieBaseTest, ADeadMemberIsNotChasedAndWithNoneLeftTheZombieWanders) {
    auto* a = Member({6, 0});
    auto* b = Member({-6, 0});
    FakeZombieRoom room;
    // The zombie starts 2 units from b and 10 from a. It turns to a once b is dead, although a is
    // much farther away.
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {-4, 0}, 1, &room);
    Frames(2);
    EXPECT_EQ(z->playerTrans.get(), &b->gameObject());
    b->Dead();
    Frames(2);
    EXPECT_EQ(z->playerTrans.get(), &a->gameObject());
    a->Dead();
    Frames(3);
    // With nobody left the target reference must be empty, not left on the last dead member.
    EXPECT_FALSE(z->playerTrans);
    EXPECT_FALSE(z->isFollowPlayer);
    EXPECT_TRUE(z->moveRandom);
    // Taken after both members have died, so the distance below is made by wandering alone.
    const engine::Vec2 from = z->transform().position().xy();
    arena().Seconds(2);
    EXPECT_TRUE(z->aiPath->hasDestination());
    // The bound is low on purpose: wandering may turn back, and a straight line between two points
    // measures less than the path walked.
    EXPECT_GT((z->transform().position().xy() - from).Length(), 0.5f);
}

TEST_F(ZombieBaseTest, AZombieWithoutRoomWandersAndPicksUpAMemberItSees) {
    // No room is passed, so the target has to be found without a room's help.
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    Frames(2);
    EXPECT_TRUE(z->moveRandom);
    EXPECT_FALSE(z->isFollowPlayer);
    const engine::Vec2 from = z->transform().position().xy();
    arena().Seconds(1.5);
    EXPECT_GT((z->transform().position().xy() - from).Length(), 0.3f);
    // The member appears once wandering is under way, which makes the test cover the switch from
    // wandering to a chase and not just the first choice of a target.
    auto* m = Member({5, 5});
    Frames(2);
    EXPECT_TRUE(z->isFollowPlayer);
    EXPECT_EQ(z->playerTrans.get(), &m->gameObject());
}

TEST_F(ZombieBaseTest, ACoinZombieWalksBackIntoItsHoleAtTheWinAndCountsForNothing) {
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieCoin, {4, 0}, 1, &room);
    engine::GameObject* hole = eng().world().CreateObject("Hole");
    hole->transform().SetPosition({-4, 0, 0});
    // The hole is assigned by hand after the spawn; it is the place the zombie walks to at the
    // win.
    z->posGroundSpawn = hole;
    // With a certain coin chance, an empty coin pool at the end shows that going into the hole is
    // not handled as a kill.
    z->info.coinPercentage = 100;
    Frames(3);
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    ASSERT_TRUE(arena().RunUntil([&] { return z->isDead; }, 12));
    // The walk starts 8 units away. The zombie counts as dead once it is about 1 unit from the
    // hole, not exactly on it.
    EXPECT_LE((z->transform().position().xy() - hole->transform().position().xy()).Length(), 1.05f);
    // Being marked dead and leaving the arena are two steps, so the object gets some more time to
    // be switched off.
    ASSERT_TRUE(arena().RunUntil([&] { return !z->gameObject().activeInHierarchy(); }, 3));
    EXPECT_TRUE(room.respawned.empty());
    EXPECT_TRUE(zombies().ActivePickups(NamePrefabPool::CoinIngame).empty());
}

// ---- Melee, damage and its effects -----------------------------------------

TEST_F(ZombieBaseTest, TheMeleeHitboxHitsAMemberItTouches) {
    auto* m = Member({0, 0});
    const int64_t before = m->currentHealth;
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {6, 0}, 1, &room);
    // The run stops at the first frame with lost health, so the loss below is that of a single
    // blow. The zombie starts 6 units off and has to walk up first.
    ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < before; }, 10));
    EXPECT_EQ(before - m->currentHealth, z->dame);
}

TEST_F(ZombieBaseTest, HitsTakeHealthDownToZeroAndKillOnce) {
    // Each case starts from 20 health. For 15 then 10, 20 - 15 leaves 5 and the second hit would
    // give -5, which is held at 0. A hit of -30 must neither heal past 20 nor harm, and 19 then 1
    // dies on reaching exactly zero.
    struct Case {
        std::vector<int64_t> hits;
        int64_t left;
        bool dead;
    };
    // Normal level 1: 20 health.
    const Case cases[] = {
        {{5}, 15, false},     {{20}, 0, true},  {{500}, 0, true},
        {{-30}, 20, false},   {{19, 1}, 0, true}, {{15, 10}, 0, true},
    };
    FakeZombieRoom room;
    for (const Case& c : cases) {
        ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1, &room);
        ASSERT_EQ(z->health, 20);
        // The room is shared by the cases, so its list is emptied to count the reports of this one
        // zombie.
        room.respawned.clear();
        for (int64_t h : c.hits) z->Hit(h, true);
        EXPECT_EQ(z->currentHealth, c.left);
        EXPECT_EQ(z->isDead, c.dead);
        z->Hit(5, false);  // a hit after death is dropped
        // The extra hit does not kill the survivors either, as 15 - 5 = 10 and 20 - 5 = 15, so
        // they still have no report. A dead zombie must not report a second time.
        EXPECT_EQ(room.respawned.size(), c.dead ? 1u : 0u);
        z->gameObject().SetActive(false);
    }
}

TEST_F(ZombieBaseTest, HitWithStayPausesBetweenHits) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {0, 0}, 1);
    const int64_t h = z->currentHealth;
    z->HitWithStay(3, false);
    // No time has passed since the first call, so this one is dropped and the loss stays 3 instead
    // of 6.
    z->HitWithStay(3, false);
    EXPECT_EQ(z->currentHealth, h - 3);
    // The pause is over within 0.15 s. The next hit brings the loss to 6, which also shows that
    // the dropped hit was not stored for later.
    arena().Seconds(0.15);
    z->HitWithStay(3, false);
    EXPECT_EQ(z->currentHealth, h - 6);
}

TEST_F(ZombieBaseTest, APushMovesHalfAUnitOnceAtATimeAndNeverABossTable) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {0, 0}, 1);
    Frames(2);
    // Standing still: no wandering (the pending switch to it dropped), no path.
    z->StopAllSequences();
    z->SetFollowPlayer(false);
    z->moveRandom = false;
    z->aiPath->ClearPath();
    z->aiPath->ClearDestination();
    z->SetVelocityRigidBody({0, 0});
    const engine::Vec2 start = z->transform().position().xy();
    z->PushHit({1, 0});
    EXPECT_TRUE(z->isPushing);
    z->PushHit({0, 1});  // ignored: a push is under way
    ASSERT_TRUE(arena().RunUntil([&] { return !z->isPushing; }, 1));
    // The accepted push went along x and the ignored one along y, so an unchanged y shows that the
    // second left no trace.
    EXPECT_NEAR(z->transform().position().x, start.x + 0.5f, 0.01f);
    EXPECT_NEAR(z->transform().position().y, start.y, 0.01f);
    // A push has to give the agent back its movement, or the zombie would stand still from then
    // on.
    EXPECT_TRUE(z->aiPath->canMove());

    // The type is changed on a copy of the table, so the one the zombie was given stays as it was.
    auto boss = std::make_shared<ZombieStatsBaseData>(*z->zombieStatsBaseData);
    boss->type = ZombieType::Boss;
    z->zombieStatsBaseData = boss;
    z->PushHit({1, 0});
    EXPECT_FALSE(z->isPushing);
    // Time passes before the position is read again, so a push that started late would show up
    // too.
    arena().Seconds(0.3);
    EXPECT_NEAR(z->transform().position().x, start.x + 0.5f, 0.01f);
}

TEST_F(ZombieBaseTest, SlowsKeepTheStrongestFactorUntilASecondPassesWithoutOne) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    const float full = z->speedMove;
    z->Slowdown(0.5f);
    // The factor is the share of full speed that is left, so 0.5 means half speed.
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 0.5f * full);
    arena().Seconds(0.5);
    // The larger factor wins: 0.8 replaces 0.5, while the 0.3 that follows is ignored.
    z->Slowdown(0.8f);
    EXPECT_FLOAT_EQ(z->currentPercentSlow, 0.8f);
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 0.8f * full);
    z->Slowdown(0.3f);  // a weaker one within the slow keeps 0.8
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 0.8f * full);
    // The first slow is now 0.5 + 0.9 = 1.4 s old, yet the speed is still reduced. The later call
    // must therefore have started the second anew.
    arena().Seconds(0.9);
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 0.8f * full);
    // Now 1.1 s have passed since the last call, so the slow ends and its remembered factor
    // returns to 0.
    arena().Seconds(0.2);
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), full);
    EXPECT_FLOAT_EQ(z->currentPercentSlow, 0);
}

TEST_F(ZombieBaseTest, ASpawnAgainKeepsNothingOfTheLastLife) {
    FakeZombieRoom room;
    auto* m = Member({6, 0});
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1, &room);
    Frames(2);
    z->Slowdown(0.8f);
    z->ApplyDebuff(std::make_shared<FlameDebuff>(5.0f, 5, 1));
    // A debuff waits in a list of new ones until an update takes it over, so one frame makes it
    // active before the zombie dies.
    Frames(1);
    z->Hit(100000, false);
    z->gameObject().SetActive(false);  // back in its pool before its clean-up ran
    Frames(1);
    z->gameObject().SetActive(true);
    z->SpawInRoom(&room, 1, false, false, 2);
    // Read before any further frame, so the spawn call itself has to have dropped the debuffs and
    // the target.
    EXPECT_TRUE(z->debuffs.empty());
    EXPECT_FALSE(z->playerTrans);
    ASSERT_TRUE(zombies().UntilLive(*z));
    EXPECT_FALSE(z->isDead);
    EXPECT_EQ(z->currentHealth, z->health);
    // Had the 0.8 of the last life been kept, this smaller factor would be ignored and the speed
    // would stay at 0.8.
    z->Slowdown(0.3f);
    EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 0.3f * z->speedMove);
    Frames(2);
    EXPECT_EQ(z->playerTrans.get(), &m->gameObject());
}

TEST_F(ZombieBaseTest, ABlackHolePullsTowardsItsPointAndLetsGo) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    z->SetSuckIn(true, {3, 4});
    // The agent is stopped during the pull, otherwise its own steering would compete with the
    // velocity set by the pull.
    EXPECT_FALSE(z->aiPath->canMove());
    engine::Vec2 v;
    eng().world();  // pulls happen inside physics steps; one is enough here
    z->SuckInForce(50);
    v = z->myRigidbody->velocity();
    const float dt = eng().clock().deltaTime();
    // The point (3, 4) lies 5 units away, so the direction is (0.6, 0.8), scaled by force times
    // the frame's delta time.
    EXPECT_NEAR(v.x, 0.6f * 50 * dt, 1e-3f);
    EXPECT_NEAR(v.y, 0.8f * 50 * dt, 1e-3f);
    // A point just 0.05 away counts as reached: the velocity drops to zero, so the zombie does not
    // swing back and forth across it.
    z->posSuckIn = z->transform().position().xy() + engine::Vec2{0.05f, 0};
    z->SuckInForce(50);
    EXPECT_NEAR(z->myRigidbody->velocity().Length(), 0.0f, 1e-6f);
    z->SetSuckIn(false, {});
    EXPECT_TRUE(z->aiPath->canMove());
}

TEST_F(ZombieBaseTest, ANewDebuffRetiresTheActiveOneOfItsNameAndTheDeadTakeNone) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {0, 0}, 1);
    auto first = std::make_shared<FlameDebuff>(5.0f, 5, 1);
    auto second = std::make_shared<FlameDebuff>(5.0f, 5, 1);
    z->ApplyDebuff(first);
    Frames(1);
    ASSERT_EQ(z->debuffs.size(), 1u);
    z->ApplyDebuff(second);
    // The swap happens in an update. With a single debuff left after it, the older one must have
    // been retired.
    Frames(1);
    ASSERT_EQ(z->debuffs.size(), 1u);
    // Both debuffs were made with the same values, so they can be told apart by their pointer
    // alone.
    EXPECT_EQ(z->debuffs[0], second);
    z->RemoveDebuff(second.get());
    Frames(1);
    EXPECT_TRUE(z->debuffs.empty());
    z->Hit(100000, false);
    z->ApplyDebuff(std::make_shared<FlameDebuff>(5.0f, 5, 1));
    // The list of new debuffs is read without running a frame, so the refusal must happen in the
    // call itself and not in a later clean-up.
    EXPECT_TRUE(z->newDebuffs.empty());
}

TEST_F(ZombieBaseTest, TheFlameEffectComesFromItsPoolAboveTheZombie) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {2, 1}, 1);
    z->SetActiveVFXBuffDebuff(BuffDebuffType::FlameDebuff, true);
    ASSERT_TRUE(z->flameDebuffVfx);
    // As a child of the zombie the flame moves along with it.
    EXPECT_EQ(z->flameDebuffVfx->transform().parent(), &z->transform());
    // The feet are at y = 1, and the flame sits one unit above them.
    EXPECT_NEAR(z->flameDebuffVfx->transform().position().y, 2.0f, 1e-4f);
    EXPECT_TRUE(z->flameDebuffVfx->isEmitting());
    z->SetActiveVFXBuffDebuff(BuffDebuffType::FlameDebuff, false);
    EXPECT_FALSE(z->flameDebuffVfx->isEmitting());
    z->SetActiveVFXBuffDebuff(BuffDebuffType::PoisonDebuff, true);  // no effect on zombies
    EXPECT_FALSE(z->flameDebuffVfx->isEmitting());
}

TEST_F(ZombieBaseTest, AFlameHandedToAnotherZombieIsNotTouchedByItsFormerOwner) {
    ZombieBase* first = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1);
    first->SetActiveVFXBuffDebuff(BuffDebuffType::FlameDebuff, true);
    // The bare pointer is kept to recognise the same effect when the pool lends it out again.
    engine::ParticleSystem* flame = first->flameDebuffVfx.get();
    ASSERT_NE(flame, nullptr);
    first->gameObject().SetActive(false);  // back in its pool, and the flame with it
    ZombieBase* second = zombies().SpawnLive(NamePrefabPool::ZombieTank, {4, 0}, 1);
    second->SetActiveVFXBuffDebuff(BuffDebuffType::FlameDebuff, true);
    ASSERT_EQ(second->flameDebuffVfx.get(), flame);  // the pool lent it again
    first->gameObject().SetActive(true);
    first->SpawInRoom(nullptr, 1, false, false, 0);  // stops its own effects
    // The first zombie's respawn must not stop this flame, which by now burns on the second.
    EXPECT_TRUE(flame->isEmitting());
    first->SetActiveVFXBuffDebuff(BuffDebuffType::FlameDebuff, true);
    ASSERT_TRUE(first->flameDebuffVfx);
    // The old flame is still lent out, so the first zombie has to receive a different one.
    EXPECT_NE(first->flameDebuffVfx.get(), flame);
    EXPECT_EQ(flame->transform().parent(), &second->transform());
}

// ---- Death ------------------------------------------------------------------

TEST_F(ZombieBaseTest, DeathSpillsBloodReportsToTheRoomAndGoesBackToThePool) {
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {3, -2}, 4, &room, false, 7);
    z->info.coinPercentage = 0;
    // A fixed draw settles the pick of the blood kind, and the script is cleared right after the
    // hit so that later draws are free again.
    engine::Random::Script({0.5});
    z->Hit(z->currentHealth, false);
    engine::Random::ClearScript();
    EXPECT_TRUE(z->isDead);
    // With its collider off the body can no longer be touched while the death animation plays.
    EXPECT_FALSE(z->myCollider->enabled());
    EXPECT_FALSE(z->canvasCharacterController->gameObject().activeSelf());
    ASSERT_EQ(room.respawned.size(), 1u);
    EXPECT_EQ(room.respawned[0].zombie, z);
    EXPECT_EQ(room.respawned[0].waveID, 7);
    // The zombie is level 4, so its score is in the row at index 3.
    EXPECT_EQ(room.respawned[0].score, z->zombieStatsBaseData->characterStatsInfos[3].score);
    std::vector<engine::GameObject*> blood;
    // One of three blood kinds is drawn, so the pools are searched together and must hold one
    // active object in all.
    for (NamePrefabPool key : {NamePrefabPool::BloodGreen, NamePrefabPool::BloodGreen0, NamePrefabPool::BloodGreen1})
        for (engine::GameObject* go : zombies().Active(key)) blood.push_back(go);
    ASSERT_EQ(blood.size(), 1u);
    EXPECT_NEAR(blood[0]->transform().position().y, 0.0f, 1e-4f);  // 2 above the feet
    EXPECT_TRUE(blood[0]->GetComponent<engine::ParticleSystem>()->isPlaying());
    // "die" (1 s), 3 s, the shadow's 1 s fade, then 2 s: back in the pool.
    arena().Seconds(6.5);
    EXPECT_TRUE(z->gameObject().activeInHierarchy());
    // The steps add up to 1 + 3 + 1 + 2 = 7 s, so the body is still there at 6.5 s and gone at 7.5
    // s.
    arena().Seconds(1.0);
    EXPECT_FALSE(z->gameObject().activeInHierarchy());
    EXPECT_TRUE(zombies().Active(NamePrefabPool::BloodGreen).empty() && zombies().Active(NamePrefabPool::BloodGreen0).empty() &&
                zombies().Active(NamePrefabPool::BloodGreen1).empty());
}

TEST_F(ZombieBaseTest, ACoinChanceOfHundredDropsExactlyOneCoinAndZeroNone) {
    struct Case {
        float percent;
        double draw;
        size_t coins;
    };
    // A coin drops when the draw times 100 falls within the percentage: 39 against 40 drops, 41
    // does not. A chance of 100 must hold even for the highest draw, 1.0.
    const Case cases[] = {{100, 1.0, 1}, {100, 0.0, 1}, {0, 0.3, 0}, {0, 1.0, 0}, {40, 0.39, 1}, {40, 0.41, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieSpeed, {1, 2}, 1);
        z->info.coinPercentage = c.percent;
        // The blood pick, then the coin draw.
        engine::Random::Script({0.5, c.draw});
        z->Hit(10000, false);
        engine::Random::ClearScript();
        auto coins = zombies().ActivePickups(NamePrefabPool::CoinIngame);
        ASSERT_EQ(coins.size(), c.coins);
        if (!coins.empty()) {
            // One recorded start means the coin was sent off once, and it starts from where the
            // zombie died.
            ASSERT_EQ(coins[0]->movedFrom.size(), 1u);
            EXPECT_NEAR(coins[0]->movedFrom[0].x, 1.0f, 1e-4f);
            EXPECT_NEAR(coins[0]->movedFrom[0].y, 2.0f, 1e-4f);
            // Coin and zombie are both put away, so the count of the next case starts from zero.
            coins[0]->gameObject().SetActive(false);
        }
        z->gameObject().SetActive(false);
    }
}

TEST_F(ZombieBaseTest, AHomeZombieDropsNothingAndReportsToNobody) {
    AchievementTemplates::Register(eng().templates());
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {0, 0}, 3, &room, true);
    z->info.coinPercentage = 100;
    // Draws of zero would win for any chance above zero, so an empty result comes from the home
    // flag and not from luck.
    engine::Random::Script({0.0, 0.0, 0.0, 0.0});
    z->Hit(1000, false);
    engine::Random::ClearScript();
    EXPECT_TRUE(z->isDead);
    EXPECT_TRUE(room.respawned.empty());
    EXPECT_TRUE(zombies().ActivePickups(NamePrefabPool::CoinIngame).empty());
    EXPECT_TRUE(zombies().ActivePickups(NamePrefabPool::BuffHealthItem).empty());
}

TEST_F(ZombieBaseTest, AMissingPickupPoolLogsOnceAndDropsNothing) {
    // Pools without the coins.
    zombies_.reset();
    eng().world().Destroy(eng().world().FindObject("PoolingManager"));
    // The frame lets the destroyed pool object leave the world before a new set of pools is built.
    Frames(1);
    RealZombies bare(arena(), {}, false);
    // Each of the three deaths is certain to ask for a coin, so a message per failed request would
    // give three lines instead of one.
    for (int i = 0; i < 3; ++i) {
        ZombieBase* z = bare.SpawnLive(NamePrefabPool::ZombieNormal, {0, 0}, 1);
        ASSERT_NE(z, nullptr);
        z->info.coinPercentage = 100;
        z->Hit(1000, false);
        EXPECT_TRUE(z->isDead);
        z->gameObject().SetActive(false);
    }
    const auto lines = std::count_if(logs_.begin(), logs_.end(),
                                     [](const std::string& l) { return l.find("CoinIngame") != std::string::npos; });
    EXPECT_EQ(lines, 1);
}

TEST_F(ZombieBaseTest, BodyPartsOfTheSkinFlyFromAboveTheFeetAndAreGoneSoon) {
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {2, 0}, 5);  // skin 2
    z->info.coinPercentage = 0;
    z->Hit(1000, false);
    std::vector<engine::GameObject*> parts;
    for (const std::string& name : ZombieTemplates::PartBodyNames())
        if (engine::GameObject* go = eng().world().FindObject("Z2_" + name)) parts.push_back(go);
    // The loop skips names that were not found, so comparing the sizes is what reveals a missing
    // part.
    ASSERT_EQ(parts.size(), ZombieTemplates::PartBodyNames().size());
    EXPECT_EQ(eng().world().FindObject("Z0_Head"), nullptr);
    // The feet are at y = 0, so the parts start one unit up.
    for (engine::GameObject* p : parts) EXPECT_NEAR(p->transform().position().y, 1.0f, 1e-4f);
    Frames(3);
    for (engine::GameObject* p : parts) EXPECT_GT(p->transform().position().y, 1.0f);  // kicked upwards
    arena().Seconds(2.0);
    for (engine::GameObject* p : parts) EXPECT_FALSE(p->activeSelf());  // flown, put away for reuse
}

TEST_F(ZombieBaseTest, LaterDeathsReuseTheBodyPartsThatHaveFlown) {
    FakeZombieRoom room;
    ZombieBase* first = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {2, 0}, 5, &room);  // skin 2
    // The zombies stand 4 units apart, so the x of a reused part tells which of them threw it.
    ZombieBase* second = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {-2, 0}, 5, &room);
    ASSERT_TRUE(first && second && first != second);
    first->info.coinPercentage = second->info.coinPercentage = 0;
    first->Hit(1000, false);
    std::vector<engine::GameObject*> parts;
    for (const std::string& name : ZombieTemplates::PartBodyNames())
        parts.push_back(eng().world().FindObject("Z2_" + name));
    // The parts are dereferenced further down, so a missing one has to stop the test here.
    ASSERT_EQ(std::count(parts.begin(), parts.end(), nullptr), 0);
    arena().Seconds(2.0);  // flown and put away
    // Counted with the second zombie already spawned, so its death is the one thing that could add
    // objects.
    const size_t objects = eng().world().ObjectCount();
    const engine::Vec3 feet = second->transform().position();
    second->Hit(1000, false);  // another zombie, the same skin
    EXPECT_EQ(eng().world().ObjectCount(), objects);  // nothing built
    for (engine::GameObject* p : parts) {
        EXPECT_TRUE(p->activeSelf());
        EXPECT_NEAR(p->transform().position().x, feet.x, 1e-4f);  // thrown from the second zombie
        EXPECT_NEAR(p->transform().position().y, feet.y + 1, 1e-4f);
    }
    Frames(3);
    for (engine::GameObject* p : parts) EXPECT_GT(p->transform().position().y, feet.y + 1);  // kicked up afresh

    // Two deaths at once need two sets: the second is built, then both reused.
    arena().Seconds(2.0);
    ZombieBase* third = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, 3}, 5, &room);
    ZombieBase* fourth = zombies().SpawnLive(NamePrefabPool::ZombieNormal, {0, -3}, 5, &room);
    third->info.coinPercentage = fourth->info.coinPercentage = 0;
    const size_t before = eng().world().ObjectCount();
    third->Hit(1000, false);
    fourth->Hit(1000, false);
    // The third death takes the set lying idle and the fourth finds none free, so the world grows
    // by one set and not by two.
    EXPECT_EQ(eng().world().ObjectCount(), before + parts.size());
}

TEST_F(ZombieBaseTest, KillsCountForTheKillAchievementsByKind) {
    AchievementTemplates::Register(eng().templates());
    engine::World& world = eng().world();
    // The list and the flags are changed while the store is staged, so they are in place when
    // staging ends.
    world.BeginStaging();
    engine::GameObject* go = AchievementTemplates::BuildStore(world);
    auto* store = go->GetComponent<AchievementManager>();
    store->AchievementList.clear();
    for (const char* key : {"18", "19", "20", "21"}) {
        AchievementInfromation a;
        a.Key = key;
        a.Progression = true;
        // The goal is far above the few kills made here, so no achievement is completed and
        // progress equals the kill count.
        a.ProgressGoal = 100;
        a.NotificationFrequency = 1000;
        store->AchievementList.push_back(a);
    }
    store->AutoSave = false;
    store->UseFinalAchievement = false;
    world.EndStaging();
    world.CreateObject("AchivementController")->AddComponent<AchivementController>();
    Frames(1);
    FakeZombieRoom room;
    for (NamePrefabPool key : {NamePrefabPool::ZombieNormal, NamePrefabPool::ZombieTank, NamePrefabPool::ZombieJump,
                               NamePrefabPool::ZombieJump}) {
        ZombieBase* z = zombies().SpawnLive(key, {0, 0}, 1, &room);
        z->Hit(100000, false);
    }
    // If this kill counted, the two totals would read 5 and the tank count 2.
    ZombieBase* home = zombies().SpawnLive(NamePrefabPool::ZombieTank, {0, 0}, 1, &room, true);
    home->Hit(100000, false);
    auto progress = [&](const char* key) { return store->States[static_cast<size_t>(store->FindAchievementIndex(key))].Progress; };
    // Two keys count every reported kill: one normal, one tank and two jumpers make 4. The other
    // two count the tank and the jumpers separately.
    EXPECT_FLOAT_EQ(progress("18"), 4);
    EXPECT_FLOAT_EQ(progress("21"), 4);
    EXPECT_FLOAT_EQ(progress("19"), 1);
    EXPECT_FLOAT_EQ(progress("20"), 2);
}

TEST_F(ZombieBaseTest, ReviveBringsBackTheChaseAndClearsTheAttackMark) {
    auto* m = Member({0, 0});
    FakeZombieRoom room;
    ZombieBase* z = zombies().SpawnLive(NamePrefabPool::ZombieTank, {3, 0}, 1, &room);
    ASSERT_TRUE(arena().RunUntil([&] { return z->isAttacking; }, 10));
    EventDispatcher::PostEvent(EventID::Lose, nullptr);
    arena().Seconds(0.5);
    EXPECT_TRUE(z->isAttacking);  // still marked, so it does not wander off
    EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr);
    // Read straight after the event with no frame in between, so the listener has to clear the
    // mark itself.
    EXPECT_FALSE(z->isAttacking);
    (void)m;
}

}  // namespace
