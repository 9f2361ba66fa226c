#pragma once
// The reuse list of the zombies' flying body parts. A part is made from its
// template the first time one of that template is needed and no earlier one
// is free; once it has flown it switches itself off (PartBodyController) and
// waits here for the next death. So a long fight makes only as many parts as
// fly at once, and a death in a warm fight makes none.
//
// One list serves every zombie built by the same template registration
// (ZombieTemplates::Register); parts are root objects of the world, so a
// zombie given back to its pool at once (the boom and coin zombies) does
// not take its parts down with it. Entries found destroyed (a scene change)
// are dropped.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class PartBodyPool {
public:
    // An active part of template `path` at `at`, reused when one is free;
    // null when the template cannot be built (the registry logs it).
    engine::GameObject* Take(engine::World& world, const std::string& path, engine::Vec3 at);

    // Parts made for `path` and still alive (in flight or free).
    size_t Count(const std::string& path) const;
    // Parts made for every template and still alive.
    size_t Count() const;

private:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> parts_;
};
