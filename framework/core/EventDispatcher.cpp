#include "framework/core/EventDispatcher.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/Log.h"

namespace {

// `_listenersDict`: an id is present only while its list is non-empty.
std::map<EventID, std::vector<EventCallback>>& Listeners() {
    static std::map<EventID, std::vector<EventCallback>> listenersDict;
    return listenersDict;
}

std::string NameText(EventID id) { return std::string(EventIDName(id)); }

// Removes the first registration equal to `cb`; drops the id when its list empties.
void RemoveFirst(EventID id, const EventCallback& cb) {
    auto& dict = Listeners();
    auto it = dict.find(id);
    if (it == dict.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), cb);
    if (pos != list.end()) list.erase(pos);
    if (list.empty()) dict.erase(it);
}

}  // namespace

std::string_view EventIDName(EventID id) {
    if (const std::string_view name = EnumName(id); !name.empty()) return name;
    const auto i = static_cast<int>(id);
    static thread_local std::string number;
    number = std::to_string(i);
    return number;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
    Listeners()[eventID].push_back(std::move(callback));
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    if (!Listeners().count(eventID)) {
        engine::Log::Warning(fmt::format("RemoveListener, event : {0}, no listener found", NameText(eventID)));
        return;
    }
    RemoveFirst(eventID, callback);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const std::any& param) {
    auto& dict = Listeners();
    auto it = dict.find(eventID);
    if (it == dict.end()) {
        engine::Log::Warning(fmt::format("PostEvent, event : {0}, no listener for this event", NameText(eventID)));
        return;
    }
    const std::vector<EventCallback> snapshot = it->second;
    for (const EventCallback& cb : snapshot) {
        auto current = dict.find(eventID);
        if (current == dict.end()) break;  // every registration of the id is gone
        auto& list = current->second;
        if (std::find(list.begin(), list.end(), cb) == list.end()) continue;  // removed by an earlier callback
        if (cb.empty() || cb.targetDestroyed()) continue;  // never call into a destroyed component
        try {
            cb(sender, param);
        } catch (const std::exception& e) {
            engine::Log::Warning(
                fmt::format("Error when PostEvent : {0}, message : {1}", NameText(eventID), e.what()));
            RemoveFirst(eventID, cb);
        } catch (...) {
            engine::Log::Warning(
                fmt::format("Error when PostEvent : {0}, message : {1}", NameText(eventID), "unknown error"));
            RemoveFirst(eventID, cb);
        }
    }
}

void EventDispatcher::ClearAllListener() { Listeners().clear(); }

void EventDispatcher::RemoveRedundancies() {
    auto& dict = Listeners();
    for (auto& [id, list] : dict) {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i].empty() || list[i].targetDestroyed()) list.erase(list.begin() + static_cast<long>(i));
    }
    std::erase_if(dict, [](const auto& kv) { return kv.second.empty(); });
}

int EventDispatcher::ListenerCount(EventID eventID) {
    auto it = Listeners().find(eventID);
    return it == Listeners().end() ? 0 : static_cast<int>(it->second.size());
}

bool EventDispatcher::HasEvent(EventID eventID) { return Listeners().count(eventID) > 0; }
