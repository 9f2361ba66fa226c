#include "framework/pool/PoolingManager.h"

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

std::string KeyText(NamePrefabPool key) {
    std::string_view name = ToString(key);
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}

// The wait behind DisableObject: a coroutine frame of its own, holding the
// object by reference so a destroyed object is simply skipped.
engine::Sequence DisableLater(Ref<GameObject> obj, float time) {
    co_await engine::Wait::Seconds(time);
    if (obj) obj->SetActive(false);
}

}  // namespace

// --- PooledInstance --------------------------------------------------------

void PooledInstance::OnShow() {
    if (PoolingManager* manager = manager_.get()) manager->MarkBusy(*this);
}

void PooledInstance::OnHide() {
    // OnHide also runs for an object that is being destroyed (it is marked
    // dead by then); such an instance must never become free.
    if (!IsAlive() || gameObject().activeInHierarchy()) return;
    if (PoolingManager* manager = manager_.get()) manager->MarkFree(*this);
}

void PooledInstance::OnRemove() {
    if (PoolingManager* manager = manager_.get()) manager->Forget(*this);
}

// --- PoolingManager --------------------------------------------------------

void PoolingManager::OnCreate() {
    if (!CheckInstance()) return;
    if (gameObjectPoolingInfo.empty()) LoadPoolingInfo();
}

void PoolingManager::OnFirstFrame() { StartSpawnObject(); }

GameObject* PoolingManager::GetObject(NamePrefabPool name, Transform* parent) {
    return Acquire(name, parent, std::nullopt);
}

GameObject* PoolingManager::GetObject(NamePrefabPool name, Vec3 position, Transform* parent) {
    return Acquire(name, parent, position);
}

GameObject* PoolingManager::Acquire(NamePrefabPool name, Transform* parent, std::optional<Vec3> position) {
    // Asked before the manager's first frame: build every pool now, so the
    // request is served from the pools it will use for good.
    if (!spawned_) StartSpawnObject();

    bool hasPool = false;
    for (size_t i = 0; i < listParrentPool.size(); ++i) {
        if (listParrentPool[i].namePool != name) continue;
        hasPool = true;
        if (GameObject* obj = TakeFree(listParrentPool[i])) return Place(obj, listParrentPool[i], parent, position);
        const PoolingInfo* found = FindInfo(name);
        if (!found) continue;  // a pool without an entry cannot grow
        const PoolingInfo info = *found;
        GameObject* obj = MakeInstance(i, info, parent, position);
        if (!obj) return nullptr;
        obj->SetActive(true);
        Sync(obj);
        return obj;
    }
    if (hasPool)
        engine::Log::Warning("PoolingManager.GetObject: every " + KeyText(name) +
                             " is in use and no pool entry makes more");
    else
        engine::Log::Warning("PoolingManager.GetObject: no pool for " + KeyText(name));
    return nullptr;
}

GameObject* PoolingManager::TakeFree(ParrentPoolInfo& pool) {
    while (!pool.freeObjects.empty()) {
        auto first = pool.freeObjects.begin();
        GameObject* obj = first->second.get();
        pool.freeObjects.erase(first);
        // Destroyed (its OnRemove is still to come) or switched on behind the
        // manager's back: not free after all.
        if (obj && !obj->activeInHierarchy()) return obj;
    }
    return nullptr;
}

GameObject* PoolingManager::Place(GameObject* obj, ParrentPoolInfo& pool, Transform* parent,
                                  std::optional<Vec3> position) {
    // An instance can be free while still switched on itself, under a parent
    // that went inactive. Switch it off first (no callback: it is inactive
    // already) so that nothing below activates it before it is placed.
    if (obj->activeSelf()) obj->SetActive(false);
    Transform& t = obj->transform();
    if (parent) {
        t.SetParent(parent, false);
    } else if (t.parent() && !t.parent()->gameObject().activeInHierarchy()) {
        // Left under a parent that is switched off: it could not come back
        // active there, so it goes home to its pool's holder.
        if (GameObject* holder = pool.parrentSpawnObj.get()) t.SetParent(&holder->transform(), false);
    }
    if (position) t.SetPosition(*position);
    obj->SetActive(true);
    Sync(obj);
    return obj;
}

