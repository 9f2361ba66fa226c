#include "engine/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

bool Assets::Exists(std::string_view name) const {
    if (cache_.count(name)) return true;
    std::error_code ec;
    return std::filesystem::exists(folder_ / (std::string(name) + ".json"), ec);
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto path = folder_ / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Asset '" + std::string(name) + "': file not found (" + path.string() + ")");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto json = nlohmann::json::parse(text.str());
        cache_.emplace(std::string(name), json);
        return json;
    } catch (const std::exception& e) {
        Log::Error("Asset '" + std::string(name) + "': malformed JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
