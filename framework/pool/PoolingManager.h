#pragma once
// Object pools of the play scene. Short-lived battle objects (bullets, hits,
// blood, explosions, zombies, coins, item effects, reward icons...) are made
// once and reused: callers ask for one by key, optionally under a parent and
// at a position, and hand it back simply by switching it off, themselves or
// through `DisableObject`.
//
// The pool list (`gameObjectPoolingInfo`) comes from the configuration asset
// "PoolingInfo" (loaded in OnCreate when the list is still empty):
//   { "gameObjectPoolingInfo": [ { "name": "zombies", "namePrefab": "ZombieNormal",
//       "prefab": "Prefabs/Pool/ZombieNormal", "countStartSpawn": 10 }, ... ] }
// `namePrefab` is the key's member name or its integer value; `prefab` is the
// resource path of an engine template (engine/Templates.h). Code may also
// fill the list itself before the manager's first frame.
//
// Free instances. An instance becomes free when it goes inactive in the
// hierarchy: switched off itself, or left on under a parent that was
// switched off. The engine sends no notice of that other than its
// components' OnHide, so every instance carries a `PooledInstance`
// component (added last): its OnHide puts the instance on its pool's free
// list, its OnShow takes it off, and its OnRemove drops the instance from the
// pool for good. The free list is ordered by creation, so `GetObject` hands
// out the oldest free instance, as a walk over the pool in creation order
// would, without the walk. An entry found destroyed (dead from the
// `Destroy` call on, torn down at the frame's end) or active is dropped,
// never handed out. An instance handed out under a parent that is switched
// off stays the caller's until it next goes inactive.
//
// Frame use: everything here runs at once on the main thread; only
// `DisableObject` waits, on scaled time (a time scale of 0 holds it).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/pool/NamePrefabPool.h"
#include "framework/core/SingletonBehaviour.h"

// One entry of the pool list.
struct PoolingInfo {
    std::string name;                                 // a label; not read
    NamePrefabPool namePrefab = NamePrefabPool::None;  // the key
    std::string prefab;                               // template resource path
    int countStartSpawn = 0;                          // made before the first frame
};

// One live pool. Read-only for code outside the manager.
struct ParrentPoolInfo {
    std::string name;  // key name + " Pool"
    NamePrefabPool namePool = NamePrefabPool::None;
    // Holder named like the pool, a child of the manager at local zero; new
    // instances go under it when the caller gives no parent.
    engine::Ref<engine::GameObject> parrentSpawnObj;
    // Every instance made for the pool and not yet destroyed, in creation order.
    std::vector<engine::Ref<engine::GameObject>> listObjectPool;

    // The free instances by creation serial (kept by `PooledInstance`).
    std::map<uint64_t, engine::Ref<engine::GameObject>> freeObjects;
    uint64_t nextSerial = 0;
};

class PoolingManager;

// Carried by every pooled instance; tells its pool when the instance goes
// inactive (free), active (in use) or away (destroyed). Added by the manager;
// never add or disable it by hand.
class PooledInstance : public engine::Component {
public:
    NamePrefabPool key() const { return key_; }
    uint64_t serial() const { return serial_; }

    void OnShow() override;
    void OnHide() override;
    void OnRemove() override;

private:
    friend class PoolingManager;
    engine::Ref<PoolingManager> manager_;
    size_t poolIndex_ = 0;
    uint64_t serial_ = 0;
    NamePrefabPool key_ = NamePrefabPool::None;
};

class PoolingManager : public SingletonBehaviour<PoolingManager> {
public:
    static constexpr std::string_view kConfigAsset = "PoolingInfo";

    std::vector<PoolingInfo> gameObjectPoolingInfo;
    std::vector<ParrentPoolInfo> listParrentPool;  // in creation order

    // Stores the instance, then loads the pool list from the asset when it is
    // still empty.
    void OnCreate() override;
    // Builds the pools (`StartSpawnObject`).
    void OnFirstFrame() override;

    // An active instance of the key, or nullptr (with a warning) when the key
    // has no pool or its pool cannot grow. A free instance is placed first
    // (moved under `parent` when given, keeping its local layout; otherwise
    // it keeps its parent) and then switched on, so its OnShow, which runs
    // before this returns, sees where it is. When every instance is in use a
    // new one is made under `parent` or the pool's holder and returned active.
    // A free instance whose current parent is switched off and that gets no
    // new parent goes back under the pool's holder, so it is returned active.
    // A request before the pools were built builds them first.
    engine::GameObject* GetObject(NamePrefabPool name, engine::Transform* parent = nullptr);
    // The same, placed at the world `position` before it is switched on.
    engine::GameObject* GetObject(NamePrefabPool name, engine::Vec3 position, engine::Transform* parent = nullptr);

    // Switches `obj` off after `time` seconds of scaled time unless it has
    // been destroyed by then; 0 switches it off in the next frame. The wait
    // is a timed sequence of the manager (stopped by `DisableAllObject`).
    void DisableObject(engine::GameObject* obj, float time);

    // Drops every pending `DisableObject`, then switches every pooled
    // instance off (each pool from its last instance to its first) and drops
    // destroyed ones from the lists. Run before every scene change.
    void DisableAllObject();

    // Builds the pools from `gameObjectPoolingInfo`, in list order: a holder
    // per entry and `countStartSpawn` instances under it, each made, named
    // after the key and switched off (their OnCreate, OnShow and OnHide run).
    // Two entries of one key make two pools; only the first is ever used.
    // Runs once (at the first frame, or at an earlier `GetObject`); later
    // calls do nothing.
    void StartSpawnObject();

    // Editing aid: entry i of the list gets the key of value i + 1.
    void SetNamePrefabBool();

    // Replaces the pool list with the one of asset `assetName`. Entries with
    // an unknown key, no template path or a negative count are skipped with
    // an error line. False when the asset is missing or malformed (logged).
    bool LoadPoolingInfo(std::string_view assetName = kConfigAsset);
    // The pool list of a parsed asset; bad entries skipped with an error line.
    static std::vector<PoolingInfo> ParsePoolingInfo(const nlohmann::json& json, std::string_view assetName);

    // The first pool of the key, or nullptr.
    const ParrentPoolInfo* FindPool(NamePrefabPool name) const;
    bool spawned() const { return spawned_; }

private:
    friend class PooledInstance;
    engine::GameObject* Acquire(NamePrefabPool name, engine::Transform* parent, std::optional<engine::Vec3> position);
    engine::GameObject* TakeFree(ParrentPoolInfo& pool);
    engine::GameObject* Place(engine::GameObject* obj, ParrentPoolInfo& pool, engine::Transform* parent,
                              std::optional<engine::Vec3> position);
    const PoolingInfo* FindInfo(NamePrefabPool name) const;
    size_t MakePool(const PoolingInfo& info);
    // A new instance of the pool, inactive, named and tracked; nullptr when
    // the template cannot be built.
    engine::GameObject* MakeInstance(size_t poolIndex, const PoolingInfo& info, engine::Transform* parent,
                                     std::optional<engine::Vec3> position);
    // Brings the free list in line with the instance's state.
    void Sync(engine::GameObject* obj);
    void MarkFree(const PooledInstance& tag);
    void MarkBusy(const PooledInstance& tag);
    void Forget(const PooledInstance& tag);

    bool spawned_ = false;
};