const PoolingInfo* PoolingManager::FindInfo(NamePrefabPool name) const {
    for (const PoolingInfo& info : gameObjectPoolingInfo)
        if (info.namePrefab == name) return &info;
    return nullptr;
}

const ParrentPoolInfo* PoolingManager::FindPool(NamePrefabPool name) const {
    for (const ParrentPoolInfo& pool : listParrentPool)
        if (pool.namePool == name) return &pool;
    return nullptr;
}

size_t PoolingManager::MakePool(const PoolingInfo& info) {
    ParrentPoolInfo pool;
    pool.name = KeyText(info.namePrefab) + " Pool";
    pool.namePool = info.namePrefab;
    GameObject* holder = gameObject().world().CreateObject(pool.name, &transform());
    holder->transform().SetLocalPosition({0, 0, 0});
    pool.parrentSpawnObj = holder;
    listParrentPool.push_back(std::move(pool));
    return listParrentPool.size() - 1;
}

GameObject* PoolingManager::MakeInstance(size_t poolIndex, const PoolingInfo& info, Transform* parent,
                                         std::optional<Vec3> position) {
    ParrentPoolInfo& pool = listParrentPool[poolIndex];
    if (!parent && !pool.parrentSpawnObj) {
        // The holder was destroyed by someone else: make it again.
        GameObject* holder = gameObject().world().CreateObject(pool.name, &transform());
        holder->transform().SetLocalPosition({0, 0, 0});
        pool.parrentSpawnObj = holder;
    }
    Transform* under = parent ? parent : &pool.parrentSpawnObj->transform();
    engine::InstantiateOptions options;
    options.active = false;  // named, tracked and placed before any callback
    options.position = position;
    GameObject* obj = gameObject().world().engine().templates().Instantiate(info.prefab, under, options);
    if (!obj) return nullptr;  // the template registry logged the missing path
    obj->SetName(KeyText(info.namePrefab));
    PooledInstance* tag = obj->AddComponent<PooledInstance>();
    tag->manager_ = this;
    tag->poolIndex_ = poolIndex;
    tag->serial_ = pool.nextSerial++;
    tag->key_ = info.namePrefab;
    pool.listObjectPool.emplace_back(obj);
    return obj;
}

void PoolingManager::Sync(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    PooledInstance* tag = obj->GetComponent<PooledInstance>();
    if (!tag) return;
    // Switched off during its own activation (a component's OnShow did it,
    // before the tag's OnShow and OnHide could run): free again. Switched on
    // but under an inactive parent: the caller's, until it next goes inactive.
    if (!obj->activeSelf())
        MarkFree(*tag);
    else if (obj->activeInHierarchy())
        MarkBusy(*tag);
}

void PoolingManager::MarkFree(const PooledInstance& tag) {
    if (tag.poolIndex_ >= listParrentPool.size()) return;
    listParrentPool[tag.poolIndex_].freeObjects[tag.serial_] = &tag.gameObject();
}

void PoolingManager::MarkBusy(const PooledInstance& tag) {
    if (tag.poolIndex_ >= listParrentPool.size()) return;
    listParrentPool[tag.poolIndex_].freeObjects.erase(tag.serial_);
}

void PoolingManager::Forget(const PooledInstance& tag) {
    if (tag.poolIndex_ >= listParrentPool.size()) return;
    ParrentPoolInfo& pool = listParrentPool[tag.poolIndex_];
    pool.freeObjects.erase(tag.serial_);
    const Ref<GameObject> gone(&tag.gameObject());
    std::erase_if(pool.listObjectPool, [&](const Ref<GameObject>& r) { return r == gone; });
}

void PoolingManager::DisableObject(GameObject* obj, float time) {
    if (!obj || !obj->IsAlive()) return;
    StartSequence("DisableObject", DisableLater(obj, time));
}

