// The leaping zombie's death at every moment of a leap: whenever it dies it
// plays its death, hands its object back to the pool, and the next zombie
// the pool gives out comes alive and leaps again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterAnimationController.h"
#include "combat/JumpZombie.h"
#include "framework/core/EventDispatcher.h"
#include "support/SquadArena.h"
#include "support/WeaponPools.h"

namespace {

using squadarena::FakeZombieRoom;
using squadarena::RealZombies;

// "die" (1 s), the shadow's wait and fade (3 s + 1 s), the pool's 2 s, and
// some frames to spare.
constexpr double kDeathRoadSeconds = 8.5;

class JumpZombieDeathTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        zombies_ = std::make_unique<RealZombies>(arena());
    }
    void TearDown() override {
        zombies_.reset();
        SquadArenaTest::TearDown();
        EventDispatcher::ClearAllListener();
    }
    RealZombies& zombies() { return *zombies_; }
    void Member(engine::Vec2 at) {
        auto* m = arena().SpawnMember(CharacterNameType::Pistol, at);
        m->ActiveStatus();
        m->CharacterCanMove(false);
        m->SetMaxHealth(int64_t{1} << 40);  // the zombie's blows never end the test
    }
    JumpZombie* SpawnJump(FakeZombieRoom& room) {
        return dynamic_cast<JumpZombie*>(zombies().Spawn(NamePrefabPool::ZombieJump, {-4, 0}, 1, &room));
    }
    std::unique_ptr<RealZombies> zombies_;
};

// Each phase brings the zombie to the moment of its death; false when the
// moment never came.
struct Phase {
    const char* name;
    std::function<bool(squadarena::SquadArena&, JumpZombie&)> reach;
};

bool Live(squadarena::SquadArena& a, JumpZombie& z) { return a.RunUntil([&] { return !z.isSpawning; }, 3); }
bool Leaping(squadarena::SquadArena& a, JumpZombie& z) {
    return Live(a, z) && a.RunUntil([&] { return z.isJumping; }, 3);
}
bool Animation(squadarena::SquadArena& a, JumpZombie& z, const std::string& name) {
    return a.RunUntil([&] { return z.characterAnimationControl->currentAnimationState == name; }, 3);
}

const Phase kPhases[] = {
    {"live, before any leap", [](auto& a, auto& z) { return Live(a, z); }},
    {"taking off", [](auto& a, auto& z) { return Leaping(a, z); }},
    {"mid-air",
     [](auto& a, auto& z) {
         if (!Leaping(a, z)) return false;
         a.Seconds(z.jumpDuration / 2);
         return z.isJumping && z.characterAnimationControl->currentAnimationState != "jump_down";
     }},
    {"landing", [](auto& a, auto& z) { return Leaping(a, z) && Animation(a, z, "jump_down"); }},
    {"at the end of the landing",
     [](auto& a, auto& z) {
         if (!Leaping(a, z) || !Animation(a, z, "jump_down")) return false;
         return a.RunUntil([&] { return !z.justJump; }, 3);
     }},
    {"attacking after a leap",
     [](auto& a, auto& z) { return Leaping(a, z) && a.RunUntil([&] { return z.isAttacking; }, 5); }},
};

