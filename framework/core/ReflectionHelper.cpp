/*
 * Calls registered static functions by namespace and method name, with the runtime types of the
 * arguments choosing the overload. A call first checks that the name pair is known, then collects
 * the argument types, then runs each entry that matches, in registry order, and gathers one result
 * per run. The short form uses a game-wide registry built on first use; the other takes the
 * registry from its caller. Registration rejects duplicates and keeps a class's methods adjacent,
 * which also sets the order of the results.
 */
#include "framework/core/ReflectionHelper.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "framework/text/AbbrevationUtility.h"
#include "framework/util/BrelvoUtility.h"
#include "framework/text/StringFormat.h"
#include "framework/util/Utility.h"

// Class and parameter types play no part here, so a known name with unsuitable arguments passes
// and later yields an empty result list, not an exception.
bool StaticMethodRegistry::Knows(std::string_view ns, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.Namespace == ns && e.Method == method; });
}

// A method name may repeat with other parameter types or in another class. Only a match of
// namespace, class, method and types throws, and it does so before the list changes.
void StaticMethodRegistry::Insert(Entry e) {
    auto sameClass = [&](const Entry& o) { return o.Namespace == e.Namespace && o.Class == e.Class; };
    for (const Entry& o : entries_)
        if (sameClass(o) && o.Method == e.Method && o.parameterTypes == e.parameterTypes)
            throw std::logic_error("StaticMethodRegistry: " + e.Namespace + "." + e.Class + "::" + e.Method +
                                   " is already registered with these parameter types");
    // After the last entry of its class, so a class's methods stay together.
    auto last = std::find_if(entries_.rbegin(), entries_.rend(), sameClass);
    if (last == entries_.rend()) {
        entries_.push_back(std::move(e));
    } else {
        // `base()` of a reverse iterator points one past its element, so the insert lands right
        // after it: with entries of classes A, A, B, a new A method goes to index 2, ahead of B.
        entries_.insert(last.base(), std::move(e));
    }
}

std::vector<InvokeNamespaceClassStaticMethodResult> ReflectionHelper::_InvokeNamespaceClassStaticMethod(
    std::string_view namespaceName, std::string_view methodName, bool throwExceptions,
    const std::vector<std::any>& parameters) {
    return _InvokeNamespaceClassStaticMethod(GameRegistry(), namespaceName, methodName, throwExceptions, parameters);
}

std::vector<InvokeNamespaceClassStaticMethodResult> ReflectionHelper::_InvokeNamespaceClassStaticMethod(
    const StaticMethodRegistry& registry, std::string_view namespaceName, std::string_view methodName,
    bool throwExceptions, const std::vector<std::any>& parameters) {
    // Thrown whatever `throwExceptions` says; that flag governs only what the called methods
    // throw.
    if (!registry.Knows(namespaceName, methodName))
        throw std::invalid_argument("ReflectionHelper: no static method \"" + std::string(methodName) +
                                    "\" is registered in namespace \"" + std::string(namespaceName) + "\"");
    std::vector<std::type_index> types;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!parameters[i].has_value())
            throw std::invalid_argument("ReflectionHelper: parameter " + std::to_string(i) +
                                        " has no value; its type selects the method");
        types.emplace_back(parameters[i].type());
    }

    std::vector<InvokeNamespaceClassStaticMethodResult> results;
    for (const StaticMethodRegistry::Entry& e : registry.entries()) {
        // Types must be equal in number, order and exact type, with no conversion: a `const char*`
        // argument does not match a `std::string` parameter. Several classes in the namespace may
        // match, and each is called.
        if (e.Namespace != namespaceName || e.Method != methodName || e.parameterTypes != types) continue;
        InvokeNamespaceClassStaticMethodResult r;
        r.Namespace = e.Namespace;
        r.Class = e.Class;
        r.Method = e.Method;
        try {
            r.Return = e.call(parameters);
            r.Void = e.returnsVoid;
        } catch (...) {
            // Rethrowing gives up the results gathered so far and skips the remaining matches;
            // otherwise the exception is stored in this result and the loop goes on.
            if (throwExceptions) throw;
            r.Return.reset();
            r.Void = false;
            r.Exception = std::current_exception();
        }
        results.push_back(std::move(r));
    }
    return results;
}

const StaticMethodRegistry& ReflectionHelper::GameRegistry() {
    // Built once, on the first call, and const from then on, so the returned reference stays valid
    // for later callers.
    static const StaticMethodRegistry registry = [] {
        StaticMethodRegistry r;
        r.Add("AFramework", "Utility", "TimeFormat", &AFramework::Utility::TimeFormat)
            .Add("AFramework", "Utility", "Lerp", &AFramework::Utility::Lerp)
            .Add("AFramework", "Utility", "NormalizeFloat", &AFramework::Utility::NormalizeFloat)
            .Add("AFramework", "Utility", "GetVersionNumber", &AFramework::Utility::GetVersionNumber)
            .Add("AFramework", "Utility", "HasInternet", &AFramework::Utility::HasInternet)
            .Add("AFramework", "Utility", "DelayHasInternet", &AFramework::Utility::DelayHasInternet);
        // These names overlap with the group above; the namespace keeps them apart, so a call for
        // "Lerp" in one never runs the other's.
        r.Add("Brelvo", "Utility", "TimeFormat", &Brelvo::Utility::TimeFormat)
            .Add("Brelvo", "Utility", "Lerp", &Brelvo::Utility::Lerp)
            .Add("Brelvo", "Utility", "NormalizeFloat", &Brelvo::Utility::NormalizeFloat)
            .Add("Brelvo", "Utility", "GetVersionNumber", &Brelvo::Utility::GetVersionNumber)
            .Add("Brelvo", "Utility", "HasInternet", &Brelvo::Utility::HasInternet)
            .Add("Brelvo", "Utility", "DelayHasInternet", &Brelvo::Utility::DelayHasInternet)
            .Add("Brelvo", "Utility", "IsAndroid", &Brelvo::Utility::IsAndroid)
            .Add("Brelvo", "Utility", "IsIOS", &Brelvo::Utility::IsIOS)
            .Add("Brelvo", "Utility", "CorrectString",
                 +[](std::string input) { return Brelvo::Utility::CorrectString(input); })
            .Add("Brelvo", "Utility", "IsAppInstalled",
                 +[](std::string bundleID) { return Brelvo::Utility::IsAppInstalled(bundleID); });
        r.Add("", "AbbrevationUtility", "AbbreviateNumber", &AbbrevationUtility::AbbreviateNumber)
            .Add("", "AbbrevationUtility", "AbbrevationTimeHMS", &AbbrevationUtility::AbbrevationTimeHMS)
            .Add("", "AbbrevationUtility", "AbbrevationTimeAuto", &AbbrevationUtility::AbbrevationTimeAuto);
        // The unary plus turns a captureless lambda into a plain function pointer, whose by-value
        // `std::string` and `int64_t` are the signature handed to `Add`.
        r.Add("", "StringFormat", "FormatTime",
              +[](std::string format, int64_t time) { return StringFormat::FormatTime(format, time); })
            .Add("", "StringFormat", "FormatTime22", &StringFormat::FormatTime22)
            .Add("", "StringFormat", "FloatFromString",
                 +[](std::string s) { return StringFormat::FloatFromString(s); });
        return r;
    }();
    return registry;
}
