#pragma once
// Calls of static functions by name, through a closed registry.
//
// A name given as text never reaches an arbitrary function: the only
// functions callable by name are those that code registered in a
// StaticMethodRegistry, each under a namespace, a class and a method name
// with its exact parameter types. The game's own registry
// (`ReflectionHelper::GameRegistry`) is fixed when it is first used and
// cannot be added to; it lists the plain-value helpers of the two utility
// libraries, of AbbrevationUtility and of StringFormat (see
// ReflectionHelper.cpp). Tests and tools build registries of their own.
//
// Main thread only.
#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// The record of one call made by ReflectionHelper.
struct InvokeNamespaceClassStaticMethodResult {
    std::string Namespace;            // namespace of the class
    std::string Class;                // name of the class
    std::string Method;               // name of the method called
    std::any Return;                  // what it returned; empty for a void method or a failed call
    bool Void = false;                // the method returns nothing and the call succeeded
    std::exception_ptr Exception;     // the failure of the call, when failures are collected
};

class StaticMethodRegistry {
public:
    struct Entry {
        std::string Namespace;
        std::string Class;
        std::string Method;
        std::vector<std::type_index> parameterTypes;  // decayed
        bool returnsVoid = false;
        std::function<std::any(const std::vector<std::any>&)> call;  // parameters already checked
    };

    // Registers `fn` as Namespace.Class::Method. Classes keep the order in
    // which they were first registered. A second entry with the same class,
    // name and parameter types throws std::logic_error.
    template <class R, class... Args>
    StaticMethodRegistry& Add(std::string ns, std::string cls, std::string method, R (*fn)(Args...)) {
        Entry e{std::move(ns), std::move(cls), std::move(method), {std::type_index(typeid(std::decay_t<Args>))...},
                std::is_void_v<R>, {}};
        e.call = [fn](const std::vector<std::any>& p) -> std::any {
            return Call(fn, p, std::index_sequence_for<Args...>{});
        };
        Insert(std::move(e));
        return *this;
    }

    const std::vector<Entry>& entries() const { return entries_; }
    // Whether any class of the namespace registered a method of that name.
    bool Knows(std::string_view ns, std::string_view method) const;

private:
    template <class R, class... Args, size_t... I>
    static std::any Call(R (*fn)(Args...), const std::vector<std::any>& p, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(std::any_cast<const std::decay_t<Args>&>(p[I])...);
            return {};
        } else {
            return std::any(fn(std::any_cast<const std::decay_t<Args>&>(p[I])...));
        }
    }
    void Insert(Entry e);

    std::vector<Entry> entries_;  // grouped by class, classes in first-registration order
};

class ReflectionHelper {
public:
    ReflectionHelper() = delete;

    // Calls, on every class of `namespaceName` (exact match) in registry
    // order, the method `methodName` whose parameter types are exactly the
    // types of the values in `parameters`; classes without such a method are
    // skipped. One result per call. A method that throws: with
    // `throwExceptions` the error reaches the caller at once and the results
    // so far are dropped; otherwise the error goes into the result's
    // `Exception` (`Void` false, `Return` empty) and the next class is
    // called.
    //
    // Refused with std::invalid_argument before anything is called: a
    // namespace and method name that the registry does not know, and an
    // empty parameter value (its type selects the method).
    static std::vector<InvokeNamespaceClassStaticMethodResult> _InvokeNamespaceClassStaticMethod(
        std::string_view namespaceName, std::string_view methodName, bool throwExceptions,
        const std::vector<std::any>& parameters);
    // The same over another registry.
    static std::vector<InvokeNamespaceClassStaticMethodResult> _InvokeNamespaceClassStaticMethod(
        const StaticMethodRegistry& registry, std::string_view namespaceName, std::string_view methodName,
        bool throwExceptions, const std::vector<std::any>& parameters);

    // The game's registry (read only).
    static const StaticMethodRegistry& GameRegistry();
};
