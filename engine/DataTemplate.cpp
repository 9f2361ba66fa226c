/*
 * Turns a JSON description into a checked tree of object data, and later builds that tree into
 * live objects. Parse runs the Reader over the tree, which collects object paths and references on
 * the way, and checks the references once the tree is complete. Build gives a fresh Builder the
 * stored tree: Make creates the objects and components, then SetFields fills them in, so a field
 * can point at an object made after its own. Errors travel as exceptions inside both helpers and
 * become a null result with one line of text in Parse and Build.
 */
#include "engine/DataTemplate.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"

namespace engine {

namespace {

// Raised inside the reader with the full line; caught once in Parse.
struct Refusal {
    std::string why;
};

std::string ObjectEntry(const std::string& display) { return "object '" + display + "'"; }

// The root's path is ".", which is left out of longer paths: a child of the root is "Rooms", not
// "./Rooms", and its child is "Rooms/Room0". Reader and Builder both use this, so their keys
// match.
std::string JoinPath(const std::string& rel, const std::string& name) { return rel == "." ? name : rel + "/" + name; }

// The object at `path` ("A/B") below `from`, or nullptr.
GameObject* Walk(GameObject* from, std::string_view path) {
    // Takes one name off the front per turn: "A/B" finds "A" and leaves "B", then finds "B" and
    // leaves nothing. An empty path gives `from` itself, and a name that is not found ends the
    // loop with a null result.
    Transform* t = &from->transform();
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

// Serves one Parse call. References are only collected during reading, because a field may name an
// object that comes later in the data.
class DataTemplate::Reader {
public:
    Reader(const std::string& source, const Environment& environment) : source_(source), env_(environment) {}

    // Two paths grow side by side: `display` starts with the root's name and is for error lines,
    // `rel` starts below the root and is what reference fields use. Under the root "Level_3",
    // Room0 in Rooms has the display "Level_3/Rooms/Room0" and the rel "Rooms/Room0". Empty parent
    // strings mark the root.
    void ReadObject(const nlohmann::json& j, ObjectData& out, const std::string& parentDisplay, size_t index,
                    const std::string& parentRel) {
        // Names the object by its position until its own name is known. This index counts from 0,
        // while components and overrides are numbered from 1.
        const std::string unnamed =
            ObjectEntry(parentDisplay.empty() ? "#root" : parentDisplay + "/#" + std::to_string(index));
        if (!j.is_object()) Fail(unnamed, "is not an object");
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string()) Fail(unnamed, "needs a text \"name\"");
        out.name = name->get<std::string>();
        const std::string display = parentDisplay.empty() ? out.name : parentDisplay + "/" + out.name;
        const std::string rel = parentRel.empty() ? "." : JoinPath(parentRel, out.name);
        out.entry = ObjectEntry(display);
        const std::string& entry = out.entry;
        // Siblings of the same name share one entry here, as they do in the Builder's map.
        paths_.insert(rel);

        std::string why;
        // Set even for an empty array, so "overrides": [] without a template is refused too. The
        // test waits until after the loop, so the order of the members does not matter.
        bool overrides = false;
        // Each member needs a branch of its own; a key without one ends in the refusal at the
        // bottom, so a misspelt member is reported instead of dropped.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) Fail(entry, "\"tag\" is not a text");
                out.tag = v.get<std::string>();
            } else if (key == "layer") {
                out.layer = Layer(v, entry);
            } else if (key == "active") {
                if (!v.is_boolean()) Fail(entry, "\"active\" is not a boolean");
                out.active = v.get<bool>();
            } else if (key == "position" || key == "scale") {
                // The check must come before ReadVec3, which indexes the array without looking at
                // its size.
                if (!FieldCodec<Vec3>::Check(v, why)) Fail(entry, "\"" + key + "\" is not [x, y] or [x, y, z]");
                (key == "position" ? out.position : out.scale) = ReadVec3(v);
            } else if (key == "rotation") {
                if (!v.is_number()) Fail(entry, "\"rotation\" is not a number");
                out.rotation = v.get<float>();
            } else if (key == "template") {
                if (!v.is_string()) Fail(entry, "\"template\" is not a text");
                out.templatePath = v.get<std::string>();
                // With no templateExists function set, each template path is refused.
                if (!env_.templateExists || !env_.templateExists(out.templatePath))
                    Fail(entry, "no template '" + out.templatePath + "'");
                // Lets CheckReferences accept paths that lead below this object, whose contents
                // are not known while reading.
                instances_.insert(rel);
            } else if (key == "components") {
                if (!v.is_array()) Fail(entry, "\"components\" is not an array");
                for (size_t i = 0; i < v.size(); ++i)
                    out.components.push_back(ReadComponent(v[i], entry + ", component " + std::to_string(i + 1)));
            } else if (key == "overrides") {
                if (!v.is_array()) Fail(entry, "\"overrides\" is not an array");
                overrides = true;
                for (size_t i = 0; i < v.size(); ++i) out.overrides.push_back(ReadOverride(v[i], entry, i));
            } else if (key == "children") {
                if (!v.is_array()) Fail(entry, "\"children\" is not an array");
                // Sized once up front, so each child is filled in place and the references into it
                // stay valid during the recursion.
                out.children.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i) ReadObject(v[i], out.children[i], display, i, rel);
            } else {
                Fail(entry, "unknown member \"" + key + "\"");
            }
        }
        if (overrides && out.templatePath.empty()) Fail(entry, "\"overrides\" needs a \"template\"");
        // Runs after the loop because both members must have been read. A non-empty placesObject
        // marks a type that lays out its object and is also the reason shown in the message. Only
        // components listed on this object are looked at.
        if (out.position)
            for (const ComponentData& c : out.components)
                if (!c.type->placesObject.empty())
                    Fail(entry, "\"position\" would be replaced by the layout of its '" + c.type->name + "': " +
                                    c.type->placesObject);
    }

    // Every reference names a path of the tree, or one inside an instance
    // (checked when built).
    void CheckReferences() const {
        // Goes through the references in the order they were read, so the first bad one is the one
        // reported.
        for (const auto& [path, entry] : references_) {
            if (paths_.count(path) || InsideInstance(path)) continue;
            Fail(entry, "refers to '" + path + "', which the template does not have");
        }
    }

