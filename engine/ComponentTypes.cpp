/*
 * Keeps the one list of registered component types, searched by name from front to back. Whichever
 * of Find and Entry comes first also registers the engine's own types.
 */
#include "engine/ComponentTypes.h"

#include <memory>

namespace engine {

void RegisterEngineComponentTypes();  // EngineComponentTypes.cpp

namespace detail {

// Leaves `why` untouched when the value is no array; with bounds 2 and 3, [1, 2, 3, 4] is refused
// with "4 elements".
bool NumberArray(const nlohmann::json& j, size_t min, size_t max, std::string& why) {
    if (!j.is_array()) return false;
    if (j.size() < min || j.size() > max) {
        why = std::to_string(j.size()) + " elements";
        return false;
    }
    for (const auto& e : j)
        if (!e.is_number()) {
            why = "an element is not a number";
            return false;
        }
    return true;
}

}  // namespace detail

namespace {

std::vector<std::unique_ptr<ComponentType>>& Registry() {
    static std::vector<std::unique_ptr<ComponentType>> types;
    static bool builtins = false;
    if (!builtins) {
        builtins = true;  // first, so the registrations below find the list
        RegisterEngineComponentTypes();
    }
    return types;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    for (const auto& t : Registry())
        if (t->name == name) return t.get();
    return nullptr;
}

ComponentType& ComponentTypes::Entry(std::string name) {
    auto& types = Registry();
    for (auto& t : types)
        if (t->name == name) {
            // Emptied in place, so a pointer Find gave earlier stays valid and sees the new
            // registration; the caller overwrites `add` and `is`.
            t->fields.clear();
            t->placesObject.clear();
            return *t;
        }
    // Each entry has its own heap allocation, so references held by builders survive when the
    // vector grows.
    types.push_back(std::make_unique<ComponentType>());
    types.back()->name = std::move(name);
    return *types.back();
}

}  // namespace engine
