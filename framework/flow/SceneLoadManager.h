#pragma once
// The one scene loader of the game: every change of scene (the splash's
// start, the settings popup's home action, the win and lose popups, the
// level select) goes through it.
//
// A load (`WaitLoadAsyncScene`), as a timed sequence of the loader:
//   1. log "Scene <name> is loading...";
//   2. the transition overlay, when one exists, closes (TransitionFX::StartFade);
//   3. 0.5 s of real time;
//   4. every pooled object is switched off (PoolingManager::DisableAllObject;
//      a scene without a pool manager gets an empty one from its accessor),
//      then the menu stack is cleared (CanvasManager::ClearAllUI);
//   5. the asynchronous single-mode load begins (never done in its first frame);
//   6. done is tested at once and then once per frame;
//   7. when done: if `isLoading` is already clear, another load finished
//      first and this one ends without a fade-out; otherwise `isLoading` is
//      cleared, 0.5 s of real time pass and the overlay opens again
//      (TransitionFX::EndFade) when one exists.
// A scene that does not exist is an error line (the engine's); the old
// scene stays, `isLoading` is cleared and the overlay opens again at once.
// Both pauses count real time, so a time scale of 0 left by a popup does not
// hold a scene change up. Steps 6 and 7 run after the old scene is gone: the
// loader must sit on an object kept alive across loads (PersistentObject),
// and so must the overlay for its fade-out.
//
// Nothing stops a second load while one runs: both clear pools and menus,
// both load the scene (it is built twice), and the one that finishes second
// skips its fade-out.
//
// Each step is also written to the log with the real time it ran at
// ("SceneLoadManager: ... at 3.52 s"), so a headless run shows the way.
//
// Main thread only. A sequence started on the loader ends with its object.
#include <functional>
#include <string>

#include "engine/Sequence.h"
#include "engine/services/Platform.h"
#include "framework/core/SingletonBehaviour.h"

class SceneLoadManager : public SingletonBehaviour<SceneLoadManager> {
public:
    // Whether a level has been started in the current play scene. The battle
    // menu publishes it as `GameplayMenu::isGamePlay` (the same flag); it
    // lives here because every load of the play scene ends that battle.
    static inline engine::services::RunScoped<bool> isPlaySceneBattle{false};

    // Set when a load starts, cleared by the first load sequence that finishes.
    bool isLoading = false;
    // The same for unloads.
    bool isUnloading = false;
    std::string nameSceneSpl = "Spl";
    std::string nameSceneGamePlay = "GamePlay";
    // Home and battle are one scene; the play scene's menu chooses what to
    // show from GameplayMenu's flags.
    std::string nameSceneHome = "GamePlay";

    // Clears isPlaySceneBattle (again when the new scene has been built, so a
    // level the old scene started meanwhile does not carry over), sets
    // isLoading and starts the load of `nameSceneHome`.
    void LoadSceneHome();
    // The same for `nameSceneGamePlay`.
    void LoadSceneGamePlay();
    // Sets isLoading and starts the load of `name`; isPlaySceneBattle is
    // left alone. Two names for one operation.
    void LoadSceneWithName(const std::string& name);
    void LoadAsyncScene(const std::string& name);

    // Sets isUnloading and starts the unload of the loaded scene `name`;
    // `callBack` (may be empty) runs once the unload is done, when no other
    // unload finished first. The game's scenes load in single mode, so the
    // scene that can be unloaded is the active one: its objects are
    // destroyed (gone at the end of this frame) and the unload is done from
    // the first test that finds none left. A name that is not the active
    // scene is an error line and ends at once: the callback does not run,
    // and `isUnloading` is cleared unless another unload is still under way.
    // Two names for one operation.
    void UnloadSceneWithName(const std::string& name, std::function<void()> callBack);
    void UnloadAsyncScene(const std::string& name, std::function<void()> callBack);

private:
    // Set by LoadSceneHome / LoadSceneGamePlay for the load they start.
    bool clearBattleOnLoad_ = false;
    engine::Sequence WaitLoadAsyncScene(std::string name);
    engine::Sequence WaitUnloadScene(std::string name, std::function<void()> callBack);
    // "SceneLoadManager: <what> at <real time> s" on the log.
    static void LogStep(const std::string& what);
};
