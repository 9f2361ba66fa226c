#pragma once
// The purchase service: buys one store product for real money. The game
// asks for a product by its id; the store answers once, later, on the main
// thread at the queue point of a frame, never inside the call that asked.
// Paid goods are granted only on an approved answer.
//
// The local form (`SimulatedPurchases`) stands in for the device's store.
// It answers "store unavailable" unless the device's sandbox store is on
// (`Device::sandboxStore`, off by default, the app's `--sandbox-store`),
// which approves every purchase. Tests may script the answers and hold them
// back to answer by hand.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Device;
}

namespace engine::services {

enum class PurchaseResult {
    Approved,          // paid: grant the goods
    Failed,            // cancelled or declined: nothing is charged
    StoreUnavailable,  // no store to ask (offline, no account, no store on this build)
};

class IPurchases {
public:
    using Answer = std::function<void(PurchaseResult)>;
    virtual ~IPurchases() = default;
    // Asks the store for one product. `answer` runs exactly once on the main
    // thread, from the next frame on; an empty `answer` is still a purchase.
    virtual void Buy(std::string productId, Answer answer) = 0;
};

class SimulatedPurchases : public IPurchases {
public:
    // The device is read at each Buy; null means no sandbox store.
    explicit SimulatedPurchases(Device* device);
    ~SimulatedPurchases() override;

    void Buy(std::string productId, Answer answer) override;

    // Scripts: answers used in the order given, one per Buy, before the
    // device setting decides.
    void ScriptAnswer(PurchaseResult result) { scripted_.push_back(result); }
    // While held, answers wait until `ReleaseHeld` hands them to the next
    // queue point (in request order).
    void SetHoldAnswers(bool hold) { hold_ = hold; }
    void ReleaseHeld();

    // What the game asked for, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    int held() const { return static_cast<int>(held_.size()); }

    // Frame start: hands the answers that are due to the main-thread queue.
    void BeginFrame();

private:
    struct Pending {
        PurchaseResult result;
        Answer answer;
    };
    Device* device_;
    std::deque<PurchaseResult> scripted_;
    std::vector<Pending> due_, held_;
    std::vector<std::string> requests_;
    bool hold_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine::services
