#include "framework/flow/SceneLoadManager.h"

#include <utility>

#include <memory>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "framework/ui/CanvasManager.h"
#include "framework/pool/PoolingManager.h"
#include "framework/flow/TransitionFX.h"

namespace {

constexpr double kPause = 0.5;  // real seconds before and after the load

}  // namespace

void SceneLoadManager::LogStep(const std::string& what) {
    const double now = engine::Engine::Current().clock().unscaledTime();
    engine::Log::Info(fmt::format("SceneLoadManager: {} at {:.2f} s", what, now));
}

void SceneLoadManager::LoadSceneHome() {
    isPlaySceneBattle = false;
    clearBattleOnLoad_ = true;
    isLoading = true;
    StartSequence("WaitLoadAsyncScene", WaitLoadAsyncScene(nameSceneHome));
}

void SceneLoadManager::LoadSceneGamePlay() {
    isPlaySceneBattle = false;
    clearBattleOnLoad_ = true;
    isLoading = true;
    StartSequence("WaitLoadAsyncScene", WaitLoadAsyncScene(nameSceneGamePlay));
}

void SceneLoadManager::LoadSceneWithName(const std::string& name) {
    isLoading = true;
    StartSequence("WaitLoadAsyncScene", WaitLoadAsyncScene(name));
}

void SceneLoadManager::LoadAsyncScene(const std::string& name) { LoadSceneWithName(name); }

void SceneLoadManager::UnloadSceneWithName(const std::string& name, std::function<void()> callBack) {
    isUnloading = true;
    StartSequence("WaitUnloadScene", WaitUnloadScene(name, std::move(callBack)));
}

void SceneLoadManager::UnloadAsyncScene(const std::string& name, std::function<void()> callBack) {
    UnloadSceneWithName(name, std::move(callBack));
}

engine::Sequence SceneLoadManager::WaitLoadAsyncScene(std::string name) {
    engine::Engine& eng = engine::Engine::Current();
    engine::Log::Info("Scene " + name + " is loading...");
    if (TransitionFX::Exists()) {
        TransitionFX::Instance()->StartFade(nullptr);
        LogStep("fade in");
    }
    co_await engine::Wait::RealSeconds(kPause);

    PoolingManager::Instance()->DisableAllObject();
    CanvasManager::ClearAllUI();
    LogStep("pooled objects off, menus cleared");

    std::shared_ptr<engine::AsyncOperation> operation = eng.scenes().LoadSceneAsync(name);
    if (!operation) {
        // No such scene (the engine logged it): the old scene stays, and the
        // screen must not stay covered over it.
        isLoading = false;
        if (TransitionFX::Exists()) TransitionFX::Instance()->EndFade(nullptr);
        co_return;
    }
    // The old scene runs on while the fade plays and the load is under way,
    // and may start its level meanwhile; the new scene must not inherit that.
    if (std::exchange(clearBattleOnLoad_, false)) operation->OnCompleted([] { isPlaySceneBattle = false; });
    LogStep("loading " + name);
    // Named, not a temporary: GCC 12 destroys the temporary of a co_await
    // twice when the wait is over at once, which would free `operation` early.
    engine::Wait loaded = engine::Wait::Until([operation] { return operation->isDone(); });
    co_await loaded;
    if (!isLoading) {
        LogStep(name + " loaded again; the first load fades out");
        co_return;
    }
    isLoading = false;
    LogStep(name + " loaded");
    co_await engine::Wait::RealSeconds(kPause);
    if (TransitionFX::Exists()) {
        TransitionFX::Instance()->EndFade(nullptr);
        LogStep("fade out");
    }
}

engine::Sequence SceneLoadManager::WaitUnloadScene(std::string name, std::function<void()> callBack) {
    engine::World& world = gameObject().world();
    if (world.activeScene().name != name) {
        engine::Log::Error("Scene " + name + " is not loaded, so it cannot be unloaded");
        // Nothing was unloaded, so the callback does not run; but this unload
        // is over, and the flag must not stay set for good. An unload still
        // under way keeps it until it finishes.
        if (RunningSequences("WaitUnloadScene") <= 1) isUnloading = false;
        co_return;
    }
    // The loader itself may stand in the scene it unloads: it then goes with
    // it and the callback never runs, as with any sequence whose owner dies.
    const int handle = world.activeScene().handle;
    for (engine::GameObject* root : world.RootObjects(world.activeScene())) world.Destroy(root);
    // Destroyed objects leave the scene when they are torn down, at the end
    // of the frame; a load meanwhile replaces the scene, which counts as done.
    engine::Wait gone = engine::Wait::Until([&world, handle] {
        return world.activeScene().handle != handle || world.activeScene().roots.empty();
    });
    co_await gone;
    if (!isUnloading) co_return;
    isUnloading = false;
    if (callBack) callBack();
    engine::Log::Info("Scene " + name + " is unloaded!!!");
}
