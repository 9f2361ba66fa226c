#include "services/GDPRPopup.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/Consent.h"
#include "engine/services/Platform.h"
#include "services/ConsentGate.h"

void GDPRPopup::OnFirstFrame() {
    engine::Ref<GDPRPopup> self(this);
    engine::services::Platform::Consent().RequestInfoUpdate([self](std::optional<std::string> error) {
        if (self) {
            self->OnConsentInfoUpdated(error);
        } else {
            ConsentGate::MarkCheckEnded();  // nobody left to show the form
        }
    });
}

void GDPRPopup::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    if (error) {
        engine::Log::Error(*error);
        ConsentGate::MarkCheckEnded();
        return;
    }
    engine::Clock& clock = engine::Engine::Current().clock();
    if (cacheTimeScale == 0) cacheTimeScale = clock.timeScale();
    clock.SetTimeScale(0);
    // The restore holds the value itself, not the component: the splash may
    // be gone by the time the user answers.
    const float restore = cacheTimeScale;
    engine::services::Platform::Consent().LoadAndShowFormIfRequired([restore](std::optional<std::string> formError) {
        if (formError) engine::Log::Error(*formError);
        engine::Engine::Current().clock().SetTimeScale(restore);
        ConsentGate::MarkCheckEnded();
    });
}

bool GDPRPopup::CanRequestAds() { return engine::services::Platform::Consent().CanRequestAds(); }
