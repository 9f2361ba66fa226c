/*
 * Turns each request into actions on a real-time timeline: Start, Load and an ad's Show record the
 * call at once and queue their outcome for later. A load that succeeds makes an ad that refers
 * back to this service, and showing it comes back here to queue its events. The started flag, set
 * by the first start's queued action, decides whether a load can succeed, so a load made before
 * that action has run fails.
 */
#include "engine/services/AppOpenAds.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

// One loaded ad of the simulation; its events go through the simulation's
// schedule, so they come at a queue point like every other answer.
class SimulatedAppOpenAds::Ad : public IAppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(SimulatedAppOpenAds& owner, std::weak_ptr<bool> ownerAlive, std::string unitId)
        : owner_(owner), ownerAlive_(std::move(ownerAlive)), unitId_(std::move(unitId)) {}

    void SetEvents(AppOpenAdEvents events) override { events_ = std::move(events); }
    void Show() override {
        // The ad holds a plain reference to the service and may outlive it, so the alive flag is
        // tested before the reference is used; a show after that does nothing.
        if (auto a = ownerAlive_.lock(); !a || !*a) return;
        owner_.Play(shared_from_this());
    }
    const std::string& unitId() const override { return unitId_; }

    AppOpenAdEvents events_;
    bool used = false;

private:
    SimulatedAppOpenAds& owner_;
    std::weak_ptr<bool> ownerAlive_;
    std::string unitId_;
};

void SimulatedAppOpenAds::Start(std::function<void()> started) {
    ++starts_;
    if (started) startedHandlers_.push_back(std::move(started));
    if (started_) {
        // Already started: the new handler still hears it at a queue point.
        At(Now(), [this] {
            // The list is moved out first because a handler may call Start again, which appends to
            // the member while this loop runs. Two late starts in one frame share it: the first
            // action runs both handlers and the second finds none.
            auto handlers = std::move(startedHandlers_);
            startedHandlers_.clear();
            for (auto& h : handlers) h();
        });
        return;
    }
    if (startRequested_) return;
    startRequested_ = true;
    At(Now() + startLatency_, [this] {
        started_ = true;
        auto handlers = std::move(startedHandlers_);
        startedHandlers_.clear();
        for (auto& h : handlers) h();
    });
}

void SimulatedAppOpenAds::Load(const std::string& unitId, const AppOpenRequest& request,
                               std::function<void(AppOpenLoadResult)> done) {
    loadIds_.push_back(unitId);
    loadTimes_.push_back(Now());
    lastRequest_ = request;
    if (!started_) {
        At(Now(), [done = std::move(done)] {
            if (done) done({nullptr, "not started"});
        });
        return;
    }
    // The script is taken at the request, so scripts follow the order of the calls even when
    // latencies make the answers come in another order. A load refused above as not started uses
    // up no script.
    AppOpenLoadScript script = defaultLoad_;
    if (!loads_.empty()) {
        script = loads_.front();
        loads_.pop_front();
    }
    At(Now() + script.latency, [this, script, unitId, done = std::move(done)] {
        if (!done) return;
        if (!script.succeeds) {
            done({nullptr, script.error});
            return;
        }
        done({std::make_shared<Ad>(*this, timeline_.alive(), unitId), ""});
    });
}

void SimulatedAppOpenAds::Play(const std::shared_ptr<Ad>& ad) {
    ++shows_count_;
    AppOpenShowScript script = defaultShow_;
    if (!shows_.empty()) {
        script = shows_.front();
        shows_.pop_front();
    }
    const double now = Now();
    std::weak_ptr<Ad> weak = ad;
    // A refused show has already used up a script and been counted. The ad is marked as used only
    // further down, so one refused by its script can be shown again.
    if (ad->used || !script.opens) {
        const std::string message = ad->used ? std::string("The ad was already shown") : script.error;
        At(now, [weak, message] {
            if (auto a = weak.lock(); a && a->events_.failedToShow) a->events_.failedToShow(message);
        });
        return;
    }
    ad->used = true;
    // The ad keeps itself alive while it is on screen, as a real one does
    // when the game drops its reference at the close.
    std::shared_ptr<Ad> held = ad;
    // With a length of 3 and two clicks, opening and payment are queued for now, both clicks for
    // 1.5 s later and the close for 3 s later.
    At(now, [this, held] {
        showing_ = true;
        if (held->events_.opened) held->events_.opened();
    });
    if (script.paidMicros) {
        At(now, [held, micros = *script.paidMicros, currency = script.currency] {
            if (held->events_.paid) held->events_.paid(micros, currency);
        });
    }
    for (int i = 0; i < script.clicks; ++i) {
        At(now + script.length / 2, [held] {
            if (held->events_.clicked) held->events_.clicked();
        });
    }
    At(now + script.length, [this, held] {
        // Cleared before the handler runs, so a closed handler already sees that no ad is showing.
        showing_ = false;
        if (held->events_.closed) held->events_.closed();
    });
}

}  // namespace engine::services
