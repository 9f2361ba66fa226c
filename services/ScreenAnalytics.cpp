/*
 * Reports a screen at once or a button on every click, depending on the mode set in data.
 * OnFirstFrame picks the path; in button mode it keeps the button and a listener id, and OnRemove
 * needs both to undo the subscription. Both paths test that the tracking manager exists before
 * using it, so without one nothing is sent.
 */
#include "services/ScreenAnalytics.h"

#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "services/TrackingManager.h"

using Brelvo::Analytics::AnalyticsParameters;
using Brelvo::Analytics::TrackingManager;

namespace {

// Templates in data name it with its three fields (enums by value).
const bool kRegistered = [] {
    engine::ComponentTypes::Register<ScreenAnalytics>("ScreenAnalytics")
        .Field("screenID", &ScreenAnalytics::screenID)
        .Field("buttonID", &ScreenAnalytics::buttonID)
        .Field("trackingType", &ScreenAnalytics::trackingType);
    return true;
}();

}  // namespace

void ScreenAnalytics::OnFirstFrame() {
    (void)kRegistered;
    if (trackingType == TrackingType::Screen) {
        if (TrackingManager::Exists())
            TrackingManager::Instance()->TrackEvent("screen_appear",
                                                    AnalyticsParameters{{"screenID", AnalyticID::Name(screenID)}});
        return;
    }
    button_ = GetComponent<engine::Button>();
    if (!button_) {
        engine::Log::Warning("ScreenAnalytics on '" + name() + "': Button mode without a Button on the object");
        return;
    }
    // The handler tests this Ref on each click, so a click that comes once the component is gone
    // does nothing.
    engine::Ref<ScreenAnalytics> self(this);
    listener_ = button_->onClick.AddListener([self] {
        if (self) self->SendFollow();
    });
}

void ScreenAnalytics::OnRemove() {
    // The id is still -1 in screen mode or when no Button was found, so there is nothing to
    // remove.
    if (button_ && listener_ >= 0) button_->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void ScreenAnalytics::SendFollow() const {
    if (!TrackingManager::Exists()) return;
    TrackingManager::Instance()->TrackEvent("screen_follow",
                                            AnalyticsParameters{{AnalyticID::Name(screenID), AnalyticID::Name(buttonID)}});
}
