#pragma once
// Keeps its object alive across scene loads. The first one wins; a later
// one (for example in a scene loaded again) destroys its own object whole.
#include "engine/Component.h"

class PersistentObject : public engine::Component {
public:
    void OnCreate() override;
    static PersistentObject* Instance() { return instance.get(); }

private:
    static inline engine::Ref<PersistentObject> instance;
};
