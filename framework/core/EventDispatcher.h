#pragma once
// The static event bus. A component registers a callback for an id; any
// component posts an id with an optional parameter; the bus calls that id's
// callbacks at once, in registration order, on the posting (main) thread.
// No queue, no priority, no sender filter.
//
// Callbacks have an identity: their target object plus a key (a member
// function, or a text key for a lambda). Removal takes away the first
// registration equal to the one given, so a component keeps the callbacks it
// registered (or rebuilds equal ones) to remove them.
//
// Parameters by id (std::any): `ChangeSkin` and `UpdatePlayerStats` a
// CharacterNameType; `PlayerDead` the fallen member (a component pointer);
// `BannerShowing` and `RewardAds` a std::vector<bool> of one flag;
// `ChangeSkinIngame` a std::vector<int> {character id, skin id}; the rest
// none. A callback that reads the wrong type throws (std::bad_any_cast) and
// is dropped like any failing callback.
//
// Re-entrancy: a callback may post, register or remove (its own id
// included). A post calls the registrations there when it starts, in place
// (no copy of the list): one removed meanwhile is not called afterwards, one
// added meanwhile waits for the next post. A callback whose target object
// was destroyed is never called. An empty callback is not registered: the
// bus logs a warning naming the event and drops it.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/core/EventID.h"

class EventCallback {
public:
    using Fn = std::function<void(engine::Component* sender, const std::any& param)>;

    EventCallback() = default;
    // A member function of a live object: the identity is (target, method).
    template <class T>
    EventCallback(T* target, void (T::*method)(engine::Component*, const std::any&))
        : target_(target), token_(target ? target->Token() : nullptr), fn_([target, method](engine::Component* s, const std::any& p) { (target->*method)(s, p); }) {
        static_assert(sizeof(method) <= sizeof(key_));
        std::memcpy(key_.data(), &method, sizeof(method));
        keyText_ = "#member";
    }
    // A function with an explicit identity: (target, key).
    EventCallback(const engine::Object* target, std::string key, Fn fn)
        : target_(target), token_(target ? target->Token() : nullptr), fn_(std::move(fn)), keyText_(std::move(key)) {}

    bool empty() const { return !fn_; }
    // True when the callback belongs to an object that has been destroyed.
    bool targetDestroyed() const { return token_ && !token_->alive; }
    void operator()(engine::Component* sender, const std::any& param) const { fn_(sender, param); }
    bool operator==(const EventCallback& o) const {
        return target_ == o.target_ && keyText_ == o.keyText_ && key_ == o.key_ && empty() == o.empty();
    }

private:
    const void* target_ = nullptr;
    std::shared_ptr<engine::LifeToken> token_;
    Fn fn_;
    std::array<unsigned char, 2 * sizeof(void*)> key_{};
    std::string keyText_;
};

class EventDispatcher {
public:
    static void RegisterListener(EventID eventID, EventCallback callback);
    static void RemoveListener(EventID eventID, const EventCallback& callback);
    static void PostEvent(EventID eventID, engine::Component* sender, const std::any& param = {});
    static void ClearAllListener();
    static void RemoveRedundancies();

    // For tests and tools: registrations held for an id (0 when absent).
    static int ListenerCount(EventID eventID);
    static bool HasEvent(EventID eventID);
};

// The forms every component uses; the sender is the posting component.
struct EventDispatcherExtension {
    static void RegisterListener(engine::Component* /*sender*/, EventID id, EventCallback cb) {
        EventDispatcher::RegisterListener(id, std::move(cb));
    }
    static void RemoveListener(engine::Component* /*sender*/, EventID id, const EventCallback& cb) {
        EventDispatcher::RemoveListener(id, cb);
    }
    static void PostEvent(engine::Component* sender, EventID id, const std::any& param = {}) {
        EventDispatcher::PostEvent(id, sender, param);
    }
};
