#pragma once
// The older spawner: hands out objects by a text key from its `contents`
// list, through a simple spawn-and-despawn pool of its own (despawned
// objects are switched off, kept under the manager and handed out again for
// the same template). Only scene data uses it; the battle's pools are
// `PoolingManager`'s.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"

struct ContentType {
    std::string itemType;  // the text key
    std::string go;        // template resource path
};

class ContentMgr : public SingletonBehaviour<ContentMgr> {
public:
    std::vector<ContentType> contents;
    engine::Ref<engine::GameObject> zObj;  // the object handed out last

    // The template of the first entry whose key equals `itemType`, spawned
    // active (a despawned instance of it when there is one, else a new one
    // under the manager); nullptr when no entry matches or the template is
    // missing. The position and rotation forms place it before it is
    // switched on.
    engine::GameObject* GetItem(std::string_view itemType);
    engine::GameObject* GetItem(std::string_view key, engine::Vec3 position);
    engine::GameObject* GetItem(std::string_view key, engine::Vec3 position, float rotation);

    // Typed forms: the spawned object's component of type T, or nullptr (the
    // object stays spawned). The parent form re-parents (keeping the local
    // layout) before placing.
    template <class T>
    T* GetItem(std::string_view key) {
        engine::GameObject* go = GetItem(key);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItem(std::string_view key, engine::Vec3 position) {
        engine::GameObject* go = GetItem(key, position);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItem(std::string_view key, engine::Transform* parent, engine::Vec3 position) {
        engine::GameObject* go = Spawn(key, parent, position, std::nullopt);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Hands the object back after `delay` seconds of scaled time (at once
    // for 0 or less): switched off, moved under the manager and kept for the
    // next spawn of its template. An object this manager did not spawn is
    // only switched off (with a warning). A destroyed object is skipped.
    void Despaw(engine::GameObject* go, float delay);

    // Despawned instances waiting for reuse (for tests and tools).
    size_t despawnedCount() const;

private:
    engine::GameObject* Spawn(std::string_view key, engine::Transform* parent, std::optional<engine::Vec3> position,
                              std::optional<float> rotation);
    void DespawnNow(engine::GameObject* go);
    static engine::Sequence DespawnLater(ContentMgr* self, engine::Ref<engine::GameObject> go, float delay);

    std::unordered_map<uint64_t, std::string> spawnedFrom_;  // instance id -> template path
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> despawned_;
};
