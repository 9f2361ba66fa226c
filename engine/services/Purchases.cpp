/*
 * Records each purchase request, fixes its result at once and delivers the answer later. Buy files
 * the answer as due or held, ReleaseHeld moves held ones to due, and BeginFrame passes the due
 * ones to the main-thread queue.
 */
#include "engine/services/Purchases.h"

#include <utility>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

SimulatedPurchases::SimulatedPurchases(Device* device) : device_(device), alive_(std::make_shared<bool>(true)) {}

SimulatedPurchases::~SimulatedPurchases() { *alive_ = false; }

void SimulatedPurchases::Buy(std::string productId, Answer answer) {
    requests_.push_back(std::move(productId));
    // A scripted result wins, then the sandbox setting. With one scripted Failed and the sandbox
    // on, the first Buy fails and the second is approved.
    PurchaseResult result = PurchaseResult::StoreUnavailable;
    if (!scripted_.empty()) {
        result = scripted_.front();
        scripted_.pop_front();
    } else if (device_ && device_->sandboxStore()) {
        result = PurchaseResult::Approved;
    }
    (hold_ ? held_ : due_).push_back({result, std::move(answer)});
}

void SimulatedPurchases::ReleaseHeld() {
    for (Pending& p : held_) due_.push_back(std::move(p));
    held_.clear();
}

void SimulatedPurchases::BeginFrame() {
    if (due_.empty() || !Engine::HasCurrent()) return;
    std::vector<Pending> due = std::move(due_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    due_.clear();
    auto& queue = Engine::Current().mainThread();
    for (Pending& p : due) {
        if (!p.answer) continue;
        // The queue outlives a simulation that a test replaced.
        queue.Enqueue([alive = std::weak_ptr<bool>(alive_), result = p.result, answer = std::move(p.answer)] {
            if (auto a = alive.lock(); a && *a) answer(result);
        });
    }
}

}  // namespace engine::services
