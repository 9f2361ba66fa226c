#pragma once
// The platform's in-app review service: the store's "rate this game" prompt.
// A request for review information answers with the information or an
// error; the information then launches the review flow, whose outcome the
// store keeps to itself (it only tells that the flow ended, never whether
// the player rated). Main thread only; answers come at the main-thread
// queue point of a later frame, never inside the call that asked.
//
// This desktop platform has no review service: the simulation serves in its
// place for the whole run. Left as it starts, it answers every request with
// the error "review service unavailable" and logs one line, so a build
// without a store never launches a flow; tests script it to approve.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

// What the store hands out for one review flow.
struct ReviewInfo {
    std::string token;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // `done` gets the information, or nullopt with the error text.
    virtual void RequestReviewInfo(std::function<void(std::optional<ReviewInfo> info, std::string error)> done) = 0;
    // Shows the store's prompt; `done` runs when the flow ended (or at once
    // after a refusal), with no word on what the player did.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

class SimulatedReview : public IReviewService {
public:
    static constexpr const char* kUnavailable = "review service unavailable";

    void RequestReviewInfo(std::function<void(std::optional<ReviewInfo>, std::string)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

    // Scripts: whether the store hands out review information (false: every
    // request answers `error`).
    void SetAvailable(bool available, std::string error = kUnavailable);

    int requests() const { return requests_; }
    // Tokens of the flows launched, in order.
    const std::vector<std::string>& launches() const { return launches_; }

private:
    bool available_ = false;
    std::string error_ = kUnavailable;
    int requests_ = 0;
    int nextToken_ = 1;
    std::vector<std::string> launches_;
    // Answers that are still queued when the simulation goes reach no one.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::services
