/*
 * Tells the component registry which fields data may set on the line and level look components,
 * and registers the operations that can be called by name. Event lists need their own handling,
 * split into three functions: CheckEventList judges the JSON, EventListPaths collects the object
 * paths it mentions, and ReadEventList resolves them into bound calls. The last two index members
 * without testing for them, so they rely on a list that has passed the check.
 */
#include "battle/LineToolTypes.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/DotController.h"
#include "battle/LineCollision.h"
#include "battle/LineController.h"
#include "battle/SetOrderLayerSpriteWithPos.h"
#include "battle/TriggerBlack.h"
#include "battle/TutorialLineEffect.h"
#include "engine/ComponentTypes.h"
#include "engine/EventList.h"
#include "engine/Operations.h"

namespace {

using nlohmann::json;

// An event list in data: an array of bound calls,
//   {"target": "Path", "component": "TypeName", "operation": "SetActive", "argument": false}
// "component" (optional) aims the call at the first component of that
// registered type on the object instead of the object itself; "argument"
// (optional) is a boolean, integer, number or text.
constexpr const char* kEventListKind =
    "an array of {\"target\": path, \"component\": type, \"operation\": name, \"argument\": value}";

// On failure `why` holds the reason, except for a value that is not an object: there it stays
// empty and CheckEventList supplies the wording. The returns use the comma operator, which sets
// `why` and then yields false.
bool CheckCall(const json& j, std::string& why) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "target" || key == "operation") {
            if (!v.is_string()) return why = "'" + key + "' is not a text", false;
        } else if (key == "component") {
            if (!v.is_string()) return why = "'component' is not a text", false;
            // Checked against the registry here, so a misspelt type is reported with its call
            // number before any object is looked up.
            if (!engine::ComponentTypes::Find(v.get<std::string>()))
                return why = "unknown component type '" + v.get<std::string>() + "'", false;
        } else if (key == "argument") {
            if (!(v.is_boolean() || v.is_number() || v.is_string()))
                return why = "'argument' is not a boolean, number or text", false;
        } else {
            return why = "unknown member '" + key + "'", false;
        }
    }
    // The loop sees just the members that are present, so a call such as {"target": "Door"} passes
    // it and is refused here.
    if (!j.contains("target") || !j.contains("operation")) return why = "a call needs a target and an operation", false;
    return true;
}

// An empty array is valid and means no calls. The first bad call ends the check, and its
// zero-based position goes into the message: a second call without an operation reads "call 1: a
// call needs a target and an operation".
bool CheckEventList(const json& j, std::string& why) {
    if (!j.is_array()) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string inner;
        if (!CheckCall(j[i], inner)) {
            why = "call " + std::to_string(i) + (inner.empty() ? " is not an object" : ": " + inner);
            return false;
        }
    }
    return true;
}

// Gives one path per call in list order; a target used twice is listed twice.
void EventListPaths(const json& j, std::vector<std::string>& out) {
    for (const json& call : j) out.push_back(call["target"].get<std::string>());
}

// The integer test has to precede the number test, because is_number is also true for integers: 3
// becomes an int, 3.0 a float. What remains is text, since CheckCall admits no other kind.
engine::OperationArg ReadArgument(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    return j.get<std::string>();
}

