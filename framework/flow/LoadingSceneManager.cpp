/*
 * Hands a scene name across a scene change through a static, then loads that scene in the
 * background while its activation is held.
 */
#include "framework/flow/LoadingSceneManager.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace {

constexpr float kActivationProgress = 0.9f;  // a held load stops here

}  // namespace

void LoadingSceneManager::LoadScene(const std::string& sceneToLoad, int /*page*/) {
    // Stored in a static because the manager that reads it belongs to the next scene.
    _sceneToLoad = sceneToLoad;
    engine::Engine::Current().scenes().LoadScene(LoadingScreenSceneName);
}

void LoadingSceneManager::OnFirstFrame() {
    // The name is empty when no scene was requested, and then nothing starts.
    if (!_sceneToLoad.get().empty()) StartSequence("LoadAsynchronously", LoadAsynchronously());
}

engine::Sequence LoadingSceneManager::LoadAsynchronously() {
    LoadingSetup();
    _asyncOperation = engine::Engine::Current().scenes().LoadSceneAsync(_sceneToLoad.get());
    if (!_asyncOperation) co_return;  // no such scene: the engine logged it
    _asyncOperation->allowSceneActivation = false;
    // Waiting for 1 here would never end, as a held load stops at 0.9.
    while (_asyncOperation->progress() < kActivationProgress) {
        _fillTarget = _asyncOperation->progress();
        co_await engine::Wait::NextFrame();
    }
    _fillTarget = 1;
    LoadingComplete();
    co_await engine::Wait::Seconds(LoadCompleteDelay);
    co_await engine::Wait::Seconds(ExitFadeDuration);
    _asyncOperation->allowSceneActivation = true;
}
