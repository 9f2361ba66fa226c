#pragma once
// Reading configuration assets field by field. A missing field, a value of
// the wrong kind (text where a number belongs, 1.5 where a whole number
// belongs, a number outside the field's range) throws `AssetFieldError`
// naming the field; readers of nested records and lists put their own field
// in front as the error passes, so the message reads like a path:
// "charConfig[2].conditionCharacterUnlock.worldCompleteID: missing".
//
// The records' from_json functions are built from these helpers, so a record
// read through nlohmann's `get<T>()` throws only `AssetFieldError`.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class AssetFieldError : public std::exception {
public:
    AssetFieldError(std::string field, std::string problem);

    // Called by the reader of the enclosing record or list.
    void Prepend(std::string_view parent);

    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }
    // "<field>: <problem>", or the problem alone for the record itself.
    const char* what() const noexcept override { return message_.c_str(); }

private:
    void Compose();
    std::string field_;
    std::string problem_;
    std::string message_;
};

// A reference from one asset to another by asset name (the roster names each
// character's stats table). The loader resolves it; `asset` stays empty
// until then.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;

    explicit operator bool() const { return asset != nullptr; }
    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
};

namespace AssetRead {

using Json = nlohmann::json;

// The value itself must be a JSON object.
void RequireObject(const Json& j);

// Required fields.
int32_t Int(const Json& j, std::string_view key);
int64_t Long(const Json& j, std::string_view key);
float Float(const Json& j, std::string_view key);
bool Bool(const Json& j, std::string_view key);
std::string Text(const Json& j, std::string_view key);
std::vector<int32_t> IntList(const Json& j, std::string_view key);
// An enumeration stored as its integer value, within [first, last].
template <class E>
E Enum(const Json& j, std::string_view key, E first, E last);

// Optional fields (designer notes, spreadsheet ids): the fallback when the
// field is absent; a present field of the wrong kind is still an error.
std::string TextOr(const Json& j, std::string_view key, std::string fallback);
float FloatOr(const Json& j, std::string_view key, float fallback);

// A nested record, or a list of records, through their from_json.
template <class T>
T Record(const Json& j, std::string_view key);
template <class T>
std::vector<T> List(const Json& j, std::string_view key);

// A float as the double of its shortest decimal form, so an asset written
// back by the tools holds 1.1 for 1.1f, not 1.100000023841858.
double ShortFloat(float value);

// ---- templates ---------------------------------------------------------

const Json& Field(const Json& j, std::string_view key);  // throws "missing"

template <class E>
E Enum(const Json& j, std::string_view key, E first, E last) {
    const int32_t value = Int(j, key);
    if (value < static_cast<int32_t>(first) || value > static_cast<int32_t>(last))
        throw AssetFieldError(std::string(key), std::to_string(value) + " is not a valid value (" +
                                                    std::to_string(static_cast<int32_t>(first)) + " to " +
                                                    std::to_string(static_cast<int32_t>(last)) + ")");
    return static_cast<E>(value);
}

template <class T>
T Record(const Json& j, std::string_view key) {
    const Json& value = Field(j, key);
    try {
        return value.get<T>();
    } catch (AssetFieldError& e) {
        e.Prepend(key);
        throw;
    }
}

template <class T>
std::vector<T> List(const Json& j, std::string_view key) {
    const Json& value = Field(j, key);
    if (!value.is_array()) throw AssetFieldError(std::string(key), "expected a list");
    std::vector<T> out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        try {
            out.push_back(value[i].get<T>());
        } catch (AssetFieldError& e) {
            e.Prepend(std::string(key) + "[" + std::to_string(i) + "]");
            throw;
        }
    }
    return out;
}

}  // namespace AssetRead