TEST_F(JumpZombieDeathTest, KilledAtAnyMomentOfALeapItGoesBackToItsPoolAndTheNextOneLives) {
    Member({0, 0});
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        // Twice over, so that the second round runs on objects that have
        // already died once.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            FakeZombieRoom room;
            JumpZombie* z = SpawnJump(room);
            ASSERT_NE(z, nullptr);
            ASSERT_TRUE(phase.reach(arena(), *z));
            z->Hit(int64_t{1} << 40, false);
            ASSERT_TRUE(z->isDead);
            EXPECT_EQ(room.respawned.size(), 1u);
            EXPECT_TRUE(arena().RunUntil([&] { return z->characterAnimationControl->currentAnimationState == "die"; },
                                         0.5));
            EXPECT_TRUE(arena().RunUntil([&] { return !z->gameObject().activeInHierarchy(); }, kDeathRoadSeconds))
                << "a dead leaping zombie stayed out of its pool";
            EXPECT_EQ(room.respawned.size(), 1u);
        }
    }
    // Every object the pool gives out now has died before; each comes alive,
    // leaps and lands.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("respawn " + std::to_string(i));
        FakeZombieRoom room;
        JumpZombie* z = SpawnJump(room);
        ASSERT_NE(z, nullptr);
        ASSERT_TRUE(Live(arena(), *z)) << "stuck spawning";
        EXPECT_FALSE(z->isDead);
        ASSERT_TRUE(arena().RunUntil([&] { return z->isJumping; }, 3));
        EXPECT_TRUE(arena().RunUntil([&] { return !z->justJump; }, 3)) << "the leap never ended";
        z->gameObject().SetActive(false);
    }
}

// A room that sends a fresh leaping zombie in for every one killed, as a
// room of a long level does, and remembers when each object died.
struct RefillingRoom : ZombieRoom {
    RealZombies* zombies = nullptr;
    squadarena::SquadArena* arena = nullptr;
    std::map<ZombieBase*, double> diedAt, spawnedAt;
    int deaths = 0;
    int next = 0;
    double Now() const { return arena->eng.clock().time(); }
    void SpawnOne() {
        const float x = -12.0f + 24.0f * static_cast<float>(next++ % 9) / 8.0f;
        if (ZombieBase* z = zombies->Spawn(NamePrefabPool::ZombieJump, {x, 8}, 1, this)) {
            z->SetVisibleOnScreen(true);  // the arena has no camera; the squad aims at what is on screen
            spawnedAt[z] = Now();
        }
    }
    void RespawZombie(ZombieBase* z, int) override {
        ++deaths;
        diedAt[z] = Now();
        SpawnOne();
    }
    void RemoveBossInList(ZombieBase*) override {}
};

class JumpZombieLongFight : public squadarena::SquadArenaTest {};

// Ten members with their real weapons against a steady crowd of leapers:
// rockets, pellets, flames, beams and pushes catch them at every moment of
// their leaps. No object may stay dead (or spawning) longer than its road.
TEST_F(JumpZombieLongFight, EveryKilledLeaperGoesBackToItsPoolAndEverySpawnedOneComesAlive) {
    RealZombies zombies(arena(), weapontest::WeaponPoolEntries(eng()));
    for (int i = 0; i < 10; ++i) {
        CharacterZombieBase* m = arena().SpawnWeaponMember(static_cast<CharacterNameType>(i),
                                                           {-4.5f + static_cast<float>(i), -7});
        ASSERT_NE(m, nullptr);
        m->ActiveStatus();
        m->CharacterCanMove(false);
        m->SetMaxHealth(int64_t{1} << 40);
        m->currentHealth = int64_t{1} << 40;
    }
    arena().battle->shoot = true;
    RefillingRoom room;
    room.zombies = &zombies;
    room.arena = &arena();
    for (int i = 0; i < 8; ++i) room.SpawnOne();

    int stuckDead = 0, stuckSpawning = 0;
    for (int second = 0; second < 180 && stuckDead + stuckSpawning == 0; ++second) {
        arena().Seconds(1);
        const double now = room.Now();
        for (engine::GameObject* go : zombies.Active(NamePrefabPool::ZombieJump)) {
            auto* z = go->GetComponent<ZombieBase>();
            if (z->isSpawning) {
                if (now - room.spawnedAt[z] > 3) ++stuckSpawning;
            } else if (z->isDead && now - room.diedAt[z] > kDeathRoadSeconds) {
                ++stuckDead;
            }
        }
    }
    EXPECT_GT(room.deaths, 20);
    EXPECT_EQ(stuckDead, 0) << "dead leapers kept out of the pool";
    EXPECT_EQ(stuckSpawning, 0) << "spawned leapers that never came alive";
}

}  // namespace
