/*
 * Finds a template path by key and serves instances of it, reusing waiting ones before building
 * new ones. Every GetItem form ends in Spawn, and Despaw ends in DespawnNow, directly or after a
 * wait. The two share spawnedFrom_, which tells which path an instance came from, and despawned_,
 * which keeps a waiting list per path, oldest first. Keys with the same path therefore share their
 * instances.
 */
#include "framework/pool/ContentMgr.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

// The object is held by Ref, so one destroyed during the wait tests as empty and is skipped.
engine::Sequence ContentMgr::DespawnLater(ContentMgr* self, Ref<GameObject> go, float delay) {
    co_await engine::Wait::Seconds(delay);
    if (go) self->DespawnNow(go.get());
}

GameObject* ContentMgr::GetItem(std::string_view itemType) { return Spawn(itemType, nullptr, std::nullopt, std::nullopt); }

GameObject* ContentMgr::GetItem(std::string_view key, Vec3 position) {
    return Spawn(key, nullptr, position, std::nullopt);
}

GameObject* ContentMgr::GetItem(std::string_view key, Vec3 position, float rotation) {
    return Spawn(key, nullptr, position, rotation);
}

GameObject* ContentMgr::Spawn(std::string_view key, Transform* parent, std::optional<Vec3> position,
                              std::optional<float> rotation) {
    const ContentType* entry = nullptr;
    for (const ContentType& c : contents)
        if (c.itemType == key) {
            entry = &c;
            break;
        }
    if (!entry) return nullptr;
    const std::string path = entry->go;

    GameObject* go = nullptr;
    auto& waiting = despawned_[path];
    // Entries that cannot be used are dropped on the way: from a list of destroyed, switched on
    // and idle, the third is returned and the list ends up empty.
    while (!go && !waiting.empty()) {
        go = waiting.front().get();
        waiting.erase(waiting.begin());
        if (go && go->activeSelf()) go = nullptr;  // switched on by someone else meanwhile
    }
    if (!go) {
        engine::InstantiateOptions options;
        options.active = false;
        go = gameObject().world().engine().templates().Instantiate(path, &transform(), options);
        if (!go) return nullptr;
        spawnedFrom_[go->InstanceId()] = path;
    }
    Transform& t = go->transform();
    // The parent comes first: re-parenting keeps local values, so it would move an object already
    // placed. Without a position or rotation, a reused object keeps its last local one.
    if (parent) t.SetParent(parent, false);
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    go->SetActive(true);
    zObj = go;
    return go;
}

void ContentMgr::Despaw(GameObject* go, float delay) {
    if (!go || !go->IsAlive()) return;
    if (delay <= 0) {
        DespawnNow(go);
        return;
    }
    StartSequence("Despaw", DespawnLater(this, go, delay));
}

void ContentMgr::DespawnNow(GameObject* go) {
    auto it = spawnedFrom_.find(go->InstanceId());
    // Comes before the origin test so that foreign objects are switched off too.
    go->SetActive(false);
    if (it == spawnedFrom_.end()) {
        engine::Log::Warning("ContentMgr.Despaw: '" + go->name() + "' was not spawned here");
        return;
    }
    go->transform().SetParent(&transform(), false);
    auto& waiting = despawned_[it->second];
    // A second entry for one object could hand it to two callers.
    for (const Ref<GameObject>& r : waiting)
        if (r.get() == go) return;  // despawned twice
    waiting.emplace_back(go);
}

size_t ContentMgr::despawnedCount() const {
    // Destroyed objects stay listed until Spawn reaches them, so list sizes can exceed this count.
    size_t n = 0;
    for (const auto& [path, list] : despawned_)
        for (const Ref<GameObject>& r : list)
            if (r) ++n;
    return n;
}