private:
    // Does not return, so code after a failed check can rely on the value having the right form.
    [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
        throw Refusal{source_ + ": " + entry + ": " + what};
    }

    // Tries the parents of `path` from the deepest up: "A/B/C" tests "A/B", then "A". The path
    // itself needs no test, since paths_ holds the instances as well. The loop must stop at slash
    // 0, because slash - 1 would wrap around and rfind would search the whole text again.
    bool InsideInstance(const std::string& path) const {
        for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = path.rfind('/', slash - 1))
            if (instances_.count(path.substr(0, slash))) return true;
        return false;
    }

    // A missing third number means z = 0: [4, 0] becomes (4, 0, 0).
    static Vec3 ReadVec3(const nlohmann::json& v) {
        return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    }

    int Layer(const nlohmann::json& v, const std::string& entry) const {
        // A number written as 2.0 is not an integer in JSON terms and is refused below. The range
        // is tested on the wide type, before the cast could cut a large value down to a valid
        // layer.
        if (v.is_number_integer()) {
            const long long n = v.get<long long>();
            if (n < 0 || n > 31) Fail(entry, "layer " + std::to_string(n) + " is not within 0..31");
            return static_cast<int>(n);
        }
        if (!v.is_string()) Fail(entry, "\"layer\" is neither a number nor a layer name");
        // Without a layerNamed function each name counts as unknown.
        const int n = env_.layerNamed ? env_.layerNamed(v.get<std::string>()) : -1;
        if (n < 0) Fail(entry, "unknown layer '" + v.get<std::string>() + "'");
        return n;
    }

    // {"type", "enabled", "fields"}, plus "path" when `path` is given (overrides).
    ComponentData ReadComponent(const nlohmann::json& j, const std::string& numbered, bool addable = true,
                                std::string* path = nullptr) {
        // Shared by components and overrides. An override passes addable = false, since it changes
        // a component that already exists, and a `path` to receive its target.
        ComponentData out;
        if (!j.is_object()) Fail(numbered, "is not an object");
        // The type is looked up ahead of the other members, because the fields can only be checked
        // against it.
        const auto type = j.find("type");
        if (type == j.end() || !type->is_string()) Fail(numbered, "needs a text \"type\"");
        const std::string typeName = type->get<std::string>();
        out.entry = numbered + " '" + typeName + "'";
        out.type = ComponentTypes::Find(typeName);
        if (!out.type) Fail(out.entry, "unknown component type '" + typeName + "'");
        if (addable && !out.type->add)
            Fail(out.entry, "type '" + typeName + "' is registered for its fields only and cannot be added");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (!it.value().is_boolean()) Fail(out.entry, "\"enabled\" is not a boolean");
                out.enabled = it.value().get<bool>();
            } else if (key == "fields") {
                if (!it.value().is_object()) Fail(out.entry, "\"fields\" is not an object");
                out.fields = it.value();
            } else if (key == "path" && path) {
                // A plain component passes no `path`, so there this key falls through to the
                // unknown-member refusal.
                if (!it.value().is_string()) Fail(out.entry, "\"path\" is not a text");
                *path = it.value().get<std::string>();
            } else {
                Fail(out.entry, "unknown member \"" + key + "\"");
            }
        }
        // Without "fields" the JSON value is null, which iterates as empty, so nothing is checked.
        for (auto it = out.fields.begin(); it != out.fields.end(); ++it) {
            const FieldInfo* field = out.type->FindField(it.key());
            if (!field) Fail(out.entry, "unknown field '" + it.key() + "'");
            std::string why;
            if (!field->check(it.value(), why))
                Fail(out.entry, "field '" + field->name + "' expects " + field->kind +
                                    (why.empty() ? "" : " (" + why + ")"));
            // The owner's entry is stored with each path, because the check happens after this
            // component has been left behind.
            if (field->paths) {
                std::vector<std::string> paths;
                field->paths(it.value(), paths);
                for (auto& p : paths)
                    references_.emplace_back(std::move(p), out.entry + ": field '" + field->name + "'");
            }
        }
        return out;
    }

    OverrideData ReadOverride(const nlohmann::json& j, const std::string& objectEntry, size_t index) {
        OverrideData out;
        out.component = ReadComponent(j, objectEntry + ", override " + std::to_string(index + 1), false, &out.path);
        return out;
    }

    const std::string& source_;
    const Environment& env_;
    // Paths of the objects written in the data, "." for the root.
    std::unordered_set<std::string> paths_;
    // The subset of paths_ whose objects have a "template".
    std::unordered_set<std::string> instances_;
    std::vector<std::pair<std::string, std::string>> references_;  // path, entry
};

