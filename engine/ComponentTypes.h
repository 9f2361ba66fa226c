#pragma once
// The registry of component types by name, beside the operations registry
// (Operations.h): data templates (DataTemplate.h) name their components by a
// registered type name and set their fields by name, so nothing in data can
// make or reach what code did not register.
//
//   engine::ComponentTypes::Register<DarkModeControl>("DarkModeControl")
//       .Field("isInDark", &DarkModeControl::isInDark)              // a public member
//       .Field("content", &DarkModeControl::content)                // Ref<GameObject>: a path in the template
//       .Property("delay", &DarkModeControl::SetDelay);             // through a setter
//   engine::ComponentTypes::RegisterBase<ZombieBase>("ZombieBase").Field(...);   // fields only
//   engine::ComponentTypes::Register<JumpZombie>("JumpZombie").Fields("ZombieBase").Field(...);
//
// Field values in data (JSON):
//   bool, int, float, double, text   as JSON booleans, integers, numbers, strings
//   enums                            as their integer value
//   Vec2, Vec3                       [x, y] / [x, y, z] ([x, y] gives z = 0)
//   Color                            [r, g, b] or [r, g, b, a], each 0..1
//   std::vector<V>                   an array of V
//   Ref<GameObject>                  the path of an object of the same template
//                                    ("." the root, "Rooms/Room0" below it), or null
//   Ref<C> for a component type C    the same path; the object there must carry a C
// A value of the wrong form is refused when the template is read, before
// anything is built. Fields are set in the order the type registered them,
// after every object and component of the template exists (so a reference
// may point anywhere in the tree), before any callback runs.
//
// When to register: at start-up, or from a static initialiser in the .cpp
// that defines the type, as for operations. Registering a name again
// replaces its entry. The engine's own components are registered before the
// first look-up (EngineComponentTypes.cpp). Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// The objects of the template being built, for reference fields.
class TemplateRefs {
public:
    virtual ~TemplateRefs() = default;
    // The object at `path` ("." the root); nullptr when there is none.
    virtual GameObject* ObjectAt(std::string_view path) const = 0;
};

