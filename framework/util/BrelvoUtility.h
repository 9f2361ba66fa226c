#pragma once
// The second library of static helpers. `Brelvo::Utility` offers every
// operation of AFramework::Utility under the same name and rule (inherited,
// so the two cannot drift apart), plus six of its own: AddRange, IsAndroid,
// IsIOS, IsAppInstalled, CorrectString and Shuffle.
//
// Kept values. The version number, the device id, the save folder and the
// last reachability test are kept by each class apart: Brelvo::Utility
// computes and keeps its own (its GetVersionNumber, GetUDID, GetSavePath
// and DelayHasInternet hide the first library's), with the same rules and
// the same per-engine lifetime: a new running engine starts them from their
// initial values again. Calls that read a kept value need a running engine.
//
// Main thread only; nothing here is locked.
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/util/APIExtention.h"
#include "framework/util/Utility.h"

namespace Brelvo {

// A required argument was missing; `ParamName` names it.
class ArgumentNullException : public std::invalid_argument {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// Adding a key that a map already holds.
class DuplicateKeyException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace detail {
template <class C, class E>
concept HasAdd = requires(C& c, const E& e) { c.Add(e); };
template <class C>
concept UniqueMap = requires(C& c, const typename C::value_type& e) {
    typename C::key_type;
    typename C::mapped_type;
    { c.insert(e).second } -> std::convertible_to<bool>;
};
template <class C, class E>
concept HasPushBack = requires(C& c, const E& e) { c.push_back(e); };
template <class C, class E>
concept HasInsert = requires(C& c, const E& e) { c.insert(e); };
template <class K>
concept TextKey = std::convertible_to<const K&, std::string_view>;
}  // namespace detail

class Utility : public AFramework::Utility {
public:
    Utility() = delete;

    // ---- The first library's kept values, kept apart -------------------------

    // As AFramework::Utility::GetVersionNumber (1.2.3 gives 123), kept here.
    static int GetVersionNumber();
    // As AFramework::Utility::GetUDID, kept here.
    static std::string GetUDID();
    // As AFramework::Utility::GetSavePath, kept here.
    static std::string GetSavePath();
    // As AFramework::Utility::DelayHasInternet (one test per 3 s of real
    // time), with its own last test and result.
    static bool DelayHasInternet();

    // ---- Its own ----------------------------------------------------------------

    // Adds each element of `source`, in its order, through the target's own
    // add operation: its Add member when it has one; for a map, an insert
    // that throws DuplicateKeyException on a key the map already holds (the
    // elements before it stay added); push_back for a list; insert for a
    // set. Both arguments are checked first, target then source: a missing
    // one (nullptr) throws ArgumentNullException naming "target" or
    // "source", and nothing is added. A target added to itself adds its
    // elements once.
    template <class Target, class Source>
    static void AddRange(Target* target, const Source* source) {
        if (!target) throw ArgumentNullException("target");
        if (!source) throw ArgumentNullException("source");
        if (static_cast<const void*>(target) == static_cast<const void*>(source)) {
            const Source copy = *source;
            AddEach(*target, copy);
        } else {
            AddEach(*target, *source);
        }
    }
    template <class Target, class Source>
    static void AddRange(Target& target, const Source& source) {
        AddRange(&target, &source);
    }

    // The game is an Android game: always true.
    static bool IsAndroid() { return true; }
    // Always false.
    static bool IsIOS() { return false; }

    // Whether the device has a launchable application with this Android
    // package id, asked through the Android bridge (AndroidBridge.h). Logs
    // " ********LaunchOtherApp <id>", then "**** exist <id>" or
    // "********* null <id>"; a failed lookup logs "exception<message>" and
    // counts as not installed. A text that is not a package id (see
    // AndroidBridge::IsValidPackageId) gives false with a warning and never
    // reaches the platform. Without a current activity the bridge's error
    // reaches the caller.
    static bool IsAppInstalled(std::string_view bundleID);

    // None for a missing or empty input; otherwise the input without its
    // carriage returns (Windows line ends become plain line feeds).
    static std::optional<std::string> CorrectString(std::optional<std::string_view> input);

    // The cross-promotion shuffle (APIExtention::Shuffle): every element
    // leaves its place, so a two-element list is always swapped.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list) {
        ::APIExtention::Shuffle(list);
    }

private:
    template <class Target, class Source>
    static void AddEach(Target& target, const Source& source) {
        for (const auto& element : source) {
            using E = std::remove_cvref_t<decltype(element)>;
            if constexpr (detail::HasAdd<Target, E>) {
                target.Add(element);
            } else if constexpr (detail::UniqueMap<Target>) {
                if (!target.insert(element).second) {
                    if constexpr (detail::TextKey<typename Target::key_type>) {
                        throw DuplicateKeyException("An item with the same key has already been added. Key: " +
                                                    std::string(std::string_view(element.first)));
                    } else {
                        throw DuplicateKeyException("An item with the same key has already been added.");
                    }
                }
            } else if constexpr (detail::HasPushBack<Target, E>) {
                target.push_back(element);
            } else {
                static_assert(detail::HasInsert<Target, E>, "the target has no add operation for these elements");
                target.insert(element);
            }
        }
    }

    // Puts the kept values back to their initial state when the running
    // engine is not the one they were computed for.
    static void BindToCurrentEngine();

    inline static int sVersionNumber = -1;
    inline static std::string sDeviceUDID;
    inline static std::string sSavePath;
    inline static bool sLastInternetState = true;
    inline static float sLastInternetCheckTime = -999.0f;
};

}  // namespace Brelvo
