#pragma once
// Configuration assets: JSON files by name under the assets folder
// ("<folder>/<name>.json"), parsed once and cached. Every failure (missing
// file, malformed JSON, a field missing or of the wrong type when read into
// a record) logs an error naming the asset and gives none, never a crash.
//
// A parsed asset is shared between the cache and its readers, never copied:
// copying a JSON tree recurses once per level, and a copy per read costs
// time for nothing. What a file may hold is bounded, so a damaged or hostile
// file is an error line instead of a crash or an exhausted memory:
// - at most kMaxAssetBytes bytes (real assets are tens of kilobytes);
// - nesting at most kMaxJsonDepth arrays and objects deep (real assets are
//   a handful of levels; every later walk of a tree recurses per level);
// - a name stays inside the assets folder: one that climbs out of it
//   ("../x") or is an absolute path is refused.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

inline constexpr std::size_t kMaxAssetBytes = 64u << 20;  // 64 MiB
inline constexpr int kMaxJsonDepth = 256;

// Thrown by ParseJsonCapped for text nested deeper than its limit.
struct JsonTooDeep : std::runtime_error {
    explicit JsonTooDeep(int limit)
        : std::runtime_error("nested deeper than " + std::to_string(limit) + " levels") {}
};

// Parses `text` as nlohmann's JSON type `Json` (json or ordered_json),
// refusing arrays and objects nested deeper than `maxDepth` (a top-level
// object is depth 1). Throws the library's parse_error for malformed text
// and JsonTooDeep for text too deep; the parse itself never recurses.
template <class Json>
Json ParseJsonCapped(std::string_view text, int maxDepth = kMaxJsonDepth) {
    typename Json::parser_callback_t limit = [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
        // `depth` counts the containers around the one that starts.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw JsonTooDeep(maxDepth);
        return true;
    };
    return Json::parse(text, limit);
}

// A parsed asset as the cache holds it; tests as none when the asset could
// not be read. Reading through it copies nothing.
class JsonAsset {
public:
    JsonAsset() = default;
    explicit JsonAsset(std::shared_ptr<const nlohmann::json> json) : json_(std::move(json)) {}

    bool has_value() const { return json_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const nlohmann::json& operator*() const { return *json_; }
    const nlohmann::json* operator->() const { return json_.get(); }
    const std::shared_ptr<const nlohmann::json>& shared() const { return json_; }

private:
    std::shared_ptr<const nlohmann::json> json_;
};

class Assets {
public:
    explicit Assets(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // False too for a name outside the folder.
    bool Exists(std::string_view name) const;
    JsonAsset LoadJson(std::string_view name);

    // Reads the asset into a record through its from_json.
    template <class T>
    std::optional<T> Load(std::string_view name) {
        JsonAsset json = LoadJson(name);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const std::exception& e) {
            Log::Error("Asset '" + std::string(name) + "': " + e.what());
            return std::nullopt;
        }
    }

    // An in-memory asset that overrides the file (tests, generated data).
    void Put(std::string name, nlohmann::json value) {
        cache_[std::move(name)] = std::make_shared<const nlohmann::json>(std::move(value));
    }
    void ClearCache() { cache_.clear(); }

private:
    // The file of `name`, or empty when the name leaves the folder.
    std::filesystem::path PathOf(std::string_view name) const;

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> cache_;
};

}  // namespace engine
