#pragma once
// Base of the scene managers: `Instance` finds the active component of type T
// in the loaded scenes or, when there is none, logs "<full type name> is
// nothing" and makes a bare one on a new object. A second component of the
// type destroys itself (the component only) when it is created.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() {
        if (instance) return instance.get();
        engine::World& world = engine::Engine::Current().world();
        instance = world.FindObjectOfType<T>();
        if (!instance) {
            const std::string name = engine::FullTypeName<T>();
            engine::Log::Error(name + " is nothing");
            engine::GameObject* go = world.CreateObject(name);
            T* made = go->AddComponent<T>();
            if (made->IsAlive()) instance = made;
        }
        return instance.get();
    }
    // Set and alive; never searches or creates.
    static bool Exists() { return instance.Alive(); }

    // True when this is the instance; otherwise removes this component.
    bool CheckInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        gameObject().world().Destroy(this);
        return false;
    }
    void OnCreate() override { CheckInstance(); }
    // Editor-time reset.
    void Reset() { instance.Reset(); }

protected:
    static inline engine::Ref<T> instance;
};
