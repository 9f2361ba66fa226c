#pragma once
// Static helpers any part of the game may call: device facts kept once
// fetched, time values and texts, the version number, float rounding, angle
// and screen-projection math, a box mesh, the spreadsheet CSV download, a
// delayed call, and small generic dictionary, array, list and component
// helpers. Everything runs on the main thread; nothing here is locked.
//
// Kept values and the running engine. The version number, the device id and
// the save folder are computed once and kept, and the reachability test is
// throttled; all of that belongs to one running engine. When
// `engine::Engine::Current()` is not the engine the values were computed
// for (a test's fresh engine, a restart), every kept value goes back to its
// initial state before the call, so a new engine never sees an old engine's
// version, id, folder or last reachability result. A real run has one engine,
// so there the values live for the whole run. Calls that read a kept value
// need a running engine (`Engine::Current()` throws otherwise).
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/Sequence.h"

namespace engine::net {
class Network;
}

namespace AFramework {

// What `WorldToScreenPointProjected` needs of a camera (engine::Camera has it).
template <class C>
concept ScreenProjector = requires(const C& c, engine::Vec3 p) {
    { c.position() } -> std::convertible_to<engine::Vec3>;
    { c.forward() } -> std::convertible_to<engine::Vec3>;
    { c.WorldToScreenPoint(p) } -> std::convertible_to<engine::Vec3>;
};

// What `CopyRectTransform` needs of a UI rectangle: the four layout values,
// each with a getter and a setter.
template <class R>
concept RectLayout = requires(R& r, engine::Vec2 v) {
    { r.anchorMin() } -> std::convertible_to<engine::Vec2>;
    { r.anchorMax() } -> std::convertible_to<engine::Vec2>;
    { r.anchoredPosition() } -> std::convertible_to<engine::Vec2>;
    { r.sizeDelta() } -> std::convertible_to<engine::Vec2>;
    r.SetAnchorMin(v);
    r.SetAnchorMax(v);
    r.SetAnchoredPosition(v);
    r.SetSizeDelta(v);
};

// The customization point of `CopyComponent`: C++ has no run-time list of a
// component's public fields and properties, so the component type says what
// its public state is by copying it from another instance of its type. It
// copies every public field and every readable and writable property except
// the object's name.
template <class T>
concept CopyableComponent = std::derived_from<T, engine::Component> && std::default_initializable<T> &&
                            requires(T& to, const T& from) { to.CopyStateFrom(from); };

// The customization point of `GetParameterNameFast`: the names of the type's
// public properties in declared order, as a static list.
template <class T>
concept HasPropertyNames = requires {
    { T::PropertyNames() } -> std::ranges::range;
};

namespace detail {
template <class T>
concept PointerLike = requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
    *t;
};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& t) { os << t; };

template <class T>
std::string TextForm(const T& item) {
    if constexpr (HasToString<T>) {
        return std::string(item.ToString());
    } else {
        static_assert(Streamable<T>, "the item needs a ToString() member or an operator<<");
        std::ostringstream os;
        os << item;
        return os.str();
    }
}

std::string ParameterNameFromText(std::string_view text);
}  // namespace detail

class Utility {
public:
    Utility() = delete;

    // ---- Time --------------------------------------------------------------

    // Hours, minutes and seconds of `seconds` rounded up to a whole second,
    // as "HH:MM:SS" with at least two digits each (100 hours give
    // "100:00:00"; 59.2 s give "00:01:00").
    static std::string TimeFormat(float seconds);
    // Now on the UTC wall clock of the running engine's device.
    static engine::DateTime GetCurrentTime();
    // `GetCurrentTime` at 00:00:00 of its day.
    static engine::DateTime GetCurrentDate();
    // Milliseconds (seconds) from 0001-01-01 00:00:00 to now, UTC, with fraction.
    static double GetCurrentTimeMillisecond();
    static double GetCurrentTimeSecond();

    // value1 + (value2 - value1) * amount; amount is not clamped.
    static float Lerp(float value1, float value2, float amount);

    // ---- Device facts (kept per running engine, see the file comment) -------

    // The application's version text folded into one number: each piece
    // between dots, from the last, weighs the next power of ten whatever its
    // digits (1.2.3 gives 123, 2.1 gives 21, 1.0.15 gives 115). Computed at
    // the first call and kept; a piece that is not a decimal integer (an empty
    // one included) throws std::invalid_argument, one that overflows 32 bits
    // std::out_of_range, and nothing is kept.
    static int GetVersionNumber();
    // The version text folded into one number (1.2.3 gives 123, 1.0.15 gives
    // 115): each piece weighs a power of ten by its place. A piece that is not
    // an integer throws; nothing is kept.
    static int FoldVersionNumber(std::string_view version);
    // The device's unique id (never empty, never to be logged), fetched at
    // the first call and kept.
    static std::string GetUDID();
    // The persistent data folder followed by "/", built at the first call and kept.
    static std::string GetSavePath();