// How a value of type V is written in data. Check explains a refusal in
// `why`; Paths lists the template paths the value refers to; Read converts
// a checked value (and may throw std::runtime_error when a reference cannot
// be resolved).
template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* Kind() { return "a boolean"; }
    static bool Check(const nlohmann::json& j, std::string&) { return j.is_boolean(); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static bool Read(const nlohmann::json& j, const TemplateRefs&) { return j.get<bool>(); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static const char* Kind() { return "an integer"; }
    static bool Check(const nlohmann::json& j, std::string& why) {
        if (!j.is_number_integer()) return false;
        const bool fits = j.is_number_unsigned() ? std::in_range<V>(j.get<unsigned long long>())
                                                 : std::in_range<V>(j.get<long long>());
        if (!fits) why = "out of range";
        return fits;
    }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static V Read(const nlohmann::json& j, const TemplateRefs&) { return j.get<V>(); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static const char* Kind() { return "an integer (enum value)"; }
    static bool Check(const nlohmann::json& j, std::string& why) {
        return FieldCodec<std::underlying_type_t<V>>::Check(j, why);
    }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static V Read(const nlohmann::json& j, const TemplateRefs&) {
        return static_cast<V>(j.get<std::underlying_type_t<V>>());
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static const char* Kind() { return "a number"; }
    static bool Check(const nlohmann::json& j, std::string&) { return j.is_number(); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static V Read(const nlohmann::json& j, const TemplateRefs&) { return j.get<V>(); }
};

template <>
struct FieldCodec<std::string> {
    static const char* Kind() { return "a text"; }
    static bool Check(const nlohmann::json& j, std::string&) { return j.is_string(); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static std::string Read(const nlohmann::json& j, const TemplateRefs&) { return j.get<std::string>(); }
};

namespace detail {
// An array of `min`..`max` numbers.
bool NumberArray(const nlohmann::json& j, size_t min, size_t max, std::string& why);
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static const char* Kind() { return "[x, y]"; }
    static bool Check(const nlohmann::json& j, std::string& why) { return detail::NumberArray(j, 2, 2, why); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static Vec2 Read(const nlohmann::json& j, const TemplateRefs&) { return {j[0].get<float>(), j[1].get<float>()}; }
};

template <>
struct FieldCodec<Vec3> {
    static const char* Kind() { return "[x, y] or [x, y, z]"; }
    static bool Check(const nlohmann::json& j, std::string& why) { return detail::NumberArray(j, 2, 3, why); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static Vec3 Read(const nlohmann::json& j, const TemplateRefs&) {
        return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
    }
};

template <>
struct FieldCodec<Color> {
    static const char* Kind() { return "[r, g, b] or [r, g, b, a]"; }
    static bool Check(const nlohmann::json& j, std::string& why) { return detail::NumberArray(j, 3, 4, why); }
    static void Paths(const nlohmann::json&, std::vector<std::string>&) {}
    static Color Read(const nlohmann::json& j, const TemplateRefs&) {
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string KindText() { return std::string("an array of ") + FieldCodec<V>::Kind(); }
    static const char* Kind() {
        static const std::string kind = KindText();
        return kind.c_str();
    }
    static bool Check(const nlohmann::json& j, std::string& why) {
        if (!j.is_array()) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!FieldCodec<V>::Check(j[i], inner)) {
                why = "element " + std::to_string(i) + " is not " + FieldCodec<V>::Kind() +
                      (inner.empty() ? "" : " (" + inner + ")");
                return false;
            }
        }
        return true;
    }
    static void Paths(const nlohmann::json& j, std::vector<std::string>& out) {
        for (const auto& e : j) FieldCodec<V>::Paths(e, out);
    }
    static std::vector<V> Read(const nlohmann::json& j, const TemplateRefs& refs) {
        std::vector<V> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(FieldCodec<V>::Read(e, refs));
        return out;
    }
};

// References: a path in the template, or null for none.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static const char* Kind() { return "a path in the template or null"; }
    static bool Check(const nlohmann::json& j, std::string&) { return j.is_null() || j.is_string(); }
    static void Paths(const nlohmann::json& j, std::vector<std::string>& out) {
        if (j.is_string()) out.push_back(j.get<std::string>());
    }
    static Ref<T> Read(const nlohmann::json& j, const TemplateRefs& refs) {
        if (j.is_null()) return {};
        const std::string path = j.get<std::string>();
        GameObject* go = refs.ObjectAt(path);
        if (!go) throw std::runtime_error("no object at '" + path + "'");
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            return Ref<T>(go);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "references are to objects or components");
            T* c = go->GetComponent<T>();
            if (!c) throw std::runtime_error("the object at '" + path + "' has no component of the field's type");
            return Ref<T>(c);
        }
    }
};

struct FieldInfo {
    std::string name;
    std::string kind;  // the value form, for error lines
    std::function<bool(const nlohmann::json&, std::string&)> check;
    std::function<void(const nlohmann::json&, std::vector<std::string>&)> paths;
    std::function<void(Component&, const nlohmann::json&, const TemplateRefs&)> apply;
};

struct ComponentType {
    std::string name;
    // Adds a fresh component to an object; empty for a type registered for
    // its fields only (an abstract base).
    std::function<Component*(GameObject&)> add;
    // Whether a component is of this type (or derives from it).
    std::function<bool(const Component&)> is;
    std::vector<FieldInfo> fields;  // in registration order
    // Not empty for a type that lays out its object's local position: what
    // to set instead of the object's "position".
    std::string placesObject;

    const FieldInfo* FindField(std::string_view field) const;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A public data member of T (or of a base of T).
    template <class V, class C>
    ComponentTypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to the type or a base of it");
        using Codec = FieldCodec<V>;
        return Add(std::move(name), Codec::Kind(), &Codec::Check, &Codec::Paths,
                   [member](T& t, const nlohmann::json& j, const TemplateRefs& refs) {
                       t.*member = Codec::Read(j, refs);
                   });
    }
    // A setter taking the value (by value or const reference); its result is dropped.
    template <class R, class C, class A>
    ComponentTypeBuilder& Property(std::string name, R (C::*setter)(A)) {
        static_assert(std::is_base_of_v<C, T>, "the setter belongs to the type or a base of it");
        using V = std::remove_cvref_t<A>;
        using Codec = FieldCodec<V>;
        return Add(std::move(name), Codec::Kind(), &Codec::Check, &Codec::Paths,
                   [setter](T& t, const nlohmann::json& j, const TemplateRefs& refs) {
                       (t.*setter)(Codec::Read(j, refs));
                   });
    }
    // A field of a form of its own: `check` explains a refusal in its text
    // argument; `apply` may throw std::runtime_error; `paths` (when given)
    // lists the template paths a value refers to, so they are checked when
    // the template is read.
    ComponentTypeBuilder& Custom(std::string name, std::string kind,
                                 std::function<bool(const nlohmann::json&, std::string&)> check,
                                 std::function<void(T&, const nlohmann::json&, const TemplateRefs&)> apply,
                                 std::function<void(const nlohmann::json&, std::vector<std::string>&)> paths = {}) {
        return Add(std::move(name), std::move(kind), std::move(check), std::move(paths), std::move(apply));
    }
    // The type lays out its object's local position itself, so an object
    // "position" in data would be lost; `instead` tells the designer what
    // to set (the reader refuses such a position with it).
    ComponentTypeBuilder& PlacesItsObject(std::string instead) {
        type_.placesObject = std::move(instead);
        return *this;
    }
    // Every field of the already registered type `base` (throws
    // std::logic_error when it is not registered).
    ComponentTypeBuilder& Fields(std::string_view base);

private:
    ComponentTypeBuilder& Add(std::string name, std::string kind,
                              std::function<bool(const nlohmann::json&, std::string&)> check,
                              std::function<void(const nlohmann::json&, std::vector<std::string>&)> paths,
                              std::function<void(T&, const nlohmann::json&, const TemplateRefs&)> apply) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = std::move(kind);
        f.check = std::move(check);
        f.paths = std::move(paths);
        f.apply = [apply = std::move(apply)](Component& c, const nlohmann::json& j, const TemplateRefs& refs) {
            apply(dynamic_cast<T&>(c), j, refs);
        };
        std::erase_if(type_.fields, [&](const FieldInfo& x) { return x.name == f.name; });
        type_.fields.push_back(std::move(f));
        return *this;
    }
    ComponentType& type_;
};

class ComponentTypes {
public:
    // A type data can add to objects.
    template <class T>
    static ComponentTypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        ComponentType& type = Entry(std::move(name));
        type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        type.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return ComponentTypeBuilder<T>(type);
    }
    // A type registered for its fields only, which derived types take over.
    template <class T>
    static ComponentTypeBuilder<T> RegisterBase(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        ComponentType& type = Entry(std::move(name));
        type.add = nullptr;
        type.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return ComponentTypeBuilder<T>(type);
    }
    // nullptr when no type has that name.
    static const ComponentType* Find(std::string_view name);

private:
    // The entry of that name, made empty (its fields cleared) for a new registration.
    static ComponentType& Entry(std::string name);
};

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Fields(std::string_view base) {
    const ComponentType* from = ComponentTypes::Find(base);
    if (!from) throw std::logic_error("component type '" + std::string(base) + "' is not registered");
    for (const FieldInfo& f : from->fields) {
        std::erase_if(type_.fields, [&](const FieldInfo& x) { return x.name == f.name; });
        type_.fields.push_back(f);
    }
    return *this;
}

}  // namespace engine
