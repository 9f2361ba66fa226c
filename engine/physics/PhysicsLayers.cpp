/*
 * Holds the layer names and the collision matrix, and builds both from JSON. Each matrix row is a
 * 32-bit mask, and SetCollide writes a pair into both rows, so a lookup may name the layers in
 * either order. A layer out of range collides with nothing and is never used as an index. FromJson
 * fills a fresh table through the same methods and hands it over only when the whole input passes.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// LayerToName returns a reference, so its empty answer needs storage that outlives the call.
const std::string kNoName;

bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(kAllLayers);
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return Valid(layer) ? names_[static_cast<size_t>(layer)] : kNoName;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string; without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (Valid(layer)) names_[static_cast<size_t>(layer)] = std::move(name);
}

bool PhysicsLayers::Collide(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    // For a = 6 and b = 2, row 6 gets bit 2 and row 2 gets bit 6; with a equal to b the same bit
    // is written twice.
    auto set = [collide](LayerMask& m, int bit) { m = collide ? (m | (1u << bit)) : (m & ~(1u << bit)); };
    set(matrix_[static_cast<size_t>(a)], b);
    set(matrix_[static_cast<size_t>(b)], a);
    ++version_;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const { return Valid(layer) ? matrix_[static_cast<size_t>(layer)] : 0; }

std::optional<PhysicsLayers> PhysicsLayers::FromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<PhysicsLayers> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the layer table is not an object");
    PhysicsLayers out;
    // Otherwise a list that starts with "Default" would meet the constructor's own name and be
    // refused as a duplicate.
    out.names_[0].clear();
    if (auto it = json.find("layers"); it != json.end()) {
        if (!it->is_array()) return fail("\"layers\" is not an array");
        if (it->size() > static_cast<size_t>(kCount)) return fail("more than 32 layers");
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& n = (*it)[i];
            if (n.is_null()) continue;
            if (!n.is_string()) return fail("layer " + std::to_string(i) + " has no text name");
            std::string name = n.get<std::string>();
            if (!name.empty() && out.NameToLayer(name) >= 0) return fail("layer name \"" + name + "\" is used twice");
            out.names_[i] = std::move(name);
        }
    }
    // Layer 0 gets its name back only when the list left it unnamed and no other layer took the
    // name.
    if (out.names_[0].empty() && out.NameToLayer("Default") < 0) out.names_[0] = "Default";
    if (auto it = json.find("ignore"); it != json.end()) {
        if (!it->is_array()) return fail("\"ignore\" is not an array");
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return fail("an \"ignore\" entry is not a pair of layer names");
            const int a = out.NameToLayer(pair[0].get<std::string>());
            const int b = out.NameToLayer(pair[1].get<std::string>());
            if (a < 0) return fail("unknown layer \"" + pair[0].get<std::string>() + "\" in \"ignore\"");
            if (b < 0) return fail("unknown layer \"" + pair[1].get<std::string>() + "\" in \"ignore\"");
            out.SetCollide(a, b, false);
        }
    }
    // SetCollide counted every ignored pair; a loaded table starts at 0 like a new one.
    out.version_ = 0;
    return out;
}

}  // namespace engine
