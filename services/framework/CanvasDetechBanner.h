#pragma once
// Makes room for the bottom advertising banner: while a banner shows, a UI
// rectangle moves to another anchored position (`useForAnchor`) or is
// inset by `bottom` from below and `top` from above; without a banner it
// goes back. It also keeps the shared flag `isShowBanner`, which the ad
// services set as well.
//
// Follows the banner while enabled: at every enable it applies the
// facade's `API::IsBannerShowing` at once, then every `BannerShowing` post
// (parameter: a std::vector<bool> holding the one flag) while enabled.
#include <any>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"

namespace engine {
class RectTransform;
}

class CanvasDetechBanner : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    // Insets while the banner shows (canvas units).
    float top = 0;
    float bottom = 0;
    engine::Vec2 anchorPosBanner{};
    engine::Vec2 anchorPosNormal{};
    // true: move the rectangle between the two anchored positions; false: inset it.
    bool useForAnchor = false;

    // Whether a banner shows, as last set here or by the ad services. Starts
    // false with each run.
    static inline engine::services::RunScoped<bool> isShowBanner{false};

    void OnShow() override;
    void OnHide() override;

    // Sets `isShowBanner` and lays the rectangle out for the banner state at
    // once: showing, the anchored position `anchorPosBanner` or the offsets
    // (0, bottom) and (0, -top); hidden, `anchorPosNormal` or both offsets 0.
    // Without a rectangle only the flag changes.
    void CheckBanner(bool isShow);

private:
    // The bus listener. A parameter that is not a one-flag std::vector<bool>
    // is ignored with a warning (the listener stays registered).
    void OnBannerShowing(engine::Component* sender, const std::any& param);
};