void PoolingManager::DisableAllObject() {
    StopAllSequences();
    for (size_t p = 0; p < listParrentPool.size(); ++p) {
        // A snapshot: an instance's OnHide may ask the pools for objects.
        const std::vector<Ref<GameObject>> snapshot = listParrentPool[p].listObjectPool;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if (GameObject* obj = it->get()) obj->SetActive(false);
        ParrentPoolInfo& pool = listParrentPool[p];
        std::erase_if(pool.listObjectPool, [](const Ref<GameObject>& r) { return !r; });
        std::erase_if(pool.freeObjects, [](const auto& entry) { return !entry.second; });
    }
}

void PoolingManager::StartSpawnObject() {
    if (spawned_) return;
    spawned_ = true;
    const std::vector<PoolingInfo> infos = gameObjectPoolingInfo;
    for (const PoolingInfo& info : infos) {
        const size_t index = MakePool(info);
        for (int n = 0; n < info.countStartSpawn; ++n) {
            GameObject* obj = MakeInstance(index, info, nullptr, std::nullopt);
            if (!obj) break;  // a missing template is logged once, not per instance
            obj->SetActive(true);  // OnCreate, OnShow
            if (obj->IsAlive()) obj->SetActive(false);  // OnHide: free
            Sync(obj);
        }
    }
}

void PoolingManager::SetNamePrefabBool() {
    for (size_t i = 0; i < gameObjectPoolingInfo.size(); ++i)
        if (auto key = NamePrefabPoolFromValue(static_cast<int>(i) + 1)) gameObjectPoolingInfo[i].namePrefab = *key;
}

bool PoolingManager::LoadPoolingInfo(std::string_view assetName) {
    auto json = gameObject().world().engine().assets().LoadJson(assetName);
    if (!json) return false;
    if (!json->is_object() || !json->contains("gameObjectPoolingInfo") ||
        !(*json)["gameObjectPoolingInfo"].is_array()) {
        engine::Log::Error("Asset '" + std::string(assetName) + "': no \"gameObjectPoolingInfo\" list");
        return false;
    }
    gameObjectPoolingInfo = ParsePoolingInfo(*json, assetName);
    return true;
}

std::vector<PoolingInfo> PoolingManager::ParsePoolingInfo(const nlohmann::json& json, std::string_view assetName) {
    std::vector<PoolingInfo> out;
    const auto it = json.find("gameObjectPoolingInfo");
    if (it == json.end() || !it->is_array()) return out;
    const std::string where = "Asset '" + std::string(assetName) + "': entry ";
    int index = -1;
    for (const nlohmann::json& entry : *it) {
        ++index;
        const std::string at = where + std::to_string(index);
        if (!entry.is_object()) {
            engine::Log::Error(at + " is not an object");
            continue;
        }
        PoolingInfo info;
        if (auto name = entry.find("name"); name != entry.end() && name->is_string()) info.name = name->get<std::string>();
        std::optional<NamePrefabPool> key;
        if (auto k = entry.find("namePrefab"); k != entry.end()) {
            if (k->is_string())
                key = NamePrefabPoolFromName(k->get<std::string>());
            else if (k->is_number_integer())
                key = NamePrefabPoolFromValue(k->get<int>());
        }
        if (!key) {
            engine::Log::Error(at + ": unknown or missing \"namePrefab\"");
            continue;
        }
        info.namePrefab = *key;
        auto prefab = entry.find("prefab");
        if (prefab == entry.end() || !prefab->is_string() || prefab->get<std::string>().empty()) {
            engine::Log::Error(at + ": missing \"prefab\" template path");
            continue;
        }
        info.prefab = prefab->get<std::string>();
        if (auto count = entry.find("countStartSpawn"); count != entry.end()) {
            if (!count->is_number_integer() || count->get<int>() < 0) {
                engine::Log::Error(at + ": \"countStartSpawn\" must be a whole number, 0 or more");
                continue;
            }
            info.countStartSpawn = count->get<int>();
        }
        out.push_back(std::move(info));
    }
    return out;
}
