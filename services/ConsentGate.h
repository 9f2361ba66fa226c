#pragma once
// Whether this run may use personalised ads and analytics. Both start only
// once the consent question is settled, and personalised only when consent is
// not required or has been given.
//
// Settled: the consent service reports that asking is not required, or that
// the form was answered (also in an earlier run), or the consent component
// ended its check this run (with an error, or a form error) without either.
//
// What each answer starts:
//   not required, or given: personalised ads, analytics and attribution;
//   refused: ads that are not personalised (the mediation gets no user id),
//     analytics collection and attribution stay off for the run;
//   unsettled after an error: analytics and attribution stay off; ads start
//     non-personalised only when the service still lets ads be requested
//     (an answer kept from an earlier run), otherwise not at all.
// Main thread only.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"

class ConsentGate {
public:
    ConsentGate() = delete;

    static bool Decided();
    // Settled, and consent not required or given.
    static bool Personalised();
    // Settled, and the consent service lets ads be requested.
    static bool AdsAllowed();
    // Runs `action` at once when settled, else when the consent check ends;
    // dropped when `owner` is gone by then.
    static void WhenDecided(engine::Ref<engine::Component> owner, std::function<void()> action);
    // The consent component's check is over (answered, not needed or failed).
    static void MarkCheckEnded();

private:
    struct Waiter {
        engine::Ref<engine::Component> owner;
        std::function<void()> action;
    };
    static inline engine::services::RunScoped<bool> checkEnded{false};
    static inline engine::services::RunScoped<std::vector<Waiter>> waiters;
};