std::shared_ptr<const DataTemplate> DataTemplate::Parse(const nlohmann::json& json, std::string source,
                                                        const Environment& environment, std::string* error) {
    auto tpl = std::make_shared<DataTemplate>();
    tpl->source_ = std::move(source);
    try {
        // The reader keeps a reference to tpl->source_, so the source has to be moved in first.
        Reader reader(tpl->source_, environment);
        reader.ReadObject(json, tpl->root_, "", 0, "");
        // Needs the finished tree; run earlier, it would refuse references to objects further
        // down.
        reader.CheckReferences();
    } catch (const Refusal& r) {
        if (error) *error = r.why;
        return nullptr;
    }
    return tpl;
}

// Holds the state of one build and resolves reference paths for the field setters through
// TemplateRefs. It keeps pointers to the template's component data, so the template must outlive
// it.
class DataTemplate::Builder : public TemplateRefs {
public:
    Builder(World& world, Templates& templates) : world_(world), templates_(templates) {}

    // Only objects written in the data are listed, so a path into an instance needs a second step:
    // "Wall1/Shadow" is not found, its prefix "Wall1" is, and Walk looks for "Shadow" below it.
    // The deepest listed prefix decides; if Walk finds nothing there, the result is null and
    // shorter prefixes are not tried.
    GameObject* ObjectAt(std::string_view path) const override {
        const std::string key(path);
        if (auto it = objects_.find(key); it != objects_.end()) return it->second;
        // A path into an instance: its deepest listed object, then child names.
        for (size_t slash = key.rfind('/'); slash != std::string::npos && slash > 0; slash = key.rfind('/', slash - 1))
            if (auto it = objects_.find(key.substr(0, slash)); it != objects_.end())
                return Walk(it->second, std::string_view(key).substr(slash + 1));
        return nullptr;
    }

