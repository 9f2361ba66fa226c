#pragma once
// The first instance registers itself in OnCreate; `I` never searches or
// creates, so it answers null until an instance has been created. A newcomer
// while one is stored is neither stored nor destroyed.
#include "engine/Component.h"
#include "engine/TypeName.h"

template <class T>
class ManualSingleton : public engine::Component {
public:
    static T* I() { return instance.get(); }
    static void SetInstance(T* t) { instance = t; }
    static bool IsInstanceValid() { return instance.Alive(); }

    void OnCreate() override {
        if (!instance) instance = static_cast<T*>(this);
    }
    void OnRemove() override {
        if (instance.Raw() == static_cast<T*>(this)) instance.Reset();
    }
    void Reset() { gameObject().SetName(engine::SimpleTypeName<T>()); }

protected:
    static inline engine::Ref<T> instance;
};
