/*
 * Compares the aspects of sprite and rectangle once, at the first frame, and multiplies the local
 * scale by the resulting factor.
 */
#include "framework/ui/ImageAutoFit.h"

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Divides the larger aspect by the smaller: 2 and 0.5 give 4 in either order. Both must be above
// zero.
float ImageAutoFit::CoverFactor(float spriteAspect, float rectAspect) {
    return rectAspect >= spriteAspect ? rectAspect / spriteAspect : spriteAspect / rectAspect;
}

void ImageAutoFit::OnFirstFrame() {
    const engine::Image* image = GetComponent<engine::Image>();
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (image && rect) {
        const engine::Vec2 sprite = image->spriteSize();
        const engine::Vec2 size = rect->size();
        // A zero side has no aspect; scaling by infinity would hide the image.
        if (sprite.x > 0 && sprite.y > 0 && size.x > 0 && size.y > 0) {
            const float factor = CoverFactor(sprite.x / sprite.y, size.x / size.y);
            const engine::Vec3 s = transform().localScale();
            transform().SetLocalScale({s.x * factor, s.y * factor, s.z * factor});
        }
    }
    // Stands outside the checks, so the component goes even when nothing was scaled.
    if (AutoDestroy) gameObject().world().Destroy(this);
}
