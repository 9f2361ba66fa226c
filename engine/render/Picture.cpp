/*
 * Decodes a PNG from memory through libpng's simplified API in two stages: the header is read and
 * checked against the caps, then the pixels are read into a buffer sized from it.
 */
#include "engine/render/Picture.h"

#include <png.h>

namespace engine {

std::optional<Picture> Picture::DecodePng(std::string_view bytes, const PictureCaps& caps, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Picture> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no bytes");
    // libpng needs the struct zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return fail(image.message);
    // The header alone gives the size: refuse before anything is allocated.
    const int64_t w = image.width;
    const int64_t h = image.height;
    // The product is 64-bit. By default 4096x4096 passes the side test but fails on pixels,
    // 16777216 against 8388608.
    if (w <= 0 || h <= 0 || w > caps.maxSide || h > caps.maxSide || w * h > caps.maxPixels) {
        png_image_free(&image);
        return fail("picture size out of range (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    }
    // Must come before PNG_IMAGE_SIZE, which works out the byte count from the format.
    image.format = PNG_FORMAT_RGBA;
    Picture out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail(std::move(why));
    }
    return out;
}

}  // namespace engine
