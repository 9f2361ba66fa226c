#pragma once
// A picture on a UI rectangle: a sprite by name (Sprites.h), tinted by the
// graphic's colour.
//
// Filled images show part of the picture: `fillAmount` (0..1, clamped) of
// it, by `fillMethod`. Horizontal fills grow from the left edge (origin 0)
// or the right (origin 1); vertical ones from the bottom (origin 0) or the
// top (origin 1); `FilledRect` gives the part shown. Radial fills keep their
// settings for the drawing backend (origin = starting edge, clockwise flag).
//
// `preserveAspect` draws the picture at its own proportions, centred in the
// rectangle (`DrawnRect`).
#include <string>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    bool hasSprite() const { return !sprite_.empty(); }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // The sprite's pixel size (the default size without a known sprite).
    Vec2 spriteSize() const;
    // Sizes the rectangle to the sprite's pixel size; stretched anchors are
    // first collapsed onto the lower-left anchor, so the size is exact.
    void SetNativeSize();

    // The part of the rectangle (local space) that shows: the whole of it,
    // or for a filled horizontal or vertical image the filled part.
    Rect FilledRect() const;
    // The rectangle the picture is drawn in (preserveAspect fits it inside).
    Rect DrawnRect() const;

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace engine
