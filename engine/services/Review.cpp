/*
 * Simulates the in-app review service and picks between it and an installed backend for each run.
 * Requests and launches are recorded at once, while their callbacks go through the main-thread
 * queue and so never run inside the call that asked.
 */
#include "engine/services/Review.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/services/Platform.h"

namespace engine::services {

namespace {

// The review service of one run (an engine extension, like the other
// services of Platform.h): a new Engine starts with a fresh simulation.
struct ReviewRun {
    explicit ReviewRun(Engine&) {}
    std::unique_ptr<SimulatedReview> sim = std::make_unique<SimulatedReview>();
    std::shared_ptr<IReviewService> chosen;
};

ReviewRun& Run() { return Engine::Current().Extension<ReviewRun>(); }

// The queue entry holds only a weak reference, so it does not prolong the simulation's life; once
// the flag has no owner left, the action is skipped.
void Later(const std::shared_ptr<bool>& alive, std::function<void()> action) {
    Engine::Current().mainThread().Enqueue([alive = std::weak_ptr<bool>(alive), action = std::move(action)] {
        if (alive.lock()) action();
    });
}

}  // namespace

void SimulatedReview::RequestReviewInfo(std::function<void(std::optional<ReviewInfo>, std::string)> done) {
    ++requests_;
    if (!done) return;
    if (!available_) {
        Log::Info("Review: no review service on this platform (" + error_ + ")");
        // The error text is copied now, so a later SetAvailable does not change an answer already
        // queued.
        Later(alive_, [done = std::move(done), error = error_] { done(std::nullopt, error); });
        return;
    }
    ReviewInfo info{"review-" + std::to_string(nextToken_++)};
    Later(alive_, [done = std::move(done), info = std::move(info)] { done(info, std::string()); });
}

void SimulatedReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    // The token is recorded as given, without checking that a request issued it.
    launches_.push_back(info.token);
    if (done) Later(alive_, std::move(done));
}

void SimulatedReview::SetAvailable(bool available, std::string error) {
    available_ = available;
    error_ = std::move(error);
}

IReviewService& Platform::Review() {
    ReviewRun& run = Run();
    if (run.chosen) return *run.chosen;
    return *run.sim;
}
SimulatedReview& Platform::ReviewSim() { return *Run().sim; }
void Platform::SetReview(std::shared_ptr<IReviewService> service) { Run().chosen = std::move(service); }

}  // namespace engine::services
