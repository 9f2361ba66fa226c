// The game executable. Until the desktop backend exists it runs headless:
// the splash scene is started through the engine's frame loop, a number of
// simulated seconds are stepped at 60 frames a second, and the log tells
// what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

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
    RegisterGameScenes(engine);
    engine::Log::Info("Starting headless for " + std::to_string(options.seconds) + " simulated seconds");
    engine.scenes().LoadScene("Spl");
    const float dt = 1.0f / 60.0f;
    const auto frames = static_cast<long>(options.seconds * 60.0 + 0.5);
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.step(dt);
    engine::Log::Info("Stopped after " + std::to_string(engine.clock().frameCount()) + " frames, " +
                      std::to_string(engine.clock().time()) + " s of game time; scene '" +
                      engine.scenes().activeSceneName() + "'");
    return 0;
}
