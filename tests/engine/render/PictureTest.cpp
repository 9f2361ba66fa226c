// Pictures decoded at run time: a PNG within the caps decodes to its pixels,
// anything else (not a PNG, cut short, past a cap) is refused before the
// pixels are allocated; a decoded picture put into the sprite catalog is a
// found sprite of its own size.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/Sprites.h"

namespace {

std::string MakePng(int w, int h, uint8_t value) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, value);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

TEST(PictureTest, DecodesWithinTheCapsAndRefusesTheRest) {
    const engine::PictureCaps caps{16, 100};
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"within the caps", MakePng(16, 4, 77), true},
        {"a side past the cap", MakePng(17, 1, 77), false},
        {"too many pixels", MakePng(11, 10, 77), false},
        {"empty", "", false},
        {"not a PNG", "GIF89a not a png at all", false},
        {"cut short", MakePng(16, 4, 77).substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto picture = engine::Picture::DecodePng(c.bytes, caps, &why);
        ASSERT_EQ(picture.has_value(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(picture->width, 16);
            EXPECT_EQ(picture->height, 4);
            ASSERT_EQ(picture->rgba.size(), 16u * 4 * 4);
            EXPECT_EQ(picture->rgba[5], 77);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PictureTest, APictureInTheCatalogIsAFoundSpriteOfItsSize) {
    engine::SpriteCatalog catalog(std::filesystem::path("/nonexistent-sprites"));
    EXPECT_FALSE(catalog.Find("promo/1").found);
    auto picture = std::make_shared<const engine::Picture>(*engine::Picture::DecodePng(MakePng(30, 20, 1)));
    catalog.PutPicture("promo/1", picture);
    const engine::SpriteInfo& info = catalog.Find("promo/1");
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.pixelWidth, 30);
    EXPECT_EQ(info.pixelHeight, 20);
    EXPECT_EQ(info.picture, picture);
    EXPECT_EQ(engine::Sprites::Size("promo/1"), (engine::Vec2{30, 20}));
    catalog.Reload();  // a run-time picture has no file, and stays
    EXPECT_TRUE(catalog.Find("promo/1").found);
    catalog.PutPicture("promo/1", nullptr);
    EXPECT_FALSE(catalog.Find("promo/1").found);
    engine::Sprites::Clear();
}

}  // namespace
