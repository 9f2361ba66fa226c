#pragma once
// The analytics-service backend: events with parameters typed as text,
// double or 64-bit integer, sent once the service application is started
// (nothing before, and nothing when its start-up failed).
#include <memory>
#include <string>

#include "services/IAnalytic.h"

namespace Brelvo::Analytics {

class FirebaseAnalytics : public IAnalytic, public std::enable_shared_from_this<FirebaseAnalytics> {
public:
    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // Waits for the service application, then enables collection, sets
    // InitSuccess and logs "FirebaseAnalytics Inited". Made through
    // std::make_shared (the wait holds it weakly).
    void Init(const std::vector<std::string>& args) override;
    // Logs "FirebaseAnalytics: " + name and sends the event without parameters.
    void TrackEvent(std::string_view eventName) override;
    // Logs "FirebaseAnalytics: {name}- Parameters: {param}--{value}" per
    // parameter, then sends the event with all of them.
    void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
    void ApplicationOnPause(bool) override {}

    std::string mUDID;  // read by nothing

private:
    bool initSuccess_ = false;
};

}  // namespace Brelvo::Analytics
