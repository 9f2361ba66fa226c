#pragma once
// The game's two scenes, registered with the engine by name:
//
// "Spl", the splash, built in this order (the engine creates a scene's
// objects in the order listed, a whole tree at a time, and runs every
// OnCreate of the scene before any OnFirstFrame):
//   1. "GameData": loads the progress in its OnCreate, before any reader's
//      OnCreate or first frame (the canvas's labels read it when shown).
//   2. "Canvas": the UI root with CanvasManager, so the menu stack's
//      rectangles exist before any push; under it the splash screen
//      (background, the logo text) and the no-internet panel (hidden).
//   3. "AudioManager": the scene's sound manager.
//   4. "Persistent": kept alive across scene loads (PersistentObject), with
//      the scene loader, the transition overlay and the services (remote
//      configuration, analytics, toast, the services facade with its ads
//      manager, app-open ads, cross promotion), which the whole run shares.
//   5. "NetworkManager": the no-internet panel's manager.
//   6. "SplashSceneManager": the start-up sequence (its first frame starts it).
//
// "GamePlay", the play scene (home menu and battle), in this order:
//   1. "GameData".
//   2. "Canvas": CanvasManager, then the battle display GamePlayUI with its
//      two joysticks (the fixed one hidden until the battle state chooses)
//      and its resume countdown panel (hidden); under it the titled screen that
//      stands for the home content until the home menu is built, and the
//      coin and diamond counters (TextData) the reward fly-in aims at.
//   3. "AudioManager".
//   4. "Persistent": the same keep-alive object with a loader and an
//      overlay, so the scene also starts on its own; coming from the splash
//      the first one is kept and this one destroys itself whole.
//   5. "PoolingManager": the object pools, with the fly-in's pools.
//   6. "TimeManager": PauseGame and ContinueGame to the time scale.
//   7. "AddItemEffectManager": the reward fly-in.
//   8. The achievement store, made from its template and kept across loads.
//   9. "PlayScene": logs that the play scene has started.
namespace engine {
class Engine;
}

void RegisterGameScenes(engine::Engine& engine);
