#pragma once
// The JSON form of the remote records and the checks a remote value passes
// before it replaces the record in force.
//
// A record lists its fields once, in declaration order, through a static
// `Fields(record, visit)` that calls `visit("Name", record.Name)` for each.
// From that list:
// - `RecordToJson` writes every field by name (the defaults handed to the
//   remote service);
// - `ParseRecord` reads a remote text into a new record: members the record
//   lacks keep the record's initial value (a default-made record, not the
//   record in force), unknown members are ignored; text that is not one JSON
//   object, or a member of the wrong type (a text for a number, a fraction
//   or an out-of-range number for an integer), makes the text unparsable;
// - `RecordIsValid` refuses a parsed record holding a negative number
//   anywhere (prices, amounts, times, multipliers) or a list shorter than
//   the same list of the reference record (the editor defaults, which are
//   authored to the lengths the readers index), or failing the record's own
//   `static bool Check(const Record&)` when it has one.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Brelvo::FirebaseService {

namespace remote_record_detail {

struct WrongType : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void ReadValue(const nlohmann::json& v, int& out) {
    if (!v.is_number_integer()) throw WrongType("not an integer");
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw WrongType("out of range");
    } else {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) throw WrongType("out of range");
    }
    out = v.get<int>();
}
inline void ReadValue(const nlohmann::json& v, float& out) {
    if (!v.is_number()) throw WrongType("not a number");
    const double d = v.get<double>();
    if (!std::isfinite(static_cast<float>(d))) throw WrongType("out of range");
    out = static_cast<float>(d);
}
inline void ReadValue(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) throw WrongType("not a bool");
    out = v.get<bool>();
}
inline void ReadValue(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) throw WrongType("not a text");
    out = v.get<std::string>();
}
template <class T>
void ReadValue(const nlohmann::json& v, std::vector<T>& out) {
    if (!v.is_array()) throw WrongType("not an array");
    std::vector<T> list(v.size());
    for (size_t i = 0; i < v.size(); ++i) ReadValue(v[i], list[i]);
    out = std::move(list);
}

template <class T>
bool NonNegative(const T& v) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) return v >= 0;
    else return true;
}
template <class T>
bool NonNegative(const std::vector<T>& list) {
    for (const auto& v : list)
        if (!NonNegative(v)) return false;
    return true;
}
template <class T>
bool LongEnough(const T&, const T&) { return true; }
template <class T>
bool LongEnough(const std::vector<T>& candidate, const std::vector<T>& reference) {
    return candidate.size() >= reference.size();
}

}  // namespace remote_record_detail

template <class Record>
nlohmann::ordered_json RecordToJson(const Record& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Record::Fields(record, [&](const char* name, const auto& field) { out[name] = field; });
    return out;
}

template <class Record>
std::string RecordToText(const Record& record) {
    return RecordToJson(record).dump();
}

// nullopt when the text does not parse (see the file comment).
template <class Record>
std::optional<Record> ParseRecord(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Record record{};
    try {
        Record::Fields(record, [&](const char* name, auto& field) {
            if (auto it = j.find(name); it != j.end()) remote_record_detail::ReadValue(*it, field);
        });
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return record;
}

template <class Record>
bool RecordIsValid(const Record& candidate, const Record& reference) {
    bool ok = true;
    Record::Fields(candidate, [&](const char*, const auto& field) {
        ok = ok && remote_record_detail::NonNegative(field);
    });
    // Walk both records' fields side by side through their addresses.
    std::vector<const void*> refFields;
    Record::Fields(reference, [&](const char*, const auto& field) { refFields.push_back(&field); });
    size_t i = 0;
    Record::Fields(candidate, [&](const char*, const auto& field) {
        using F = std::decay_t<decltype(field)>;
        ok = ok && remote_record_detail::LongEnough(field, *static_cast<const F*>(refFields[i++]));
    });
    // A record may add checks of its own (prices that must be above 0).
    if constexpr (requires { Record::Check(candidate); }) ok = ok && Record::Check(candidate);
    return ok;
}

}  // namespace Brelvo::FirebaseService
