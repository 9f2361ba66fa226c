/*
 * Keeps one list of weak references per template path and uses a part's own active flag as the
 * sign that it is taken, so nothing has to be handed back.
 */
#include "combat/PartBodyPool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"

engine::GameObject* PartBodyPool::Take(engine::World& world, const std::string& path, engine::Vec3 at) {
    std::vector<engine::Ref<engine::GameObject>>& list = parts_[path];
    // Dead references go first, so the loop below can dereference each entry without a test.
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
    for (const engine::Ref<engine::GameObject>& ref : list) {
        engine::GameObject* part = ref.get();
        if (part->activeSelf()) continue;
        part->transform().SetPosition(at);
        part->transform().SetRotation(0);
        // Switched on only after it has been placed, so it does not become active at its old spot.
        part->SetActive(true);
        return part;
    }
    engine::InstantiateOptions options;
    options.position = at;
    engine::GameObject* part = world.engine().templates().Instantiate(path, nullptr, options);
    // A failed build is not stored.
    if (part) list.emplace_back(part);
    return part;
}

size_t PartBodyPool::Count(const std::string& path) const {
    const auto it = parts_.find(path);
    if (it == parts_.end()) return 0;
    // Destroyed parts stay listed until the next Take for that path, so they are skipped here.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const engine::Ref<engine::GameObject>& ref) { return bool(ref); }));
}

size_t PartBodyPool::Count() const {
    size_t n = 0;
    for (const auto& [path, list] : parts_) n += Count(path);
    return n;
}
