#pragma once
// The loader of the loading scene: `LoadScene(name)` opens the scene
// "LoadingScreen" at once, and the manager in that scene loads `name` in the
// background, holding its activation until the load is nearly done, then
// switches to it after two short waits. Nothing in the game calls it; a
// scene may carry it.
//
// LoadAsynchronously, a timed sequence from the manager's first frame:
//   1. LoadingSetup;
//   2. the single-mode load of `_sceneToLoad` begins with activation held;
//   3. each frame while its progress is below 0.9: `_fillTarget` = progress;
//   4. then `_fillTarget` = 1, LoadingComplete, `LoadCompleteDelay` s and
//      `ExitFadeDuration` s of scaled time, and the activation is allowed:
//      the loaded scene replaces the loading scene.
// A derived loader may fill LoadingSetup and LoadingComplete.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/services/Platform.h"

namespace engine {
class AsyncOperation;
}

class LoadingSceneManager : public engine::Component {
public:
    static constexpr const char* LoadingScreenSceneName = "LoadingScreen";
    // The scene the loading scene goes on to; empty at the start of a run.
    static inline engine::services::RunScoped<std::string> _sceneToLoad{std::string()};

    float StartFadeDuration = 0.2f;  // not used by the steps
    float ProgressBarSpeed = 2;      // not used by the steps
    float ExitFadeDuration = 0.2f;
    float LoadCompleteDelay = 0.5f;
    float _fadeDuration = 0.5f;      // not used by the steps
    // The progress a loading bar of the loading scene may show.
    float _fillTarget = 0;
    std::string _loadingTextValue;   // not used by the steps
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;

    // Stores `sceneToLoad` and loads "LoadingScreen" at once (the engine has
    // a single loading priority, so none is raised). `page` is not used.
    static void LoadScene(const std::string& sceneToLoad, int page = 0);

    // In the loading scene: LoadAsynchronously when a scene is to be loaded.
    void OnFirstFrame() override;
    virtual engine::Sequence LoadAsynchronously();
    virtual void LoadingSetup() {}
    virtual void LoadingComplete() {}
};
