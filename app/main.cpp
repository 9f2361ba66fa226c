// The game executable. With a display it opens the game's window (the
// desktop backend, engine/desktop/); without one, or with --headless, the
// same engine runs headless: a number of simulated seconds are stepped at
// 60 frames a second and the log tells what happened. Both build the same
// draw list every frame.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "AutoplayDriver.h"
#include "GameScenes.h"
#include "battle_ui/GameplayMenu.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/desktop/DesktopApp.h"
#include "engine/net/Net.h"
#include "engine/render/DrawSystem.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "framework/save/SaveGameManager.h"

namespace {

void RunHeadless(engine::Engine& engine, double seconds) {
    engine::Log::Info("Starting headless for " + std::to_string(seconds) + " simulated seconds");
    const float dt = 1.0f / 60.0f;
    const auto frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.step(dt);
}

// Where the start-up got to, in one line: the scene, whether a load is
// still under way, whether the transition has opened again, the time scale.
void LogEndState(engine::Engine& engine) {
    const bool loading = SceneLoadManager::Exists() && SceneLoadManager::Instance()->isLoading;
    engine::Log::Info("End state: scene '" + engine.scenes().activeSceneName() + "' (" +
                      std::to_string(engine.scenes().loadCount()) + " loads), " +
                      (loading ? "a load under way" : "no load under way") + ", transition " +
                      (TransitionFX::fadeDone ? "open" : "not opened") + ", battle " +
                      (GameplayMenu::isGamePlay ? "running" : "not started") + ", time scale " +
                      std::to_string(engine.clock().timeScale()));
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options = ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(AppUsage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "squad_game: %s\n%s", options.error.c_str(), AppUsage().c_str());
        return 2;
    }

    engine::Engine engine({options.dataFolder, options.assetsFolder});
    engine.device().SetSandboxStore(options.sandboxStore);
    // The game talks to real servers; tests keep the engine's simulation.
    engine::net::Net::UseReal();
    engine::DrawSystem& drawing = engine::DrawSystem::Of(engine);
    RegisterGameScenes(engine);
    // A save costs the frame only its text: the file steps run on the
    // store's writer thread. Pausing, losing focus, the progress owner's
    // removal and the end of main wait for it.
    SaveGameManager::I().SetBackgroundWrites(true);
    engine.scenes().LoadScene("Spl");
    std::unique_ptr<AutoplayDriver> autoplay;
    if (options.autoplay) autoplay = std::make_unique<AutoplayDriver>(engine);

    int status = 0;
    const bool windowed = !options.headless && engine::desktop::DisplayAvailable();
    if (windowed) {
        engine::desktop::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.seconds = options.seconds.value_or(-1);
        window.screenshot = options.screenshot;
        for (const AppClick& c : options.clicks) window.clicks.push_back({c.seconds, c.x, c.y});
        for (const AppPicture& p : options.pictures) window.pictures.push_back({p.seconds, p.file});
        // Pictures and scripted clicks are meant to be reproducible.
        window.fixedStep = !options.screenshot.empty() || !options.pictures.empty() || !options.clicks.empty();
        status = engine::desktop::RunWindow(engine, drawing, window);
    } else {
        if (!options.screenshot.empty())
            engine::Log::Warning("No window, so no screenshot: " + options.screenshot + " is not written");
        if (!options.pictures.empty() || !options.clicks.empty())
            engine::Log::Warning("No window, so the --picture and --click options are ignored");
        RunHeadless(engine, options.seconds.value_or(AppOptions::kDefaultHeadlessSeconds));
    }
    engine::Log::Info("Stopped after " + std::to_string(engine.clock().frameCount()) + " frames, " +
                      std::to_string(engine.clock().time()) + " s of game time; scene '" +
                      engine.scenes().activeSceneName() + "'");
    LogEndState(engine);
    if (autoplay)
        engine::Log::Info("Autoplay: " + std::to_string(autoplay->levelsWon()) + " levels won, " +
                          std::to_string(autoplay->levelsLost()) + " lost");
    SaveGameManager::I().SetBackgroundWrites(false);  // waits for the last writes
    return status;
}
