#pragma once
// The consent service: whether the user's region and state require asking
// for consent to personalised ads and analytics, and the form that asks.
// The game first updates the consent information, then asks for the form,
// which shows only when it is required and not yet answered.
//
// Answers reach their handlers on the main thread, at the queue point of a
// frame, never inside the call that caused them. The form's time on screen
// runs on real time (the game pauses itself while it shows).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ScriptedTimeline.h"

namespace engine::services {

enum class ConsentStatus {
    Unknown,      // not known yet (a fresh install before the update)
    NotRequired,  // the region does not require asking
    Required,     // asking is required and the form was not answered yet
    Obtained,     // the form was answered (given or refused)
};

class IConsent {
public:
    virtual ~IConsent() = default;
    // Updates the consent information with the default request parameters;
    // `done` gets the error's message, or nullopt on success.
    virtual void RequestInfoUpdate(std::function<void(std::optional<std::string> error)> done) = 0;
    // Shows the form when the status is Required; `dismissed` follows when it
    // was answered or was not needed, with the error's message when the form
    // could not load or show.
    virtual void LoadAndShowFormIfRequired(std::function<void(std::optional<std::string> error)> dismissed) = 0;
    virtual ConsentStatus Status() const = 0;
    // Ads may be requested: consent is not required or the form was answered.
    virtual bool CanRequestAds() const = 0;
    // The user agreed to personalised ads and analytics (meaningful once the
    // status is Obtained).
    virtual bool ConsentGiven() const = 0;
};

// Headless form. By default the region does not require consent and the
// service knows it from the start (status NotRequired), so a desktop run goes
// on unchanged. A test makes consent required (status Unknown until the
// update), scripts the user's answer, the form's time on screen and errors.
class SimulatedConsent : public IConsent {
public:
    void RequestInfoUpdate(std::function<void(std::optional<std::string>)> done) override;
    void LoadAndShowFormIfRequired(std::function<void(std::optional<std::string>)> dismissed) override;
    ConsentStatus Status() const override { return status_; }
    bool CanRequestAds() const override {
        return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
    }
    bool ConsentGiven() const override { return status_ == ConsentStatus::Obtained && given_; }

    // Scripts.
    // Required: the status becomes Unknown until the next update finds it
    // Required; not required: NotRequired at once.
    void SetRequired(bool required);
    // The user's answer in the form.
    void SetAnswer(bool given) { answerGiven_ = given; }
    void SetFormSeconds(double seconds) { formSeconds_ = seconds; }
    void SetUpdateError(std::optional<std::string> error) { updateError_ = std::move(error); }
    void SetFormError(std::optional<std::string> error) { formError_ = std::move(error); }

    // What the game did.
    int updates() const { return updates_; }
    int formRequests() const { return formRequests_; }
    // The form is on screen.
    bool formShowing() const { return formShowing_; }
    int formsShown() const { return formsShown_; }

    // Frame start: hands the answers that are due to the main-thread queue.
    void BeginFrame() { timeline_.BeginFrame(); }

private:
    void At(double time, std::function<void()> action) { timeline_.At(time, std::move(action)); }
    double Now() const { return ScriptedTimeline::Now(); }

    ScriptedTimeline timeline_;

    bool required_ = false;
    bool answerGiven_ = true;
    double formSeconds_ = 2;
    std::optional<std::string> updateError_, formError_;

    ConsentStatus status_ = ConsentStatus::NotRequired;
    bool given_ = false;
    int updates_ = 0;
    int formRequests_ = 0;
    bool formShowing_ = false;
    int formsShown_ = 0;
};

}  // namespace engine::services
