#include "engine/Templates.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Templates::Register(std::string path, Recipe recipe) { recipes_[std::move(path)] = std::move(recipe); }

const Templates::Recipe* Templates::Find(std::string_view path) const {
    auto it = recipes_.find(std::string(path));
    return it == recipes_.end() ? nullptr : &it->second;
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent, InstantiateOptions options) {
    const Recipe* recipe = Find(path);
    if (!recipe) {
        Log::Error("Template '" + std::string(path) + "' not found");
        return nullptr;
    }
    World& world = world_;
    world.BeginStaging();
    GameObject* root = nullptr;
    try {
        root = (*recipe)(world);
    } catch (const std::exception& e) {
        Log::Error("Template '" + std::string(path) + "' failed while building: " + e.what());
    }
    if (root) {
        if (parent) root->transform().SetParent(parent, false);
        if (options.position) root->transform().SetPosition(*options.position);
        if (options.rotation) root->transform().SetRotation(*options.rotation);
        if (!options.active) root->SetActive(false);
    }
    world.EndStaging();
    return root;
}

}  // namespace engine
