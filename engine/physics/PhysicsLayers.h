#pragma once
// The game's 32 physics layers: a name per layer and a symmetric collision
// matrix. A collider's layer is its object's layer (`GameObject::layer()`);
// two colliders meet (solid contacts and trigger contacts alike) only when
// the matrix lets their layers collide. Queries take a `LayerMask`, one bit
// per layer (`1u << layer`).
//
// The table is data: `FromJson` reads
//   { "layers": ["Default", "", "", "", "", "", "Wall", ...],   // index = layer
//     "ignore": [["Wall", "Wall"], ["Item", "Character"]] }    // pairs that never meet
// Unnamed layers ("" or missing) exist and collide with everything unless
// an "ignore" pair says otherwise. The physics world reads the asset
// "PhysicsLayers" when it is made; without it only layer 0 ("Default") is
// named and every pair collides.
//
// Changes made at run time (`SetCollide`) are seen at the next physics step
// or query.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr bool LayerInMask(int layer, LayerMask mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // "" for an unnamed layer or an index out of range.
    const std::string& LayerToName(int layer) const;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    void SetLayerName(int layer, std::string name);

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);  // symmetric
    // Layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;
    // Grows with every matrix change (the world refilters its contacts).
    uint64_t version() const { return version_; }

    // Parses the table; on a fault gives nullopt and says why in `error`.
    static std::optional<PhysicsLayers> FromJson(const nlohmann::json& json, std::string* error = nullptr);

private:
    std::array<std::string, kCount> names_;
    std::array<LayerMask, kCount> matrix_;
    uint64_t version_ = 0;
};

}  // namespace engine
