/*
 * Keeps a consent status that moves from Unknown to Required on an update and to Obtained when the
 * form closes. Both requests count the call at once and answer through the timeline.
 */
#include "engine/services/Consent.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

void SimulatedConsent::SetRequired(bool required) {
    required_ = required;
    status_ = required ? ConsentStatus::Unknown : ConsentStatus::NotRequired;
    given_ = false;
}

void SimulatedConsent::RequestInfoUpdate(std::function<void(std::optional<std::string>)> done) {
    ++updates_;
    At(Now(), [this, done = std::move(done)] {
        if (updateError_) {
            if (done) done(updateError_);
            return;
        }
        // An answer already obtained survives later updates; only SetRequired discards it.
        if (status_ != ConsentStatus::Obtained)
            status_ = required_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (done) done(std::nullopt);
    });
}

void SimulatedConsent::LoadAndShowFormIfRequired(std::function<void(std::optional<std::string>)> dismissed) {
    ++formRequests_;
    const double now = Now();
    if (status_ != ConsentStatus::Required) {
        At(now, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(std::nullopt);
        });
        return;
    }
    if (formError_) {
        At(now, [this, dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(formError_);
        });
        return;
    }
    formShowing_ = true;
    ++formsShown_;
    At(now + formSeconds_, [this, dismissed = std::move(dismissed)] {
        formShowing_ = false;
        status_ = ConsentStatus::Obtained;
        // The scripted answer is read as the form closes, so a change made while it is up still
        // counts. Status and answer are set before the handler, which can therefore act on them.
        given_ = answerGiven_;
        if (dismissed) dismissed(std::nullopt);
    });
}

}  // namespace engine::services
