#pragma once
// A template described by data: an object tree whose components are named
// by their registered type (ComponentTypes.h) with their fields. Templates
// (Templates.h) reads one from the asset "Templates/<path>" when no code
// recipe has that path, and instantiates it by the same call.
//
//   {"name": "Darkness", "tag": "Untagged", "layer": "Default", "active": false,
//    "position": [0, 0], "rotation": 0, "scale": [1, 1],
//    "components": [
//      {"type": "SpriteRenderer", "fields": {"sprite": "Dark", "sortingLayer": "AboveWall"}},
//      {"type": "DarkModeControl", "enabled": true, "fields": {"content": "Overlay"}}],
//    "children": [{"name": "Overlay", "components": []}]}
//
// Every member but "name" is optional: tag "Untagged", layer 0, active,
// local position (0, 0, 0), rotation 0, scale (1, 1, 1), no components or
// children; a component is enabled unless "enabled" says false. "layer" is a
// number 0..31 or a name of the physics layer table. Positions, rotation and
// scale are local (the root's are relative to the parent it is built under).
//
// Instances: an object with "template": "<path>" is that template (a code
// recipe or data) built in place; the members given ("name", "tag",
// "layer", "active", "position", "rotation", "scale") override the
// instance root's, "components" and "children" are added to it, and
// "overrides" set fields of components the instance already has:
//   {"name": "Wall1", "template": "Prefabs/Wall", "position": [4, 0],
//    "overrides": [{"type": "BoxCollider", "fields": {"size": [8, 1]}},
//                  {"path": "Shadow", "type": "SpriteRenderer", "fields": {"sortingOrder": 2}}]}
// An override goes to the first component of that type on the instance root
// or on the object at "path" below it. Templates nest at most 16 deep (a
// template that contains itself fails there).
//
// Paths in reference fields start below the root of the file ("Overlay",
// "Rooms/Room0"; "." is the root itself) and follow child names, also into
// instances ("Wall1/Shadow"); the first child of a name wins.
//
// Reading checks the whole description before anything is built: an unknown
// member, component type or field, a value of the wrong form, a template
// path nobody has, a reference to a path the tree does not have, or a
// "position" on an object whose component lays out its place itself (a
// RectTransform: its "anchoredPosition" places it) refuses the template
// with one line that names the file and the entry
// ("Templates/Levels/Level_3: object 'Level_3/Rooms/Room0', component 2
// 'RoomController': unknown field 'wavez'"); paths into instances are
// checked when built. Building makes the objects, then their components,
// then sets the fields in each type's registration order; a failure there (a
// setter that throws, a reference to a component the object lacks, an
// instance that fails) destroys what was built and gives the reason, so
// nothing half-built stays in the scene. The caller stages the build (no
// callback runs before it is complete), so a setting that must be in place
// before a component comes alive is, also when it comes by an override of
// an instance: a canvas's "renderMode": "WorldSpace" keeps a health bar in
// the world instead of placing it over the screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class World;
class GameObject;
class Templates;
struct ComponentType;

class DataTemplate {
public:
    struct Environment {
        // Layer number for a layer name, -1 when unknown.
        std::function<int(std::string_view)> layerNamed;
        // Whether a template path exists (for instances).
        std::function<bool(std::string_view)> templateExists;
    };

    // `source` names the file in error lines. Null (and the reason in
    // `error`) when the description is refused.
    static std::shared_ptr<const DataTemplate> Parse(const nlohmann::json& json, std::string source,
                                                     const Environment& environment, std::string* error);

    // Builds the tree as new objects of `world` (a root of the active
    // scene); instances come from `templates`. Null (and the reason) when
    // building failed; what was built is then destroyed.
    GameObject* Build(World& world, Templates& templates, std::string* error) const;

    const std::string& source() const { return source_; }

private:
    struct ComponentData {
        const ComponentType* type = nullptr;
        std::optional<bool> enabled;  // set when the data says
        nlohmann::json fields;
        std::string entry;  // "object 'A/B', component 2 'Type'", for error lines
    };
    struct OverrideData {
        std::string path;  // below the instance root; "" = the root
        ComponentData component;
    };
    // Members not given keep the defaults (an instance: its template's).
    struct ObjectData {
        std::string name;
        std::string entry;         // "object 'A/B'", for error lines
        std::string templatePath;  // an instance of this template, when not empty
        std::optional<std::string> tag;
        std::optional<int> layer;
        std::optional<bool> active;
        std::optional<Vec3> position;
        std::optional<float> rotation;
        std::optional<Vec3> scale;
        std::vector<ComponentData> components;
        std::vector<OverrideData> overrides;
        std::vector<ObjectData> children;
    };
    class Reader;
    class Builder;

    ObjectData root_;
    std::string source_;
};

}  // namespace engine
