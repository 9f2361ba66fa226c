// The item effects on a table of targets: two zombie kinds, a boss and a
// zombie out of reach. The shockwave and the rockets hurt zombies only (by
// ten and two times the squad's total damage); the black hole pulls and the
// freeze area slows every zombie inside, bosses included.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "battle/BlackHoleItemController.h"
#include "battle/FreezeAreaItemController.h"
#include "combat/DecorHitTarget.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace battletest {
namespace {

using squadarena::StandInZombie;

struct Target {
    const char* name;
    engine::Vec2 at;
    ZombieType type;
    // For a boss this depends on the item: false for the shockwave and the rockets although it
    // stands within range, true for the black hole and the freeze area.
    bool reached;  // inside the effect, and not spared by it
};

class ItemEffectTest : public ItemBattleTest {};

// A box of the level as the items see it.
class TestBox : public engine::Component, public DecorHitTarget {
public:
    // One entry per hit, so a comparison with a whole vector checks the number of hits and the
    // damage together.
    std::vector<int64_t> hits;
    void Hit(int64_t dame) override { hits.push_back(dame); }
};

TEST_F(ItemEffectTest, ShockwaveHitsWoodAndDynamiteBoxesByTheirTag) {
    SetSquadDamage(1234);
    struct Box {
        const char* tag;
        bool hit;
    };
    const std::vector<Box> boxes = {{"WoodBoxBuff", true}, {"DynamiteBox", true}, {"Untagged", false}};
    std::vector<TestBox*> made;
    for (size_t i = 0; i < boxes.size(); ++i) {
        engine::GameObject* go = eng().world().CreateObject("Box");
        // All three boxes get the same layer, size and component, and differ in their tag. The
        // untagged one could record a hit as well, so its empty list proves that the tag decides.
        go->SetLayer(engine::PhysicsWorld::Of(eng()).layers().NameToLayer("Character"));
        go->transform().SetPosition({static_cast<float>(i) - 1, 0, 0});
        go->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
        go->SetTag(boxes[i].tag);
        made.push_back(go->AddComponent<TestBox>());
    }
    Frames(1);
    battle->UseItemIngame(ItemIngameType::Shockware);
    Seconds(1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].tag);
        // Ten times 1234 is 12340, and the one-element vector also rules out a second hit while
        // the box stays inside the wave.
        EXPECT_EQ(made[i]->hits, boxes[i].hit ? std::vector<int64_t>{12340} : std::vector<int64_t>{});
    }
}

TEST_F(ItemEffectTest, AWinStopsTheRocketRainWhereItIs) {
    StandInZombie* z = Zombie({3, 0});
    Frames(1);
    battle->UseItemIngame(ItemIngameType::RocketRain);
    // Rockets start every 0.2 s, so by 1.05 s those of 0, 0.2, 0.4, 0.6, 0.8 and 1.0 are out. The
    // sixth may or may not still land after the win, hence the range of five to six hits.
    Seconds(1.05);  // six rockets out, five landed
    EventDispatcher::PostEvent(EventID::Win, director);
    // Longer than the 3.8 s over which a full rain starts its rockets, so a rain that carried on
    // would show far more than six hits.
    Seconds(5);
    EXPECT_GE(z->hits.size(), 5u);
    EXPECT_LE(z->hits.size(), 6u);
}

TEST_F(ItemEffectTest, ShockwaveHitsEveryZombieOnceWithTenTimesTheSquadDamageButNoBoss) {
    SetSquadDamage(1234);
    const std::vector<Target> targets = {
        {"normal zombie", {1, 1}, ZombieType::Normal, true},
        {"tank zombie", {-3, 2}, ZombieType::TankZombie, true},
        {"boss", {0, 3}, ZombieType::Boss, false},
        {"zombie far away", {15, 0}, ZombieType::Normal, false},
    };
    std::vector<StandInZombie*> zombies;
    // Zombies are added in table order, so zombies[i] belongs to targets[i] in the checks below.
    // The boss is 3 from the origin and the tank zombie about 3.6, so it is not distance from
    // there that spares the boss.
    for (const Target& t : targets) zombies.push_back(Zombie(t.at, t.type));
    Frames(1);

    battle->UseItemIngame(ItemIngameType::Shockware);
    ASSERT_EQ(Out(NamePrefabPool::Shockware).size(), 1u);
    Seconds(1);  // the zombies stay inside: still one hit each
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        if (!targets[i].reached) {
            EXPECT_TRUE(zombies[i]->hits.empty());
            continue;
        }
        ASSERT_EQ(zombies[i]->hits.size(), 1u);
        EXPECT_EQ(zombies[i]->hits[0].dame, 12340);
        EXPECT_TRUE(zombies[i]->hits[0].critical);
    }
    // Together with the second above this makes 3.1 s, just past the three seconds after which the
    // wave returns to its pool.
    Seconds(2.1);
    EXPECT_TRUE(Out(NamePrefabPool::Shockware).empty());  // back in its pool after 3 s
}

