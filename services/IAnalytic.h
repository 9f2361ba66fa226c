/*
 * Abstract interface without state of its own: an implementation supplies the init flag, which
 * callers can set as well as read, and accepts events with or without a parameter set.
 */
#pragma once
// One analytics backend of the fan-out (TrackingManager). Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "services/TrackingManager.h"

class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(std::string_view eventName) = 0;
    virtual void TrackEvent(std::string_view eventName, const Brelvo::Analytics::AnalyticsParameters& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};
