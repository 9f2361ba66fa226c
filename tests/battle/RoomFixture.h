#pragma once
// A level with one room over the battle fixture: the real zombie pools
// (and, on request, bosses 1 and 2), spawn holes per wave, wave triggers,
// and a recorder of the zombies the room takes from the pools.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/ColliderRangeSpawnZombieController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "combat/BossTemplates.h"
#include "engine/Log.h"
#include "engine/physics/CircleCollider.h"
#include "battle/BattleFixture.h"

namespace roomtest {

using engine::Vec2;

inline ZombieInfo Entry(ZombieType type, float level, int count) {
    ZombieInfo z;
    z.zombieType = type;
    z.levelZombie = level;
    z.countZombieSpawn = count;
    return z;
}

inline WaveInfo Wave(std::vector<ZombieInfo> entries, Vec2 batch = {4, 6}, float countdown = 1) {
    WaveInfo w;
    w.listZombieInfo = std::move(entries);
    w.zombiePerWaveCount = batch;
    w.countdownTimeNextSpawn = countdown;
    return w;
}

inline BossInfor Boss(BossType type, float level = 1) { return BossInfor{type, level}; }

// One zombie as the room handed it out.
struct Spawn {
    ZombieBase* zombie;
    ZombieType type;
    std::string row;  // the stats row's name ("LEVEL n")
    double time;
};

class RoomTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::vector<PoolingInfo> extra;
        if (WithBosses()) {
            BossTemplates::Register(eng().templates());
            for (BossType t : {BossType::Boss_1, BossType::Boss_2})
                extra.push_back({"boss", BossTemplates::PoolKey(t), BossTemplates::TemplatePath(t), 1});
        }
        zombies = std::make_unique<squadarena::RealZombies>(arena(), extra);
    }
    void TearDown() override {
        zombies.reset();
        BattleTest::TearDown();
    }
    virtual bool WithBosses() const { return false; }

    // A spawn hole of wave entry `wave` at `at`.
    GroundPosSpawnZombieController* AddHole(int wave, Vec2 at) {
        if (director->listRangeSpawnZombie.size() <= static_cast<size_t>(wave))
            director->listRangeSpawnZombie.resize(static_cast<size_t>(wave) + 1);
        director->listRangeSpawnZombie[static_cast<size_t>(wave)].waveSpawnIndex = wave;
        engine::GameObject* go = eng().world().CreateObject("Hole" + std::to_string(wave));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* hole = go->AddComponent<GroundPosSpawnZombieController>();
        director->listRangeSpawnZombie[static_cast<size_t>(wave)].listPosSpawnZombieOfPart.emplace_back(hole);
        return hole;
    }

    // The trigger of range entry `entry`, starting wave `wave`, at `at`.
    ColliderRangeSpawnZombieController* AddTrigger(int entry, int wave, Vec2 at, float radius = 1.5f) {
        if (director->listRangeSpawnZombie.size() <= static_cast<size_t>(entry))
            director->listRangeSpawnZombie.resize(static_cast<size_t>(entry) + 1);
        engine::GameObject* go = eng().world().CreateObject("Trigger" + std::to_string(entry));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* circle = go->AddComponent<engine::CircleCollider>();
        circle->SetRadius(radius);
        circle->SetIsTrigger(true);
        auto* trigger = go->AddComponent<ColliderRangeSpawnZombieController>();
        RangeSpawnZombieInfo& range = director->listRangeSpawnZombie[static_cast<size_t>(entry)];
        range.waveSpawnIndex = wave;
        range.colliderRangeSpawn = go;
        return trigger;
    }

    // The level's room, past its first frame (its set-up).
    RoomController* MakeRoom(std::vector<WaveInfo> waves, std::vector<BossInfor> bosses = {}) {
        engine::GameObject* go = eng().world().CreateObject("Room");
        room = go->AddComponent<RoomController>();
        room->listWaveInfo = std::move(waves);
        room->listBossInfor = std::move(bosses);
        director->listRoomOfMap = {engine::Ref<RoomController>(room)};
        Frames(1);
        seen.clear();
        spawns.clear();
        return room;
    }

    // Records the zombies of the room that became active since the last look.
    void Look() {
        for (const ParrentPoolInfo& pool : zombies->pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool) {
                engine::GameObject* go = ref.get();
                if (!go || !go->activeInHierarchy()) continue;
                auto* z = go->GetComponent<ZombieBase>();
                if (!z || z->roomController() != room || !seen.insert(z).second) continue;
                spawns.push_back({z, z->type, z->info.levelName, Now()});
            }
    }
    // Steps `seconds` of frames, looking after each.
    void Run(double seconds) {
        Look();
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Look();
        }
    }

    // The active, living zombies of the room.
    std::vector<ZombieBase*> Alive() const {
        std::vector<ZombieBase*> out;
        for (const ParrentPoolInfo& pool : zombies->pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool) {
                engine::GameObject* go = ref.get();
                if (!go || !go->activeInHierarchy()) continue;
                auto* z = go->GetComponent<ZombieBase>();
                if (z && !z->isDead && z->roomController() == room) out.push_back(z);
            }
        return out;
    }
    // A real death: the zombie is hit for more than its health once live.
    void Kill(ZombieBase* z) {
        ASSERT_TRUE(zombies->UntilLive(*z));
        z->Hit(1'000'000'000, false);
        ASSERT_TRUE(z->isDead);
    }

    std::string Row(int level) const { return "LEVEL " + std::to_string(level); }

    std::unique_ptr<squadarena::RealZombies> zombies;
    RoomController* room = nullptr;
    std::set<ZombieBase*> seen;
    std::vector<Spawn> spawns;
};

class RoomBossTest : public RoomTest {
protected:
    bool WithBosses() const override { return true; }
};

}  // namespace roomtest
