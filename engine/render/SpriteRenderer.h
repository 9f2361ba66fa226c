#pragma once
// A sprite in the world: a picture by name, tinted by a colour, optionally
// mirrored, centred on its pivot at the object's position and turned and
// scaled with its transform. Its size is the picture's native size (pixels /
// 100 world units) unless `SetSize` gives one. An empty sprite name draws
// nothing; a name whose picture is missing draws a placeholder of one world
// unit (or the set size), never nothing.
#include <string>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct SpriteInfo;

class SpriteRenderer : public Renderer {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) {
        sprite_ = std::move(name);
        info_ = nullptr;
    }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Sets only the colour's alpha.
    void SetAlpha(float a) { color_.a = a; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }
    // World size before the transform's scale; (0, 0) means the native size.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

    void Collect(DrawContext& context) override;

private:
    std::string sprite_;
    // The catalog's answer for `sprite_`, kept until the sprite changes
    // (catalog answers keep their address, SpriteCatalog.h).
    const SpriteInfo* info_ = nullptr;
    const SpriteCatalog* infoFrom_ = nullptr;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    Vec2 size_{};
};

}  // namespace engine