    // ---- Network -----------------------------------------------------------

    // True unless the device reports the network as not reachable.
    static bool HasInternet();
    // `HasInternet` at most once every 3 s of real time (read at the start of
    // the current physics step, so the time scale does not matter); between
    // tests the last result. The first call on an engine always tests.
    static bool DelayHasInternet();
    // The first IPv4 address among the addresses of this machine's host name,
    // as dotted text; empty text when it has none. A failed host-name look-up
    // throws std::runtime_error. Asks the running engine's network
    // (engine::net::Net), blocking.
    static std::string GetLocalIPAddress();

    // One sheet of an online spreadsheet as CSV text: a blocking GET of
    // <base>/spreadsheets/d/<fileId>/export?format=csv&gid=<sheetId>, both
    // ids percent-encoded, accepting "text/csv" only. The download is held
    // to: https only (the base and every redirect), redirects only within
    // the base's host, an overall time limit of kSpreadsheetTimeLimitSeconds
    // (connections and redirects included) and a body of at most
    // kSpreadsheetMaxBytes. Status 200 gives the body; any other status, an
    // unset or refused base address, no connection, the time limit, the
    // size cap or a refused redirect give empty text, nothing is logged,
    // and `failure` (when given) receives the reason in words. Blocks the
    // calling thread for the whole request; meant for editor tools, never
    // for the frame loop. The first form asks the running engine's network
    // (engine::net::Net), the second the one given (a tool's own).
    static std::string GetGoogleSheetCSVData(const std::string& fileId, const std::string& sheetId);
    static std::string GetGoogleSheetCSVData(engine::net::Network& network, const std::string& fileId,
                                             const std::string& sheetId, std::string* failure = nullptr);
    static constexpr double kSpreadsheetTimeLimitSeconds = 30;
    static constexpr size_t kSpreadsheetMaxBytes = 8 * 1024 * 1024;
    // The service's base address ("https://host", optionally with a path
    // prefix), from the tools' settings. Empty (the default) makes every
    // download give empty text.
    static void SetSpreadsheetBaseUrl(std::string baseUrl);
    static const std::string& spreadsheetBaseUrl();

    // ---- Texts -------------------------------------------------------------

    // The url without anything from its first "?" on, then the part after its
    // last "/". None for a missing url or one without "/"; a url ending in "/"
    // gives empty text.
    static std::optional<std::string> GetUrlFilename(std::optional<std::string_view> url);

    // ---- Math --------------------------------------------------------------

