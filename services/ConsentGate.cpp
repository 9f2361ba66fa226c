/*
 * Turns the consent service's status into yes-or-no answers for the ad code and holds actions back
 * until the question is settled. WhenDecided runs an action at once or queues it with its owner;
 * MarkCheckEnded settles the question and runs the queue, skipping actions whose owner is gone.
 */
#include "services/ConsentGate.h"

#include "engine/services/Consent.h"

namespace {

engine::services::IConsent& Service() { return engine::services::Platform::Consent(); }

}  // namespace

bool ConsentGate::Decided() {
    using engine::services::ConsentStatus;
    const ConsentStatus status = Service().Status();
    return checkEnded || status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

bool ConsentGate::Personalised() {
    using engine::services::ConsentStatus;
    const ConsentStatus status = Service().Status();
    return status == ConsentStatus::NotRequired || (status == ConsentStatus::Obtained && Service().ConsentGiven());
}

bool ConsentGate::AdsAllowed() { return Decided() && Service().CanRequestAds(); }

void ConsentGate::WhenDecided(engine::Ref<engine::Component> owner, std::function<void()> action) {
    if (!action) return;
    if (Decided()) {
        if (owner) action();
        return;
    }
    waiters.get().push_back({std::move(owner), std::move(action)});
}

void ConsentGate::MarkCheckEnded() {
    // Set before the queue runs, so an action that calls WhenDecided again runs at once instead of
    // queueing.
    checkEnded = true;
    // A copy: an action may wait again or end the check.
    std::vector<Waiter> due = std::move(waiters.get());
    waiters.get().clear();
    for (Waiter& w : due)
        if (w.owner) w.action();
}