TEST_F(ItemEffectTest, RocketsFollowTheNearestZombieAndHurtEveryZombieInTwoUnitsButNoBoss) {
    SetSquadDamage(1234);
    const std::vector<Target> targets = {
        {"nearest zombie (the aim)", {4, 0}, ZombieType::Normal, true},
        {"tank zombie 1.5 away", {4, 1.5f}, ZombieType::TankZombie, true},
        {"boss 1 away", {5, 0}, ZombieType::Boss, false},
        {"zombie 2.6 away", {4, -3}, ZombieType::Normal, false},  // its circle is 0.4 above it
    };
    std::vector<StandInZombie*> zombies;
    for (const Target& t : targets) zombies.push_back(Zombie(t.at, t.type));
    Frames(1);

    battle->UseItemIngame(ItemIngameType::RocketRain);
    // Long enough for the last rocket, which starts after 3.8 s, to come down as well.
    Seconds(6);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        if (!targets[i].reached) {
            EXPECT_TRUE(zombies[i]->hits.empty());
            continue;
        }
        EXPECT_EQ(zombies[i]->hits.size(), static_cast<size_t>(ItemIngameStatsConfig::TotalRocketOneTime));
        for (const auto& hit : zombies[i]->hits) {
            EXPECT_EQ(hit.dame, 2468);
            EXPECT_FALSE(hit.critical);
        }
    }
}

TEST_F(ItemEffectTest, WithoutAZombieTwentyRocketsFallNearTheFollowPointOverThreePointEightSeconds) {
    arena().MoveFollowPoint({2, -1});
    Zombie({2, 20});  // out of the 15-unit search
    Frames(1);
    battle->UseItemIngame(ItemIngameType::RocketRain);
    std::set<engine::GameObject*> out;
    std::vector<double> landedAt;
    std::vector<engine::Vec3> where;
    const double start = Now();
    // Six seconds at 60 frames each. A rocket counts as new when it was not in the previous
    // frame's set, so a pooled object that comes back after a frame away is counted again, as it
    // must be to reach twenty. The time and place kept are those of its first sighting.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        std::set<engine::GameObject*> now;
        for (engine::GameObject* rocket : Out(NamePrefabPool::RocketIngame)) {
            now.insert(rocket);
            if (!out.count(rocket)) {
                landedAt.push_back(Now() - start);
                where.push_back(rocket->transform().position());
            }
        }
        out = now;
        Frames(1);
    }
    ASSERT_EQ(landedAt.size(), 20u);
    // Twenty rockets leave nineteen gaps of 0.2 s, which makes 3.8 s. Sampling once a frame can
    // shift a reading, so one and a half frames, 0.025 s, are allowed.
    EXPECT_NEAR(landedAt.back() - landedAt.front(), 3.8, 1.5 / 60);
    for (size_t i = 1; i < landedAt.size(); ++i) EXPECT_NEAR(landedAt[i] - landedAt[i - 1], 0.2, 1.5 / 60);
    std::set<std::pair<float, float>> distinct;
    for (const engine::Vec3& p : where) {
        // The follow point is (2, -1), hence x - 2 and y + 1. A rocket must come down within 3
        // units of it, with a little room for float rounding.
        EXPECT_LE(std::hypot(p.x - 2, p.y + 1), 3.0f + 1e-4f);
        distinct.insert({p.x, p.y});
    }
    EXPECT_GT(distinct.size(), 10u);  // chosen anew for each rocket
    EXPECT_TRUE(Out(NamePrefabPool::RocketIngame).empty());
}