    // `value` rounded to `fractNum` decimals in single precision, a tie going
    // to the even neighbour (0.125 to 2 decimals gives 0.12, 0.375 gives 0.38).
    static float NormalizeFloat(float value, int fractNum);
    // SignedAngleBetween(vec1, vec2, (0, 1, 0)).
    static float AngleInDeg(engine::Vec3 vec1, engine::Vec3 vec2);
    // The angle between a and b in degrees, 0 to 180, negative when
    // n . (a x b) is below 0; 0 when either vector is (nearly) zero.
    static float SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n);

    // The screen point of `position`; a point level with or behind the camera
    // is first moved along the view direction to one hundredth of its
    // distance from the camera's plane, in front of it (a point in the plane
    // stays where it is).
    template <ScreenProjector Camera>
    static engine::Vec2 WorldToScreenPointProjected(const Camera& camera, engine::Vec3 position) {
        const engine::Vec3 f = camera.forward();
        const engine::Vec3 c = camera.position();
        const engine::Vec3 v = position - c;
        const float k = engine::Vec3::Dot(f, v);
        if (k <= 0) position = c + v - f * k * 1.01f;
        return camera.WorldToScreenPoint(position).xy();
    }

    // ---- Scene objects -----------------------------------------------------

    // True when the object's scene has no root objects (or it has no scene):
    // an object template that is not part of a loaded scene.
    static bool IsPrefab(const engine::GameObject& object);

    // Copies the minimum anchor, the maximum anchor, the anchored position and
    // the size delta from `from` to `to`, in this order.
    template <RectLayout Rect>
    static void CopyRectTransform(const Rect& from, Rect& to) {
        to.SetAnchorMin(from.anchorMin());
        to.SetAnchorMax(from.anchorMax());
        to.SetAnchoredPosition(from.anchoredPosition());
        to.SetSizeDelta(from.sizeDelta());
    }

    // A sequence that waits `time` seconds of scaled time, then calls
    // `callback` when there is one. The caller starts it on a component of
    // its own (`component->StartSequence(...)`), so it ends with that
    // component's object like every timed sequence.
    static engine::Sequence CRDelayFunction(float time, std::function<void()> callback);

    // A box of `size` centred on the origin: 24 vertices (four per face, each
    // face with its own normal and the texture corners (1,1) (0,1) (0,0)
    // (1,0)) and 36 triangle indices. `save` has no effect.
    static engine::Mesh CreateCube(engine::Vec3 size, bool save);

    // ---- Generic helpers ---------------------------------------------------

    // The value stored under `key`, else `defaultValue`. Any map-like
    // container with find() and end() serves.
    template <class Map, class Key, class Value>
    static auto GetValueOrDefault(const Map& dictionary, const Key& key, Value defaultValue) ->
        typename Map::mapped_type {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return defaultValue;
        return it->second;
    }

    // The destination's component of type T (added when it has none), given
    // the source component's public state through T::CopyStateFrom.
    template <CopyableComponent T>
    static T* CopyComponent(const T& source, engine::GameObject& destination) {
        T* copy = destination.GetComponent<T>();
        if (!copy) copy = destination.AddComponent<T>();
        if (copy != &source) copy->CopyStateFrom(source);
        return copy;
    }

    // Shuffles in place front to back: position i (0 up to count - 2) swaps
    // with a random position from i up to the last; every order equally likely.
    template <std::ranges::random_access_range List>
    static void ShuffleList(List& list) {
        const int count = static_cast<int>(std::ranges::size(list));
        auto first = std::ranges::begin(list);
        for (int i = 0; i < count - 1; ++i) {
            const int j = engine::Random::Range(i, count);
            if (i != j) std::ranges::iter_swap(first + i, first + j);
        }
    }

    // A new array of `length` elements: as many of input's first elements as
    // both lengths allow, then `defaultValue`. A negative length throws
    // std::length_error.
    template <class T>
    static std::vector<T> ResizeArray(const std::vector<T>& input, int length, const T& defaultValue) {
        if (length < 0) throw std::length_error("ResizeArray: negative length");
        std::vector<T> out(static_cast<size_t>(length), defaultValue);
        const size_t kept = std::min(out.size(), input.size());
        std::copy_n(input.begin(), kept, out.begin());
        return out;
    }

    // False when either array is missing (nullptr) or the lengths differ;
    // otherwise true when every pair at the same index is equal (by the
    // element's ==), stopping at the first unequal pair. Two empty arrays are equal.
    template <class T>
    static bool CompareArray(const std::vector<T>* arrayA, const std::vector<T>* arrayB) {
        if (!arrayA || !arrayB || arrayA->size() != arrayB->size()) return false;
        for (size_t i = 0; i < arrayA->size(); ++i)
            if (!((*arrayA)[i] == (*arrayB)[i])) return false;
        return true;
    }

    // The name of a variable wrapped in a one-property record, read from the
    // record's text form (its ToString() member, else its operator<<): the
    // text "{ count = 3 }" gives "count". Every leading "{" and trailing "}"
    // is removed, the text cut before its first "=" and trimmed. Empty text
    // for a missing item (a null pointer or an empty optional).
    template <class T>
    static std::string GetParameterNameSlow(const T& item) {
        if constexpr (detail::PointerLike<T>) {
            return item == nullptr ? std::string() : GetParameterNameSlow(*item);
        } else if constexpr (detail::IsOptional<T>::value) {
            return item ? GetParameterNameSlow(*item) : std::string();
        } else {
            return detail::ParameterNameFromText(detail::TextForm(item));
        }
    }

    // The name of the first public property of the item's type, from
    // T::PropertyNames(); empty text for a missing item. A type that lists no
    // property throws std::out_of_range.
    template <class T>
    static std::string GetParameterNameFast(const T& item) {
        if constexpr (detail::PointerLike<T>) {
            return item == nullptr ? std::string() : GetParameterNameFast(*item);
        } else if constexpr (detail::IsOptional<T>::value) {
            return item ? GetParameterNameFast(*item) : std::string();
        } else {
            static_assert(HasPropertyNames<T>, "the item's type needs a static PropertyNames() list");
            for (const auto& name : T::PropertyNames()) return std::string(name);
            throw std::out_of_range("Index was outside the bounds of the array.");
        }
    }

private:
    // Puts the kept values back to their initial state when the running
    // engine is not the one they were computed for.
    static void BindToCurrentEngine();

    // Kept values (initial values as listed; see the file comment).
    inline static int sVersionNumber = -1;
    inline static std::string sDeviceUDID;
    inline static std::string sSavePath;
    inline static bool sLastInternetState = true;
    inline static float sLastInternetCheckTime = -999.0f;
    inline static std::string sSpreadsheetBaseUrl;
};

}  // namespace AFramework
