#pragma once
// The attribution-service backend: an event is one attribution event whose
// token is the event's name. Parameters are not sent.
#include <string>

#include "services/IAnalytic.h"

class AdjustAnalytics : public IAnalytic {
public:
    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // Starts the attribution service with the app token `args[0]`
    // (production, logging suppressed, no background sending, no event
    // buffering, deferred deep links launched).
    void Init(const std::vector<std::string>& args) override;
    // Sends the attribution event and logs "AdjustAnalytics: " + the name,
    // masked when it is one of the settings' event tokens. An empty token is
    // not sent (a warning).
    void TrackEvent(std::string_view eventName) override;
    void TrackEvent(std::string_view, const Brelvo::Analytics::AnalyticsParameters&) override {}
    void ApplicationOnPause(bool) override {}

    std::string mUDID;  // read by nothing

private:
    bool initSuccess_ = false;
};
