#pragma once
// The menu singleton: a stack menu or popup (a BaseUIMenu, or a class
// derived from it given as `Base`, such as BaseUIPopup) reached through a
// static accessor.
//
// `I()` finds or creates exactly as SingletonObject does: the stored
// instance when alive, else an active component of type T in the loaded
// scenes, else a new object "[@" + simple type name + "]" carrying a new T,
// with no log line. A menu made that way is not in the stack.
// Creation stores the first instance; a later one stays alive and
// unregistered. T need not be the derived class itself: a class derived from
// SingletonUI<OtherPopup> shares OtherPopup's reference, and stores itself
// only when it is an OtherPopup.
#include <type_traits>

#include "engine/TypeName.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/core/SingletonObject.h"

namespace singleton_ui {
// The stored reference, one per T whatever the base, so that menus sharing a
// T share it.
template <class T>
inline engine::Ref<T> singleton;
}  // namespace singleton_ui

template <class T, class Base = BaseUIMenu>
class SingletonUI : public Base {
    static_assert(std::is_base_of_v<BaseUIMenu, Base>, "SingletonUI is a stack menu");

public:
    static T* I() { return SingletonObject<T>::FindOrCreate(singleton_ui::singleton<T>); }
    static T* instance() { return I(); }
    static bool IsInstanceValid() { return singleton_ui::singleton<T>.Alive(); }

    // After the base's own creation step: stores this menu when none is stored.
    void OnCreate() override {
        Base::OnCreate();
        if (singleton_ui::singleton<T>) return;
        if (T* self = dynamic_cast<T*>(this)) singleton_ui::singleton<T> = self;
    }
    // Editor-time reset: names the object after the simple type name.
    void Reset() { this->gameObject().SetName(engine::SimpleTypeName<T>()); }
};
