#pragma once
// What a home screen under test stands on: the services facade with hand-
// answered ads, the analytics manager, the toast, and a canvas whose
// stretched "Home" child plays the home view's content (it lies under the
// menu stack's layers).
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/API.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/HandAnsweredAds.h"

namespace testsupport {

struct ScreenServices {
    engine::Ref<API> api;
    engine::Ref<HandAnsweredAds> ads;
    engine::Ref<Brelvo::Analytics::TrackingManager> tracking;
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* home = nullptr;

    static ScreenServices Make(engine::World& w) {
        ScreenServices s;
        engine::GameObject* apiObject = w.CreateObject("API");
        s.api = apiObject->AddComponent<API>();
        s.ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<HandAnsweredAds>();
        s.api->adsManager = s.ads.get();
        s.tracking = w.CreateObject("TrackingManager")->AddComponent<Brelvo::Analytics::TrackingManager>();
        w.CreateObject("Toast")->AddComponent<ToastMgr>();
        s.canvas = engine::RectTransform::Create(w, "Canvas");
        s.canvas->gameObject().AddComponent<engine::Canvas>();
        s.home = engine::RectTransform::Create(w, "Home", *s.canvas);
        s.home->Stretch();
        return s;
    }
};

}  // namespace testsupport
