#pragma once
// The app-open ad service: full-screen ads shown when the application starts
// or comes back to the foreground. The game starts the service once, loads
// one ad per unit id request and shows a loaded ad once.
//
// Every answer and every event of a shown ad reaches its handler on the main
// thread, at the queue point of a frame, never inside the call that caused
// it (a load's answer, a show's events). Latencies and an ad's length run on
// real time, so an ad plays out while the game's time scale is 0. Handlers
// may call back into the service (a closed handler that loads the next ad).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ScriptedTimeline.h"

namespace engine::services {

// Handlers of one loaded ad's events; an empty one is skipped.
struct AppOpenAdEvents {
    std::function<void()> opened;
    // Revenue of the impression in millionths of `currency`.
    std::function<void(int64_t valueMicros, const std::string& currency)> paid;
    std::function<void()> clicked;
    std::function<void()> closed;
    std::function<void(const std::string& message)> failedToShow;
};

// A loaded app-open ad. It shows once: a second show fails to show.
class IAppOpenAd {
public:
    virtual ~IAppOpenAd() = default;
    // Replaces the handlers; events already due go to the new ones.
    virtual void SetEvents(AppOpenAdEvents events) = 0;
    virtual void Show() = 0;
    virtual const std::string& unitId() const = 0;
};

// What a load asks for beyond the unit id.
struct AppOpenRequest {
    // False: the user did not agree to personalised ads.
    bool personalised = true;
};

// A load's answer: the ad, or the error's message.
struct AppOpenLoadResult {
    std::shared_ptr<IAppOpenAd> ad;
    std::string error;
};

class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;
    // Starts the service; `started` follows once. A second start only adds
    // its handler to the same start.
    virtual void Start(std::function<void()> started) = 0;
    // Loads one ad of the unit; `done` answers once. Before the start has
    // completed the load fails ("not started").
    virtual void Load(const std::string& unitId, const AppOpenRequest& request,
                      std::function<void(AppOpenLoadResult)> done) = 0;
};

// How one requested load ends, after `latency` seconds of real time.
struct AppOpenLoadScript {
    bool succeeds = true;
    double latency = 0;
    std::string error = "No fill";
};

// How one shown ad plays out. `opens` false: the show fails with `error`.
// Otherwise it opens at once, is paid `paidMicros` (when set) right after,
// is clicked `clicks` times halfway through and closes `length` seconds of
// real time later.
struct AppOpenShowScript {
    bool opens = true;
    double length = 3;
    int clicks = 0;
    std::optional<int64_t> paidMicros = std::nullopt;
    std::string currency = "USD";
    std::string error = "Ad failed to present";
};

// Headless form. Without a script: the start completes at the next queue
// point, every load fails with "No fill" (a desktop has no ads to show), and
// every ad opens and plays 3 s. Scripts are used in the order given, one per
// load or show; the defaults follow them.
class SimulatedAppOpenAds : public IAppOpenAds {
public:
    void Start(std::function<void()> started) override;
    void Load(const std::string& unitId, const AppOpenRequest& request,
              std::function<void(AppOpenLoadResult)> done) override;

    // Scripts.
    void SetStartLatency(double seconds) { startLatency_ = seconds; }
    void ScriptLoad(AppOpenLoadScript s) { loads_.push_back(std::move(s)); }
    void ScriptShow(AppOpenShowScript s) { shows_.push_back(std::move(s)); }
    void SetDefaultLoad(AppOpenLoadScript s) { defaultLoad_ = std::move(s); }
    void SetDefaultShow(AppOpenShowScript s) { defaultShow_ = std::move(s); }

    // What the game did.
    bool started() const { return started_; }
    int starts() const { return starts_; }
    // Unit ids of every load asked for, in order.
    const std::vector<std::string>& loads() const { return loadIds_; }
    // Real times of those loads.
    const std::vector<double>& loadTimes() const { return loadTimes_; }
    std::optional<AppOpenRequest> lastRequest() const { return lastRequest_; }
    int shows() const { return shows_count_; }
    // An ad is on screen (opened, not yet closed).
    bool showing() const { return showing_; }

    // Frame start: hands the answers and events that are due to the
    // main-thread queue.
    void BeginFrame() { timeline_.BeginFrame(); }

private:
    class Ad;
    void At(double time, std::function<void()> action) { timeline_.At(time, std::move(action)); }
    double Now() const { return ScriptedTimeline::Now(); }
    void Play(const std::shared_ptr<Ad>& ad);

    ScriptedTimeline timeline_;

    double startLatency_ = 0;
    std::deque<AppOpenLoadScript> loads_;
    std::deque<AppOpenShowScript> shows_;
    AppOpenLoadScript defaultLoad_{false, 0, "No fill"};
    AppOpenShowScript defaultShow_;

    bool startRequested_ = false;
    bool started_ = false;
    int starts_ = 0;
    std::vector<std::function<void()>> startedHandlers_;
    std::vector<std::string> loadIds_;
    std::vector<double> loadTimes_;
    std::optional<AppOpenRequest> lastRequest_;
    int shows_count_ = 0;
    bool showing_ = false;
};

}  // namespace engine::services
