/*
 * Maps each operation name to the entries registered under it and picks one by the target's type.
 * Registration appends to a name's list; Has looks at the name alone, while Handles and Invoke
 * share Find and so agree on what can be called. The table is built with its own entries on first
 * use and carries no lock.
 */
#include "engine/Operations.h"

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

// `type` serves the exact match; `accepts` answers whether an object is of that type or derived
// from it, which a type_index cannot tell.
struct Entry {
    std::type_index type;
    std::function<bool(Object&)> accepts;
    Operations::Function call;
};

using Table = std::map<std::string, std::vector<Entry>, std::less<>>;

Table& Registry() {
    // Filled through a local table because Operations::Add calls Registry() and would re-enter
    // this initialisation. Being built on first use, it is ready for registrations made by static
    // initialisers in other files.
    static Table table = [] {
        Table t;
        auto add = [&t](std::string name, std::type_index type, std::function<bool(Object&)> accepts,
                        Operations::Function fn) {
            t[std::move(name)].push_back({type, std::move(accepts), std::move(fn)});
        };
        add("SetActive", typeid(GameObject), [](Object& o) { return dynamic_cast<GameObject*>(&o) != nullptr; },
            [](Object& o, const OperationArg& arg) {
                // No conversion here: an int 1 logs a warning ending in "got 1" and leaves the
                // object as it was.
                if (const bool* on = std::get_if<bool>(&arg))
                    dynamic_cast<GameObject&>(o).SetActive(*on);
                else
                    Log::Warning("Operation 'SetActive' needs a bool argument, got " + DescribeArg(arg));
            });
        add("SetEnabled", typeid(Component), [](Object& o) { return dynamic_cast<Component*>(&o) != nullptr; },
            [](Object& o, const OperationArg& arg) {
                if (const bool* on = std::get_if<bool>(&arg))
                    dynamic_cast<Component&>(o).SetEnabled(*on);
                else
                    Log::Warning("Operation 'SetEnabled' needs a bool argument, got " + DescribeArg(arg));
            });
        return t;
    }();
    return table;
}

const Entry* Find(const Object& target, std::string_view name) {
    auto& table = Registry();
    auto it = table.find(name);
    if (it == table.end()) return nullptr;
    auto& object = const_cast<Object&>(target);
    // Object has a virtual destructor, so typeid gives the target's run-time type, not Object.
    const std::type_index exact(typeid(target));
    for (const Entry& e : it->second)
        if (e.type == exact) return &e;
    // Order decides here, not closeness: if a base registered the name first and a derived class
    // second, a type derived further with no entry of its own gets the base's.
    for (const Entry& e : it->second)
        if (e.accepts(object)) return &e;
    return nullptr;
}

}  // namespace

std::string DescribeArg(const OperationArg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "'" + s + "'"; }
        // The reference is not followed, so a dead or null one can be described too.
        std::string operator()(const Ref<Object>&) const { return "object"; }
    };
    return std::visit(Visitor{}, arg);
}

void Operations::Add(std::string name, std::type_index type, std::function<bool(Object&)> accepts, Function fn) {
    Registry()[std::move(name)].push_back({type, std::move(accepts), std::move(fn)});
}

bool Operations::Has(std::string_view name) {
    auto& table = Registry();
    return table.find(name) != table.end();
}

bool Operations::Handles(const Object& target, std::string_view name) { return Find(target, name) != nullptr; }

bool Operations::Invoke(Object& target, std::string_view name, const OperationArg& arg) {
    const Entry* e = Find(target, name);
    if (!e) return false;
    // Copy: the operation may register further operations and move the table.
    Function call = e->call;
    call(target, arg);
    // True means an entry was found and called, even if it refused the argument with a warning.
    return true;
}

void Operations::WrongArgument(const std::string& name, const OperationArg& arg) {
    Log::Warning("Operation '" + name + "' called with an argument of the wrong type: " + DescribeArg(arg));
}

}  // namespace engine
