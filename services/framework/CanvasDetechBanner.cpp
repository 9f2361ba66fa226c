/*
 * Lays one rectangle out from a single boolean. CheckBanner does the work, and the boolean reaches
 * it from OnShow, from the BannerShowing listener, or through the operation registered by name.
 */
#include "services/framework/CanvasDetechBanner.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"

namespace {

// The constant exists for its initializer, which registers the operation during static
// initialization.
const bool kRegistered = [] {
    engine::Operations::Register<CanvasDetechBanner>("CheckBanner", &CanvasDetechBanner::CheckBanner);
    return true;
}();

}  // namespace

void CanvasDetechBanner::OnShow() {
    EventDispatcherExtension::RegisterListener(this, EventID::BannerShowing,
                                               EventCallback(this, &CanvasDetechBanner::OnBannerShowing));
    // Posts made while this was not listening never arrived, so the current state is read here.
    CheckBanner(API::IsBannerShowing);
}

void CanvasDetechBanner::OnHide() {
    EventDispatcherExtension::RemoveListener(this, EventID::BannerShowing,
                                             EventCallback(this, &CanvasDetechBanner::OnBannerShowing));
}

void CanvasDetechBanner::OnBannerShowing(engine::Component*, const std::any& param) {
    // A throwing listener would be dropped from the bus, and the layout
    // would stop following the banner for good: check instead.
    const auto* flags = std::any_cast<std::vector<bool>>(&param);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing; the empty
    // check keeps front() valid.
    if (!flags || flags->empty()) {
        engine::Log::Warning("CanvasDetechBanner: BannerShowing without its flag, ignored");
        return;
    }
    CheckBanner(flags->front());
}

void CanvasDetechBanner::CheckBanner(bool isShow) {
    isShowBanner = isShow;
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    if (useForAnchor) {
        rect->SetAnchoredPosition(isShow ? anchorPosBanner : anchorPosNormal);
    } else if (isShow) {
        rect->SetOffsetMin({0, bottom});
        // Offsets count upwards, so the top inset is negated: top = 20 puts the upper edge 20
        // units lower.
        rect->SetOffsetMax({0, -top});
    } else {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}
