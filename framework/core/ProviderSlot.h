#pragma once
// A slot through which a higher layer lends an interface to the layers
// below it: the provider (a component) registers itself when it starts and
// withdraws when it goes, and callers ask `Current`, which answers null
// while nobody provides it or once the provider was destroyed. This keeps
// the libraries linking in one direction: the lower layer names only the
// interface.
#include "engine/Component.h"
#include "engine/Object.h"

template <class Interface>
class ProviderSlot {
public:
    // The registered provider, or null.
    static Interface* Current() { return owner_.Alive() ? provider_ : nullptr; }
    // `component` is the provider's component, whose life decides how long
    // `provider` is handed out. A later registration replaces an earlier one.
    static void Register(engine::Component* component, Interface* provider) {
        owner_ = component;
        provider_ = provider;
    }
    // Withdraws `provider` when it is the registered one.
    static void Withdraw(const Interface* provider) {
        if (provider_ != provider) return;
        owner_.Reset();
        provider_ = nullptr;
    }

private:
    static inline engine::Ref<engine::Component> owner_;
    static inline Interface* provider_ = nullptr;
};
