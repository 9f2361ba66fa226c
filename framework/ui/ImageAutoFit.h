#pragma once
// Scales an image once so that its picture covers its rectangle whatever
// the picture's proportions: the local scale grows by the ratio of the
// rectangle's aspect to the sprite's (or the inverse), always by at least 1.
// Runs at the first frame (so the layout and the sprite are in place), then
// removes itself when `AutoDestroy`.
#include "engine/Component.h"

class ImageAutoFit : public engine::Component {
public:
    bool AutoDestroy = true;

    // Without an image, or with a sprite or rectangle of zero width or
    // height (no aspect to fit), the scale is left as it is.
    void OnFirstFrame() override;

    // The factor the scale is multiplied by, for the two aspects (width / height).
    static float CoverFactor(float spriteAspect, float rectAspect);
};
