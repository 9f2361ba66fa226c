#include "framework/core/EventDispatcher.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <fmt/format.h>

#include "engine/Log.h"

namespace {

// One registration: its callback and, while it is still listed, whether it
// was removed (a removal during a post leaves a hole that the post skips).
struct Registration {
    EventCallback callback;
    bool removed = false;
};

// An id's registrations in order. While a post of the id runs (`posting` >
// 0) removals only mark their entry and additions go to the end, so the
// post walks its entries in place without a copy; the holes go when the
// outermost post of the id ends.
struct Channel {
    std::vector<std::unique_ptr<Registration>> entries;  // owned apart, so growing the list moves no callback
    int live = 0;
    int posting = 0;
    bool holes = false;
};

// `_listenersDict`: an id is present only while it has live registrations
// (or a post of it is still running).
std::map<EventID, Channel>& Listeners() {
    static std::map<EventID, Channel> listenersDict;
    return listenersDict;
}

std::string NameText(EventID id) { return std::string(EventIDName(id)); }

void Compact(std::map<EventID, Channel>::iterator it) {
    Channel& ch = it->second;
    if (ch.posting > 0) return;
    if (ch.holes) {
        std::erase_if(ch.entries, [](const auto& r) { return r->removed; });
        ch.holes = false;
    }
    if (ch.live == 0) Listeners().erase(it);
}

void RemoveAt(std::map<EventID, Channel>::iterator it, size_t index) {
    Channel& ch = it->second;
    ch.entries[index]->removed = true;
    ch.holes = true;
    --ch.live;
    Compact(it);
}

// Removes the first registration equal to `cb`; drops the id when none is left.
void RemoveFirst(EventID id, const EventCallback& cb) {
    auto& dict = Listeners();
    auto it = dict.find(id);
    if (it == dict.end()) return;
    auto& entries = it->second.entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i]->removed && entries[i]->callback == cb) {
            RemoveAt(it, i);
            return;
        }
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
    if (callback.empty()) {
        engine::Log::Warning(
            fmt::format("RegisterListener, event : {0}, empty callback ignored", NameText(eventID)));
        return;
    }
    Channel& ch = Listeners()[eventID];
    ch.entries.push_back(std::make_unique<Registration>(Registration{std::move(callback)}));
    ++ch.live;
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    if (!HasEvent(eventID)) {
        engine::Log::Warning(fmt::format("RemoveListener, event : {0}, no listener found", NameText(eventID)));
        return;
    }
    RemoveFirst(eventID, callback);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const std::any& param) {
    auto& dict = Listeners();
    auto it = dict.find(eventID);
    if (it == dict.end() || it->second.live == 0) {
        engine::Log::Warning(fmt::format("PostEvent, event : {0}, no listener for this event", NameText(eventID)));
        return;
    }
    // Map nodes stay put while other ids come and go, and this one is not
    // erased while `posting` holds it, so `it` stays valid throughout.
    Channel& ch = it->second;
    ++ch.posting;
    const size_t count = ch.entries.size();  // registrations added meanwhile wait for the next post
    for (size_t i = 0; i < count; ++i) {
        const Registration& r = *ch.entries[i];
        if (r.removed) continue;  // removed by an earlier callback
        // Called in place: removals during the post only mark, and entries
        // stay where they are when others are added.
        const EventCallback& cb = r.callback;
        if (cb.targetDestroyed()) continue;  // never call into a destroyed component
        try {
            cb(sender, param);
        } catch (const std::exception& e) {
            engine::Log::Warning(
                fmt::format("Error when PostEvent : {0}, message : {1}", NameText(eventID), e.what()));
            if (!r.removed) RemoveAt(it, i);
        } catch (...) {
            engine::Log::Warning(
                fmt::format("Error when PostEvent : {0}, message : {1}", NameText(eventID), "unknown error"));
            if (!r.removed) RemoveAt(it, i);
        }
    }
    --ch.posting;
    Compact(it);
}

void EventDispatcher::ClearAllListener() {
    auto& dict = Listeners();
    for (auto it = dict.begin(); it != dict.end();) {
        auto next = std::next(it);
        Channel& ch = it->second;
        for (auto& r : ch.entries) r->removed = true;
        ch.holes = !ch.entries.empty();
        ch.live = 0;
        Compact(it);  // a channel being posted goes when its post ends
        it = next;
    }
}

void EventDispatcher::RemoveRedundancies() {
    auto& dict = Listeners();
    for (auto it = dict.begin(); it != dict.end();) {
        auto next = std::next(it);
        Channel& ch = it->second;
        for (auto& r : ch.entries)
            if (!r->removed && (r->callback.empty() || r->callback.targetDestroyed())) {
                r->removed = true;
                ch.holes = true;
                --ch.live;
            }
        Compact(it);
        it = next;
    }
}

int EventDispatcher::ListenerCount(EventID eventID) {
    auto it = Listeners().find(eventID);
    return it == Listeners().end() ? 0 : it->second.live;
}

bool EventDispatcher::HasEvent(EventID eventID) { return ListenerCount(eventID) > 0; }
