/*
 * Converts between PNG files and tightly packed RGBA buffers through libpng's simplified API,
 * where one png_image struct carries size, format and error text from step to step. Reading has
 * two stages, header then pixels, so the size is checked before the pixel buffer is allocated.
 * Failures come back as the return value, with the reason stored only if the caller passed
 * `error`.
 */
#include "engine/desktop/PngImage.h"

#include <png.h>

namespace engine::desktop {

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        if (error) *error = image.message;
        return std::nullopt;
    }
    // Only the header is read so far. Leaving here skips the finishing call that would release
    // libpng's state, hence the explicit free.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        if (error) *error = "picture size out of range";
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The byte count depends on the format set above: 100 by 50 in RGBA takes 20000 bytes.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& picture, std::string* error) {
    // libpng gets a bare pointer without a length, so a short buffer would be read past its end.
    // Widening to size_t first keeps the product from overflowing int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        if (error) *error = "bad picture";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        return false;
    }
    return true;
}

}  // namespace engine::desktop