// Replaces the bound calls the list held instead of adding to them. Whether the objects and their
// components exist can be told only with the references at hand, so those failures are thrown here
// and not found by CheckEventList.
void ReadEventList(engine::EventList<>& list, const json& j, const engine::TemplateRefs& refs) {
    list.ClearBoundCalls();
    for (const json& call : j) {
        const std::string path = call["target"].get<std::string>();
        engine::GameObject* go = refs.ObjectAt(path);
        if (!go) throw std::runtime_error("no object at '" + path + "'");
        engine::Ref<engine::Object> target(go);
        if (call.contains("component")) {
            const std::string type = call["component"].get<std::string>();
            const engine::ComponentType* entry = engine::ComponentTypes::Find(type);
            engine::Component* found = nullptr;
            // Takes the first match in component order, so with two components of the same type
            // the later one cannot be reached from data.
            for (const auto& c : go->components())
                if (entry && c && entry->is(*c)) {
                    found = c.get();
                    break;
                }
            if (!found) throw std::runtime_error("the object at '" + path + "' has no " + type);
            target = engine::Ref<engine::Object>(found);
        }
        engine::BoundCall bound{target, call["operation"].get<std::string>(), {}, false};
        // Without an argument in data the bound call keeps the default-built one.
        if (call.contains("argument")) bound.argument = ReadArgument(call["argument"]);
        list.AddBoundCall(std::move(bound));
    }
}

// Wraps ReadEventList for one particular event member, so that fields differing only in the member
// pointer share the same reader.
template <class T>
auto EventListField(engine::EventList<> T::*member) {
    return [member](T& t, const json& j, const engine::TemplateRefs& refs) { ReadEventList(t.*member, j, refs); };
}

// Event lists refer to these operations by the quoted text, so the spelling is part of the data
// format: changing a name here breaks data that uses it, even if the method keeps its name.
void RegisterOperations() {
    engine::Operations::Register<SetOrderLayerSpriteWithPos>("SetOrderLayer", &SetOrderLayerSpriteWithPos::SetOrderLayer);
    engine::Operations::Register<SetOrderLayerSpriteWithPos>("SetValueInscrease",
                                                             &SetOrderLayerSpriteWithPos::SetValueInscrease);
    engine::Operations::Register<TriggerBlack>("TransitonSpriteIn", &TriggerBlack::TransitonSpriteIn);
    engine::Operations::Register<TriggerBlack>("TransitonSpriteOut", &TriggerBlack::TransitonSpriteOut);
    engine::Operations::Register<LineController>("ToggleLoop", &LineController::ToggleLoop);
}

}  // namespace

// The quoted type and field names are what data spells, independent of the C++ names beside them.
// A type must be registered here before an event list can name it as a call's component, because
// CheckCall looks it up in the same registry.
void RegisterLineToolTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register<SetOrderLayerSpriteWithPos>("SetOrderLayerSpriteWithPos")
        .Field("listSpriteRender", &SetOrderLayerSpriteWithPos::listSpriteRender)
        .Field("valueInscrease", &SetOrderLayerSpriteWithPos::valueInscrease)
        .Field("SetOrderLayerWithPosThis", &SetOrderLayerSpriteWithPos::SetOrderLayerWithPosThis);
    ComponentTypes::Register<TriggerBlack>("TriggerBlack")
        .Field("spriteRenderer", &TriggerBlack::spriteRenderer)
        .Custom("eventTriggerEnter", kEventListKind, &CheckEventList, EventListField(&TriggerBlack::eventTriggerEnter),
                &EventListPaths)
        .Custom("eventTriggerExit", kEventListKind, &CheckEventList, EventListField(&TriggerBlack::eventTriggerExit),
                &EventListPaths);
    // The dots' callbacks belong to the code that builds the line.
    ComponentTypes::Register<DotController>("DotController")
        .Field("line", &DotController::line)
        .Field("index", &DotController::index);
    // A line starts without dots whatever data says; dots join by AddDot.
    ComponentTypes::Register<LineController>("LineController").Field("lr", &LineController::lr);
    ComponentTypes::Register<LineCollision>("LineCollision")
        .Field("deviveValue", &LineCollision::deviveValue)
        .Field("lineController", &LineCollision::lineController)
        .Field("polygonCollider", &LineCollision::polygonCollider);
    ComponentTypes::Register<TutorialLineEffect>("TutorialLineEffect")
        .Field("scrollSpeed", &TutorialLineEffect::scrollSpeed)
        .Field("_renderer", &TutorialLineEffect::_renderer);
    RegisterOperations();
}
