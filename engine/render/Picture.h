#pragma once
// A picture decoded at run time from bytes the game got elsewhere (a
// download), as 8-bit RGBA pixels, top row first. Decoding uses libpng on
// the bytes in memory and refuses, before it allocates the pixels, any
// picture past the caps, so a damaged or hostile file cannot make the game
// allocate much. Pure functions of their input: any thread.
//
// To show one, put it into the sprite catalog under a name
// (SpriteCatalog::PutPicture); images then use that name as their sprite.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PictureCaps {
    int maxSide = 4096;               // pixels on either side
    int64_t maxPixels = 4096 * 2048;  // width times height
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    // The PNG in `bytes`, or nullopt (with the reason in `error` when given)
    // when it does not decode or exceeds the caps.
    static std::optional<Picture> DecodePng(std::string_view bytes, const PictureCaps& caps = {},
                                            std::string* error = nullptr);
};

}  // namespace engine
