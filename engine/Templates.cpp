/*
 * Turns a path into a freshly built object tree. Instantiate looks the path up with Find, which
 * takes a recipe registered in code first; otherwise it parses the data asset once, wraps it in a
 * recipe of the same shape and caches it, or caches the reason it was refused. The recipe runs
 * while the world is staging, and parent, position, rotation and active state go onto the root
 * before staging ends. A recipe may itself call Instantiate, so depth_ is shared by the whole
 * chain of nested builds.
 */
#include "engine/Templates.h"

#include <stdexcept>

#include "engine/Assets.h"
#include "engine/DataTemplate.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Templates::Templates(World& world) : world_(world) {}
Templates::~Templates() = default;

void Templates::Register(std::string path, Recipe recipe) { recipes_[std::move(path)] = std::move(recipe); }

bool Templates::Has(std::string_view path) const {
    if (recipes_.count(std::string(path))) return true;
    return world_.engine().assets().Exists(std::string(kDataFolder) + std::string(path));
}

const Templates::Recipe* Templates::Find(std::string_view path) const {
    auto it = recipes_.find(std::string(path));
    return it != recipes_.end() ? &it->second : FindData(path);
}

const Templates::Recipe* Templates::FindData(std::string_view path) const {
    const std::string key(path);
    if (auto it = dataRecipes_.find(key); it != dataRecipes_.end()) return &it->second;
    if (refused_.count(key)) return nullptr;
    Engine& engine = world_.engine();
    const std::string asset = std::string(kDataFolder) + key;
    // A path without an asset is not remembered: each look-up checks for it again, and Instantiate
    // reports it as not found rather than refused.
    if (!engine.assets().Exists(asset)) return nullptr;
    auto json = engine.assets().LoadJson(asset);  // a malformed file is logged there
    if (!json) {
        refused_.emplace(key, asset + ": not readable JSON");
        return nullptr;
    }
    DataTemplate::Environment environment;
    environment.layerNamed = [&engine](std::string_view name) {
        return PhysicsWorld::Of(engine).layers().NameToLayer(name);
    };
    environment.templateExists = [this](std::string_view other) { return Has(other); };
    std::string error;
    std::shared_ptr<const DataTemplate> data = DataTemplate::Parse(*json, asset, environment, &error);
    if (!data) {
        Log::Error("Template '" + key + "' refused: " + error);
        refused_.emplace(key, std::move(error));
        return nullptr;
    }
    // The lambda shares ownership of the parsed data, so the data lives as long as any copy of the
    // recipe. A null root becomes an exception, which gives data failures the same clean-up in
    // Instantiate as a throwing code recipe.
    Recipe recipe = [data](World& world) -> GameObject* {
        std::string why;
        GameObject* root = data->Build(world, world.engine().templates(), &why);
        if (!root) throw std::runtime_error(why);
        return root;
    };
    // Elements of an unordered_map keep their address when others are added, so this pointer stays
    // good while a nested build caches further templates.
    return &dataRecipes_.emplace(key, std::move(recipe)).first->second;
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent, InstantiateOptions options) {
    const Recipe* recipe = Find(path);
    if (!recipe) {
        if (auto it = refused_.find(std::string(path)); it != refused_.end())
            Log::Error("Template '" + std::string(path) + "' cannot be built: " + it->second);
        else
            Log::Error("Template '" + std::string(path) + "' not found");
        return nullptr;
    }
    if (depth_ >= kMaxDepth) {
        Log::Error("Template '" + std::string(path) + "' nests more than " + std::to_string(kMaxDepth) +
                   " templates deep (does it contain itself?)");
        return nullptr;
    }
    // Lowers the depth again on every way out. The outermost build runs at depth 1, a sixteenth
    // nested one at 16, and the next is refused above.
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(++d) {}
        ~Depth() { --n; }
    } depth(depth_);
    World& world = world_;
    world.BeginStaging();
    // New roots of the build are appended to the active scene's list.
    Scene& scene = world.activeScene();
    const size_t rootsBefore = scene.roots.size();
    GameObject* root = nullptr;
    try {
        root = (*recipe)(world);
    } catch (const std::exception& e) {
        Log::Error("Template '" + std::string(path) + "' failed while building: " + e.what());
        // Whatever the failed build made goes, before any callback saw it.
        for (size_t i = rootsBefore; i < scene.roots.size(); ++i) world.Destroy(scene.roots[i]);
        root = nullptr;
    }
    if (root) {
        // The parent comes first because position and rotation are world values: set earlier, they
        // would shift once the parent's own transform applied.
        if (parent) root->transform().SetParent(parent, false);
        if (options.position) root->transform().SetPosition(*options.position);
        if (options.rotation) root->transform().SetRotation(*options.rotation);
        if (!options.active) root->SetActive(false);
    }
    world.EndStaging();
    return root;
}

}  // namespace engine
