#pragma once
// Find-or-create without a log line: the object made when none exists is
// named "[@" + simple type name + "]". There is no creation step, so
// duplicates are never noticed.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/TypeName.h"
#include "engine/World.h"

template <class T>
class SingletonObject : public engine::Component {
public:
    static T* I() { return FindOrCreate(singleton); }
    static T* instance() { return I(); }
    static bool IsInstanceValid() { return singleton.Alive(); }
    void Reset() { gameObject().SetName(engine::SimpleTypeName<T>()); }

    // Shared with the menu singleton base, which finds or creates the same way.
    template <class U>
    static U* FindOrCreate(engine::Ref<U>& stored) {
        if (stored) return stored.get();
        engine::World& world = engine::Engine::Current().world();
        stored = world.FindObjectOfType<U>();
        if (!stored) {
            engine::GameObject* go = world.CreateObject("[@" + engine::SimpleTypeName<U>() + "]");
            stored = go->AddComponent<U>();
        }
        return stored.get();
    }

protected:
    static inline engine::Ref<T> singleton;
};
