#pragma once
// An analytics backend that keeps every event it is sent, with its
// parameters, for tests that check what the game reports.
#include <string>
#include <string_view>
#include <vector>

#include "services/IAnalytic.h"
#include "services/TrackingManager.h"

namespace testsupport {

class RecordingAnalytics : public IAnalytic {
public:
    struct Event {
        std::string name;
        Brelvo::Analytics::AnalyticsParameters parameters;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;

    // The events of one name, in the order sent.
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    bool InitSuccess() const override { return true; }
    void SetInitSuccess(bool) override {}
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void TrackEvent(std::string_view name, const Brelvo::Analytics::AnalyticsParameters& p) override {
        events.push_back({std::string(name), p});
    }
    void ApplicationOnPause(bool) override {}
};

}  // namespace testsupport
