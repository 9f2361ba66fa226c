/*
 * Runs the start-up chain of the splash scene: a delay, music, an internet check, then the load of
 * the next scene. The check is the one gate: offline it stops the chain, and the panel's retry
 * enters again at the check through a short sequence of its own. Both ways lead through
 * CheckInternetThenLoad, so a change there affects first tries and retries alike.
 */
#include "meta/framework/SplashSceneManager.h"

#include <fmt/format.h>

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/audio/AudioManager.h"
#include "framework/util/InWorldAds.h"
#include "framework/flow/SceneLoadManager.h"
#include "services/API.h"
#include "services/AppOpenAdManager.h"
#include "services/MoregameManager.h"
#include "services/NetworkManager.h"

namespace {

// "Spl: <what> at <real time> s".
void Step(const std::string& what) {
    engine::Log::Info(fmt::format("Spl: {} at {:.2f} s", what, engine::Engine::Current().clock().unscaledTime()));
}

}  // namespace

void SplashSceneManager::OnCreate() {
    // An instance that fails the singleton check stops here, so it does not replace the retry
    // check of the one in charge.
    if (!CheckInstance()) return;
    NetworkManager::SetRetryCheck(this, [this] { CheckRetry(); });
}

void SplashSceneManager::OnFirstFrame() {
    Step("first frame");
    InWorldAds::Current().Start(InWorldAdUserData{});
    StartSequence("LoadSceneStart", LoadSceneStart());
}

engine::Sequence SplashSceneManager::LoadSceneStart() {
    co_await engine::Wait::Seconds(kStartDelay);
    if (AudioManager::Exists()) {
        Step("music \"BGMenu\"");
        AudioManager::Instance()->PlayMusic("BGMenu");
    } else {
        Step("no sound manager, no music");
    }
    // Reached with or without music, so a missing sound manager does not hold up the start.
    CheckInternetThenLoad();
}

void SplashSceneManager::CheckRetry() { StartSequence("DelayCheckRetry", DelayCheckRetry()); }

engine::Sequence SplashSceneManager::DelayCheckRetry() {
    co_await engine::Wait::Seconds(kRetryDelay);
    Step("checking the internet again");
    CheckInternetThenLoad();
}

void SplashSceneManager::CheckInternetThenLoad() {
    if (API::HasTurnOffInternet()) {
        Step("no internet, the retry panel shows");
        NetworkManager::Instance()->ShowPanel();
        // Nothing is scheduled here; the splash stays as it is, logo included, until the player
        // presses retry.
        return;
    }
    LoadLevelStart();
}

void SplashSceneManager::LoadLevelStart() {
    if (logo) logo->SetActive(false);
    LoadScence();
}

void SplashSceneManager::LoadScence() {
    // When the app-open ad has been shown, the cross promotion is skipped, so the player does not
    // get two full-screen offers in a row.
    if (!AppOpenAdManager::Instance()->splAdsShowed) {
        // The load below goes on whatever happens here, also without a
        // cross-promotion manager in the scene.
        if (MoregameManager::Instance) {
            Step("asking for the cross promotion");
            // The result is ignored on purpose: the load that follows does not depend on it.
            MoregameManager::Instance->ShowMoregameFull([](bool) {}, false);
        } else {
            engine::Log::Warning("Spl: no cross-promotion manager");
        }
    }
    Step("loading the play scene");
    SceneLoadManager::Instance()->LoadSceneHome();
}

#if SQUADGAME_DEBUG_ACTIONS
void SplashSceneManager::UnlimitedResource() {
    GameData* data = GameData::I();
    if (!data) return;
    data->SetCoin(1'000'000'000);
    data->SetDiamond(1'000'000'000);
}

void SplashSceneManager::UnlockAllCharacter() {
    GameData* data = GameData::I();
    if (!data) return;
    data->UnlockAllCharacter();
    data->UnlockFullSkin();
}
#endif
