/*
 * Turns asset names into files and their text into shared, parsed JSON. Exists and LoadJson look
 * in cache_ before calling PathOf, so a value stored with Put wins over the file and needs no
 * valid path. Only successful parses are cached, so a failed name is tried again on the next call.
 */
#include "engine/Assets.h"

#include <fstream>

namespace engine {

namespace {

void Refuse(std::string_view name, const std::string& why) { Log::Error("Asset '" + std::string(name) + "': " + why); }

}  // namespace

std::filesystem::path Assets::PathOf(std::string_view name) const {
    // Normalising first lets "a/../b" pass as "b.json", while "a/../../b" becomes "../b.json" and
    // is refused below.
    const std::filesystem::path relative = std::filesystem::path(std::string(name) + ".json").lexically_normal();
    if (relative.empty() || relative.has_root_path() || relative.has_root_name()) return {};
    // After normalising, a name that climbs out starts with "..".
    if (*relative.begin() == "..") return {};
    return folder_ / relative;
}

bool Assets::Exists(std::string_view name) const {
    if (cache_.count(name)) return true;
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return false;
    // With an error code, a failed lookup gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

JsonAsset Assets::LoadJson(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return JsonAsset(it->second);
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) {
        Refuse(name, "outside the assets folder");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Refuse(name, "file not found (" + path.string() + ")");
        return {};
    }
    // Read in blocks up to one byte past the cap: the size a file claims is
    // not trusted (a device or a file still growing).
    std::string text;
    char block[1 << 16];
    // The byte count decides, not the stream state: a short last read sets the fail state but
    // still delivers bytes that must be appended.
    while (text.size() <= kMaxAssetBytes && in.read(block, sizeof block).gcount() > 0)
        text.append(block, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxAssetBytes) {
        Refuse(name, "larger than " + std::to_string(kMaxAssetBytes >> 20) + " MiB");
        return {};
    }
    // JsonTooDeep is also a std::exception, so its handler must stay first or excessive nesting
    // would be reported as malformed JSON.
    try {
        auto json = std::make_shared<const nlohmann::json>(ParseJsonCapped<nlohmann::json>(text));
        // The cache and the caller share one tree, so an asset already handed out survives
        // ClearCache.
        cache_.emplace(std::string(name), json);
        return JsonAsset(std::move(json));
    } catch (const JsonTooDeep& e) {
        Refuse(name, e.what());
    } catch (const std::exception& e) {
        Refuse(name, std::string("malformed JSON: ") + e.what());
    }
    return {};
}

}  // namespace engine
