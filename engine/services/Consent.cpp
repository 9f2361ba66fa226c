#include "engine/services/Consent.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

SimulatedConsent::SimulatedConsent() : alive_(std::make_shared<bool>(true)) {}

SimulatedConsent::~SimulatedConsent() { *alive_ = false; }

double SimulatedConsent::Now() const { return Engine::HasCurrent() ? Engine::Current().clock().unscaledTime() : 0.0; }

void SimulatedConsent::At(double time, std::function<void()> action) {
    scheduled_.push_back({time, nextOrder_++, std::move(action)});
}

void SimulatedConsent::BeginFrame() {
    if (scheduled_.empty() || !Engine::HasCurrent()) return;
    const double now = Now();
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->time <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    std::ranges::sort(due, [](const Scheduled& a, const Scheduled& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    auto& queue = Engine::Current().mainThread();
    for (auto& s : due) {
        queue.Enqueue([alive = std::weak_ptr<bool>(alive_), action = std::move(s.action)] {
            if (auto a = alive.lock(); a && *a) action();
        });
    }
}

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
        given_ = answerGiven_;
        if (dismissed) dismissed(std::nullopt);
    });
}

}  // namespace engine::services
