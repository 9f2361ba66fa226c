#pragma once
// The pools the real weapon classes and the drone fire from, for arena
// tests: the shots' and the drone's templates and pool entries under a
// PoolingManager, every projectile template wrapped so that each launch is
// recorded (key, muzzle position at the launch, and the projectile itself,
// whose damage, critical flag and heading the queries read).
//
//   weapontest::StartWeaponPools(eng());
//   ... fire ...
//   weapontest::TakenCount(NamePrefabPool::AKBullet0);       // launches so far
//   weapontest::LastTaken(NamePrefabPool::ShotgunBullet0, 6); // the last six
//
// A record reads its projectile as it is now: query before the projectile
// is reused (it goes back to its pool 1 s after a hit).
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/BulletBase.h"
#include "combat/DroneTemplates.h"
#include "combat/ShotTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/pool/PoolingManager.h"

namespace weapontest {

struct LaunchRecord {
    NamePrefabPool key;
    engine::Vec3 from;
    engine::Ref<BulletBase> bullet;
};

inline std::vector<LaunchRecord>& Launches() {
    static std::vector<LaunchRecord> launches;
    return launches;
}

// Records each time its projectile is taken from its pool (placed before it
// is shown, so the position is the muzzle's).
class LaunchRecorder : public engine::Component {
public:
    NamePrefabPool key = NamePrefabPool::None;
    void OnShow() override { Launches().push_back({key, transform().position(), GetComponent<BulletBase>()}); }
};

// What a launch looks like now.
struct Launch {
    engine::Vec3 from;
    int64_t dame = 0;
    bool critical = false;
    float angle = 0;  // the projectile's heading, degrees
};

inline size_t TakenCount(NamePrefabPool key) {
    size_t n = 0;
    for (const LaunchRecord& r : Launches())
        if (r.key == key) ++n;
    return n;
}

// The last `n` launches of `key`, oldest first.
inline std::vector<Launch> LastTaken(NamePrefabPool key, size_t n) {
    std::vector<Launch> out;
    for (auto it = Launches().rbegin(); it != Launches().rend() && out.size() < n; ++it) {
        if (it->key != key) continue;
        Launch l;
        l.from = it->from;
        if (BulletBase* b = it->bullet.get()) {
            l.dame = b->dame;
            l.critical = b->isCritical;
            l.angle = b->transform().rotation();
        }
        out.insert(out.begin(), l);
    }
    return out;
}

inline std::vector<engine::GameObject*> ActiveOf(NamePrefabPool key) {
    std::vector<engine::GameObject*> out;
    if (!PoolingManager::Exists()) return out;
    if (const ParrentPoolInfo* pool = PoolingManager::Instance()->FindPool(key))
        for (const auto& obj : pool->listObjectPool)
            if (obj && obj->activeInHierarchy()) out.push_back(obj.get());
    return out;
}

// Registers the shots' and the drone's templates (the projectile ones
// wrapped with a LaunchRecorder) and returns their pool entries, for a
// PoolingManager started elsewhere (RealZombies takes them as extra pools).
// Clears the launch records.
inline std::vector<PoolingInfo> WeaponPoolEntries(engine::Engine& eng) {
    Launches().clear();
    engine::Templates& templates = eng.templates();
    ShotTemplates::Register(templates);
    DroneTemplates::Register(templates);
    std::vector<PoolingInfo> pools = ShotTemplates::PoolEntries();
    for (PoolingInfo& info : DroneTemplates::PoolEntries()) pools.push_back(info);
    for (PoolingInfo& info : pools) {
        const engine::Templates::Recipe* recipe = templates.Find(info.prefab);
        if (!recipe) continue;
        // Enough made up front that no pool grows in a test: a grown
        // instance is shown before it is placed.
        const std::string_view name = ToString(info.namePrefab);
        const bool projectile = (name.find("Bullet") != std::string_view::npos || name.starts_with("Arrow") ||
                                 name.starts_with("Shuriken")) &&
                                name.find("Hit") == std::string_view::npos &&
                                name.find("Flash") == std::string_view::npos && !name.starts_with("FlameThrower");
        if (projectile) info.countStartSpawn = std::max(info.countStartSpawn, 30);
        engine::Templates::Recipe original = *recipe;
        const NamePrefabPool key = info.namePrefab;
        templates.Register(info.prefab, [original, key](engine::World& world) -> engine::GameObject* {
            engine::GameObject* go = original(world);
            if (go && go->GetComponent<BulletBase>()) go->AddComponent<LaunchRecorder>()->key = key;
            return go;
        });
    }
    return pools;
}

// The same entries under a PoolingManager of their own, built at once.
inline PoolingManager* StartWeaponPools(engine::Engine& eng) {
    std::vector<PoolingInfo> pools = WeaponPoolEntries(eng);
    auto* manager = eng.world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    manager->gameObjectPoolingInfo = pools;
    manager->StartSpawnObject();
    Launches().clear();  // the builds showed every instance once
    return manager;
}

}  // namespace weapontest
