// The acid zombie's flask as the level registers it: the pickups' templates
// lend it the acid pool, which poisons every squad member stepping in with
// the thrower's damage, dries up after 4 s and gives the flask back to its
// pool 2 s later.
#include <gtest/gtest.h>

#include <memory>

#include "battle/AxitFireController.h"
#include "battle/DebuffHeathItemController.h"
#include "battle/PickupTemplates.h"
#include "combat/ZombieFireAxitController.h"
#include "combat/ZombieTemplates.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "support/SquadArena.h"

namespace {

class PickupAcidPoolTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        ZombieTemplates::Register(eng().templates());
        PickupTemplates::Register(eng().templates());
        pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = ZombieTemplates::PoolEntries();
        pools->StartSpawnObject();
    }
    void TearDown() override {
        ZombieTemplates::SetAxitFireFactory(nullptr);
        SquadArenaTest::TearDown();
        EventDispatcher::ClearAllListener();
    }
    squadarena::StandInWeapon* Member(engine::Vec2 at) {
        auto* m = arena().SpawnMember(CharacterNameType::Pistol, at);
        m->ActiveStatus();
        m->CharacterCanMove(false);
        return m;
    }
    void MoveTo(CharacterZombieBase& m, engine::Vec2 at) { m.transform().SetPosition({at.x, at.y, 0}); }

    PoolingManager* pools = nullptr;
};

TEST_F(PickupAcidPoolTest, ALandedFlaskPoisonsEveryEntryThenDriesUpAndGoesBack) {
    engine::GameObject* flask = pools->GetObject(NamePrefabPool::AxitFire, engine::Vec3{0, 0, 0});
    ASSERT_NE(flask, nullptr);
    auto* acid = flask->GetComponent<AxitFireController>();
    ASSERT_NE(acid, nullptr);
    ASSERT_TRUE(acid->fireBallMissile && acid->axit && acid->debuffHeathItemController);
    EXPECT_TRUE(acid->fireBallMissile->activeSelf());  // in flight: the flask, no pool
    EXPECT_FALSE(acid->axit->activeSelf());

    auto* m = Member({6, 0});
    const int64_t full = m->currentHealth;
    acid->Boom(7);
    EXPECT_FALSE(acid->fireBallMissile->activeSelf());
    EXPECT_TRUE(acid->axit->activeSelf());
    Frames(3);
    EXPECT_EQ(m->currentHealth, full);  // out of the pool: untouched

    MoveTo(*m, {0, 0});
    ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < full; }, 0.2));
    EXPECT_EQ(full - m->currentHealth, 7);  // the thrower's damage, at once
    const auto first = acid->debuffHeathItemController->debuff;
    ASSERT_NE(first, nullptr);
    arena().Seconds(0.8);
    EXPECT_EQ(full - m->currentHealth, 14);  // and again 0.75 s later

    // Out and in again: poisoned afresh.
    MoveTo(*m, {6, 0});
    Frames(3);
    const int64_t before = m->currentHealth;
    MoveTo(*m, {0, 0});
    ASSERT_TRUE(arena().RunUntil([&] { return acid->debuffHeathItemController->debuff != first; }, 0.2));
    ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < before; }, 0.2));

    MoveTo(*m, {6, 0});
    // 4 s after the landing the pool dries up; the flask goes back 2 s later.
    arena().Seconds(4.0 - 1.2);
    EXPECT_TRUE(flask->activeSelf());
    ASSERT_TRUE(arena().RunUntil([&] { return !acid->axit->activeSelf(); }, 0.5));
    EXPECT_TRUE(flask->activeSelf());
    ASSERT_TRUE(arena().RunUntil([&] { return !flask->activeSelf(); }, 2.2));
    // Taken again, it flies as a flask.
    engine::GameObject* again = pools->GetObject(NamePrefabPool::AxitFire, engine::Vec3{0, 0, 0});
    EXPECT_EQ(again, flask);
    EXPECT_TRUE(acid->fireBallMissile->activeSelf());
    EXPECT_FALSE(acid->axit->activeSelf());
}

TEST_F(PickupAcidPoolTest, AnAcidZombiesThrowLandsAsAPoolThatHurts) {
    auto* m = Member({5, 0});
    const int64_t full = m->currentHealth;
    squadarena::FakeZombieRoom room;
    engine::GameObject* go = pools->GetObject(NamePrefabPool::ZombiePosion, engine::Vec3{0, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* z = go->GetComponent<ZombieFireAxitController>();
    ASSERT_NE(z, nullptr);
    z->SpawInRoom(&room, 1, false, false, 0);
    ASSERT_TRUE(arena().RunUntil([&] { return !z->isSpawning; }, 3));
    z->_timeCountDown = 0;
    ASSERT_TRUE(arena().RunUntil([&] { return m->currentHealth < full; }, 10));
    // Only the acid can have hurt it: the thrower never comes to blows.
    EXPECT_EQ((full - m->currentHealth) % z->dame, 0);
    EXPECT_FALSE(z->isAttacking);
}

}  // namespace
