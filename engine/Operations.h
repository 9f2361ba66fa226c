#pragma once
// A closed registry of operations callable by name. Data-bound event lists
// (a button's click entries set up by template data, EventList.h) and
// animation clip events (Animator.h) reach code only through it: a name
// given as text can call nothing that code has not registered here (no
// static function, no arbitrary method).
//
// An operation belongs to a type:
//   engine::Operations::Register<SettingPopup>("CloseAnimator", &SettingPopup::CloseAnimator);
//   engine::Operations::Register<Label>("SetText", &Label::SetText);   // one argument
// makes "CloseAnimator" callable on any object of that type or of a type
// derived from it. When several types registered the same name, an entry
// registered for the target's exact type wins; otherwise the first entry
// whose type the target is (in registration order).
//
// Arguments: one `OperationArg` (none, bool, int, float, text or an object
// reference). A method taking an argument gets it converted where the
// conversion loses nothing (int to float); another type logs a warning and
// the method is not called.
//
// When to register: at start-up, or from a static initialiser in the .cpp
// file that defines the type (a static library keeps that file whenever the
// type is used, so its initialisers run). Main thread only.
//
// Built in: "SetActive" (bool) on GameObject, "SetEnabled" (bool) on Component.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>

#include "engine/Object.h"

namespace engine {

using OperationArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// A readable form of an argument for log lines ("none", "true", "3", "'text'", "object").
std::string DescribeArg(const OperationArg& arg);

class Operations {
public:
    using Function = std::function<void(Object&, const OperationArg&)>;

    // A member function of T taking nothing or one argument (bool, int,
    // float, std::string or Ref<Object>, by value or const reference); its
    // result, if any, is dropped. The method may be declared on a base of T.
    template <class T, class Method>
    static void Register(std::string name, Method method) {
        static_assert(std::is_base_of_v<Object, T>, "operations belong to objects or components");
        using Arg = typename MethodArg<Method>::type;
        std::string label = name;
        RegisterFunction<T>(std::move(name), [method, label](T& target, const OperationArg& arg) {
            if constexpr (std::is_void_v<Arg>) {
                (target.*method)();
            } else {
                static_assert(std::is_constructible_v<OperationArg, Arg>, "unsupported argument type");
                if (auto value = Convert<Arg>(arg)) {
                    (target.*method)(*value);
                } else {
                    WrongArgument(label, arg);
                }
            }
        });
    }

    // Any callable taking (T&, const OperationArg&).
    template <class T>
    static void RegisterFunction(std::string name, std::function<void(T&, const OperationArg&)> fn) {
        static_assert(std::is_base_of_v<Object, T>, "operations belong to objects or components");
        Add(std::move(name), typeid(T), [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; },
            [fn = std::move(fn)](Object& o, const OperationArg& arg) { fn(dynamic_cast<T&>(o), arg); });
    }

    // Whether any type registered `name`.
    static bool Has(std::string_view name);
    // Whether `name` can be called on `target` (its type or a base registered it).
    static bool Handles(const Object& target, std::string_view name);
    // Calls `name` on `target`; false (and nothing runs) when neither its
    // type nor a base registered it. The caller decides whether that is worth
    // a log line. Exceptions of the operation pass through.
    static bool Invoke(Object& target, std::string_view name, const OperationArg& arg = {});

private:
    template <class M>
    struct MethodArg;
    template <class C, class R>
    struct MethodArg<R (C::*)()> { using type = void; };
    template <class C, class R>
    struct MethodArg<R (C::*)() const> { using type = void; };
    template <class C, class R, class A>
    struct MethodArg<R (C::*)(A)> { using type = std::remove_cvref_t<A>; };
    template <class C, class R, class A>
    struct MethodArg<R (C::*)(A) const> { using type = std::remove_cvref_t<A>; };

    template <class A>
    static const A* Exact(const OperationArg& arg) { return std::get_if<A>(&arg); }
    template <class A>
    static std::optional<A> Convert(const OperationArg& arg) {
        if (const A* v = Exact<A>(arg)) return *v;
        if constexpr (std::is_same_v<A, float>)
            if (const int* i = Exact<int>(arg)) return static_cast<float>(*i);
        return std::nullopt;
    }
    static void WrongArgument(const std::string& name, const OperationArg& arg);
    static void Add(std::string name, std::type_index type, std::function<bool(Object&)> accepts, Function fn);
};

}  // namespace engine
