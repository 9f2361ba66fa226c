#include "engine/Preferences.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Preferences are a few hundred bytes; a file far larger is not ours.
constexpr uint64_t kMaxFileBytes = 16 * 1024 * 1024;

template <typename T, typename Map>
T Get(const Map& values, std::string_view key, T def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

bool FitsInt(const json& v) {
    constexpr auto kMax = std::numeric_limits<int>::max();
    constexpr auto kMin = std::numeric_limits<int>::min();
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(kMax);
    const auto i = v.get<int64_t>();
    return i >= kMin && i <= kMax;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    const std::string path = file_.string();
    if (!Files::Exists(path)) return;  // first start

    // The first save would write over a file that could not be read; it is
    // kept aside instead, so a hand edit gone wrong can still be mended.
    auto keepAside = [&path](const std::string& problem) {
        std::string side;
        if (const FileResult kept = Files::MoveAside(path, &side); kept)
            Log::Warning(fmt::format("Preferences: {}; starting with no preferences, the file kept as {}", problem,
                                     std::filesystem::path(side).filename().string()));
        else
            Log::Warning(fmt::format("Preferences: {}; starting with no preferences ({})", problem, kept.error));
    };
    std::string error;
    const auto text = Files::ReadAll(path, &error, kMaxFileBytes);
    if (!text) {
        keepAside(error);
        return;
    }
    const json root = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        keepAside(fmt::format("{} is damaged", path));
        return;
    }
    // The JSON number form keeps the kind: 5 reads back as an int, 5.0 as a float.
    for (const auto& [key, v] : root.items()) {
        if (v.is_number_integer() && FitsInt(v))
            values_.emplace(key, v.get<int>());
        else if (v.is_number_float())
            values_.emplace(key, static_cast<float>(v.get<double>()));
        else if (v.is_string())
            values_.emplace(key, v.get<std::string>());
        else
            Log::Warning(fmt::format("Preferences: \"{}\" in {} holds no int, float or text; dropped", key, path));
    }
}

Preferences::~Preferences() {
    if (dirty_) Save();
}

int Preferences::GetInt(std::string_view key, int def) const { return Get<int>(values_, key, def); }

float Preferences::GetFloat(std::string_view key, float def) const { return Get<float>(values_, key, def); }

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void Preferences::SetInt(std::string_view key, int v) {
    values_.insert_or_assign(std::string(key), v);
    dirty_ = true;
}

void Preferences::SetFloat(std::string_view key, float v) {
    values_.insert_or_assign(std::string(key), v);
    dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view v) {
    values_.insert_or_assign(std::string(key), std::string(v));
    dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    if (!dirty_) return true;
    json root = json::object();
    for (const auto& [key, value] : values_) std::visit([&](const auto& v) { root[key] = v; }, value);
    // Bytes that are not UTF-8 become U+FFFD rather than failing the save.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace);
    if (const FileResult written = Files::WriteAtomic(file_.string(), text); !written) {
        Log::Error(fmt::format("Preferences: could not save: {}", written.error));
        return false;  // still dirty: the next Save or the destructor tries again
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
