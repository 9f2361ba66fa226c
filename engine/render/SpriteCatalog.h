#pragma once
// Pictures of sprites by name. A sprite named "ui/coin" is the PNG file
// "<assets>/sprites/ui/coin.png". Only the file's header is read here (its
// pixel size), so the headless build knows every sprite's size without
// decoding a picture; the desktop backend decodes the pixels itself.
//
// Size in the world: pixels / pixelsPerUnit (100), pivot at the centre. A
// sprite whose file is missing or unreadable is still a sprite: `found` is
// false, it takes the size the UI's sprite table (ui/Sprites.h) gives its
// name (100 x 100 pixels, one world unit, unless registered) and the
// backend draws a placeholder with its name, never nothing.
//
// `RegisterAll` reads the header of every PNG under the folder and enters
// its size in the UI's sprite table, so images know their native size
// before anything is drawn.
//
// Answers are cached per name; `Reload` reads them again (after new files
// were written). An answer, and its `name`, stays at the same address for
// the catalog's life (the draw list keeps views of the names). Names holding ".." or starting with '/' never leave the folder:
// they count as missing.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Math.h"
#include "engine/render/Picture.h"

namespace engine {

struct SpriteInfo {
    std::string name;
    bool found = false;          // the picture exists and its header reads
    std::filesystem::path file;  // where it is (or would be)
    int pixelWidth = 0;
    int pixelHeight = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    // A picture put in at run time (PutPicture) instead of a file.
    std::shared_ptr<const Picture> picture;
    // Native size in world units.
    Vec2 size() const {
        return {static_cast<float>(pixelWidth) / pixelsPerUnit, static_cast<float>(pixelHeight) / pixelsPerUnit};
    }
};

class SpriteCatalog {
public:
    static constexpr float kPixelsPerUnit = 100;

    // `folder` is the sprites folder ("<assets>/sprites").
    explicit SpriteCatalog(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    // The sprite of that name (an empty name gives a missing sprite).
    const SpriteInfo& Find(std::string_view name);
    void Reload();
    // Reads every picture's size and registers it with the sprite table;
    // returns how many pictures there are.
    int RegisterAll();
    // Main thread: a picture decoded at run time (a download) becomes the
    // sprite `name`, found and of the picture's size, and its size enters the
    // sprite table. Null takes it out again (the name falls back to its file).
    // The drawing backend caches a texture per name: give a new picture a
    // new name rather than replacing one already drawn.
    void PutPicture(std::string name, std::shared_ptr<const Picture> picture);

    // Width and height from a PNG file's header; empty when the file is
    // missing or is not a PNG.
    static std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file);

private:
    void Fill(SpriteInfo& info) const;

    std::filesystem::path folder_;
    std::map<std::string, SpriteInfo, std::less<>> cache_;
};

}  // namespace engine
