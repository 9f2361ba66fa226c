#pragma once
// The consent check of a start, on the splash scene: the first frame asks the
// consent service to update its information; once it answers, the game is
// paused (time scale 0) and the service shows its form when the user's region
// and state require it; the form's dismissal gives the time scale back. The
// end of the check settles ConsentGate, which starts the ads and analytics.
//
// An update error is logged as an error and leaves the game running; a form
// error is logged and the game resumes. The time scale comes back also when
// the scene was left while the form was on screen. Main thread.
#include <optional>
#include <string>

#include "engine/Component.h"

class GDPRPopup : public engine::Component {
public:
    // The time scale to restore after the form (0: not taken yet).
    float cacheTimeScale = 0;

    void OnFirstFrame() override;
    void OnConsentInfoUpdated(const std::optional<std::string>& error);
    // The consent service lets ads be requested. No code reads it.
    static bool CanRequestAds();
};
