#pragma once
// Object templates by resource path ("Prefabs/UI/MainUI/GameplayMenu",
// "Levels/Level_12", ...). A template is either a recipe registered by code
// that builds an object tree with its fields set, or data: the asset
// "Templates/<path>" (assets/Templates/<path>.json), an object tree with
// components by registered type name and their fields (DataTemplate.h).
// A recipe registered for a path wins over data of the same path.
//
// Instantiating runs the build staged, so no callback sees a half-built
// object, then activates the tree (parents first, components in order)
// unless the caller asks for it to stay inactive, so it can set fields
// before OnShow. A build that fails (a recipe that throws, data that cannot
// be built) is logged with its reason and leaves nothing in the scene: the
// objects it had made are destroyed (they never got a callback).
//
// Templates may build other templates (data instances, recipes that
// instantiate): at most 16 deep, so one that contains itself fails with a
// line instead of recursing for ever.
//
// Data is read and checked once per path, at the first look-up; a refused
// description is logged then (naming the file and the entry) and every
// Instantiate of it logs the reason again and gives nullptr.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"

namespace engine {

class World;
class GameObject;
class Transform;
class DataTemplate;

struct InstantiateOptions {
    bool active = true;             // false: the root stays inactive
    std::optional<Vec3> position;   // world position of the root
    std::optional<float> rotation;  // world z degrees of the root
};

class Templates {
public:
    using Recipe = std::function<GameObject*(World&)>;
    // Where data templates live among the assets.
    static constexpr std::string_view kDataFolder = "Templates/";

    explicit Templates(World& world);
    ~Templates();

    void Register(std::string path, Recipe recipe);
    // A recipe or a data file exists for the path (the data is not read).
    bool Has(std::string_view path) const;
    // Silent look-up, as a resource load is: callers that need a line log
    // it. A data template is read on the first look-up (a refused one logs
    // its reason then, and gives nullptr).
    const Recipe* Find(std::string_view path) const;

    // Builds the template under `parent` (keeping its local layout). A missing
    // path logs an error and gives nullptr.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr, InstantiateOptions options = {});

private:
    const Recipe* FindData(std::string_view path) const;

    static constexpr int kMaxDepth = 16;  // templates built inside templates

    World& world_;
    std::unordered_map<std::string, Recipe> recipes_;
    int depth_ = 0;
    // Data templates read so far: their recipe, or the reason they were refused.
    mutable std::unordered_map<std::string, Recipe> dataRecipes_;
    mutable std::unordered_map<std::string, std::string> refused_;
};

}  // namespace engine