    GameObject* Make(const ObjectData& d, GameObject* parent, const std::string& rel) {
        GameObject* go = nullptr;
        if (!d.templatePath.empty()) {
            go = templates_.Instantiate(d.templatePath, parent ? &parent->transform() : nullptr);
            if (!go) throw std::runtime_error(d.entry + ": its template '" + d.templatePath + "' could not be built");
            // The instance takes the name from the data, so that lookups by child name find it.
            go->SetName(d.name);
        } else {
            go = world_.CreateObject(d.name, parent ? &parent->transform() : nullptr);
        }
        // Recorded as soon as the first object exists, so Build can destroy the partial tree if a
        // later step throws.
        if (!root_) root_ = go;
        // Values not given are left alone, which keeps a new object's defaults or what the
        // instance's template has set.
        if (d.tag) go->SetTag(*d.tag);
        if (d.layer) go->SetLayer(*d.layer);
        if (d.position) go->transform().SetLocalPosition(*d.position);
        if (d.rotation) go->transform().SetLocalRotation(*d.rotation);
        if (d.scale) go->transform().SetLocalScale(*d.scale);
        objects_.emplace(rel, go);  // the first child of a name wins
        for (const ComponentData& c : d.components) {
            Component* made = nullptr;
            try {
                made = c.type->add(*go);
            } catch (const std::exception& e) {
                throw std::runtime_error(c.entry + ": " + e.what());
            }
            // Fields wait for SetFields; the objects they refer to may not exist yet.
            components_.emplace_back(made, &c);
        }
        // Handled before the children are made, so an override path sees the instance's own
        // objects and not the ones this data adds below it.
        for (const OverrideData& o : d.overrides) {
            GameObject* target = o.path.empty() ? go : Walk(go, o.path);
            if (!target) throw std::runtime_error(o.component.entry + ": the instance has no object '" + o.path + "'");
            Component* found = nullptr;
            for (const auto& c : target->components())
                if (c->IsAlive() && o.component.type->is(*c)) {
                    found = c.get();
                    break;
                }
            if (!found) throw std::runtime_error(o.component.entry + ": the instance has no such component there");
            // Joins the same list as added components, so SetFields treats both alike.
            components_.emplace_back(found, &o.component);
        }
        for (const ObjectData& child : d.children) Make(child, go, JoinPath(rel, child.name));
        if (d.active) go->SetActive(*d.active);
        return go;
    }

    // Walks the type's field list and not the JSON, so the order of keys in the data has no effect
    // on the order of the setters. Fields the data leaves out are skipped and keep their value.
    void SetFields() {
        for (auto& [component, data] : components_) {
            for (const FieldInfo& field : data->type->fields) {
                const auto it = data->fields.find(field.name);
                if (it == data->fields.end()) continue;
                try {
                    field.apply(*component, *it, *this);
                } catch (const std::exception& e) {
                    throw std::runtime_error(data->entry + ": field '" + field.name + "': " + e.what());
                }
            }
        }
        // A second pass, so no component is switched on or off before the fields of all of them
        // are set.
        for (auto& [component, data] : components_)
            if (data->enabled) component->SetEnabled(*data->enabled);
    }

    GameObject* root() const { return root_; }

private:
    World& world_;
    Templates& templates_;
    GameObject* root_ = nullptr;
    std::unordered_map<std::string, GameObject*> objects_;
    // In the order the fields are set: an object's components, then its overrides, then its
    // children's.
    std::vector<std::pair<Component*, const ComponentData*>> components_;
};

GameObject* DataTemplate::Build(World& world, Templates& templates, std::string* error) const {
    // The template itself stays unchanged, so it can be built any number of times.
    Builder builder(world, templates);
    try {
        builder.Make(root_, nullptr, ".");
        builder.SetFields();
    } catch (const std::exception& e) {
        // The root is null when creating the very first object failed; then there is nothing to
        // destroy.
        if (builder.root()) world.Destroy(builder.root());
        // The source is put in front here because the Builder's messages start with the entry.
        if (error) *error = source_ + ": " + e.what();
        return nullptr;
    }
    return builder.root();
}

}  // namespace engine
