/*
 * Turns JSON values into typed fields and reports the first bad one by throwing. Each required
 * reader goes through Field, which checks for an object and finds the key, then tests the kind
 * before converting, so nlohmann's own type errors are not reached. The optional readers fall back
 * only when the key is absent and otherwise call the required ones. AssetFieldError starts with
 * the innermost field name and grows outwards as enclosing readers prepend theirs.
 */
#include "data/AssetReading.h"

#include <charconv>
#include <cmath>
#include <limits>

AssetFieldError::AssetFieldError(std::string field, std::string problem)
    : field_(std::move(field)), problem_(std::move(problem)) {
    Compose();
}

// An empty field means the record itself was at fault, so the parent's name stands alone without a
// dot. For example "worldCompleteID" becomes "conditionCharacterUnlock.worldCompleteID", then
// gains "charConfig[2]." in front.
void AssetFieldError::Prepend(std::string_view parent) {
    if (field_.empty())
        field_ = std::string(parent);
    else
        field_ = std::string(parent) + "." + field_;
    Compose();
}

// what() hands out a pointer into message_, so the text is stored and must be rebuilt after every
// change to field_.
void AssetFieldError::Compose() { message_ = field_.empty() ? problem_ : field_ + ": " + problem_; }

namespace AssetRead {

namespace {

std::string KindOf(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a bool";
    // Must come before is_number, which is also true for whole numbers.
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a decimal number";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    return "an object";
}

[[noreturn]] void WrongKind(std::string_view key, const Json& v, const char* expected) {
    throw AssetFieldError(std::string(key), std::string("expected ") + expected + ", found " + KindOf(v));
}

// Expects lo <= 0 <= hi: the unsigned branch does not test lo, and hi is cast to unsigned. A value
// written as 1.0 is refused, since the parser stores it as a decimal.
int64_t WholeNumber(std::string_view key, const Json& v, int64_t lo, int64_t hi) {
    if (!v.is_number_integer()) WrongKind(key, v, "a whole number");
    // The parser stores non-negative whole numbers as unsigned. Comparing before the cast keeps a
    // value above the int64_t maximum from wrapping to a negative one.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) throw AssetFieldError(std::string(key), std::to_string(u) + " is out of range");
        return static_cast<int64_t>(u);
    }
    const int64_t s = v.get<int64_t>();
    if (s < lo || s > hi) throw AssetFieldError(std::string(key), std::to_string(s) + " is out of range");
    return s;
}

}  // namespace

void RequireObject(const Json& j) {
    if (!j.is_object()) throw AssetFieldError("", "expected an object, found " + KindOf(j));
}

// The returned reference points into j and lasts only as long as j does.
const Json& Field(const Json& j, std::string_view key) {
    RequireObject(j);
    auto it = j.find(key);
    if (it == j.end()) throw AssetFieldError(std::string(key), "missing");
    return *it;
}

int32_t Int(const Json& j, std::string_view key) {
    return static_cast<int32_t>(WholeNumber(key, Field(j, key), std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max()));
}

int64_t Long(const Json& j, std::string_view key) {
    return WholeNumber(key, Field(j, key), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

float Float(const Json& j, std::string_view key) {
    const Json& v = Field(j, key);
    if (!v.is_number()) WrongKind(key, v, "a number");
    const double d = v.get<double>();
    // Tested as a double, because converting a value beyond float's range is undefined: 1e39 is
    // reported here instead of being cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw AssetFieldError(std::string(key), "out of range");
    return static_cast<float>(d);
}

bool Bool(const Json& j, std::string_view key) {
    const Json& v = Field(j, key);
    if (!v.is_boolean()) WrongKind(key, v, "true or false");
    return v.get<bool>();
}

std::string Text(const Json& j, std::string_view key) {
    const Json& v = Field(j, key);
    if (!v.is_string()) WrongKind(key, v, "text");
    return v.get<std::string>();
}

std::vector<int32_t> IntList(const Json& j, std::string_view key) {
    const Json& v = Field(j, key);
    if (!v.is_array()) WrongKind(key, v, "a list");
    std::vector<int32_t> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // The index is part of the name, so a bad third element is reported as "listIdSkinAds[2]".
        const std::string name = std::string(key) + "[" + std::to_string(i) + "]";
        out.push_back(static_cast<int32_t>(WholeNumber(name, v[i], std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max())));
    }
    return out;
}

std::string TextOr(const Json& j, std::string_view key, std::string fallback) {
    // contains() is simply false on a non-object, so without this check a wrong record would
    // quietly yield the fallback. A key holding null counts as present and is an error.
    RequireObject(j);
    if (!j.contains(key)) return fallback;
    return Text(j, key);
}

float FloatOr(const Json& j, std::string_view key, float fallback) {
    RequireObject(j);
    if (!j.contains(key)) return fallback;
    return Float(j, key);
}

// to_chars writes the fewest digits that read back as the same float, and from_chars parses those
// digits as a double: 1.1f becomes "1.1", then 1.1. A direct cast would keep the float's rounding
// error.
double ShortFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

}  // namespace AssetRead
