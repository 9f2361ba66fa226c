/*
 * Answers sprite lookups by name from a cache, so a PNG's header is read when an entry is filled
 * and not at each draw. Find, PutPicture and RegisterAll create entries, and Fill works out their
 * contents: a picture in memory wins, then a file in the folder, then the size known to Sprites.
 * Nothing here removes an entry; Reload refills them in place.
 */
#include "engine/render/SpriteCatalog.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/ui/Sprites.h"

namespace engine {
namespace {

// PNG stores its numbers high byte first: 00 00 01 00 reads as 256. Each byte is widened before
// the shift so that a high top byte cannot reach a signed int's sign bit.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool SafeName(std::string_view name) {
    // A leading slash matters because joining paths with an absolute right side discards the
    // folder.
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // Matches two dots anywhere, so a name such as "a..b" is refused too.
    return name.find("..") == std::string_view::npos;
}

}  // namespace

SpriteCatalog::SpriteCatalog(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::pair<int, int>> SpriteCatalog::ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails here and counts as having no size.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < kSignature.size(); ++i)
        if (head[i] != kSignature[i]) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    const uint32_t w = BigEndian(&head[16]);
    const uint32_t h = BigEndian(&head[20]);
    // Sides of 1 to 65536 pass, which also keeps the casts to int below in range.
    if (w == 0 || h == 0 || w > (1u << 16) || h > (1u << 16)) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

const SpriteInfo& SpriteCatalog::Find(std::string_view name) {
    // Misses are cached as well: a name without a file stays not found, with no new disk access,
    // until its entry is filled again.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    SpriteInfo info;
    info.name = std::string(name);
    Fill(info);
    return cache_.emplace(std::string(name), std::move(info)).first->second;
}

void SpriteCatalog::Reload() {
    for (auto& entry : cache_) Fill(entry.second);
}

// Everything but the name, which stays put: the draw list holds views of it.
void SpriteCatalog::Fill(SpriteInfo& info) const {
    const std::string_view name = info.name;
    if (info.picture) {
        info.found = true;
        info.file.clear();
        info.pixelsPerUnit = kPixelsPerUnit;
        info.pixelWidth = info.picture->width;
        info.pixelHeight = info.picture->height;
        return;
    }
    info.found = false;
    info.file.clear();
    info.pixelsPerUnit = kPixelsPerUnit;
    // The fallback size goes in first and is replaced only when a header can be read, so a missing
    // sprite still has the size Sprites gives for it.
    const Vec2 fallback = Sprites::Size(name);
    info.pixelWidth = static_cast<int>(fallback.x);
    info.pixelHeight = static_cast<int>(fallback.y);
    if (SafeName(name)) {
        std::string file(name);
        // "ui/star" and "ui/star.png" reach the same file, though each name has its own cache
        // entry.
        if (!file.ends_with(".png")) file += ".png";
        info.file = folder_ / file;
        if (auto size = ReadPngSize(info.file)) {
            info.found = true;
            info.pixelWidth = size->first;
            info.pixelHeight = size->second;
        }
    }
}

void SpriteCatalog::PutPicture(std::string name, std::shared_ptr<const Picture> picture) {
    SpriteInfo& info = cache_[name];
    // Only a new entry has an empty name; an existing one keeps its string, since views may point
    // into it.
    if (info.name.empty()) info.name = name;
    // A null picture takes the one in memory away, and Fill then falls back to the file or the
    // known size.
    info.picture = std::move(picture);
    if (info.picture)
        Sprites::Register(name, Vec2{static_cast<float>(info.picture->width), static_cast<float>(info.picture->height)});
    Fill(info);
}

int SpriteCatalog::RegisterAll() {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return 0;
    int count = 0;
    // The error_code forms end the walk on a failure instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        // The generic form uses forward slashes on every platform, so ui/star.png under the folder
        // becomes "ui/star" everywhere.
        std::string name = std::filesystem::relative(it->path(), folder_, ec).generic_string();
        if (ec) continue;
        name.resize(name.size() - 4);  // without ".png"
        SpriteInfo& info = cache_[name];
        if (info.name.empty()) info.name = name;
        Fill(info);
        // A .png whose header cannot be read stays cached as not found, but is neither registered
        // nor counted.
        if (!info.found) continue;
        Sprites::Register(name, Vec2{static_cast<float>(info.pixelWidth), static_cast<float>(info.pixelHeight)});
        ++count;
    }
    return count;
}

}  // namespace engine
