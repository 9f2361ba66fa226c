#pragma once
// The splash scene's start-up: from its first frame, the in-world ad
// service starts and the sequence `LoadSceneStart` runs:
//   1. 3 s of scaled time;
//   2. when a sound manager exists (none is created), the music "BGMenu";
//   3. when the device is offline, the no-internet panel shows and the
//      splash waits: the panel's retry button hides it and calls CheckRetry,
//      which after 0.1 s of scaled time checks again (without restarting the
//      music), as often as the player presses it;
//   4. otherwise LoadLevelStart: the logo hides, the full-screen cross
//      promotion is asked for unless the splash app-open ad was shown (or
//      its window passed), and in the same step, without waiting for it, the
//      play scene loads through SceneLoadManager::LoadSceneHome.
// What it relies on: 3 s after its first frame the sound manager (if any),
// the services facade, the no-internet panel manager, the app-open ad
// manager, the cross-promotion manager and the scene loader are reachable.
//
// Each step is logged ("Spl: ..."), so a headless run shows the start-up.
//
// Main thread only.
#include "data/DebugActions.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"

class SplashSceneManager : public SingletonBehaviour<SplashSceneManager> {
public:
    static constexpr double kStartDelay = 3.0;   // scaled seconds before the music
    static constexpr double kRetryDelay = 0.1;   // scaled seconds before a retry checks

    // The splash logo's object (set by the scene).
    engine::Ref<engine::GameObject> logo;

    // The singleton step, then this manager becomes the retry check of the
    // no-internet panel (for as long as it lives).
    void OnCreate() override;
    // Starts the in-world ad service without user data, then LoadSceneStart.
    void OnFirstFrame() override;

    // Starts `DelayCheckRetry` (the panel's retry, after it hid the panel).
    void CheckRetry();
    // Hides the logo, then LoadScence.
    void LoadLevelStart();
    // The cross promotion (unless the splash app-open ad was shown) and the
    // load of the play scene, in one step.
    void LoadScence();

#if SQUADGAME_DEBUG_ACTIONS
    // Debug builds only: coins and diamonds both set to 1,000,000,000.
    void UnlimitedResource();
    // Debug builds only: every character owned, then every skin.
    void UnlockAllCharacter();
#endif

private:
    engine::Sequence LoadSceneStart();
    engine::Sequence DelayCheckRetry();
    // Steps 3 and 4: the internet check, then the panel or the load.
    void CheckInternetThenLoad();
};
