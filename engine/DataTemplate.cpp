#include "engine/DataTemplate.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {

// Raised inside the reader with the full line; caught once in Parse.
struct Refusal {
    std::string why;
};

std::string ObjectEntry(const std::string& display) { return "object '" + display + "'"; }

}  // namespace

class DataTemplate::Reader {
public:
    Reader(const std::string& source, const LayerNames& layers) : source_(source), layers_(layers) {}

    void ReadObject(const nlohmann::json& j, ObjectData& out, const std::string& parentDisplay, size_t index,
                const std::string& parentRel) {
        if (!j.is_object()) Fail(ObjectEntry(parentDisplay + "/#" + std::to_string(index)), "is not an object");
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string())
            Fail(ObjectEntry(parentDisplay.empty() ? "#root" : parentDisplay + "/#" + std::to_string(index)),
                 "needs a text \"name\"");
        out.name = name->get<std::string>();
        const std::string display = parentDisplay.empty() ? out.name : parentDisplay + "/" + out.name;
        const std::string rel = parentRel.empty() ? "." : (parentRel == "." ? out.name : parentRel + "/" + out.name);
        const std::string entry = ObjectEntry(display);
        paths_.insert(rel);

        std::string why;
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
                if (!FieldCodec<Vec3>::Check(v, why)) Fail(entry, "\"" + key + "\" is not [x, y] or [x, y, z]");
                (key == "position" ? out.position : out.scale) = ReadVec3(v);
            } else if (key == "rotation") {
                if (!v.is_number()) Fail(entry, "\"rotation\" is not a number");
                out.rotation = v.get<float>();
            } else if (key == "components") {
                if (!v.is_array()) Fail(entry, "\"components\" is not an array");
                for (size_t i = 0; i < v.size(); ++i) out.components.push_back(ReadComponent(v[i], entry, i));
            } else if (key == "children") {
                if (!v.is_array()) Fail(entry, "\"children\" is not an array");
                out.children.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i) ReadObject(v[i], out.children[i], display, i, rel);
            } else {
                Fail(entry, "unknown member \"" + key + "\"");
            }
        }
    }

    // Every reference names a path of the tree.
    void CheckReferences() const {
        for (const auto& [path, entry] : references_)
            if (!paths_.count(path)) Fail(entry, "refers to '" + path + "', which the template does not have");
    }

private:
    [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
        throw Refusal{source_ + ": " + entry + ": " + what};
    }

    static Vec3 ReadVec3(const nlohmann::json& v) {
        return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    }

    int Layer(const nlohmann::json& v, const std::string& entry) const {
        if (v.is_number_integer()) {
            const long long n = v.get<long long>();
            if (n < 0 || n > 31) Fail(entry, "layer " + std::to_string(n) + " is not within 0..31");
            return static_cast<int>(n);
        }
        if (!v.is_string()) Fail(entry, "\"layer\" is neither a number nor a layer name");
        const int n = layers_ ? layers_(v.get<std::string>()) : -1;
        if (n < 0) Fail(entry, "unknown layer '" + v.get<std::string>() + "'");
        return n;
    }

    ComponentData ReadComponent(const nlohmann::json& j, const std::string& objectEntry, size_t index) {
        ComponentData out;
        const std::string numbered = objectEntry + ", component " + std::to_string(index + 1);
        if (!j.is_object()) Fail(numbered, "is not an object");
        const auto type = j.find("type");
        if (type == j.end() || !type->is_string()) Fail(numbered, "needs a text \"type\"");
        const std::string typeName = type->get<std::string>();
        out.entry = numbered + " '" + typeName + "'";
        out.type = ComponentTypes::Find(typeName);
        if (!out.type) Fail(out.entry, "unknown component type '" + typeName + "'");
        if (!out.type->add) Fail(out.entry, "type '" + typeName + "' is registered for its fields only and cannot be added");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (!it.value().is_boolean()) Fail(out.entry, "\"enabled\" is not a boolean");
                out.enabled = it.value().get<bool>();
            } else if (key == "fields") {
                if (!it.value().is_object()) Fail(out.entry, "\"fields\" is not an object");
                out.fields = it.value();
            } else {
                Fail(out.entry, "unknown member \"" + key + "\"");
            }
        }
        for (auto it = out.fields.begin(); it != out.fields.end(); ++it) {
            const FieldInfo* field = out.type->FindField(it.key());
            if (!field) Fail(out.entry, "unknown field '" + it.key() + "'");
            std::string why;
            if (!field->check(it.value(), why))
                Fail(out.entry, "field '" + field->name + "' expects " + field->kind + (why.empty() ? "" : " (" + why + ")"));
            if (field->paths) {
                std::vector<std::string> paths;
                field->paths(it.value(), paths);
                for (auto& p : paths) references_.emplace_back(std::move(p), out.entry + ": field '" + field->name + "'");
            }
        }
        return out;
    }

    const std::string& source_;
    const LayerNames& layers_;
    std::unordered_set<std::string> paths_;
    std::vector<std::pair<std::string, std::string>> references_;  // path, entry
};

std::shared_ptr<const DataTemplate> DataTemplate::Parse(const nlohmann::json& json, std::string source,
                                                        const LayerNames& layers, std::string* error) {
    auto tpl = std::make_shared<DataTemplate>();
    tpl->source_ = std::move(source);
    try {
        Reader reader(tpl->source_, layers);
        reader.ReadObject(json, tpl->root_, "", 0, "");
        reader.CheckReferences();
    } catch (const Refusal& r) {
        if (error) *error = r.why;
        return nullptr;
    }
    return tpl;
}

class DataTemplate::Builder : public TemplateRefs {
public:
    explicit Builder(World& world) : world_(world) {}

    GameObject* ObjectAt(std::string_view path) const override {
        auto it = objects_.find(std::string(path));
        return it == objects_.end() ? nullptr : it->second;
    }

    GameObject* Make(const ObjectData& d, GameObject* parent, const std::string& rel) {
        GameObject* go = world_.CreateObject(d.name, parent ? &parent->transform() : nullptr);
        if (!root_) root_ = go;
        go->SetTag(d.tag);
        go->SetLayer(d.layer);
        go->transform().SetLocalPosition(d.position);
        go->transform().SetLocalRotation(d.rotation);
        go->transform().SetLocalScale(d.scale);
        objects_.emplace(rel, go);  // the first child of a name wins
        for (const ComponentData& c : d.components) {
            engine::Component* made = nullptr;
            try {
                made = c.type->add(*go);
            } catch (const std::exception& e) {
                throw std::runtime_error(c.entry + ": " + e.what());
            }
            components_.emplace_back(made, &c);
        }
        for (const ObjectData& child : d.children)
            Make(child, go, rel == "." ? child.name : rel + "/" + child.name);
        go->SetActive(d.active);
        return go;
    }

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
        for (auto& [component, data] : components_)
            if (!data->enabled) component->SetEnabled(false);
    }

    GameObject* root() const { return root_; }

private:
    World& world_;
    GameObject* root_ = nullptr;
    std::unordered_map<std::string, GameObject*> objects_;
    std::vector<std::pair<engine::Component*, const ComponentData*>> components_;
};

GameObject* DataTemplate::Build(World& world, std::string* error) const {
    Builder builder(world);
    try {
        builder.Make(root_, nullptr, ".");
        builder.SetFields();
    } catch (const std::exception& e) {
        if (builder.root()) world.Destroy(builder.root());
        if (error) *error = source_ + ": " + e.what();
        return nullptr;
    }
    return builder.root();
}

}  // namespace engine
