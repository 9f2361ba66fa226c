#pragma once
// Configuration assets: JSON files by name under the assets folder
// ("<folder>/<name>.json"), parsed once and cached. Every failure (missing
// file, malformed JSON, a field missing or of the wrong type when read into
// a record) logs an error naming the asset and gives nullopt, never a crash.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

class Assets {
public:
    explicit Assets(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    bool Exists(std::string_view name) const;
    std::optional<nlohmann::json> LoadJson(std::string_view name);

    // Reads the asset into a record through its from_json.
    template <class T>
    std::optional<T> Load(std::string_view name) {
        auto json = LoadJson(name);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const std::exception& e) {
            Log::Error("Asset '" + std::string(name) + "': " + e.what());
            return std::nullopt;
        }
    }

    // An in-memory asset that overrides the file (tests, generated data).
    void Put(std::string name, nlohmann::json value) { cache_[std::move(name)] = std::move(value); }
    void ClearCache() { cache_.clear(); }

private:
    std::filesystem::path folder_;
    std::map<std::string, nlohmann::json, std::less<>> cache_;
};

}  // namespace engine