TEST_F(ItemEffectTest, BlackHolePullsEveryZombieInsideBossesTooUntilItCloses) {
    const std::vector<Target> targets = {
        {"nearest zombie (the aim)", {2, 0}, ZombieType::Normal, true},
        {"tank zombie", {3, 1}, ZombieType::TankZombie, true},
        {"boss", {2, 2}, ZombieType::Boss, true},
        {"zombie far away", {9, 0}, ZombieType::Normal, false},
    };
    std::vector<StandInZombie*> zombies;
    for (const Target& t : targets) zombies.push_back(Zombie(t.at, t.type));
    Frames(1);
    battle->UseItemIngame(ItemIngameType::BlackHole);
    const auto holes = Out(NamePrefabPool::BlackHole);
    ASSERT_EQ(holes.size(), 1u);
    const engine::Vec3 at = holes[0]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 0);
    auto* hole = holes[0]->GetComponent<BlackHoleItemController>();
    // The hole appears at its target at once, but pulls nobody until the ball has landed. The
    // checks at 0 and 0.3 s lie before that moment, the one at 1.5 s after it.
    EXPECT_FALSE(hole->isMagnet);  // the ball is still falling
    Seconds(0.3);
    for (StandInZombie* z : zombies) EXPECT_FALSE(z->isSuckIn);

    Seconds(1.2);  // landed
    EXPECT_TRUE(hole->isMagnet);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        EXPECT_EQ(zombies[i]->isSuckIn, targets[i].reached);
        if (targets[i].reached) {
            // Zombies are drawn to points spread around the hole, not to its exact centre, so the
            // check allows a distance of 0.5 from (2, 0).
            EXPECT_LE((zombies[i]->posSuckIn - engine::Vec2{2, 0}).Length(), 0.5f + 1e-4f);
        }
    }
    Seconds(5);  // closed: everyone let go
    for (StandInZombie* z : zombies) EXPECT_FALSE(z->isSuckIn);
    // The zombies are free at 6.5 s, while the hole's return to its pool is checked at 10.5 s. The
    // pointer to its controller is still read then, so it has to outlive that return.
    Seconds(4);
    EXPECT_FALSE(hole->isMagnet);
    EXPECT_TRUE(Out(NamePrefabPool::BlackHole).empty());
}

TEST_F(ItemEffectTest, FreezeAreaSlowsEveryZombieInsideBossesTooAndGivesTheSpeedBackOnLeaving) {
    const std::vector<Target> targets = {
        {"nearest zombie (the aim)", {2, 0}, ZombieType::Normal, true},
        {"tank zombie", {3, 1}, ZombieType::TankZombie, true},
        {"boss", {2, 2}, ZombieType::Boss, true},
        {"zombie far away", {9, 0}, ZombieType::Normal, false},
    };
    std::vector<StandInZombie*> zombies;
    // Each zombie gets a speed of 5, which gives the area something to slow: with 80 % taken, 1 is
    // left.
    for (const Target& t : targets) zombies.push_back(SlowableZombie(t.at, t.type, 5));
    Frames(1);
    battle->UseItemIngame(ItemIngameType::FreezeArea);
    ASSERT_EQ(Out(NamePrefabPool::FreezeAreaItem).size(), 1u);
    Seconds(1.5);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        EXPECT_EQ(zombies[i]->isFreeze, targets[i].reached);
        EXPECT_FLOAT_EQ(zombies[i]->aiPath->maxSpeed(), targets[i].reached ? 1.0f : 5.0f);  // 80 % taken
    }
    // The tank walks out: its speed is back at once.
    zombies[1]->transform().SetPosition({12, 1, 0});
    // The tank zombie now stands far outside while the area is still open. The first zombie
    // staying frozen proves that leaving gave the speed back, not the area closing.
    Frames(3);
    EXPECT_FALSE(zombies[1]->isFreeze);
    EXPECT_FLOAT_EQ(zombies[1]->aiPath->maxSpeed(), 5.0f);
    EXPECT_TRUE(zombies[0]->isFreeze);
    // The others regain it when the area closes.
    Seconds(5);
    for (StandInZombie* z : zombies) {
        EXPECT_FALSE(z->isFreeze);
        EXPECT_FLOAT_EQ(z->aiPath->maxSpeed(), 5.0f);
    }
}

TEST_F(ItemEffectTest, WithoutAZombieTheBlackHoleLandsBelowTheFollowPointAndTheFreezeOnIt) {
    arena().MoveFollowPoint({3, 4});
    Zombie({3, 30});  // out of the 15-unit search
    Frames(1);
    // The two items are used in the same frame and checked with no frame in between, so their
    // places must be set on use. Around (3, 4) the hole belongs one unit lower, at (3, 3), and the
    // freeze area exactly on the point.
    battle->UseItemIngame(ItemIngameType::BlackHole);
    battle->UseItemIngame(ItemIngameType::FreezeArea);
    const auto holes = Out(NamePrefabPool::BlackHole);
    const auto freezes = Out(NamePrefabPool::FreezeAreaItem);
    ASSERT_EQ(holes.size(), 1u);
    ASSERT_EQ(freezes.size(), 1u);
    EXPECT_FLOAT_EQ(holes[0]->transform().position().x, 3);
    EXPECT_FLOAT_EQ(holes[0]->transform().position().y, 3);
    EXPECT_FLOAT_EQ(freezes[0]->transform().position().x, 3);
    EXPECT_FLOAT_EQ(freezes[0]->transform().position().y, 4);
}

}  // namespace
}  // namespace battletest
