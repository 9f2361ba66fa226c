// Minutes of real fighting in the arena (20 zombies kept alive, a boss,
// the ten weapon classes): the pools settle at what the fight needs at
// once instead of growing with the deaths, no shot outlives the level's
// camera bounds or its five seconds of flight, the flying body parts are
// reused, and every sound the fight plays is in the shipped sound list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "battle/PickupTemplates.h"
#include "combat/BulletBase.h"
#include "combat/ProjectileBounds.h"
#include "engine/CameraBounds.h"
#include "engine/Log.h"
#include "framework/audio/AudioManager.h"
#include "support/EngineFixture.h"
#include "support/SquadFight.h"

namespace {

// Frames of 1/30 s: two fixed physics steps of 0.02 s every few frames, so
// the physics runs as in the game, at half the frames.
constexpr float kDt = 1.0f / 30;
constexpr int kFightSeconds = 150;

struct PoolRecord {
    size_t start = 0;      // instances made before the fight
    size_t peakBusy = 0;   // most in use at once
    size_t atTwoThirds = 0;  // instances at two thirds of the fight
    size_t end = 0;
};

size_t Busy(const ParrentPoolInfo& pool) { return pool.listObjectPool.size() - pool.freeObjects.size(); }

class LongFightTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEnabled(true);
        folder_ = testsupport::MakeTempFolder("longfight");
    }
    void TearDown() override {
        ProjectileBounds::Lend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

TEST_F(LongFightTest, PoolsSettleAtTheirPeakNeedAndNoShotOutlivesTheCameraBounds) {
    engine::LogCapture log;
    squadfight::SquadFight fight(20, folder_, kDt);
    engine::World& world = fight.engine->world();
    world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    // The level's view inside the walls: shots that miss leave it before
    // they reach a wall.
    auto* bounds = world.CreateObject("LevelBounds")->AddComponent<engine::CameraBounds>();
    bounds->left = -15;
    bounds->right = 15;
    bounds->bottom = -11;
    bounds->top = 11;
    ProjectileBounds::Lend(bounds);

    std::map<NamePrefabPool, PoolRecord> pools;
    for (const ParrentPoolInfo& pool : fight.pools->listParrentPool)
        pools[pool.namePool].start = pool.listObjectPool.size();

    // The longest flight seen, and the frames each shot has been in flight
    // outside the bounds.
    std::map<BulletBase*, int> outside;
    float longestFlight = 0;
    int longestOutside = 0;
    NamePrefabPool longestKey = NamePrefabPool::None;
    const int frames = static_cast<int>(kFightSeconds / kDt);
    // Zombies alive, looked at once a second in the fight's second half.
    int aliveSum = 0;
    int aliveLooks = 0;
    for (int f = 1; f <= frames; ++f) {
        fight.engine->step(kDt);
        for (const ParrentPoolInfo& pool : fight.pools->listParrentPool) {
            PoolRecord& r = pools[pool.namePool];
            r.peakBusy = std::max(r.peakBusy, Busy(pool));
            if (f == frames * 2 / 3) r.atTwoThirds = pool.listObjectPool.size();
        }
        std::map<BulletBase*, int> nowOutside;
        for (BulletBase* shot : fight.Projectiles()) {
            if (!shot->inFlight()) continue;
            if (shot->flightTime() > longestFlight) {
                longestFlight = shot->flightTime();
                if (auto* tag = shot->GetComponent<PooledInstance>()) longestKey = tag->key();
            }
            if (ProjectileBounds::Outside(bounds, shot->transform().position().xy()))
                nowOutside[shot] = outside[shot] + 1;
        }
        for (const auto& [shot, n] : nowOutside) longestOutside = std::max(longestOutside, n);
        if (f > frames / 2 && f % static_cast<int>(1 / kDt) == 0) {
            aliveSum += fight.Alive();
            ++aliveLooks;
        }
        outside = std::move(nowOutside);
    }
    for (const ParrentPoolInfo& pool : fight.pools->listParrentPool) pools[pool.namePool].end = pool.listObjectPool.size();

    EXPECT_GT(fight.deaths, 200) << "the fight must really kill";
    // The crowd is kept up: some of the twenty are always on their death
    // road or rising, but on average most are in the fight.
    ASSERT_GT(aliveLooks, 0);
    EXPECT_GE(static_cast<double>(aliveSum) / aliveLooks, 12.0);

    // Pickups lie in the level until a member walks over them, and this
    // squad never walks: their need grows with the deaths.
    const std::vector<NamePrefabPool>& pickups = PickupTemplates::Keys();
    for (const auto& [key, r] : pools) {
        SCOPED_TRACE(std::string(ToString(key)));
        // Made only when every instance was in use (a take and a return can
        // fall in one frame, which a look between frames does not see)...
        EXPECT_LE(r.end, std::max(r.start, r.peakBusy + 1));
        // ...and the need stops growing once the fight is under way: a burst
        // of hits may still take a few more, a leak would keep adding.
        if (std::find(pickups.begin(), pickups.end(), key) == pickups.end()) {
            EXPECT_LE(r.end, r.atTwoThirds + 2 + r.atTwoThirds / 10);
        }
    }

    // A shot that hit nothing goes back in the frame it is seen outside the
    // bounds (moved out by a physics step, it is seen in that frame's
    // update), or after 5 s of flight.
    EXPECT_EQ(longestOutside, 0);
    EXPECT_LE(longestFlight, ProjectileBounds::kMaxFlightSeconds + kDt) << ToString(longestKey);
    EXPECT_GT(longestFlight, 0);

    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "is not in the sound lists"), 0);
}

}  // namespace
