#pragma once
// A fresh engine with the services of a start: the remote configuration,
// the analytics fan-out, the facade with its ads manager and the toast, over
// the headless platform simulations. Steps frames of real time by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceApp.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"
#include "services/IronScrManager.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"

namespace servicestest {

using Brelvo::Analytics::TrackingManager;
using Brelvo::FirebaseService::FirebaseRemote;
using engine::services::Platform;

// The settings asset of the tests: a mediation key, an attribution app
// token and the first-open event token.
inline nlohmann::json TestSettings() {
    return {{"irsAppKey", "abc123def"},
            {"adjustAppToken", "apptoken1234"},
            {"adjustEventTokens", {{"first_open", "fo1x2y"}}}};
}

class ServicesTest : public testsupport::EngineTest {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }
    // What every engine of a test gets: a clean bus and the test settings.
    virtual void Prepare() {
        EventDispatcher::ClearAllListener();
        eng().assets().Put("BrelvoSettings", TestSettings());
    }
    // A new run of the application on the same data folder.
    void Restart() {
        MakeEngine();
        Prepare();
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        engine::Log::SetEnabled(true);
        EngineTest::TearDown();
    }

    engine::services::SimulatedAdMediation& Ads() { return Platform::AdsSim(); }
    engine::services::RecordingAnalytics& Recorder() { return Platform::AnalyticsSim(); }
    engine::services::SimulatedRemoteConfig& Remote() { return Platform::RemoteSim(); }

    // The progress owner, made before the services as scenes list it.
    GameData& StartProgress() {
        return *eng().world().CreateObject("GameData")->AddComponent<GameData>();
    }
    // The service objects of a start, in scene order; `withAds` false leaves
    // the facade without an ads manager.
    void StartServices(bool withAds = true) {
        engine::World& w = eng().world();
        remote = w.CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        tracking = w.CreateObject("TrackingManager")->AddComponent<TrackingManager>();
        toast = w.CreateObject("Toast")->AddComponent<ToastMgr>();
        engine::GameObject* apiObject = w.CreateObject("API");
        api = apiObject->AddComponent<API>();
        api->loadingObj = w.CreateObject("Loading", &apiObject->transform());
        if (withAds) {
            ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<IronScrManager>();
            api->adsManager = ads;
        }
    }
    // Frames until `done` holds, at most `maxSeconds` of real time.
    template <class Pred>
    bool RunUntil(Pred done, double maxSeconds = 30) {
        const double end = eng().clock().unscaledTime() + maxSeconds;
        while (!done()) {
            if (eng().clock().unscaledTime() > end) return false;
            eng().step(kDt);
        }
        return true;
    }
    void RunFor(double seconds) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(kDt);
    }
    // Started, remote records in, mediation started: ready for ads.
    void StartAndSettle(bool withAds = true) {
        StartServices(withAds);
        ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
        if (withAds) {
            ASSERT_TRUE(RunUntil([this] { return ads->adsInitializationCompleted; }));
        }
        eng().step(kDt);
    }
    double Now() { return eng().clock().unscaledTime(); }

    // Records the answers of a facade request: value and real time.
    struct Answers {
        std::vector<bool> values;
        std::vector<double> times;
        API::ResultCallback Callback(engine::Engine& e) {
            return [this, &e](bool v) {
                values.push_back(v);
                times.push_back(e.clock().unscaledTime());
            };
        }
    };

    engine::Ref<FirebaseRemote> remote;
    engine::Ref<TrackingManager> tracking;
    engine::Ref<ToastMgr> toast;
    engine::Ref<API> api;
    engine::Ref<IronScrManager> ads;
};

}  // namespace servicestest
