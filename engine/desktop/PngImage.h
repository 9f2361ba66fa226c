#pragma once
// PNG pictures as 8-bit RGBA pixels, read and written with libpng (the
// listed SDL libraries decode no PNG). Top row first, 4 bytes a pixel.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::desktop {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// Pictures larger than this on either side are refused (a damaged or hostile
// file must not make the game allocate gigabytes).
inline constexpr int kMaxPictureSide = 8192;

// The picture, or empty (with the reason in `error` when given).
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);
// Writes the picture; false (with the reason) on failure.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);

}  // namespace engine::desktop
