#pragma once
// Object templates by resource path ("Prefabs/UI/MainUI/GameplayMenu",
// "Levels/Level_12", ...). A template is a recipe that builds an object tree
// with its fields set; instantiating runs it staged, so no callback sees a
// half-built object, then activates the tree (parents first, components in
// order) unless the caller asks for it to stay inactive, so it can set fields
// before OnShow.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"

namespace engine {

class World;
class GameObject;
class Transform;

struct InstantiateOptions {
    bool active = true;             // false: the root stays inactive
    std::optional<Vec3> position;   // world position of the root
    std::optional<float> rotation;  // world z degrees of the root
};

class Templates {
public:
    using Recipe = std::function<GameObject*(World&)>;

    explicit Templates(World& world) : world_(world) {}

    void Register(std::string path, Recipe recipe);
    bool Has(std::string_view path) const { return recipes_.count(std::string(path)) > 0; }
    // Silent look-up, as a resource load is: callers that need a line log it.
    const Recipe* Find(std::string_view path) const;

    // Builds the template under `parent` (keeping its local layout). A missing
    // path logs an error and gives nullptr.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr, InstantiateOptions options = {});

private:
    World& world_;
    std::unordered_map<std::string, Recipe> recipes_;
};

}  // namespace engine
