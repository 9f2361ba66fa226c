#pragma once
// Find-or-make from a template: when no active component of T exists, the
// template at `path` + full type name is instantiated, its T stored and the
// new object kept alive across scene loads. An instance found in the scene is
// not kept alive. With no template there is nothing to make: null (the
// template registry logs the missing path).
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/TypeName.h"
#include "engine/World.h"

template <class T>
class SingletonResource : public engine::Component {
public:
    static T* Instance() {
        if (instance) return instance.get();
        engine::Engine& eng = engine::Engine::Current();
        instance = eng.world().FindObjectOfType<T>();
        if (instance) return instance.get();
        engine::GameObject* go = eng.templates().Instantiate(path + engine::FullTypeName<T>());
        if (!go) return nullptr;
        instance = go->GetComponent<T>();
        go->KeepAlive();
        return instance.get();
    }
    static bool Exists() { return instance.Alive(); }

    bool CheckInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        gameObject().world().Destroy(this);
        return false;
    }
    void OnCreate() override { CheckInstance(); }

    static inline std::string path;  // resource folder prefix; empty: the bare type name

protected:
    static inline engine::Ref<T> instance;
};
